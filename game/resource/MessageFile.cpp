#include "game/resource/MessageFile.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

uint32_t LoadU32(const uint8_t* data, uint64_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, data + offset, sizeof(value));
    return value;
}

// True when [offset, offset + count * rowSize) lies inside size.
bool TableFits(uint64_t size, uint64_t offset, uint64_t count, uint64_t rowSize) {
    if (offset > size) {
        return false;
    }
    return count <= (size - offset) / rowSize;
}

// True when a zero-terminated string starts at offset and ends inside size.
bool StringFits(const uint8_t* data, uint64_t size, uint64_t offset) {
    if (offset >= size) {
        return false;
    }
    return std::memchr(data + offset, 0, static_cast<size_t>(size - offset)) != nullptr;
}

bool Fail(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
    return false;
}

} // namespace

std::optional<MessageFile> MessageFile::Open(const void* data, uint64_t size, std::string* error) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < sizeof(MessageFileHeader)) {
        Fail(error, "message file shorter than its header");
        return std::nullopt;
    }
    const uint32_t count = LoadU32(bytes, offsetof(MessageFileHeader, entryCount));
    const uint32_t labelTable = LoadU32(bytes, offsetof(MessageFileHeader, labelTableOffset));
    const uint32_t entryTable = LoadU32(bytes, offsetof(MessageFileHeader, entryTableOffset));
    if (!TableFits(size, labelTable, count, sizeof(MessageFileLabelRow))) {
        Fail(error, "label table outside the file");
        return std::nullopt;
    }
    if (!TableFits(size, entryTable, count, sizeof(MessageFileEntryRow))) {
        Fail(error, "entry table outside the file");
        return std::nullopt;
    }
    for (uint32_t entry = 0; entry < count; ++entry) {
        const uint64_t labelRow = labelTable + uint64_t{entry} * sizeof(MessageFileLabelRow);
        if (!StringFits(bytes, size, LoadU32(bytes, labelRow))) {
            Fail(error, "label of entry " + std::to_string(entry) + " outside the file");
            return std::nullopt;
        }
        const uint64_t entryRow = entryTable + uint64_t{entry} * sizeof(MessageFileEntryRow);
        const uint32_t variants = LoadU32(bytes, entryRow);
        const uint32_t variantTable = LoadU32(bytes, entryRow + 4);
        if (!TableFits(size, variantTable, variants, sizeof(MessageFileVariantRow))) {
            Fail(error, "variant table of entry " + std::to_string(entry) + " outside the file");
            return std::nullopt;
        }
        for (uint32_t variant = 0; variant < variants; ++variant) {
            const uint64_t variantRow = variantTable + uint64_t{variant} * sizeof(MessageFileVariantRow);
            if (!StringFits(bytes, size, LoadU32(bytes, variantRow))) {
                Fail(error, "text of entry " + std::to_string(entry) + " variant " + std::to_string(variant) +
                                " outside the file");
                return std::nullopt;
            }
        }
    }
    return MessageFile(bytes, size, count, labelTable, entryTable);
}

uint32_t MessageFile::ReadU32(uint64_t offset) const {
    return LoadU32(m_data, offset);
}

const char* MessageFile::Label(uint32_t entry) const {
    if (entry >= m_count) {
        return nullptr;
    }
    const uint32_t offset = ReadU32(m_labelTable + uint64_t{entry} * sizeof(MessageFileLabelRow));
    return reinterpret_cast<const char*>(m_data + offset);
}

uint32_t MessageFile::VariantCount(uint32_t entry) const {
    if (entry >= m_count) {
        return 0;
    }
    return ReadU32(m_entryTable + uint64_t{entry} * sizeof(MessageFileEntryRow));
}

const char* MessageFile::Variant(uint32_t entry, uint32_t variant) const {
    if (variant >= VariantCount(entry)) {
        return nullptr;
    }
    const uint32_t table = ReadU32(m_entryTable + uint64_t{entry} * sizeof(MessageFileEntryRow) + 4);
    const uint32_t offset = ReadU32(table + uint64_t{variant} * sizeof(MessageFileVariantRow));
    return reinterpret_cast<const char*>(m_data + offset);
}

} // namespace Vantor::Velk
