#include "game/resource/DecodeUtf8.h"

namespace Vantor::Velk {

int32_t DecodeUtf8(const uint8_t* bytes, size_t available, int32_t* length) {
    if (bytes == nullptr || available == 0) {
        return -1;
    }
    const uint8_t lead = bytes[0];
    if (lead < 0x80) {
        if (length != nullptr) {
            *length = 1;
        }
        return lead;
    }
    int32_t count = 0;
    int32_t value = 0;
    if ((lead & 0xE0) == 0xC0 && (lead & 0x1F) >= 2) {
        count = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        value = lead & 0x07;
    } else {
        return -1;
    }
    if (static_cast<size_t>(count) > available) {
        return -1;
    }
    for (int32_t i = 1; i < count; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return -1;
        }
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    if (length != nullptr) {
        *length = count;
    }
    return value;
}

} // namespace Vantor::Velk
