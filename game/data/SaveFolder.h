#pragma once
// The per-user save folder, and the two key texts of the prohibited-word list file.

#include <string>

namespace Vantor::Velk {

class SaveFolder {
public:
    // Keeps the folder (UTF-8, without a trailing separator) as the save folder, replacing any earlier
    // one, and creates it with every missing parent. A failed creation is logged. Thread-safe.
    static void Set(const std::string& utf8Path);
    // A copy of the save folder; empty before Set. Thread-safe.
    static std::u16string Get();
};

// The key and IV texts of the prohibited-word list file, from the installed key settings; empty when
// they cannot be read.
std::string ListFileKeyText();
std::string ListFileIvText();

} // namespace Vantor::Velk
