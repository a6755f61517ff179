#include "tools/BattleTableWriter.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace Velk::Tools {

namespace {

constexpr size_t kHeaderSize = 232;
constexpr size_t kCountsOffset = 4;
constexpr size_t kNamesOffset = 40;
constexpr size_t kLabelsOffset = 104;
constexpr size_t kFoldersOffset = 168;
constexpr size_t kNameSize = 32;
constexpr size_t kRowSize = kNameSize * 13;
constexpr size_t kTextSize = 128;
constexpr size_t kEffectHeaderSize = 12;
constexpr size_t kEffectEntrySize = 48;
// The group whose label column is left out unless asked for; its offset then stays 0.
constexpr int32_t kOptionalLabelGroup = 6;

void PutInt32(std::vector<uint8_t>& image, size_t offset, int32_t value) {
    std::memcpy(image.data() + offset, &value, sizeof(value));
}

void PutUint64(std::vector<uint8_t>& image, size_t offset, uint64_t value) {
    std::memcpy(image.data() + offset, &value, sizeof(value));
}

// Copies text into a NUL-terminated field of `width` bytes; false when it does not fit.
bool PutText(std::vector<uint8_t>& image, size_t offset, const std::string& text, size_t width, std::string* error) {
    if (text.size() >= width || text.find('\0') != std::string::npos) {
        if (error != nullptr) {
            *error = "text \"" + text + "\" does not fit a " + std::to_string(width) + "-byte field";
        }
        return false;
    }
    std::memcpy(image.data() + offset, text.data(), text.size());
    return true;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        if (error != nullptr) {
            *error = "cannot write " + path.string();
        }
        return false;
    }
    return true;
}

} // namespace

bool BattleTableWriter::AddRow(int32_t group, const BattleFileRow& row) {
    if (group < 0 || group >= kGroupCount) {
        return false;
    }
    m_groups[static_cast<size_t>(group)].push_back(row);
    return true;
}

void BattleTableWriter::AddEffectId(const EffectIdRow& entry) {
    m_effectIds.push_back(entry);
}

bool BattleTableWriter::WritesLabels(int32_t group) const {
    return group != kOptionalLabelGroup || m_group6Labels;
}

bool BattleTableWriter::BuildFileTable(std::vector<uint8_t>* image, std::string* error) const {
    size_t total = 0;
    for (const auto& rows : m_groups) {
        total += rows.size();
    }
    size_t labelBytes = 0;
    for (int32_t group = 0; group < kGroupCount; ++group) {
        if (WritesLabels(group)) {
            labelBytes += m_groups[static_cast<size_t>(group)].size() * kTextSize;
        }
    }
    const size_t namesStart = kHeaderSize;
    const size_t labelsStart = namesStart + total * kRowSize;
    const size_t foldersStart = labelsStart + labelBytes;
    std::vector<uint8_t> bytes(foldersStart + total * kTextSize, 0);

    size_t globalRow = 0;
    size_t labelOffset = labelsStart;
    for (int32_t group = 0; group < kGroupCount; ++group) {
        const std::vector<BattleFileRow>& rows = m_groups[static_cast<size_t>(group)];
        PutInt32(bytes, kCountsOffset + 4 * static_cast<size_t>(group), static_cast<int32_t>(rows.size()));
        PutUint64(bytes, kNamesOffset + 8 * static_cast<size_t>(group), namesStart + globalRow * kRowSize);
        const bool labelled = WritesLabels(group) && !rows.empty();
        PutUint64(bytes, kLabelsOffset + 8 * static_cast<size_t>(group), labelled ? labelOffset : 0);
        for (size_t row = 0; row < rows.size(); ++row, ++globalRow) {
            for (size_t column = 0; column < rows[row].names.size(); ++column) {
                if (!PutText(bytes, namesStart + globalRow * kRowSize + column * kNameSize, rows[row].names[column],
                             kNameSize, error) ||
                    !PutText(bytes, foldersStart + globalRow * kTextSize, rows[row].folder, kTextSize, error)) {
                    return false;
                }
            }
            if (WritesLabels(group)) {
                if (!PutText(bytes, labelOffset, rows[row].label, kTextSize, error)) {
                    return false;
                }
                labelOffset += kTextSize;
            }
        }
    }
    PutUint64(bytes, kFoldersOffset, foldersStart);
    *image = std::move(bytes);
    return true;
}

bool BattleTableWriter::BuildEffectIdTable(std::vector<uint8_t>* image, std::string* error) const {
    std::vector<uint8_t> bytes(kEffectHeaderSize + m_effectIds.size() * kEffectEntrySize, 0);
    PutInt32(bytes, 4, static_cast<int32_t>(m_effectIds.size()));
    for (size_t index = 0; index < m_effectIds.size(); ++index) {
        const EffectIdRow& entry = m_effectIds[index];
        const size_t offset = kEffectHeaderSize + index * kEffectEntrySize;
        if (!PutText(bytes, offset, entry.fileName, kNameSize, error)) {
            return false;
        }
        PutInt32(bytes, offset + 32, entry.variant);
        PutInt32(bytes, offset + 36, entry.effectIndex);
        PutInt32(bytes, offset + 40, entry.textureIndex);
        PutInt32(bytes, offset + 44, entry.materialIndex);
    }
    *image = std::move(bytes);
    return true;
}

bool BattleTableWriter::WriteFiles(const std::filesystem::path& folder, std::string* error) const {
    std::vector<uint8_t> fileTable;
    std::vector<uint8_t> effectIds;
    if (!BuildFileTable(&fileTable, error) || !BuildEffectIdTable(&effectIds, error)) {
        return false;
    }
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        if (error != nullptr) {
            *error = "cannot create " + folder.string() + ": " + code.message();
        }
        return false;
    }
    return WriteBytes(folder / "QVFileTable64.bin", fileTable, error) &&
           WriteBytes(folder / "QVEfctIDTable.etb", effectIds, error);
}

} // namespace Velk::Tools
