#pragma once
// Writes card database files in the form the game loads (game/data/CardDatabaseFormat.h): the 280-byte
// header, 22 tables of fixed-size records, and the strings after the tables, each string field holding
// the string's offset from the start of its own table. Equal strings are stored once.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Velk::Tools {

// One record: its bytes (the table's record size; shorter input is padded with zeros) and the texts of
// its string fields by field offset. Fields without a text get the empty string.
struct CardDataRecord {
    std::vector<uint8_t> bytes;
    std::map<uint16_t, std::string> strings;

    // Stores a little-endian integer or float at a byte offset, growing the record as needed.
    void SetInt32(size_t offset, int32_t value);
    void SetFloat(size_t offset, float value);
    void SetBytes(size_t offset, const std::string& text, size_t width);
};

// The fields of a card that tests and the sample data set; the rest of the record stays zero.
struct CardDataCard {
    int32_t valid = 1;
    int32_t id = 0;
    std::string code;
    std::string rarity = "C";
    std::string characterName;
    std::string characterCode;
    std::string variantCode = "01";
    int32_t referenceId = 0;
    int32_t formNumber = 0;
    std::string battleTypeWord;
    int32_t battleParameters[3] = {0, 0, 0};
    std::string specialMoveKind;
    int32_t specialMoveLevel = 0;
    std::string specialMoveName;
    std::string abilityNames[3];
    std::string fourthAbilityName;
    // The five related-card ids (-1 none).
    int32_t relatedCardIds[5] = {-1, -1, -1, -1, -1};
    int32_t unitIndex = -1;
    // The team combo unit: mark flag, series, unit string and the members (an empty name ends them).
    int32_t markUnit = 0;
    int32_t unitSeries = 0;
    std::string unitString;
    std::string unitMemberNames[4];
    int32_t unitMemberForms[4] = {-1, -1, -1, -1};
    std::string pictureName;

    CardDataRecord ToRecord() const;
};

class CardDatabaseWriter {
public:
    // Appends a record to table 0..21 (ignored for other numbers). Table 16 records are written as given.
    void Add(int32_t table, const CardDataRecord& record);
    void AddCard(const CardDataCard& card) { Add(0, card.ToRecord()); }
    // A unit record (table 4): name, energy threshold, cost, display name and the texts at 0x18 and 0x20.
    void AddUnit(const std::string& name, int32_t threshold, int32_t cost, const std::string& displayName,
                 const std::string& text, const std::string& secondText = std::string());
    // An ability record (table 3): name, series type, numeric id, display name.
    void AddAbility(const std::string& name, int32_t seriesType, int32_t abilityId, const std::string& displayName);
    // A special-move kind record (table 1): key and attack kind word.
    void AddSpecialMoveKind(const std::string& key, const std::string& attackKind);
    // A special-move record (table 2): character name, move name, power.
    void AddSpecialMove(const std::string& characterName, const std::string& moveName, int32_t power);
    // A computer opponent profile (table 5): name and up to eight card ids (the rest -1).
    void AddCpuProfile(const std::string& name, const std::vector<int32_t>& cardIds);
    // A mission record (table 8): mission id and the row of its opponent profile (0x58).
    void AddMission(int32_t missionId, int32_t profileRow);
    // A mission record (table 8) with the values the player record reads: mission id (0x00), clear-state
    // index (0x04), first series version (0x08), series number (0x0c), target or threshold kind (0x48) and
    // opponent profile row (0x58).
    void AddMissionRow(int32_t missionId, int32_t clearIndex, int32_t firstSeries, int32_t series, int32_t target,
                       int32_t profileRow);
    // A level row (table 7): the points threshold of the next level.
    void AddLevelThreshold(uint32_t threshold);
    // A level gain row (table 10): the three stat increments of each race 0..7 (values 1..8, 9..16, 17..24).
    void AddLevelGains(const int32_t (&gains)[3][8]);
    // A mission text record (table 9): id, value (0x04) and the two side names (0x08, 0x10).
    void AddMissionText(int32_t id, int32_t value, const std::string& side0, const std::string& side1);
    // A character form record (table 20).
    void AddCharacterForm(const std::string& characterName, int32_t form, const std::string& memberText,
                          const std::string& shortText, const std::string& displayName, const std::string& displayText2,
                          int32_t characterId);

    // A battle app record (table 18): id (0..65535), app kind (0x08), name (0x10) and rarity (0x1c).
    void AddAppItem(int32_t id, int32_t kind, const std::string& name, int32_t rarity);

    size_t RecordCount(int32_t table) const;

    // The file bytes.
    std::vector<uint8_t> Build() const;
    // Writes the file (replacing it), creating missing parent folders.
    bool WriteFile(const std::filesystem::path& path, std::string* error) const;
    // Writes built file bytes (replacing the file), creating missing parent folders.
    static bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error);

private:
    std::vector<CardDataRecord> m_tables[22];
};

} // namespace Velk::Tools
