#include "engine/core/SharedUtilities.h"

#include "engine/core/Quaternion.h"

#include <cmath>

namespace Vantor {
namespace {

constexpr const char* kMessageSuffixes[LanguageIndex::kCount] = {"_jpn", "_eng", "_ita", "_fra", "_ger",
                                                                 "_esp", "_nsp", "_brp", "_rus"};

// 10^p, or 0 when it exceeds every 32-bit value (so that no value reaches it).
uint64_t PowerOfTen(int32_t p) {
    if (p > 9) {
        return 0;
    }
    uint64_t a = 1;
    for (int32_t i = 0; i < p; ++i) {
        a *= 10;
    }
    return a;
}

} // namespace

void MakeDigitList(uint32_t value, std::vector<uint8_t>& out, int32_t digits) {
    out.clear();
    if (digits < 0) {
        digits = value == 0 ? 1 : static_cast<int32_t>(std::log10(static_cast<double>(value)) + 1.0);
        if (digits == 0) {
            digits = 1;
        }
    } else {
        const uint64_t limit = PowerOfTen(digits);
        if (limit != 0 && value >= limit) {
            if (digits > 0) {
                out.assign(static_cast<size_t>(digits), 9);
            }
            return;
        }
    }
    out.reserve(static_cast<size_t>(digits));
    for (int32_t p = digits - 1; p >= 0; --p) {
        const uint64_t a = PowerOfTen(p);
        const uint64_t q = a == 0 ? 0 : value / a;
        if (q == 0) {
            out.push_back(p > 0 ? kDigitBlank : 0);
        } else if (q > 9) {
            out.push_back(static_cast<uint8_t>((value % (a * 10)) / a));
        } else {
            out.push_back(static_cast<uint8_t>(q));
        }
    }
}

uint16_t ComputeCrc16(const void* data, uint32_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint16_t crc = 0;
    for (uint32_t i = 0; i < length; ++i) {
        crc = static_cast<uint16_t>(crc ^ (bytes[i] << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        }
    }
    return crc;
}

namespace Matrix {

void Decompose(const MatrixRows& matrix, std::array<float, 4>& translation, std::array<float, 3>& angles,
               std::array<float, 4>& scale) {
    MatrixRows m = matrix;
    std::array<std::array<float, 3>, 3> rotation{};
    for (size_t r = 0; r < 3; ++r) {
        const float length = std::sqrt(m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2]);
        if (length != 0.0f) {
            for (float& v : m[r]) {
                v /= length;
            }
        }
        scale[r] = length;
        rotation[r] = {m[r][0], m[r][1], m[r][2]};
    }
    scale[3] = 1.0f;
    Quaternion q;
    Quaternion::FromMatrix(&q, rotation);
    Quaternion::ToEulerAngles(q.x, q.y, q.z, q.w, &angles[0], &angles[1], &angles[2]);
    translation = m[3];
}

} // namespace Matrix

std::string MakeMessageFileName(std::string base, int32_t language) {
    if (language >= 0 && language < LanguageIndex::kCount) {
        base += kMessageSuffixes[language];
    }
    base += ".msg";
    return base;
}

} // namespace Vantor
