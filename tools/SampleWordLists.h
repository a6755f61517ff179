#pragma once
// The sample prohibited-word list file: invented words for every language column.

#include <filesystem>
#include <string>
#include <string_view>

namespace Velk::Tools {

// The list file's place below the resource root (the folder the game's "resource/" paths name).
constexpr const char* kSampleWordListPath = "mox7/steam/_.data";

// Writes resourceRoot/mox7/steam/_.data enciphered with the word-list key and IV of the key settings
// file installed beside this program ("keys.ini", section [WordList]). False with *error when the
// settings cannot be read or the file cannot be written.
bool WriteSampleWordLists(const std::filesystem::path& resourceRoot, std::string* error);

// The same with the given key (32 characters) and IV (its first 16 characters are used).
bool WriteSampleWordLists(const std::filesystem::path& resourceRoot, std::string_view key, std::string_view iv,
                          std::string* error);

} // namespace Velk::Tools
