#include "tools/CardDatabaseWriter.h"

#include "game/data/CardDatabaseFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace Velk::Tools {

namespace CardData = Vantor::Velk::CardData;

namespace {

void Put(std::vector<uint8_t>& bytes, size_t offset, const void* data, size_t size) {
    if (bytes.size() < offset + size) {
        bytes.resize(offset + size, 0);
    }
    std::memcpy(bytes.data() + offset, data, size);
}

size_t AlignUp(size_t value) {
    return (value + 7) & ~size_t{7};
}

} // namespace

void CardDataRecord::SetInt32(size_t offset, int32_t value) {
    Put(bytes, offset, &value, sizeof(value));
}

void CardDataRecord::SetFloat(size_t offset, float value) {
    Put(bytes, offset, &value, sizeof(value));
}

void CardDataRecord::SetBytes(size_t offset, const std::string& text, size_t width) {
    std::vector<uint8_t> field(width, 0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), width));
    Put(bytes, offset, field.data(), width);
}

CardDataRecord CardDataCard::ToRecord() const {
    CardDataRecord record;
    record.bytes.assign(344, 0);
    record.SetInt32(0x08, valid);
    record.SetInt32(0x0c, id);
    record.SetBytes(0x10, rarity, 8);
    record.SetInt32(0x30, referenceId);
    record.SetInt32(0x34, formNumber);
    for (int32_t i = 0; i < 3; ++i) {
        record.SetInt32(0x68 + 4 * static_cast<size_t>(i), battleParameters[i]);
    }
    record.SetInt32(0x90, specialMoveLevel);
    for (size_t n = 0; n < 5; ++n) {
        record.SetInt32(0xb8 + 4 * n, relatedCardIds[n]);
    }
    record.SetInt32(0xcc, unitIndex);
    record.SetInt32(0xd0, markUnit);
    record.SetInt32(0xd4, unitSeries);
    for (size_t member = 0; member < 4; ++member) {
        record.SetInt32(0x120 + 4 * member, unitMemberForms[member]);
    }
    record.strings = {{0x00, code},
                      {0x18, characterName},
                      {0x20, characterCode},
                      {0x28, variantCode},
                      {0x60, battleTypeWord},
                      {0x88, specialMoveKind},
                      {0x98, specialMoveName},
                      {0xa0, abilityNames[0]},
                      {0xa8, abilityNames[1]},
                      {0xb0, abilityNames[2]},
                      {0x50, fourthAbilityName},
                      {0x148, pictureName},
                      {0xd8, unitString}};
    for (uint16_t member = 0; member < 4; ++member) {
        record.strings[static_cast<uint16_t>(0xe0 + 8 * member)] = unitMemberNames[member];
    }
    return record;
}

void CardDatabaseWriter::Add(int32_t table, const CardDataRecord& record) {
    if (table >= 0 && table < CardData::kTableCount) {
        m_tables[table].push_back(record);
    }
}

void CardDatabaseWriter::AddUnit(const std::string& name, int32_t threshold, int32_t cost,
                                 const std::string& displayName, const std::string& text,
                                 const std::string& secondText) {
    CardDataRecord record;
    record.SetInt32(0x08, threshold);
    record.SetInt32(0x0c, cost);
    record.strings = {{0x00, name}, {0x10, displayName}, {0x18, text}, {0x20, secondText}};
    Add(4, record);
}

void CardDatabaseWriter::AddAbility(const std::string& name, int32_t seriesType, int32_t abilityId,
                                    const std::string& displayName) {
    CardDataRecord record;
    record.SetInt32(0x0c, seriesType);
    record.SetInt32(0x10, abilityId);
    record.strings = {{0x00, name}, {0x18, displayName}};
    Add(3, record);
}

void CardDatabaseWriter::AddSpecialMoveKind(const std::string& key, const std::string& attackKind) {
    CardDataRecord record;
    record.strings = {{0x00, key}, {0x18, attackKind}};
    Add(1, record);
}

void CardDatabaseWriter::AddSpecialMove(const std::string& characterName, const std::string& moveName, int32_t power) {
    CardDataRecord record;
    record.SetInt32(0x10, power);
    record.strings = {{0x00, characterName}, {0x08, moveName}};
    Add(2, record);
}

void CardDatabaseWriter::AddCpuProfile(const std::string& name, const std::vector<int32_t>& cardIds) {
    CardDataRecord record;
    for (size_t place = 0; place < 8; ++place) {
        record.SetInt32(0x08 + 4 * place, place < cardIds.size() ? cardIds[place] : -1);
    }
    record.strings = {{0x00, name}};
    Add(5, record);
}

void CardDatabaseWriter::AddMission(int32_t missionId, int32_t profileRow) {
    CardDataRecord record;
    record.SetInt32(0x00, missionId);
    record.SetInt32(0x58, profileRow);
    Add(8, record);
}

void CardDatabaseWriter::AddMissionRow(int32_t missionId, int32_t clearIndex, int32_t firstSeries, int32_t series,
                                       int32_t target, int32_t profileRow) {
    CardDataRecord record;
    record.SetInt32(0x00, missionId);
    record.SetInt32(0x04, clearIndex);
    record.SetInt32(0x08, firstSeries);
    record.SetInt32(0x0c, series);
    record.SetInt32(0x48, target);
    record.SetInt32(0x58, profileRow);
    Add(8, record);
}

void CardDatabaseWriter::AddLevelThreshold(uint32_t threshold) {
    CardDataRecord record;
    record.SetInt32(0x00, static_cast<int32_t>(threshold));
    Add(7, record);
}

void CardDatabaseWriter::AddLevelGains(const int32_t (&gains)[3][8]) {
    CardDataRecord record;
    for (size_t stat = 0; stat < 3; ++stat) {
        for (size_t race = 0; race < 8; ++race) {
            record.SetInt32(4 * (1 + 8 * stat + race), gains[stat][race]);
        }
    }
    Add(10, record);
}

void CardDatabaseWriter::AddMissionText(int32_t id, int32_t value, const std::string& side0, const std::string& side1) {
    CardDataRecord record;
    record.SetInt32(0x00, id);
    record.SetInt32(0x04, value);
    record.strings = {{0x08, side0}, {0x10, side1}};
    Add(9, record);
}

void CardDatabaseWriter::AddCharacterForm(const std::string& characterName, int32_t form, const std::string& memberText,
                                          const std::string& shortText, const std::string& displayName,
                                          const std::string& displayText2, int32_t characterId) {
    CardDataRecord record;
    record.SetInt32(0x10, form);
    record.SetInt32(0x38, characterId);
    record.strings = {{0x00, characterName}, {0x08, memberText},  {0x18, ""},
                      {0x20, shortText},     {0x28, displayName}, {0x30, displayText2}};
    Add(20, record);
}

void CardDatabaseWriter::AddAppItem(int32_t id, int32_t kind, const std::string& name, int32_t rarity) {
    CardDataRecord record;
    record.SetInt32(0x00, id);
    record.SetInt32(0x08, kind);
    record.SetInt32(0x1c, rarity);
    record.strings = {{0x10, name}};
    Add(18, record);
}

size_t CardDatabaseWriter::RecordCount(int32_t table) const {
    return table >= 0 && table < CardData::kTableCount ? m_tables[table].size() : 0;
}

std::vector<uint8_t> CardDatabaseWriter::Build() const {
    CardData::FileHeader header{};
    std::memcpy(header.identification, "VELKCARDDB01", sizeof(header.identification));
    std::vector<uint8_t> file(CardData::kHeaderSize, 0);

    // Tables first, then the strings; string fields are patched once the string positions are known.
    size_t tableOffsets[CardData::kTableCount];
    for (int32_t table = 0; table < CardData::kTableCount; ++table) {
        file.resize(AlignUp(file.size()), 0);
        tableOffsets[table] = file.size();
        header.counts[table] = static_cast<int32_t>(m_tables[table].size());
        header.offsets[table] = static_cast<int64_t>(file.size());
        const int32_t recordSize = CardData::TableRecordSize(table);
        for (const CardDataRecord& record : m_tables[table]) {
            std::vector<uint8_t> bytes = record.bytes;
            if (recordSize > 0) {
                bytes.resize(static_cast<size_t>(recordSize), 0);
            }
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
    }

    std::map<std::string, size_t> stored;
    auto place = [&](const std::string& text) {
        auto found = stored.find(text);
        if (found != stored.end()) {
            return found->second;
        }
        const size_t position = file.size();
        file.insert(file.end(), text.begin(), text.end());
        file.push_back(0);
        stored.emplace(text, position);
        return position;
    };
    for (int32_t table = 0; table < CardData::kTableCount; ++table) {
        const int32_t recordSize = CardData::TableRecordSize(table);
        if (recordSize == 0) {
            continue;
        }
        for (size_t row = 0; row < m_tables[table].size(); ++row) {
            const CardDataRecord& record = m_tables[table][row];
            const size_t recordOffset = tableOffsets[table] + row * static_cast<size_t>(recordSize);
            for (uint16_t field : CardData::TableStringFields(table)) {
                auto text = record.strings.find(field);
                const size_t position = place(text != record.strings.end() ? text->second : std::string());
                const int64_t relative = static_cast<int64_t>(position) - static_cast<int64_t>(tableOffsets[table]);
                std::memcpy(file.data() + recordOffset + field, &relative, sizeof(relative));
            }
        }
    }
    std::memcpy(file.data(), &header, sizeof(header));
    return file;
}

bool CardDatabaseWriter::WriteFile(const std::filesystem::path& path, std::string* error) const {
    return WriteBytes(path, Build(), error);
}

bool CardDatabaseWriter::WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                    std::string* error) {
    std::error_code code;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), code);
    }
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

} // namespace Velk::Tools
