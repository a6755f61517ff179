#include "game/menu/stadium/LocalTimeValue.h"

#include "platform/os/Clock.h"

namespace Vantor::Velk {

int64_t GetLocalTimeValue() {
    uint64_t local = 0;
    if (!Platform::Os::FileTimeToLocalFileTime(Platform::Os::GetSystemTimeAsFileTime(), &local)) {
        return 0;
    }
    return static_cast<int64_t>(local);
}

} // namespace Vantor::Velk
