#pragma once
// Writes the battle file table ("QVFileTable64.bin") and the effect id table ("QVEfctIDTable.etb") in the
// form the game loads (game/battle/load/BattleResourceTable.h): a 232-byte header with eight row counts and
// offsets from the start of the image, the name rows of all groups back to back (13 names of 32 bytes a
// row), one 128-byte label column per group (none for group 6 unless asked for) and the 128-byte folder column; the effect
// id table is a 12-byte header and 48-byte entries.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

// One row of the file table: up to 13 file names (at most 31 bytes each, beginning with the group's
// prefix), a label (at most 127 bytes) and a folder relative to "resource/" (at most 127 bytes).
struct BattleFileRow {
    std::array<std::string, 13> names;
    std::string label;
    std::string folder;
};

// One entry of the effect id table; the file name has at most 31 bytes.
struct EffectIdRow {
    std::string fileName;
    int32_t variant = 0;
    int32_t effectIndex = -1;
    int32_t textureIndex = 0;
    int32_t materialIndex = -1;
};

class BattleTableWriter {
public:
    static constexpr int32_t kGroupCount = 8;

    // Appends a row to group 0..7; false for another group.
    bool AddRow(int32_t group, const BattleFileRow& row);
    void AddEffectId(const EffectIdRow& entry);

    // Writes a label column for group 6 as well (off by default: its offset stays 0).
    void SetGroup6Labels(bool on) { m_group6Labels = on; }

    // The images; false with *error when a text does not fit its field.
    bool BuildFileTable(std::vector<uint8_t>* image, std::string* error) const;
    bool BuildEffectIdTable(std::vector<uint8_t>* image, std::string* error) const;

    // Writes "QVFileTable64.bin" and "QVEfctIDTable.etb" into folder (created when missing).
    bool WriteFiles(const std::filesystem::path& folder, std::string* error) const;

private:
    std::array<std::vector<BattleFileRow>, kGroupCount> m_groups;
    std::vector<EffectIdRow> m_effectIds;
    bool m_group6Labels = false;

    bool WritesLabels(int32_t group) const;
};

} // namespace Velk::Tools
