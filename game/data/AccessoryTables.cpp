#include "game/data/AccessoryTables.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/LanguageText.h"
#include "game/resource/MessageTable.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kDataFolder = "resource/mox7/common/data/";
constexpr int32_t kIdsPerKind[kAccessoryKindCount][2] = {
    {1, 2000}, {2001, 3000}, {3001, 4000}, {4001, 5000}, {5001, 6000}};

} // namespace

const char* AccessoryTable::TableName(AccessoryKind kind) {
    switch (kind) {
    case AccessoryKind::Ability:
        return "AccessoryAbilityTable";
    case AccessoryKind::Special:
        return "AccessorySpecialTable";
    case AccessoryKind::Unit:
        return "AccessoryUnitTable";
    case AccessoryKind::Parameter:
        return "AccessoryParameterTable";
    case AccessoryKind::Waza:
        return "AccessoryWazaTable";
    }
    return "";
}

void AccessoryTable::ReadRow(const XmlNode& node, AccessoryTableRecord& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrInt(node, "slot_type", row.slotType, -1);
    ReadAttrInt(node, "effect_type", row.effectType, -1);
    ReadAttrString(node, "run_type", row.runType, "");
    ReadAttrInt(node, "usage_id", row.usageId, -1);
    ReadAttrString(node, "name", row.name, "");
    ReadAttrString(node, "name_msg_id", row.nameMsgId, "");
    ReadAttrString(node, "effect_name", row.effectName, "");
    ReadAttrInt(node, "rarity_id", row.rarity, -1);
    ReadAttrInt(node, "own_limit", row.ownLimit, -1);
    ReadAttrInt(node, "get_pattern_id", row.getPattern, -1);
    ReadAttrString(node, "text", row.text, "");
    ReadAttrString(node, "text_msg_id", row.textMsgId, "");
    ReadAttrInt(node, "mission_edit_difficulty", row.missionEditDifficulty, -1);
    ReadAttrInt(node, "card_edit_cost", row.cardEditCost, -1);
    ReadAttrInt(node, "card_edit_disable", row.cardEditDisable, -1);
    switch (m_kind) {
    case AccessoryKind::Ability:
        ReadAttrString(node, "short_name_msg_id", row.shortNameMsgId, "");
        ReadAttrInt(node, "search_effect_type", row.searchEffectType, -1);
        break;
    case AccessoryKind::Special:
        ReadAttrString(node, "short_name_msg_id", row.shortNameMsgId, "");
        ReadAttrInt(node, "change_card_id", row.changeCardId, -1);
        break;
    case AccessoryKind::Unit:
        ReadAttrString(node, "effect_name_msg_id", row.effectNameMsgId, "");
        ReadAttrString(node, "seal_text_msg_id", row.sealTextMsgId, "");
        ReadAttrInt(node, "name_edit_type", row.nameEditType, -1);
        ReadAttrInt(node, "unit_type", row.unitType, -1);
        break;
    case AccessoryKind::Parameter:
        ReadAttrInt(node, "hp", row.hp, -1);
        ReadAttrInt(node, "power", row.power, -1);
        ReadAttrInt(node, "guard", row.guard, -1);
        ReadAttrInt(node, "sort_effect_type", row.sortEffectType, -1);
        break;
    case AccessoryKind::Waza:
        ReadAttrInt(node, "cost", row.cost, -1);
        ReadAttrString(node, "waza_master", row.wazaMaster, "");
        break;
    }
}

void AccessoryUnitSetTable::ReadRow(const XmlNode& node, AccessoryUnitSetTableRecord& row) {
    ReadAttrInt(node, "id", row.id, -1);
    ReadAttrString(node, "unit_set_name_id", row.unitSetNameId, "");
    static constexpr const char* kMembers[] = {"acc_id1", "acc_id2", "acc_id3", "acc_id4", "acc_id5"};
    for (size_t member = 0; member < row.accIds.size(); ++member) {
        ReadAttrInt(node, kMembers[member], row.accIds[member], -1);
    }
}

AccessoryTables::AccessoryTables() {
    InstanceSlot<AccessoryTables>::SetInstance(this);
}

AccessoryTables::~AccessoryTables() {
    for (std::unique_ptr<AccessoryTable>& table : m_tables) {
        table.reset();
    }
    m_unitSets.reset();
    InstanceSlot<AccessoryTables>::ClearInstance(this);
}

AccessoryTables* AccessoryTables::GetInstance() {
    return InstanceSlot<AccessoryTables>::GetInstance();
}

void AccessoryTables::Load() {
    for (int32_t kind = 0; kind < kAccessoryKindCount; ++kind) {
        std::unique_ptr<AccessoryTable>& table = m_tables[static_cast<size_t>(kind)];
        if (table == nullptr) {
            table = std::make_unique<AccessoryTable>(static_cast<AccessoryKind>(kind));
            LoadDataTableFile(*table, std::string(kDataFolder) + AccessoryTable::TableName(table->Kind()) + ".xml");
        }
    }
    if (m_unitSets == nullptr) {
        m_unitSets = std::make_unique<AccessoryUnitSetTable>();
        LoadDataTableFile(*m_unitSets, std::string(kDataFolder) + "AccessoryUnitSetTable.xml");
    }
}

namespace {

bool ParseTableText(XmlDataTable& table, const std::string& xml) {
    // The table is new, so its read result tells whether the text was parsed and its rows read.
    table.Parse(xml.data(), xml.size());
    return table.GetReadResult() == kXmlTableRead;
}

} // namespace

bool AccessoryTables::LoadTableText(AccessoryKind kind, const std::string& xml) {
    const auto index = static_cast<size_t>(kind);
    if (index >= m_tables.size()) {
        return false;
    }
    m_tables[index] = std::make_unique<AccessoryTable>(kind);
    return ParseTableText(*m_tables[index], xml);
}

bool AccessoryTables::LoadUnitSetText(const std::string& xml) {
    m_unitSets = std::make_unique<AccessoryUnitSetTable>();
    return ParseTableText(*m_unitSets, xml);
}

const AccessoryTable* AccessoryTables::GetTable(AccessoryKind kind) const {
    const auto index = static_cast<size_t>(kind);
    return index < m_tables.size() ? m_tables[index].get() : nullptr;
}

int32_t AccessoryTables::RowCount(int32_t kind) const {
    const AccessoryTable* table = m_tables[static_cast<size_t>(kind)].get();
    return table != nullptr ? static_cast<int32_t>(table->Rows().size()) : 0;
}

void AccessoryTables::BuildIndexRanges() {
    if (m_base[0] != -1) {
        return;
    }
    int32_t next = 0;
    for (int32_t kind = 0; kind < kAccessoryKindCount; ++kind) {
        m_base[static_cast<size_t>(kind)] = next;
        next += RowCount(kind);
        m_end[static_cast<size_t>(kind)] = next;
    }
}

int32_t AccessoryTables::KindOfId(int32_t id) {
    for (int32_t kind = 0; kind < kAccessoryKindCount; ++kind) {
        if (id >= kIdsPerKind[kind][0] && id <= kIdsPerKind[kind][1]) {
            return kind;
        }
    }
    return -1;
}

int32_t AccessoryTables::FindIndexById(int32_t id) const {
    const int32_t kind = KindOfId(id);
    if (kind < 0 || m_base[static_cast<size_t>(kind)] < 0) {
        return -1;
    }
    const AccessoryTable* table = m_tables[static_cast<size_t>(kind)].get();
    const int32_t position = table != nullptr ? FindRowIndexById(table->Rows(), id) : -1;
    return position < 0 ? -1 : m_base[static_cast<size_t>(kind)] + position;
}

int32_t AccessoryTables::GetKind(int32_t index) const {
    for (int32_t kind = 0; kind < kAccessoryKindCount; ++kind) {
        if (index >= m_base[static_cast<size_t>(kind)] && index < m_end[static_cast<size_t>(kind)]) {
            return kind;
        }
    }
    return kNoAccessoryKind;
}

int32_t AccessoryTables::ToLocalIndex(int32_t index) const {
    const int32_t kind = GetKind(index);
    return kind == kNoAccessoryKind ? -1 : index - m_base[static_cast<size_t>(kind)];
}

const AccessoryTableRecord* AccessoryTables::FindById(int32_t index) const {
    const int32_t kind = GetKind(index);
    if (kind == kNoAccessoryKind) {
        return nullptr;
    }
    const AccessoryTable* table = m_tables[static_cast<size_t>(kind)].get();
    const auto local = static_cast<size_t>(ToLocalIndex(index));
    return table != nullptr && local < table->Rows().size() ? table->Rows()[local].get() : nullptr;
}

int32_t AccessoryTables::FindIndexByName(int32_t kind, const std::string& effectName) const {
    if (kind < 0 || kind >= kAccessoryKindCount || m_tables[static_cast<size_t>(kind)] == nullptr ||
        m_base[static_cast<size_t>(kind)] < 0) {
        return -1;
    }
    const auto& rows = m_tables[static_cast<size_t>(kind)]->Rows();
    for (size_t position = 0; position < rows.size(); ++position) {
        if (rows[position]->effectName == effectName) {
            return m_base[static_cast<size_t>(kind)] + static_cast<int32_t>(position);
        }
    }
    return -1;
}

const AccessoryTableRecord* AccessoryTables::FindByName(int32_t kind, const std::string& effectName) const {
    return FindById(FindIndexByName(kind, effectName));
}

const AccessoryUnitSetTableRecord* AccessoryTables::FindUnitSetByAccessory(int32_t accessoryId) const {
    // -1 marks an absent member: it is no accessory id.
    if (m_unitSets == nullptr || accessoryId < 0) {
        return nullptr;
    }
    for (const auto& row : m_unitSets->Rows()) {
        for (int32_t member : row->accIds) {
            if (member == accessoryId) {
                return row.get();
            }
        }
    }
    return nullptr;
}

const AccessoryUnitSetTableRecord* AccessoryTables::FindUnitSetById(int32_t setId) const {
    if (m_unitSets == nullptr) {
        return nullptr;
    }
    for (const auto& row : m_unitSets->Rows()) {
        if (row->id == setId) {
            return row.get();
        }
    }
    return nullptr;
}

std::string MakeAccessorySearchName(const std::string& text, int32_t language) {
    std::string name = text;
    for (const char* removed : {"①", "②", "③", "④", "㌔", "㍗", "㍑"}) {
        ReplaceAll(name, removed, "");
    }
    if (language != 0) {
        return name;
    }
    std::string unbracketed;
    size_t position = 0;
    while (position < name.size()) {
        const size_t open = name.find('[', position);
        const size_t close = open == std::string::npos ? std::string::npos : name.find(']', open + 1);
        if (close == std::string::npos) {
            unbracketed.append(name, position, std::string::npos);
            break;
        }
        unbracketed.append(name, position, open - position);
        position = close + 1;
    }
    std::string cleaned;
    for (char c : unbracketed) {
        if (c != '{' && c != '}') {
            cleaned.push_back(c);
        }
    }
    return WideToUtf8(KatakanaToHiragana(Utf8ToWide(cleaned)));
}

void AccessoryTables::BuildSearchNames() {
    MessageTable& messages = MessageTable::GetInstance();
    const int32_t language = messages.language;
    for (const std::unique_ptr<AccessoryTable>& table : m_tables) {
        if (table == nullptr) {
            continue;
        }
        for (const auto& row : table->Rows()) {
            row->searchName =
                MakeAccessorySearchName(messages.GetTextByLabel(row->nameMsgId, kAccessoryMessageFile), language);
        }
    }
}

const AccessoryTableRecord* FindAccessoryRecord(int32_t id) {
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    return tables != nullptr ? tables->FindById(tables->FindIndexById(id)) : nullptr;
}

const AccessoryUnitSetTableRecord* FindAccessoryUnitSetRecord(int32_t id) {
    const AccessoryTables* tables = AccessoryTables::GetInstance();
    return tables != nullptr ? tables->FindUnitSetById(id) : nullptr;
}

} // namespace Vantor::Velk
