#pragma once
// The archives of the sample resource tree: every archive the game binds at start, written into
// the working folder the game runs in, so that start-up finds all eleven.

#include "tools/ArchivePacker.h"

#include <filesystem>
#include <string>

namespace Vantor::Velk {
class KeySettings;
}

namespace Velk::Tools {

// An enciphered entry of the common archive ("resource/common/" + kSampleEncipheredEntry), so that
// the sample tree always exercises the deciphering path, and the text it deciphers to.
inline constexpr const char* kSampleEncipheredEntry = "sample/enciphered.txt";
inline constexpr const char* kSampleEncipheredText = "Enciphered sample entry, deciphered with the key settings.\n";

// The packer's cipher settings derived from the key settings. False with *error when the key cannot be
// derived. The key is never written to *error.
bool ArchiveKeyFrom(const Vantor::Velk::KeySettings& keys, ArchiveKey* key, std::string* error);

// Writes every archive of the archive table into root (replacing it). Each holds the files found
// below root / its path prefix (e.g. root/resource/sound/... goes into "data_07_win.cpk" as "...");
// the common archive also holds kSampleEncipheredEntry, enciphered with the archive key of `keys`.
// Run it after writers that put loose files below root/resource and before writers that replace a
// whole archive of their own (such as WriteSampleMessages). False with *error when a folder cannot
// be read or an archive cannot be written.
bool WriteSampleArchives(const std::filesystem::path& root, const Vantor::Velk::KeySettings& keys, std::string* error);

// The same with the key settings installed beside the program ("keys.ini"); false with *error when
// they cannot be read.
bool WriteSampleArchives(const std::filesystem::path& root, std::string* error);

} // namespace Velk::Tools
