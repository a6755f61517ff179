#include "engine/core/input/InputDevice.h"

namespace Vantor {

InputWindows& GetInputWindows() {
    static InputWindows windows;
    return windows;
}

} // namespace Vantor
