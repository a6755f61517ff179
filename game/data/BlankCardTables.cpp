#include "game/data/BlankCardTables.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/data/MasterDataRandom.h"
#include "game/menu/cardedit/BlankCard.h"

#include <vector>

namespace Vantor::Velk {

namespace {

constexpr const char* kBlankCardDrawName = "blank card draw";

// One number modulo size + 1 added to low, for a range low..high. A range whose high end is below its
// low end gives low (a number is still drawn). False when no number can be drawn.
bool DrawBlankCardRange(int32_t low, int32_t high, int32_t step, int32_t& out, const char* column) {
    uint32_t value = 0;
    if (!MasterDataRandom::Next(value, kBlankCardDrawName)) {
        return false;
    }
    if (high < low) {
        LogPrint("DataTable", "blank card draw: %s maximum %d is below its minimum %d; the minimum is used", column,
                 high, low);
        out = low;
        return true;
    }
    const int64_t steps = (static_cast<int64_t>(high) - low) / step;
    out = static_cast<int32_t>(static_cast<int64_t>(value % static_cast<uint64_t>(steps + 1)) * step + low);
    return true;
}

} // namespace

void BlankCardPatternTable::ReadRow(const XmlNode& node, BlankCardPatternRow& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "is_random", row.isRandom, 0);
    ReadAttrInt(node, "lot_battle_type", row.lotBattleType, -1);
    ReadAttrString(node, "lot_rarity_pattern", row.lotRarityPattern, "");
    ReadAttrInt(node, "battle_type", row.battleType, -1);
    ReadAttrString(node, "rarity", row.rarity, "");
    ReadAttrInt(node, "param", row.param, -1);
    ReadAttrInt(node, "enable_ability2", row.enableAbility2, 0);
    ReadAttrInt(node, "ci_default", row.ciDefault, -1);
}

void BlankCardPatternTable::GetAbilityText(const BlankCardPatternRow& row, std::string& text) {
    BlankCard spec;
    spec.id = -1;
    spec.rarity = row.rarity;
    spec.param = row.param;
    spec.battleType = row.battleType;
    spec.ciDefault = row.ciDefault;
    spec.enableAbility2 = row.enableAbility2;
    text = FormatEditCardAbilityText(spec);
}

void BlankCardRarityLotTable::ReadRow(const XmlNode& node, BlankCardRarityLotRow& row) {
    ReadAttrString(node, "rarity", row.rarity, "");
    ReadAttrInt(node, "rate", row.rate, 0);
    ReadAttrInt(node, "param_min", row.paramMin, 0);
    ReadAttrInt(node, "param_max", row.paramMax, 0);
    ReadAttrInt(node, "ci_default_min", row.ciDefaultMin, 0);
    ReadAttrInt(node, "ci_default_max", row.ciDefaultMax, 0);
    ReadAttrInt(node, "ability2_lot_rate", row.ability2LotRate, 0);
    if (row.rate < 0) {
        LogPrint("DataTable", "table %s: negative rate %d counts as 0", GetTableName().c_str(), row.rate);
        row.rate = 0;
    }
}

void BlankCardRarityLotTable::Draw(int32_t kindRule, const std::string& group, BlankCard& spec) const {
    uint32_t value = 0;
    switch (kindRule) {
    case 1:
        spec.battleType = 0;
        break;
    case 2:
        spec.battleType = 1;
        break;
    case 3:
        spec.battleType = 2;
        break;
    case 4: {
        if (!MasterDataRandom::Next(value, kBlankCardDrawName)) {
            return;
        }
        const uint32_t roll = value % 30;
        spec.battleType = roll < 10 ? 0 : (roll < 20 ? 1 : 2);
        break;
    }
    default:
        break;
    }

    const std::vector<BlankCardRarityLotRow>* found = FindGroup(group);
    if (found == nullptr) {
        return;
    }
    const std::vector<BlankCardRarityLotRow> rows = *found;
    uint64_t total = 0;
    for (const BlankCardRarityLotRow& row : rows) {
        total += static_cast<uint64_t>(row.rate > 0 ? row.rate : 0);
    }
    uint64_t roll = 0;
    if (total >= 1) {
        if (!MasterDataRandom::Next(value, kBlankCardDrawName)) {
            return;
        }
        roll = value % total;
    }
    const BlankCardRarityLotRow* chosen = nullptr;
    uint64_t running = 0;
    for (const BlankCardRarityLotRow& row : rows) {
        running += static_cast<uint64_t>(row.rate > 0 ? row.rate : 0);
        if (roll < running) {
            chosen = &row;
            break;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    spec.rarity = chosen->rarity;
    int32_t param = 0;
    if (!DrawBlankCardRange(chosen->paramMin, chosen->paramMax, 100, param, "param")) {
        return;
    }
    spec.param = param;
    int32_t ci = 0;
    if (!DrawBlankCardRange(chosen->ciDefaultMin, chosen->ciDefaultMax, 1, ci, "ci_default")) {
        return;
    }
    spec.ciDefault = ci;
    if (!MasterDataRandom::Next(value, kBlankCardDrawName)) {
        return;
    }
    spec.enableAbility2 = static_cast<int32_t>(value % 10000) < chosen->ability2LotRate ? 1 : 0;
}

BlankCardTables::BlankCardTables() {
    InstanceSlot<BlankCardTables>::SetInstance(this);
}

BlankCardTables::~BlankCardTables() {
    m_patterns.reset();
    m_rarityLots.reset();
    InstanceSlot<BlankCardTables>::ClearInstance(this);
}

BlankCardTables* BlankCardTables::GetInstance() {
    return InstanceSlot<BlankCardTables>::GetInstance();
}

void BlankCardTables::Load() {
    if (m_patterns == nullptr) {
        m_patterns = std::make_unique<BlankCardPatternTable>();
        LoadDataTableFile(*m_patterns, kBlankCardPatternTablePath);
    }
    if (m_rarityLots == nullptr) {
        m_rarityLots = std::make_unique<BlankCardRarityLotTable>();
        LoadDataTableFile(*m_rarityLots, kBlankCardRarityLotTablePath);
    }
}

const BlankCardPatternRow* BlankCardTables::FindPattern(int32_t id) {
    const BlankCardPatternTable* table =
        BlankCardTables::GetInstance() != nullptr ? BlankCardTables::GetInstance()->m_patterns.get() : nullptr;
    if (table == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<BlankCardPatternRow>& row : table->Rows()) {
        if (row->id == id) {
            return row.get();
        }
    }
    return nullptr;
}

} // namespace Vantor::Velk
