#pragma once
// The blank-card master tables: the patterns a blank card item names (fixed card values, or a group of
// the rarity lot table to draw them from) and the weighted rarity lot table; their load-once holder, the
// pattern look-up, the draw and the ability text of a fixed pattern. One holder at a time, made by the
// game data manager. Main thread only.

#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

class BlankCard;

constexpr const char* kBlankCardPatternTablePath = "resource/mox7/creation/data/BlankCardPatternTable.xml";
constexpr const char* kBlankCardRarityLotTablePath = "resource/mox7/creation/data/BlankCardRarityLotTable.xml";

struct BlankCardPatternRow {
    int32_t id = -1;
    int32_t isRandom = 0;         // "is_random": 1 draws the card values
    int32_t lotBattleType = -1;   // "lot_battle_type": kind rule of the draw
    std::string lotRarityPattern; // "lot_rarity_pattern": group of the rarity lot table
    int32_t battleType = -1;      // "battle_type": fixed card kind 0, 1 or 2
    std::string rarity;           // fixed rarity code
    int32_t param = -1;           // fixed param
    int32_t enableAbility2 = 0;   // "enable_ability2"
    int32_t ciDefault = -1;       // "ci_default"
};

class BlankCardPatternTable : public XmlRowTable<BlankCardPatternRow> {
public:
    // The ability text of the row's fixed values (the description of a blank card item).
    static void GetAbilityText(const BlankCardPatternRow& row, std::string& text);

protected:
    std::string RootName() const override { return "BlankCardPatternTable"; }
    void ReadRow(const XmlNode& node, BlankCardPatternRow& row) override;
};

struct BlankCardRarityLotRow {
    std::string rarity;
    int32_t rate = 0; // weight in its group; a negative rate counts as 0
    int32_t paramMin = 0;
    int32_t paramMax = 0;
    int32_t ciDefaultMin = 0;
    int32_t ciDefaultMax = 0;
    int32_t ability2LotRate = 0; // chance of the second ability, in 1/10000
};

// Rows grouped by "pattern_name", from the group "dummy"; the root element carries the table's name.
class BlankCardRarityLotTable : public XmlLabelTable<BlankCardRarityLotRow> {
public:
    BlankCardRarityLotTable() : XmlLabelTable<BlankCardRarityLotRow>("dummy", "pattern_name") {}

    // Draws the card kind by the kind rule (1 -> 0, 2 -> 1, 3 -> 2, 4 -> a number mod 30 below 10 -> 0,
    // below 20 -> 1, else 2; others leave it), then from the named group a row by weight, and from it
    // the rarity, the param (a multiple of 100 above the minimum), the CI value and the second-ability
    // flag. A missing group or a group of weight 0 leaves all but the card kind unchanged. The numbers
    // come from the master-data generator; without one the draw stops where it needs a number.
    void Draw(int32_t kindRule, const std::string& group, BlankCard& spec) const;

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, BlankCardRarityLotRow& row) override;
};

class BlankCardTables {
public:
    // No tables; becomes the process-wide holder.
    BlankCardTables();
    // Destroys both tables and clears the process-wide holder.
    ~BlankCardTables();
    BlankCardTables(const BlankCardTables&) = delete;
    BlankCardTables& operator=(const BlankCardTables&) = delete;

    static BlankCardTables* GetInstance();

    // Creates and loads the pattern table, then the rarity lot table, when absent.
    void Load();

    // The first pattern row with the id (file order), or null; null also without a holder or table.
    static const BlankCardPatternRow* FindPattern(int32_t id);

    const BlankCardPatternTable* GetPatternTable() const { return m_patterns.get(); }
    const BlankCardRarityLotTable* GetRarityLotTable() const { return m_rarityLots.get(); }

private:
    std::unique_ptr<BlankCardPatternTable> m_patterns;
    std::unique_ptr<BlankCardRarityLotTable> m_rarityLots;
};

} // namespace Vantor::Velk
