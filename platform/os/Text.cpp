#include "platform/os/Text.h"

#include <cstring>

namespace Platform::Os {

namespace {

constexpr uint32_t kErrorOnInvalidMultiByte = 0x8; // MB_ERR_INVALID_CHARS
constexpr uint32_t kErrorOnInvalidWide = 0x80;     // WC_ERR_INVALID_CHARS
constexpr char32_t kReplacement = 0xFFFD;

bool IsKnownCodePage(uint32_t codePage) {
    return codePage == kCodePageAnsi || codePage == kCodePageUtf8;
}

// Decodes one UTF-8 sequence at src[i] (i < length). Returns the code point and advances i; an
// invalid sequence gives U+FFFD and consumes its maximal valid prefix (at least one byte), and
// *invalid is set.
char32_t DecodeUtf8(const unsigned char* src, size_t length, size_t& i, bool* invalid) {
    const unsigned char lead = src[i];
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t count = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        value = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F; // nothing above U+10FFFF
        }
    } else {
        ++i;
        *invalid = true;
        return kReplacement;
    }
    size_t at = i + 1;
    for (size_t n = 0; n < count; ++n, ++at) {
        const unsigned char lo = n == 0 ? low : 0x80;
        const unsigned char hi = n == 0 ? high : 0xBF;
        if (at >= length || src[at] < lo || src[at] > hi) {
            i = at;
            *invalid = true;
            return kReplacement;
        }
        value = (value << 6) | (src[at] & 0x3F);
    }
    i = at;
    return value;
}

size_t EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

size_t StringLength16(const char16_t* text) {
    size_t length = 0;
    while (text[length] != u'\0') {
        ++length;
    }
    return length;
}

} // namespace

int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* src, int srcLength, char16_t* dst,
                        int dstCapacity) {
    if (!IsKnownCodePage(codePage) || src == nullptr || srcLength == 0 || srcLength < -1 || dstCapacity < 0 ||
        (dstCapacity > 0 && dst == nullptr)) {
        return 0;
    }
    const size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    size_t needed = 0;
    size_t i = 0;
    while (i < length) {
        bool invalid = false;
        const char32_t c = DecodeUtf8(bytes, length, i, &invalid);
        if (invalid && (flags & kErrorOnInvalidMultiByte) != 0) {
            return 0;
        }
        const size_t units = c >= 0x10000 ? 2 : 1;
        if (dstCapacity > 0) {
            if (needed + units > static_cast<size_t>(dstCapacity)) {
                return 0; // the buffer is too small
            }
            if (units == 2) {
                const char32_t v = c - 0x10000;
                dst[needed] = static_cast<char16_t>(0xD800 + (v >> 10));
                dst[needed + 1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            } else {
                dst[needed] = static_cast<char16_t>(c);
            }
        }
        needed += units;
        if (needed > 0x7FFFFFFF) {
            return 0;
        }
    }
    return static_cast<int>(needed);
}

int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* src, int srcLength, char* dst,
                        int dstCapacity, const char* defaultChar, bool* usedDefaultChar) {
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = false;
    }
    if (!IsKnownCodePage(codePage) || src == nullptr || srcLength == 0 || srcLength < -1 || dstCapacity < 0 ||
        (dstCapacity > 0 && dst == nullptr)) {
        return 0;
    }
    const size_t length = srcLength == -1 ? StringLength16(src) + 1 : static_cast<size_t>(srcLength);
    const char* fallback = defaultChar != nullptr ? defaultChar : "?";
    const size_t fallbackLength = std::strlen(fallback);
    bool usedDefault = false;
    size_t needed = 0;
    for (size_t i = 0; i < length;) {
        char encoded[4];
        const char* piece = encoded;
        size_t pieceLength = 0;
        const char16_t unit = src[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            pieceLength = EncodeUtf8(c, encoded);
            i += 2;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            if ((flags & kErrorOnInvalidWide) != 0) {
                return 0;
            }
            piece = fallback;
            pieceLength = fallbackLength;
            usedDefault = true;
            ++i;
        } else {
            pieceLength = EncodeUtf8(unit, encoded);
            ++i;
        }
        if (dstCapacity > 0) {
            if (needed + pieceLength > static_cast<size_t>(dstCapacity)) {
                return 0; // the buffer is too small
            }
            std::memcpy(dst + needed, piece, pieceLength);
        }
        needed += pieceLength;
        if (needed > 0x7FFFFFFF) {
            return 0;
        }
    }
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = usedDefault;
    }
    return static_cast<int>(needed);
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    if (text.empty()) {
        return result;
    }
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(kCodePageUtf8, 0, text.data(), length, nullptr, 0);
    result.resize(static_cast<size_t>(needed));
    if (needed > 0) {
        MultiByteToWideChar(kCodePageUtf8, 0, text.data(), length, result.data(), needed);
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    if (text.empty()) {
        return result;
    }
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(kCodePageUtf8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    result.resize(static_cast<size_t>(needed));
    if (needed > 0) {
        WideCharToMultiByte(kCodePageUtf8, 0, text.data(), length, result.data(), needed, nullptr, nullptr);
    }
    return result;
}

} // namespace Platform::Os
