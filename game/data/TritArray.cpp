#include "game/data/TritArray.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kPowersOf3[5] = {1, 3, 9, 27, 81};

} // namespace

uint8_t TritArray::Get(const uint8_t* bytes, uint32_t n) {
    if (n >= kCount) {
        return 0;
    }
    return static_cast<uint8_t>(bytes[n / 5] / kPowersOf3[n % 5] % 3);
}

void TritArray::Set(uint8_t* bytes, uint32_t n, uint8_t v) {
    if (n >= kCount) {
        return;
    }
    const int32_t old = Get(bytes, n);
    bytes[n / 5] = static_cast<uint8_t>(bytes[n / 5] + (static_cast<int32_t>(v) - old) * kPowersOf3[n % 5]);
}

} // namespace Vantor::Velk
