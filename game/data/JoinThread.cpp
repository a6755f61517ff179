#include "game/data/JoinThread.h"

#include "platform/os/Thread.h"

namespace Vantor::Velk {

uint32_t JoinThread(Platform::Os::ThreadHandle*& holder) {
    if (holder == nullptr) {
        return 0;
    }
    Platform::Os::WaitForThread(holder, Platform::Os::kInfinite);
    uint32_t exitCode = 0;
    Platform::Os::GetExitCodeThread(holder, &exitCode);
    Platform::Os::CloseThread(holder);
    holder = nullptr;
    return exitCode;
}

} // namespace Vantor::Velk
