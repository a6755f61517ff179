#pragma once
// Text conversion between the code pages and UTF-16. The "ANSI" code page is UTF-8 here.

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Os {

constexpr uint32_t kCodePageAnsi = 0;      // the system ANSI code page (UTF-8 here)
constexpr uint32_t kCodePageUtf8 = 65001;
constexpr uint32_t kNoBestFitChars = 0x400;  // WideCharToMultiByte flag

// Converts multi-byte text to UTF-16 with the meaning of the Windows call: a source length of -1
// converts up to and including the terminating null; with dstCapacity 0 the call returns the
// length the result needs (in UTF-16 units) and writes nothing. Returns 0 on failure (an unknown
// code page, or a buffer too small). Invalid input becomes U+FFFD.
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* src, int srcLength, char16_t* dst,
                        int dstCapacity);

// Converts UTF-16 text to multi-byte text, likewise. Unpaired surrogates become the default
// character ("?" unless given); *usedDefaultChar (if given) says whether that happened.
int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* src, int srcLength, char* dst,
                        int dstCapacity, const char* defaultChar, bool* usedDefaultChar);

// Whole-string helpers over the calls above.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace Platform::Os
