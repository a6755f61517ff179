#include "tools/MessageFileWriter.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace Velk::Tools {

namespace {

constexpr uint64_t kMessageHeaderSize = 24;
constexpr uint64_t kLabelRowSize = 16;
constexpr uint64_t kEntryRowSize = 8;
constexpr uint64_t kVariantRowSize = 16;

void PutU32(std::vector<uint8_t>& image, uint64_t offset, uint64_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        image[offset + i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

bool FailMessageFile(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

} // namespace

void MessageFileWriter::Add(std::string label, std::string text) {
    m_entries.push_back(MessageEntry{std::move(label), {std::move(text)}});
}

void MessageFileWriter::Add(MessageEntry entry) {
    m_entries.push_back(std::move(entry));
}

bool MessageFileWriter::Build(std::vector<uint8_t>* image, std::string* error) const {
    const uint64_t count = m_entries.size();
    const uint64_t labelTable = kMessageHeaderSize;
    const uint64_t entryTable = labelTable + count * kLabelRowSize;
    uint64_t variantTables = entryTable + count * kEntryRowSize;
    uint64_t size = variantTables;
    for (const MessageEntry& entry : m_entries) {
        if (entry.label.find('\0') != std::string::npos) {
            return FailMessageFile(error, "label holds a zero byte");
        }
        size += entry.variants.size() * kVariantRowSize + entry.label.size() + 1;
        for (const std::string& text : entry.variants) {
            if (text.find('\0') != std::string::npos) {
                return FailMessageFile(error, "text of \"" + entry.label + "\" holds a zero byte");
            }
            size += text.size() + 1;
        }
    }
    if (size > std::numeric_limits<uint32_t>::max()) {
        return FailMessageFile(error, "message file too large");
    }

    std::vector<uint8_t> out(size, 0);
    PutU32(out, 8, count);
    PutU32(out, 12, labelTable);
    PutU32(out, 20, entryTable);

    uint64_t strings = variantTables;
    for (const MessageEntry& entry : m_entries) {
        strings += entry.variants.size() * kVariantRowSize;
    }
    auto putString = [&](const std::string& text) {
        const uint64_t at = strings;
        std::memcpy(out.data() + at, text.data(), text.size());
        strings += text.size() + 1;
        return at;
    };
    for (uint64_t i = 0; i < count; ++i) {
        const MessageEntry& entry = m_entries[i];
        PutU32(out, labelTable + i * kLabelRowSize, putString(entry.label));
        PutU32(out, entryTable + i * kEntryRowSize, entry.variants.size());
        PutU32(out, entryTable + i * kEntryRowSize + 4, variantTables);
        for (size_t v = 0; v < entry.variants.size(); ++v) {
            PutU32(out, variantTables + v * kVariantRowSize, putString(entry.variants[v]));
        }
        variantTables += entry.variants.size() * kVariantRowSize;
    }
    *image = std::move(out);
    return true;
}

bool MessageFileWriter::WriteFile(const std::filesystem::path& path, std::string* error) const {
    std::vector<uint8_t> image;
    if (!Build(&image, error)) {
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            return FailMessageFile(error, "cannot create " + path.parent_path().string() + ": " + ec.message());
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    file.close();
    if (!file) {
        return FailMessageFile(error, "cannot write " + path.string());
    }
    return true;
}

} // namespace Velk::Tools
