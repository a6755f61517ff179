#pragma once
// The byte layout of the card database file ("resource/Battle/QVCardData64" + language suffix + ".wdb") and
// of its in-memory image. The image keeps the file layout exactly; after relocation every table offset
// and every string field holds an address. Record structs are packed and only valid on a 64-bit build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor::Velk::CardData {

static_assert(sizeof(void*) == 8, "the card database image stores addresses in 64-bit fields");

constexpr int32_t kTableCount = 22;
constexpr size_t kHeaderSize = 280;

enum class Table : int32_t {
    Cards = 0,
    SpecialMoveKinds = 1,
    SpecialMoves = 2,
    Abilities = 3,
    Units = 4,
    CpuProfiles = 5,
    Growth = 6,
    Table7 = 7,
    Missions = 8,
    MissionTexts = 9,
    LevelGains = 10,
    Table11 = 11,
    Texts = 12,
    FunctionItems = 13,
    ItemPool = 14,
    BadgeItems = 15,
    Table16 = 16,
    Table17 = 17,
    AppItems = 18,
    NameRules = 19,
    CharacterForms = 20,
    WeightedValues = 21,
};

#pragma pack(push, 1)

struct FileHeader {
    uint8_t identification[12];
    int32_t counts[kTableCount];
    uint8_t padding[4];
    int64_t offsets[kTableCount]; // table addresses after relocation
};
static_assert(sizeof(FileHeader) == kHeaderSize);
static_assert(offsetof(FileHeader, counts) == 0x0c);
static_assert(offsetof(FileHeader, offsets) == 0x68);

// String fields: a table-relative offset in the file, an address to a NUL-terminated UTF-8 text in the
// relocated image.
using String = const char*;

struct CardRecord {
    String code;                // 0x00
    int32_t valid;              // 0x08
    int32_t id;                 // 0x0c
    char rarity[8];             // 0x10
    String characterName;       // 0x18
    String characterCode;       // 0x20
    String variantCode;         // 0x28
    int32_t referenceId;        // 0x30
    int32_t formNumber;         // 0x34
    int32_t formAttribute;      // 0x38
    uint8_t unread3c[4];        // 0x3c
    String variantText;         // 0x40
    int32_t hasExtraPair;       // 0x48
    uint8_t unread4c[4];        // 0x4c
    String fourthAbilityName;   // 0x50
    String fourthAbilityText;   // 0x58
    String battleTypeWord;      // 0x60
    int32_t battleParameter1;   // 0x68
    int32_t battleParameter2;   // 0x6c
    int32_t battleParameter3;   // 0x70
    int32_t grade;              // 0x74
    int32_t typeValues[3];      // 0x78
    uint8_t unread84[4];        // 0x84
    String specialMoveKind;     // 0x88
    int32_t specialMoveLevel;   // 0x90
    uint8_t unread94[4];        // 0x94
    String specialMoveName;     // 0x98
    String abilityNames[3];     // 0xa0
    int32_t ability3Value;      // 0xb8
    int32_t unusedValues[4];    // 0xbc
    int32_t unitIndex;          // 0xcc
    int32_t markUnit;           // 0xd0
    int32_t unitSeries;         // 0xd4
    String unitString;          // 0xd8
    String unitMemberNames[4];  // 0xe0
    String unitMemberTexts[4];  // 0x100
    int32_t unitMemberForms[4]; // 0x120
    String avatarText1;         // 0x130
    String avatarText2;         // 0x138
    int32_t flagBit;            // 0x140
    uint8_t unread144[4];       // 0x144
    String pictureName;         // 0x148
    uint8_t unread150[8];       // 0x150
};
static_assert(sizeof(CardRecord) == 344);
static_assert(offsetof(CardRecord, specialMoveKind) == 0x88);
static_assert(offsetof(CardRecord, unitIndex) == 0xcc);
static_assert(offsetof(CardRecord, unitMemberForms) == 0x120);
static_assert(offsetof(CardRecord, pictureName) == 0x148);

struct SpecialMoveKindRecord {
    String key;          // 0x00
    int32_t values[3];   // 0x08
    uint8_t unread14[4]; // 0x14
    String attackKind;   // 0x18
};
static_assert(sizeof(SpecialMoveKindRecord) == 32);

struct SpecialMoveRecord {
    String characterName; // 0x00
    String name;          // 0x08
    int32_t power;        // 0x10
    uint8_t unread14[12]; // 0x14
};
static_assert(sizeof(SpecialMoveRecord) == 32);

struct AbilityRecord {
    String name;         // 0x00
    int32_t unread08;    // 0x08
    int32_t seriesType;  // 0x0c
    int32_t abilityId;   // 0x10
    uint8_t unread14[4]; // 0x14
    String displayName;  // 0x18
    String description;  // 0x20
    String text28;       // 0x28
    uint8_t unread30[8]; // 0x30
    String text38;       // 0x38
};
static_assert(sizeof(AbilityRecord) == 64);

struct UnitRecord {
    String name;        // 0x00
    int32_t threshold;  // 0x08
    int32_t cost;       // 0x0c
    String displayName; // 0x10
    String text18;      // 0x18
    String text20;      // 0x20
    String text28;      // 0x28
    String text30;      // 0x30
};
static_assert(sizeof(UnitRecord) == 56);

struct CpuProfileRecord {
    String name;             // 0x00
    int32_t cardIds[8];      // 0x08, -1 for an empty place
    uint8_t unread28[0x120]; // 0x28, read by the computer-opponent logic
};
static_assert(sizeof(CpuProfileRecord) == 328);

struct CharacterFormRecord {
    String characterName; // 0x00
    String memberText;    // 0x08
    int32_t formNumber;   // 0x10
    uint8_t unread14[4];  // 0x14
    String text18;        // 0x18
    String shortText;     // 0x20
    String displayName;   // 0x28
    String displayText2;  // 0x30
    int32_t characterId;  // 0x38
    uint8_t unread3c[4];  // 0x3c
};
static_assert(sizeof(CharacterFormRecord) == 64);
static_assert(offsetof(CharacterFormRecord, characterId) == 0x38);

// One of the 21 level rows of a character row (table 6; level 0..20 at 0x40 + 40 * level).
struct CharacterLevelRecord {
    int32_t increments[3];  // 0x00, the three stat increments
    uint8_t unread0c[4];    // 0x0c
    String techniques[3];   // 0x10, technique key texts (empty for none)
};
static_assert(sizeof(CharacterLevelRecord) == 40);

// An avatar card row (table 11): the card a race and kind show once four character levels are reached.
struct AvatarCardRecord {
    String name;            // 0x00
    int32_t race;           // 0x08
    int32_t kind;           // 0x0c
    int32_t cardId;         // 0x10
    int32_t characters[4];  // 0x14, character rows (-1 none)
    int32_t levels[4];      // 0x24, the level each character needs
    uint8_t unread34[4];    // 0x34
};
static_assert(sizeof(AvatarCardRecord) == 56);

#pragma pack(pop)

// Record size of table k in bytes; 0 for table 16, whose records have no fixed size.
int32_t TableRecordSize(int32_t table);

// Every string-field offset of one record of table k, in record order. For table 0 the first entry is
// the card code (0x00), always relocated; the others only for a valid record.
const std::vector<uint16_t>& TableStringFields(int32_t table);

} // namespace Vantor::Velk::CardData
