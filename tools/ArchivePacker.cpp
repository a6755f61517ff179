#include "tools/ArchivePacker.h"

#include "platform/archive/ArchiveFormat.h"
#include "platform/archive/ArchivePath.h"

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <cstring>
#include <fstream>
#include <system_error>
#include <unordered_set>

namespace Velk::Tools {

namespace Format = Platform::Archive::Format;

struct ArchivePacker::Layout {
    Format::FileHeader header{};
    std::vector<uint8_t> table;    // records, then the string area
    std::vector<uint64_t> offsets; // of each entry's data
};

namespace {

bool Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

bool StartsWithPlainMarker(const std::vector<uint8_t>& data) {
    return data.size() >= sizeof(kPlainMarker) && std::memcmp(data.data(), kPlainMarker, sizeof(kPlainMarker)) == 0;
}

} // namespace

void ArchivePacker::Add(PackEntry entry) {
    m_entries.push_back(std::move(entry));
}

void ArchivePacker::Add(std::string path, std::vector<uint8_t> data, bool encrypt) {
    PackEntry entry;
    entry.path = std::move(path);
    entry.data = std::move(data);
    entry.encrypt = encrypt;
    m_entries.push_back(std::move(entry));
}

bool ArchivePacker::ApplyCipher(const ArchiveKey& key, uint8_t* data, size_t size, std::string* error) {
    try {
        CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption cipher;
        cipher.SetKeyWithIV(key.key.data(), key.key.size(), key.iv.data(), key.iv.size());
        cipher.ProcessData(data, data, size);
    } catch (const CryptoPP::Exception& exception) {
        return Fail(error, std::string("cipher error: ") + exception.what());
    }
    return true;
}

bool ArchivePacker::Plan(Layout* layout, std::string* error) const {
    if (m_entries.size() > Format::kMaxEntryCount) {
        return Fail(error, "too many entries");
    }
    std::unordered_set<std::string> seen;
    std::string strings;
    std::vector<Format::EntryRecord> records;
    records.reserve(m_entries.size());
    for (const PackEntry& entry : m_entries) {
        const std::string& attribute = entry.encrypt ? std::string(kEncryptedAttribute) : entry.attribute;
        if (entry.path.empty() || entry.path.size() > Format::kMaxPathLength ||
            entry.path.find('\0') != std::string::npos) {
            return Fail(error, "bad entry path \"" + entry.path + "\"");
        }
        if (!seen.insert(Platform::Archive::NormalizeEntryPath(entry.path)).second) {
            return Fail(error, "duplicate entry path \"" + entry.path + "\"");
        }
        if (entry.data.size() > 0xFFFFFFFFu) {
            return Fail(error, "entry \"" + entry.path + "\" is 4 GiB or larger");
        }
        if (attribute.size() > 0xFFFFu || attribute.find('\0') != std::string::npos) {
            return Fail(error, "bad attribute text of \"" + entry.path + "\"");
        }
        if (entry.encrypt && !m_key) {
            return Fail(error, "entry \"" + entry.path + "\" is to be enciphered but no key is set");
        }
        Format::EntryRecord record{};
        record.dataSize = static_cast<uint32_t>(entry.data.size());
        record.pathOffset = static_cast<uint32_t>(strings.size());
        record.pathLength = static_cast<uint16_t>(entry.path.size());
        strings += entry.path;
        record.attributeOffset = static_cast<uint32_t>(strings.size());
        record.attributeLength = static_cast<uint16_t>(attribute.size());
        strings += attribute;
        records.push_back(record);
    }

    const uint64_t tableSize = records.size() * sizeof(Format::EntryRecord) + strings.size();
    if (tableSize > Format::kMaxTableSize) {
        return Fail(error, "entry table too large");
    }
    uint64_t position = Format::AlignData(sizeof(Format::FileHeader) + tableSize);
    layout->offsets.clear();
    for (Format::EntryRecord& record : records) {
        record.dataOffset = position;
        layout->offsets.push_back(position);
        position = Format::AlignData(position + record.dataSize);
    }

    Format::FileHeader& header = layout->header;
    std::memcpy(header.magic, Format::kMagic, sizeof(header.magic));
    header.version = Format::kVersion;
    header.headerSize = sizeof(Format::FileHeader);
    header.entryCount = static_cast<uint32_t>(records.size());
    header.tableSize = static_cast<uint32_t>(tableSize);
    header.tableOffset = sizeof(Format::FileHeader);
    header.archiveSize = position;

    layout->table.resize(tableSize);
    if (!records.empty()) {
        std::memcpy(layout->table.data(), records.data(), records.size() * sizeof(Format::EntryRecord));
    }
    if (!strings.empty()) {
        std::memcpy(layout->table.data() + records.size() * sizeof(Format::EntryRecord), strings.data(),
                    strings.size());
    }
    return true;
}

const std::vector<uint8_t>* ArchivePacker::StoredData(const PackEntry& entry, std::vector<uint8_t>* scratch,
                                                      std::string* error) const {
    if (!entry.encrypt || StartsWithPlainMarker(entry.data)) {
        return &entry.data;
    }
    *scratch = entry.data;
    if (!ApplyCipher(*m_key, scratch->data(), scratch->size(), error)) {
        return nullptr;
    }
    if (StartsWithPlainMarker(*scratch)) {
        // A reader would take the enciphered bytes for plain ones.
        Fail(error, "enciphered entry \"" + entry.path + "\" would begin with the plain marker");
        return nullptr;
    }
    return scratch;
}

bool ArchivePacker::Build(std::vector<uint8_t>* archive, std::string* error) const {
    Layout layout;
    if (!Plan(&layout, error)) {
        return false;
    }
    std::vector<uint8_t> bytes(layout.header.archiveSize, 0);
    std::memcpy(bytes.data(), &layout.header, sizeof(layout.header));
    if (!layout.table.empty()) {
        std::memcpy(bytes.data() + layout.header.tableOffset, layout.table.data(), layout.table.size());
    }
    std::vector<uint8_t> scratch;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const std::vector<uint8_t>* stored = StoredData(m_entries[i], &scratch, error);
        if (stored == nullptr) {
            return false;
        }
        if (!stored->empty()) {
            std::memcpy(bytes.data() + layout.offsets[i], stored->data(), stored->size());
        }
    }
    *archive = std::move(bytes);
    return true;
}

bool ArchivePacker::WriteFile(const std::filesystem::path& path, std::string* error) const {
    Layout layout;
    if (!Plan(&layout, error)) {
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".part";
    bool ok = true;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Fail(error, "cannot create \"" + temporary.string() + "\"");
        }
        const std::vector<char> zeros(Format::kDataAlignment, 0);
        uint64_t written = 0;
        auto write = [&out, &written](const void* data, uint64_t size) {
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            written += size;
        };
        auto padTo = [&](uint64_t position) {
            if (position > written) {
                write(zeros.data(), position - written);
            }
        };
        write(&layout.header, sizeof(layout.header));
        write(layout.table.data(), layout.table.size());
        std::vector<uint8_t> scratch;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            padTo(layout.offsets[i]);
            const std::vector<uint8_t>* stored = StoredData(m_entries[i], &scratch, error);
            if (stored == nullptr) {
                ok = false;
                break;
            }
            write(stored->data(), stored->size());
        }
        if (ok) {
            padTo(layout.header.archiveSize);
            out.flush();
            if (!out) {
                ok = Fail(error, "cannot write \"" + temporary.string() + "\"");
            }
        }
    }
    std::error_code ignored;
    if (ok) {
        std::error_code renamed;
        std::filesystem::rename(temporary, path, renamed);
        if (renamed) {
            ok = Fail(error, "cannot replace \"" + path.string() + "\": " + renamed.message());
        }
    }
    if (!ok) {
        std::filesystem::remove(temporary, ignored);
    }
    return ok;
}

} // namespace Velk::Tools
