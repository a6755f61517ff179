#pragma once
// UTF-8 decoding of one character, shared by the fonts and every reader of UTF-8 text. Pure; any
// thread.

#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

// Decodes the character at bytes (at most `available` bytes are read). A byte below 0x80 is itself
// (length 1); a lead byte 110xxxxx with a payload of at least 2, 1110xxxx or 11110xxx starts a
// sequence of 2, 3 or 4 bytes whose following bytes must be 10xxxxxx. Gives the code point and
// writes the sequence length to *length; gives -1 and leaves *length unwritten for a malformed or
// cut sequence (bad lead byte, overlong two-byte lead, missing continuation byte, sequence longer
// than the bytes available).
int32_t DecodeUtf8(const uint8_t* bytes, size_t available, int32_t* length);

} // namespace Vantor::Velk
