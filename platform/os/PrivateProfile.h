#pragma once
// The private-profile (ini file) functions with the semantics of their Windows counterparts:
// section and key names are matched case-insensitively, the file keeps its order, lines the
// reader does not understand are kept, new keys are appended to their section and new sections to
// the file. A file name without a folder is taken in the current folder. Files are read as UTF-8
// (a UTF-16 file with a byte-order mark is read too) and written as UTF-8, replaced atomically.

#include <cstdint>

namespace Platform::Os {

// Fills buffer with the section names of the file, each null-terminated, the list ended by a
// second null. Returns the number of units written without the final null; when the buffer is too
// small the list is cut and the result is bufferSize - 2. A missing file gives an empty list (0).
uint32_t GetPrivateProfileSectionNames(char16_t* buffer, uint32_t bufferSize, const char16_t* fileName);

// With a section and a key: copies the key's value (or defaultValue when absent) into buffer and
// returns its length; a value too long is cut and the result is bufferSize - 1.
// With a null key: the key names of the section in the form of the section-name list above (cut:
// bufferSize - 2). With a null section: the section names, as GetPrivateProfileSectionNames.
// Values are trimmed of surrounding blanks, and one pair of surrounding quotes is removed.
uint32_t GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                 char16_t* buffer, uint32_t bufferSize, const char16_t* fileName);

// The key's value read as a decimal integer (leading digits, optional sign); defaultValue when absent.
uint32_t GetPrivateProfileInt(const char16_t* section, const char16_t* key, int32_t defaultValue,
                              const char16_t* fileName);

// Sets the key's value, adding the key and the section when absent. A null value deletes the key;
// a null key deletes the whole section. Creates the file, not its folder. False on failure.
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const char16_t* fileName);

} // namespace Platform::Os
