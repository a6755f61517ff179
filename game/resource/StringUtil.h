#pragma once
// Small shared helpers around resources: owned strings, formatting, requests relative to the
// "resource/" folder, and the marker that loaders set on freshly loaded files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor::Velk {

class FileHandle;

// Deletes the string *holder points to (if any) and stores newString (ownership passes to the
// holder).
void ResetOwnedString(std::string** holder, std::string* newString);
// Deletes the string *holder points to (if any) and clears the holder.
void DeleteOwnedString(std::string** holder);

// *out becomes the value printed with "%d".
void IntToString(std::string* out, int32_t value);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int32_t HexDigitValue(char c);

// Formats like vsnprintf: output cut to size - 1 characters; returns the length the whole text
// needs, or -1 on a formatting error. buffer[size - 1] is always set to zero (when size > 0).
// The format must be the caller's own literal, never a text from data.
int32_t FormatToBuffer(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A new handle on which OpenSync("resource/" + relativePath, 0x4000, null, 0) has run; null only
// when no handle can be made. The caller checks the state and deletes it with Destroy.
FileHandle* OpenResourceSync(std::string_view relativePath);

// Requests "resource/" + relativePath: from the language pack when the add-on manager has the
// file, otherwise through FileLoader::Request. Null when no handle can be made.
FileHandle* RequestResource(std::string_view relativePath);
// Requests "resource/" + relativePath as it is, with no add-on or language-pack redirection. Null
// when no handle can be made.
FileHandle* OpenResourceFileDirect(std::string_view relativePath);

// Marks freshly loaded data once: 0 when byte 0 is already "!" or no marker row names the data
// (from byte 1 on); otherwise runs the row's handler, sets byte 0 to "!" and returns 1. The data
// must be zero-terminated (loaded buffers are).
int32_t MarkLoadedFile(char* data);

} // namespace Vantor::Velk
