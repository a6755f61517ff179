#pragma once
// The card database: one loaded, relocated image of the language's card data file and the look-ups of
// its card and unit tables. One process-wide instance, made by Open (or Load) and replaced on every
// load. All operations belong to the main thread; a background read finishes on the file system's or
// the add-on manager's threads and is only observed here through the file state.
//
// Every look-up tests for the image itself: before BuildAccessoryIndex has published an image, with a
// failed read, or for an out-of-range index it answers its fixed default. Texts returned as const char*
// point into the image (or static texts) and stay valid until the next load.
//
// The virtual look-ups are the ones rewards use; tests may derive from the class and register their
// own instance with SetInstance.

#include "game/data/CardDatabaseFormat.h"

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class FileHandle;

// The fields of a card record that rewards read (a copy of the image's fields).
struct CardRecord {
    int32_t id = -1;
    std::string cardNumber; // card code
    std::string rarityCode; // "C", "R", "SR", "CP", "CP2", "P", "UR", "SEC"
};

// The fields of a battle app record that rewards read.
struct BattleAppRecord {
    int32_t id = -1;
    int32_t type = 0;
    int32_t rarity = 0;
    std::string name; // display name text
};

// The battle values of a mission record (table 8) that a user-made mission's battle writes.
struct MissionBattleValues {
    int32_t field18 = 0;                        // 0x18
    int32_t battleKind = 0;                     // 0x1c
    std::array<int32_t, 3> values = {0, 0, 0};  // 0x2c, 0x30, 0x34
    std::array<int32_t, 2> arrayValues = {0, 0}; // entries 0 and 1 of the array at 0x38
    std::array<int32_t, 2> rules = {0, 0};      // 0x68, 0x6c
};

// File state of a completely read request, and of a failed one.
constexpr int32_t kCardDataFileLoaded = 6;
constexpr int32_t kCardDataFileFailed = -1;
// Flags of the card data file read.
constexpr uint32_t kCardDataReadFlags = 0x4000;
constexpr int32_t kAccessoryCount = 14;

class CardDatabase {
public:
    CardDatabase();
    virtual ~CardDatabase();
    CardDatabase(const CardDatabase&) = delete;
    CardDatabase& operator=(const CardDatabase&) = delete;

    // The registered database, or null. Open registers the instance it makes; a test may register its
    // own (not owned here; the owner clears it with null before destroying it).
    static CardDatabase* GetInstance();
    static void SetInstance(CardDatabase* database);

    // --- Loading ---------------------------------------------------------------------------------

    // The file of a language index: "resource/Battle/QVCardData64" + suffix + ".wdb" ("_jpn", "_eng",
    // "_ita", "_fra", "_ger", "_esp", "_nsp", "_brp", "_rus" for 0..8; no suffix outside 0..8).
    static std::string MakePath(int32_t language);
    // Clears the current image and (re)loads the file of the current language (common save block;
    // language 0 without one), in the background when `background` is true.
    static void Load(bool background);
    // Destroys any previous instance, makes a new one and starts the read of `path`: from the add-on
    // language pack of the current language when one provides the path, else from the resource tree.
    static void Open(const std::string& path, bool background);
    // Destroys the instance and clears the current image (shutdown).
    static void Shutdown();
    // Destroys any previous instance and makes a new one from a file image already in memory (tools and
    // tests): checks, relocates and publishes it and fills the accessory index, as a completed load
    // followed by BuildAccessoryIndex would. False (with *error) when the image is refused: the instance
    // then reports IsFailed and publishes nothing.
    static bool OpenImage(std::vector<uint8_t> bytes, std::string* error = nullptr);

    // True when the instance's read is complete (file state 6) and the file passed its checks. The first
    // such call checks and relocates the buffer; the image is published by BuildAccessoryIndex.
    static bool IsLoaded();
    // True when there is no instance to wait for, the read failed (state -1) or the file was refused
    // because an offset or count lies outside it. A caller waiting for IsLoaded stops on this.
    static bool IsFailed();
    // Relocates a loaded, checked image once (nothing otherwise).
    static void Relocate();
    // Relocates, publishes the image (null when not loaded) and fills the accessory index.
    static void BuildAccessoryIndex();
    // The image address when loaded, else null.
    static const uint8_t* GetLoadedImage();
    // The published image (set by BuildAccessoryIndex, cleared by Load); null when none.
    static const uint8_t* GetCurrentImage();

    // Rows of the accessory abilities, special abilities (index 0..13) and units (group 0..1, slot 0..6)
    // in tables 3 and 4; -1 when the data has no such record or nothing is loaded.
    static int32_t GetAccessoryAbilityRow(int32_t index);
    static int32_t GetAccessorySpecialAbilityRow(int32_t index);
    static int32_t GetAccessoryUnitRow(int32_t group, int32_t slot);

    // Checks that every count, table offset and string offset of a file image stays inside it and that
    // every string it relocates ends inside it. False with a reason in `error` otherwise.
    static bool CheckImage(const uint8_t* image, size_t size, std::string* error);
    // Checks and relocates an image in place in one pass (run exactly once per image). On false the
    // image may be partly relocated and must not be read.
    static bool CheckAndRelocateImage(uint8_t* image, size_t size, std::string* error);

    // --- Card look-ups (instance) -----------------------------------------------------------------

    int32_t GetCardCount() const;
    // The image's record at a card index, or null.
    const CardData::CardRecord* GetCardRecord(int32_t index) const;
    // The card index of the first valid record with the id, or -1.
    virtual int32_t FindIndexById(int32_t cardId) const;
    // Id of a valid record; -1 for an invalid record or an out-of-range index.
    int32_t GetCardId(int32_t index) const;
    int32_t GetReferenceId(int32_t index) const;
    const char* GetCardCode(int32_t index) const;              // "ILLEGAL NAME" when out of range
    virtual std::string GetRarityCode(int32_t index) const;    // "C" when out of range
    virtual std::string GetCharacterName(int32_t index) const; // "ILLEGAL NAME" when out of range
    const char* GetCharacterCode(int32_t index) const;         // "" when out of range
    const char* GetVariantCode(int32_t index) const;           // "" when out of range
    // The first two characters of the variant code.
    void GetVariantPrefix(int32_t index, std::string* out) const;
    // The second character of the variant code as one hexadecimal digit; -1 (logged as "invalid stoi
    // argument") when it is missing or not a hexadecimal digit.
    int32_t ParseHexField(int32_t index) const;
    // ParseHexField; the name variant rewards show.
    virtual int32_t GetNameVariant(int32_t index) const;
    int32_t GetFormNumber(int32_t index) const;
    int32_t GetBattleParameter1(int32_t index) const;
    int32_t GetBattleParameter2(int32_t index) const;
    int32_t GetBattleParameter3(int32_t index) const;
    int32_t GetSpecialMoveLevel(int32_t index) const;
    const char* GetSpecialMoveName(int32_t index) const; // "ILLEGAL NAME" when out of range
    const char* GetBattleTypeWord(int32_t index) const;  // "ILLEGAL NAME" when out of range
    // Name, display name, text (0x18) and threshold of the card's unit row; "" / -1 without one.
    const char* GetUnitName(int32_t index) const;
    const char* GetUnitDisplayName(int32_t index) const;
    const char* GetUnitText(int32_t index) const;
    int32_t GetUnitThreshold(int32_t index) const;
    // "BC" + character code; "ILLEGAL NAME" when out of range.
    std::string GetCharaResourceId(int32_t index) const;
    // First row from `start` upward, then from 0 to start - 1, whose character code equals; -1 when none.
    int32_t FindIndexByCharacterCode(const char* code, int32_t start) const;
    // First row with the character name and form number; -1 when none.
    int32_t FindIndexByCharacterForm(const char* name, int32_t form) const;
    // First row with the character code, variant number and form number; -1 when none.
    int32_t FindIndexByCodeVariantForm(const char* code, int32_t variant, int32_t form) const;
    // Copies the record over the row, keeping the row's card id; false for an out-of-range index.
    bool ReplaceCard(int32_t index, const CardData::CardRecord& record);

    // --- Unit table look-ups --------------------------------------------------------------------------

    int32_t GetUnitCount() const;
    // The unit record of a row, or null when out of range.
    const CardData::UnitRecord* GetUnit(int32_t row) const;
    // Row of the first unit with the name, or -1.
    int32_t FindUnitRow(const char* name) const;
    // Copies the record over the row; false for an out-of-range row.
    bool ReplaceUnit(int32_t row, const CardData::UnitRecord& record);

    // --- Special moves, abilities and the other tables (CardDatabaseTables.cpp) -------------------------

    // Fallback look-ups: the first matching record, else row 0; null only without records.
    const CardData::SpecialMoveKindRecord* FindSpecialMoveKind(const char* key) const;
    const CardData::SpecialMoveRecord* FindSpecialMove(const char* characterName, const char* moveName) const;
    // The no-special-move text answers row 0 at once.
    const CardData::SpecialMoveRecord* FindSpecialMoveByName(const char* moveName) const;
    bool HasSpecialMove(const char* characterName, const char* moveName) const;

    // Null for an empty or unknown name / display text.
    const CardData::AbilityRecord* FindAbilityByName(const char* name) const;
    const CardData::AbilityRecord* FindAbilityByDisplayName(const char* text) const;
    // Numeric id (0x10) of the named ability; 0 when not found.
    int32_t GetAbilityId(const char* name) const;
    // The first ability whose numeric id (0x10) equals; null for id 0 or none.
    const CardData::AbilityRecord* FindAbilityById(int32_t id) const;
    int32_t GetAbilityCount() const;
    // Copies the record over the row; false for an out-of-range row.
    bool ReplaceAbility(int32_t row, const CardData::AbilityRecord& record);
    // Null for an empty or unknown name.
    const CardData::UnitRecord* FindUnitByName(const char* name) const;

    // Character growth: value i (0..10) of a row, -1 when out of range; address of a growth step (0..20).
    int32_t GetGrowthCount() const;
    int32_t GetGrowthValue(int32_t row, int32_t index) const;
    const uint8_t* GetGrowthStep(int32_t row, int32_t step) const;
    // The level row (0..20) of a character row; null out of range.
    const CardData::CharacterLevelRecord* GetCharacterLevel(int32_t row, int32_t level) const;
    // Avatar card rows (table 11) by row; null out of range.
    const CardData::AvatarCardRecord* GetAvatarCard(int32_t row) const;

    // Missions by id (a negative id finds nothing): the record address or null, and its fields.
    const uint8_t* FindMission(int32_t id) const;
    int32_t GetMissionField04(int32_t id) const;                   // -1 when not found
    int32_t GetMissionSeries(int32_t id) const;                    // -1 when not found
    int32_t GetMissionBattleKind(int32_t id) const;                // 0 when not found
    int32_t GetMissionField4c(int32_t id) const;                   // 0 when not found
    // The mission's music cue of a side (0: field 0x2c, 1: field 0x30); 0 when not found or another side.
    int32_t GetMissionSideCue(int32_t id, int32_t side) const;
    int32_t GetMissionProfileRow(int32_t id) const;                // 0 when not found
    int32_t GetMissionArrayValue(int32_t id, int32_t index) const; // 0 when not found
    // Mission rows (table 8, 144 bytes) by row: the count and the row address (null out of range).
    int32_t GetMissionCount() const;
    const uint8_t* GetMissionRow(int32_t row) const;
    int32_t GetMissionTextCount() const;
    int32_t FindMissionTextRow(int32_t id) const;
    const uint8_t* FindMissionText(int32_t id) const;

    // --- Mission writes (the records reserved for a user-made mission's battle) ------------------------

    // Writes a mission's battle values: the int32s at 0x18 and 0x1c, the three at 0x2c, entries 0 and 1
    // of the array at 0x38 and the two rule values at 0x68. False (nothing written) without the mission.
    bool WriteMissionBattleValues(int32_t missionId, const MissionBattleValues& values);
    // Writes the mission's stage (the int32 at 0x4c). False without the mission.
    bool SetMissionField4c(int32_t missionId, int32_t value);
    // Sets card entry `position` (0..7) of the opponent profile that the mission names at 0x58. False
    // (nothing written) without the mission, for a position outside 0..7, or when the profile row lies
    // outside table 5 (GetCpuProfile's shared default is never written).
    bool SetMissionProfileCard(int32_t missionId, int32_t position, int32_t cardId);
    // Sets the value (0x04) of a mission text and marks its int32s at 0x18, 0x1c and 0x28 with -1.
    // False without the mission text.
    bool SetMissionTextValue(int32_t id, int32_t value);
    // Points the mission text's two side names (0x08, 0x10) at the caller's texts, which must stay valid
    // until the next load or the next call; null points at an empty text. False without the mission text.
    bool SetMissionTextNames(int32_t id, const char* side0, const char* side1);

    // Avatar level gains of a race (0..7) and row; 0 when out of range. Boosted: times 1.5, truncated.
    int32_t GetLevelGain1(int32_t race, int32_t row, int32_t boosted) const;
    int32_t GetLevelGain2(int32_t race, int32_t row, int32_t boosted) const;
    int32_t GetLevelGain3(int32_t race, int32_t row, int32_t boosted) const;
    int32_t GetTable11Count() const;
    // Value 0 of row 1 of the level table (the level-1 base stat); 0 without that row.
    int32_t GetLevelBase() const;
    // The level title of a race (0..7) and body column (0..2) in row `level` of the level table; an
    // empty text out of range.
    const char* GetLevelTitle(int32_t level, int32_t race, int32_t column) const;
    // The points threshold of a level: the first 32-bit value of row `level` of the level table (table 7,
    // 24-byte rows); 0 out of range.
    uint32_t GetLevelThreshold(int32_t level) const;

    // Name-keyed texts: display text of a row ("" when out of range), row of a key (-1), id of a key (0),
    // row of a number entry (kind 101) (-1).
    const char* GetText(int32_t row) const;
    int32_t FindTextIndex(const char* key) const;
    int32_t GetTextId(const char* key) const;
    int32_t FindTextRowByNumber(int32_t number) const;
    // Key text ("" out of range) and 32-bit value (0 out of range) of a row.
    const char* GetTextKey(int32_t row) const;
    int32_t GetTextValue(int32_t row) const;
    // The first row of a kind and index, and the first row whose 16-bit id equals; -1 when none.
    int32_t FindTextRow(int32_t kind, int32_t index) const;
    int32_t FindTextRowById(int32_t id) const;

    // Items by the low 16 bits of the id (function items never find id 0); record addresses or null.
    int32_t GetFunctionItemCount() const;
    const uint8_t* FindFunctionItem(int32_t id) const;
    const uint8_t* FindFunctionItemByName(const char* name) const;
    const uint8_t* FindBadgeItem(int32_t id) const;
    const uint8_t* FindTable17(int32_t id) const;

    // False when an exclusion record matches the name, form (-1 any) and variant (-1 any).
    bool IsCharacterAllowed(const char* name, int32_t form, int32_t variant) const;

    // A value of the group drawn by weight with the caller's random source; 0.0 when the total is 0.
    float DrawWeightedValue(const std::function<uint32_t()>& random, int32_t group) const;

    // --- Card rules (CardDatabaseRules.cpp; fixed texts from CardRules) ---------------------------------

    // Battle type of a type word: 0 elite, 1 hero, 2 berserker, 3 one of the eight special words, -2 other.
    static int32_t GetBattleTypeOfWord(const char* word);
    // Battle type of a record's word (field 0x60); -2 for no record.
    int32_t GetBattleType(const CardData::CardRecord* record) const;
    // Battle type of a card index; -2 out of range.
    int32_t GetBattleTypeByIndex(int32_t index) const;
    // True when the attack kind of the card's special-move kind is the energy-blast word; false out of range.
    bool IsEnergyBlastMove(int32_t index) const;
    // True when the character name contains an avatar race label, unless the id is an avatar id
    // (220000..220050) or one of the four excluded ids; false out of range.
    bool IsAvatarCard(int32_t index) const;
    // False for the twelve special cards (ids 65005..65016), else IsAvatarCard.
    bool IsAvatarRaceCard(int32_t index) const;
    // False for the special cards, else whether the id lies in 220000..220050.
    bool IsAvatarIdCard(int32_t index) const;
    // Whether the id is one of the 28 ids of the fixed list.
    bool IsFixedListCard(int32_t index) const;
    // Whether the row lies between the rows of the first valid cards with ids 230015 and 230021 (both
    // included); false when the second marker is missing.
    bool IsBetweenRangeMarkers(int32_t index) const;
    // The key of a special move's presentation: name + "＿" + move when the move is the character's own
    // (false), else the owner's name + "＿" + the owner's move name (true).
    bool ComposeMoveKey(const char* characterName, const char* moveName, std::string* out) const;

    static bool IsSpecialCardId(int32_t cardId);    // 65005..65016
    static bool IsAvatarIdCardId(int32_t cardId);   // 220000..220050
    static bool IsPlayerMadeCardId(int32_t cardId); // 210000..219999

    // Character forms (table 20) by name and form; `exact or full-width` look-ups also match a name that
    // differs only in ASCII versus full-width characters, the others compare full-width forms only.
    const char* GetMemberText(const char* name, int32_t form) const;    // "" when not found
    int32_t GetCharacterId(const char* name, int32_t form) const;       // -1 when not found
    const char* GetFormShortText(const char* name, int32_t form) const; // "" when not found
    // A negative form becomes 1 for the fused character, 2 for its half, 0 for any other name.
    const char* GetFormDisplayName(const char* name, int32_t form) const;  // "" when not found
    const char* GetFormDisplayText2(const char* name, int32_t form) const; // "" when not found

    // Computer opponent profiles (table 5): by name (null when none) and by row (a static default profile
    // with an empty name and zero integers when out of range).
    const CardData::CpuProfileRecord* FindCiProfile(const char* name) const;
    const CardData::CpuProfileRecord* GetCpuProfile(int32_t row) const;
    // The table-5 row of a profile record; -1 for null, the shared default or a record outside the table.
    int32_t GetCpuProfileRow(const CardData::CpuProfileRecord* profile) const;
    // True when one of the mission's opponent cards is the giant boss character.
    bool IsGiantBossMission(int32_t missionId) const;

    // --- Character special cases (CardDatabaseRules.cpp) -------------------------------------------------

    // The fusion partner of a card: the first of its three ability names that a fusion rule names decides;
    // the first partner unless the card is that character itself, else the second (possibly none, form -1).
    // Empty name and form 0 when no rule applies or with no record.
    std::string ResolveFusionPartner(const CardData::CardRecord* record, int32_t* form) const;
    // True when the pairs denote the same character: equal names (forms not compared), or the alias pair
    // (first name in form 0..9, second name with form -1). *out receives the second name (or the alias's
    // second name); unchanged on false. Null names answer false.
    static bool IsSameCharacter(const char* name1, int32_t form1, const char* name2, int32_t form2, std::string* out);
    // The motion model code of an avatar model code; race 0's hero body variant 00 for unknown codes.
    static void GetMotionModelCode(const std::string& code, std::string* out);

    // --- Reward look-ups --------------------------------------------------------------------------------

    // A copy of the reward fields of a card index, or null (valid until the next load).
    virtual const CardRecord* GetCard(int32_t index) const;
    // The battle app (table 18) whose id equals the low 16 bits of appId: id (0x00), type (the app kind
    // at 0x08), rarity (0x1c) and name (the text at 0x10); null when none (valid until the next load).
    virtual const BattleAppRecord* FindAppById(int32_t appId) const;
    // The display name of a character form (GetFormDisplayName: a negative form becomes 1 for the fused
    // character, 2 for its half, 0 otherwise); "" when not found.
    virtual std::string GetCharacterDisplayName(const std::string& characterName, int32_t variant) const;
    // The character id of a character form (GetCharacterId); -1 when not found.
    int32_t FindCharacterId(const std::string& characterName, int32_t form) const;

private:
    const uint8_t* Record(CardData::Table table, int32_t row) const;
    const uint8_t* FindByInt(CardData::Table table, size_t field, int32_t value, bool lowBits) const;
    int32_t LevelGain(size_t base, int32_t race, int32_t row, int32_t boosted) const;
    const uint8_t* TableAt(CardData::Table table, int32_t* count) const;
    const CardData::UnitRecord* CardUnit(int32_t index) const;
    int32_t FindRow(CardData::Table table, const char* name) const;
    const CardData::CharacterFormRecord* FindForm(const char* name, int32_t form, bool exactFirst) const;

    struct HandleDeleter {
        void operator()(FileHandle* handle) const;
    };
    std::unique_ptr<FileHandle, HandleDeleter> m_handle;
    uint8_t* m_image = nullptr;                        // inside the handle's buffer; null until relocated
    int32_t m_check = 0;                               // 0 not checked yet, 1 passed, -1 refused
    mutable std::vector<CardRecord> m_rewardCards;     // built on first GetCard
    mutable std::vector<BattleAppRecord> m_rewardApps; // built on first FindAppById
    std::vector<uint8_t> m_bytes;                      // the image of OpenImage (no file handle then)
};

// GetCharacterDisplayName of the registered database; empty without one.
std::string GetCharacterDisplayName(const std::string& characterName, int32_t variant);

} // namespace Vantor::Velk
