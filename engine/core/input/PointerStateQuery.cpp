// Input::GetPointerState: the merged pointer of the process-wide manager and the application's
// first viewport. Kept apart from the merge itself so that users of the merge alone do not pull
// in the application.

#include "engine/core/input/PointerState.h"

#include "engine/core/Application.h"
#include "engine/core/ViewportLayout.h"
#include "engine/core/input/InputManager.h"

namespace Vantor::Input {

PointerState GetPointerState() {
    const Application* application = Application::GetInstance();
    if (application == nullptr) {
        return MergePointerState(InputManager::GetInstance(), Viewport{});
    }
    return MergePointerState(InputManager::GetInstance(), application->GetViewport(0));
}

} // namespace Vantor::Input
