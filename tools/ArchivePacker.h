#pragma once
// Writes archives in the form platform/archive reads (platform/archive/ArchiveFormat.h). Entries
// can be enciphered with AES-256 in counter mode and are then marked with the attribute text
// kEncryptedAttribute, which the game's load path recognises.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Velk::Tools {

// The attribute text of an enciphered entry.
inline constexpr const char* kEncryptedAttribute = "CRI_CFATTR:ENC1";

// Leading bytes of data that the game leaves as loaded even when the entry is marked enciphered.
inline constexpr char kPlainMarker[4] = {'C', 'R', 'I', 'L'};

// The cipher settings of an archive: the 32-byte key and the 16-byte initial counter block.
struct ArchiveKey {
    std::array<uint8_t, 32> key{};
    std::array<uint8_t, 16> iv{};
};

struct PackEntry {
    std::string path; // entry path; "\" and "/" alike, matched without regard to case
    std::vector<uint8_t> data;
    bool encrypt = false;  // encipher and mark with kEncryptedAttribute
    std::string attribute; // attribute text of an entry that is not enciphered ("" for none)
};

// Collects entries and writes them as one archive, in the order added, each entry's data aligned
// to 32 bytes. An entry to encipher whose data begins with kPlainMarker is stored as given (still
// marked), since readers leave such data as it is.
class ArchivePacker {
public:
    void Add(PackEntry entry);
    void Add(std::string path, std::vector<uint8_t> data, bool encrypt = false);

    // The key for entries to encipher. Never written to the archive or to any message.
    void SetKey(const ArchiveKey& key) { m_key = key; }

    size_t EntryCount() const { return m_entries.size(); }

    // The archive as bytes. False with *error for an empty or too long path, two paths that match
    // alike, an entry of 4 GiB or more, an attribute text over 65535 bytes, an entry to encipher
    // without a key, or enciphered data that would begin with kPlainMarker.
    bool Build(std::vector<uint8_t>* archive, std::string* error) const;

    // Writes the archive to a file (replacing it), one entry at a time. False with *error for the
    // reasons of Build or when the file cannot be written; a partly written file is removed.
    bool WriteFile(const std::filesystem::path& path, std::string* error) const;

    // Enciphers (or deciphers: the same operation) bytes in place with AES-256-CTR, the counter
    // starting at key.iv. False with *error when the cipher reports an error.
    static bool ApplyCipher(const ArchiveKey& key, uint8_t* data, size_t size, std::string* error);

private:
    struct Layout;
    bool Plan(Layout* layout, std::string* error) const;
    // The bytes stored for the entry: its own data, or the enciphered copy in *scratch; null on error.
    const std::vector<uint8_t>* StoredData(const PackEntry& entry, std::vector<uint8_t>* scratch,
                                           std::string* error) const;

    std::vector<PackEntry> m_entries;
    std::optional<ArchiveKey> m_key;
};

} // namespace Velk::Tools
