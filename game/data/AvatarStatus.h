#pragma once
// The avatar status: the player's avatar as the menus, the card screens and the battle see it. Its
// level, two card parameter sheets (sheet 0 the avatar as shown, sheet 1 read by the card screens)
// and one name record per body column (E, H, B) are computed from the licence and progress records
// (Rebuild); SetLevel and ChangeRaceOrKind write the records. Beside it the battle keeps what each
// side's avatar brings (SetSide).
//
// One instance at a time, owned by the game system: the constructor makes it the instance
// (GetInstance, null outside its life) and resets it, the destructor clears it. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

namespace CardData {
struct AbilityRecord;
}

// Character codes: a code names a character by letters; its second letter is the race letter (the
// game data's race letter table), its third the body column ("E" 0, "H" 1, "B" 2).
class CharacterCode {
public:
    static constexpr int32_t kRaceCount = 8;
    static constexpr int32_t kColumnCount = 3;
    static constexpr int32_t kStageCount = 5;

    // 0..7, or -1 for a short code or an unknown letter.
    static int32_t RaceIndex(const std::string& code);
    // 0..2, or -1.
    static int32_t KindIndex(const std::string& code);
    // Base id (race, column) + stage offset; -1 when any part is invalid.
    static int32_t ModelId(const std::string& code, int32_t stage);
    // The base id of a race and column plus the stage offset; -1 out of range.
    static int32_t ModelIdOf(int32_t race, int32_t column, int32_t stage);
    // The 32-bit value of the key's row in the card database's name-to-text table; 0 (the table's
    // default) for an unknown key or without a database.
    static int32_t TextValue(const std::string& key);
};

class AvatarStatus {
public:
    static constexpr int32_t kTextCount = 7;
    static constexpr int32_t kMaxTechniques = 256;
    // Parameter caps: total + the card's base value stays within these.
    static constexpr int32_t kParameterCap = 12000;
    static constexpr int32_t kTopParameterCap = 13000;

    struct Sheet {
        int32_t race = 0;
        int32_t kind = 0;
        std::string displayName;
        int32_t shownValue = 0;
        std::array<std::string, kTextCount> texts;
        std::array<int32_t, 3> totals{};
        int32_t modelId = 0;
        uint8_t field23 = 0;
        uint8_t columnMark = 0;
        uint8_t sessionFlag = 0;
    };

    struct Technique {
        std::string key;
        std::string text;
        uint16_t value = 0;
    };

    struct NameRecord {
        int32_t column = 0;
        int32_t techniqueCount = 0;
        std::array<Technique, kMaxTechniques> techniques;
        // 0 level title, 1 class-link tier title, 2 transformation title, 3 top-stage title.
        std::array<std::string, kTextCount> texts;
        int32_t modelId = -1;
        int32_t cardRow = -1;
        int32_t secondModelId = -1;
    };

    AvatarStatus();
    ~AvatarStatus();
    AvatarStatus(const AvatarStatus&) = delete;
    AvatarStatus& operator=(const AvatarStatus&) = delete;

    static AvatarStatus* GetInstance();

    // Recomputes everything from the player record; without a player session the no-session form
    // (each column's default character).
    void Rebuild();
    // The name records and sheet 0's totals and titles again from the current slot (after its race or
    // kind changed): no collection techniques, no sheet selection. Nothing without a session.
    void RebuildFromSlot();
    // Empties both sheets and every name record.
    void Release();
    // Sheet 0's total for the index; for sheet 0 at most the cap less the avatar card's base value.
    // 0 for a sheet above 1 or an index above 2.
    int32_t GetCardParameter(int32_t sheet, int32_t index) const;
    // Adds the increments and technique keys of a character row's level (0..20) to sheet 0 and the
    // name records, then sets the name records' model ids up again. Nothing without a session.
    void ApplyLevelUp(int32_t characterRow, int32_t characterLevel);
    // After a level-up of the avatar's own card: takes the slot word's level (which the caller has
    // written, SetLevel), adds that level's race increments (x1.5 for a non-zero kind) and replaces the
    // level titles that the level table has. Nothing without a session.
    void ApplyLevel(int32_t newLevel);
    // The ability record named by a name record's text (column 0..2, text 0..6) as its menu form
    // ("（メニュー）" and, for variant 1, "①"), else by the text and variant mark alone; null when
    // neither exists or an argument is out of range.
    const CardData::AbilityRecord* FindMenuAbility(int32_t column, int32_t text, int32_t variant) const;
    // Copies name record `column`'s data into sheet 0 with technique `technique` as its name.
    void SelectColumn(int32_t column, int32_t technique);
    // Writes the level into the current slot word and raises the fields that follow it.
    void SetLevel(int32_t level);
    // Reduces the stored stats, writes the race or kind, resets the level to 1 and rebuilds.
    void ChangeRaceOrKind(int32_t race, int32_t kind);

    // The title texts of the game data (section "AvatarTitles"): the class-link tier title (0..4),
    // the transformation title of a race (1..3, races 0 and 2) and by column and tier (1..5), and the
    // top-stage title (1..5).
    static std::string ClassLinkTitle(int32_t tier);
    static std::string TransformationTitle(int32_t race, int32_t step);
    static std::string StageTitle(int32_t race, int32_t column, int32_t tier);
    static std::string TopStageTitle(int32_t race, int32_t tier);
    // The highest tier whose threshold is at most value (0 when none).
    static int32_t TierOf(const std::array<int32_t, 5>& thresholds, int32_t value);

    int32_t level = 0;
    std::array<Sheet, 2> sheets;
    std::array<NameRecord, 3> records;

    // --- The battle's per-side avatar records ---

    // What a battle side's avatar brings (side 0 the player, side 1 the opponent): set by the battle
    // set-up, cleared by ClearSides.
    struct SideStatus {
        bool present = false;
        int32_t partSet = 0;
        int32_t belt = 0;
        int32_t specialMoveCost = 0;
        std::string specialMoveName;
        std::array<std::string, 7> abilityNames;
        int32_t avatarCard = -1; // the card the licence record selects
    };
    // The side's status, or null for a side other than 0 and 1 or a side without avatar status.
    const SideStatus* GetSide(int32_t side) const;
    void SetSide(int32_t side, const SideStatus& status);
    void ClearSides() { sides = {}; }
    std::array<SideStatus, 2> sides;

    // The race, kind and stat total the tournament entry copies (sheet 0's; -1 before a rebuild).
    int32_t race = -1;
    int32_t kind = -1;
    int32_t statTotal = 0;
    bool built = false;

private:
    void SetUpRecord(int32_t race, int32_t kind, int32_t column, bool useTable);
    void AddTechnique(NameRecord& record, const std::string& key);
    void AddTechniqueToAll(const std::string& key);
    void AddLevelStats(int32_t characterRow, int32_t characterLevel);
    void AddCollectionTechniques(const uint8_t* progress);
    void ApplyTitles(int32_t race, int32_t kind, int32_t shownLevel);
};

// The side's record of the living avatar status; null without one.
const AvatarStatus::SideStatus* AvatarSide(int32_t side);

} // namespace Vantor::Velk
