#pragma once
// 750 values of 0, 1 or 2 packed five to a byte in 150 bytes: value n is base-3 digit n % 5 of byte
// n / 5, digit 0 the least significant. The operations work on the caller's 150 bytes. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class TritArray {
public:
    static constexpr uint32_t kCount = 750;
    static constexpr uint32_t kBytes = 150;

    // Digit n (0..2); 0 for n above 749.
    static uint8_t Get(const uint8_t* bytes, uint32_t n);
    // Stores v (0, 1 or 2) as digit n by adding (v - old) * 3^(n % 5); nothing for n of 750 or more.
    static void Set(uint8_t* bytes, uint32_t n, uint8_t v);
};

} // namespace Vantor::Velk
