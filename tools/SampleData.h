#pragma once
// Writes the sample resource tree that `make run` starts the game on. Each format the game reads
// has its writer in tools/, shared by the tests and by this tree.

#include <filesystem>
#include <string>

namespace Velk::Tools {

// Which card database the tree gets: the full one holds the representative cards of the character tables
// (12,923 records per language); the small one only the few sample cards, for tests that do not read the
// character tables.
enum class SampleCards { Full, Small };

class SampleData {
public:
    // Writes (or refreshes) the tree below root, the working folder the game runs in: the archives
    // the game binds at start (root/data_*.cpk) and the loose files below root/resource. Key material
    // comes from the key settings installed beside this program. Returns false and sets *error when
    // a file cannot be written.
    static bool Write(const std::filesystem::path& root, std::string* error, SampleCards cards = SampleCards::Full);
};

} // namespace Velk::Tools
