#pragma once
// The names of the text data files whose texts come from the message tables: a screen turns the path
// of its file into the file's index (its place in the table). No file is opened under these paths.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

constexpr int32_t kTextDataFileCount = 8;

// The table, in its fixed order.
const std::array<std::string, kTextDataFileCount>& TextDataFileTable();
// Index of the first entry equal to the path (same length and bytes), or -1.
int32_t GetTextDataFileIndex(std::string path);

} // namespace Vantor::Velk
