#include "game/spine/CardIdentity.h"

#include "game/spine/CabinetFixedDevices.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/HardwareInput.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Vantor {
namespace {

// The decimal number at the start of text, as the C runtime's atoi reads it, limited to 32 bits.
int32_t ReadNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    while (*p >= '0' && *p <= '9') {
        value = std::min<int64_t>(value * 10 + (*p - '0'), kLimit);
        ++p;
    }
    value = negative ? -value : std::min<int64_t>(value, kLimit - 1);
    return static_cast<int32_t>(value);
}

// value in decimal, zero-padded to at least width characters (a sign counts in the width).
std::string ZeroPadded(int64_t value, size_t width) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    const size_t used = digits.size() + (negative ? 1 : 0);
    if (used < width) {
        digits.insert(0, width - used, '0');
    }
    return negative ? "-" + digits : digits;
}

} // namespace

void FormatCardNumber(int32_t type, const char* text, std::string& out) {
    const int64_t prefix = static_cast<int64_t>(static_cast<uint8_t>(type & 0xFF)) + 1;
    out = ZeroPadded(prefix, 2) + ZeroPadded(ReadNumber(text), 10);
}

void FormatCardNumberFixed(int32_t type, const char* text, char (&out)[kCardNumberBufferSize]) {
    std::string formatted;
    FormatCardNumber(type, text, formatted);
    const size_t length = std::min(formatted.size(), kCardNumberBufferSize - 1);
    std::memcpy(out, formatted.data(), length);
    out[length] = '\0';
}

void GetCardIdentity(int32_t* number, int32_t* subNumber, CardTimeRecord* time) {
    using namespace Velk;
    const HardwareInput& hardware = HardwareInput::GetInstance();
    const CabinetDevice10* cards = hardware.GetDevice10();
    const CabinetCardRecord* record = cards != nullptr ? cards->GetCardRecord(-1) : nullptr;
    if (record != nullptr) {
        if (number != nullptr) {
            *number = record->values[0];
        }
        if (subNumber != nullptr) {
            *subNumber = record->values[1];
        }
        if (time != nullptr) {
            *time = CardTimeRecord{record->values[5], record->values[6], record->values[7],
                                   record->values[8], record->values[9], record->values[10]};
        }
        return;
    }
    if (number != nullptr) {
        *number = -1;
    }
    if (subNumber != nullptr) {
        *subNumber = 0;
    }
    if (time != nullptr) {
        const CabinetSystemBoard* board = hardware.GetSystemBoard();
        *time = board != nullptr ? board->GetLocalDateTime() : CabinetClock::GetLocalDateTime();
    }
}

} // namespace Vantor
