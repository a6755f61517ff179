#include "game/resource/AgeToBirthYear.h"

#include "platform/os/Clock.h"

namespace Vantor::Velk {

int32_t AgeToBirthYear(int32_t age, int32_t birthMonth, int32_t birthDay) {
    Platform::Os::SystemTime now;
    Platform::Os::GetLocalTime(&now);
    const int32_t before = now.month * 100 + now.day < birthMonth * 100 + birthDay ? 1 : 0;
    return now.year - age - before;
}

} // namespace Vantor::Velk
