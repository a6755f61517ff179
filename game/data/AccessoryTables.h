#pragma once
// The accessory master data: five XML tables, one per accessory kind (ids 1-2000 abilities, 2001-3000
// specials, 3001-4000 units, 4001-5000 parameters, 5001-6000 techniques), and the unit-set table, owned
// by one load-once holder. The five kinds share one combined accessory index: kind k takes the
// positions base(k) .. end(k) - 1, in kind order. Main thread only.

#include "game/data/XmlDataTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

// One accessory row (all kinds). Integers default to -1 and strings to "".
struct AccessoryTableRecord {
    int32_t id = -1;
    int32_t slotType = -1;
    int32_t effectType = -1;
    std::string runType;
    int32_t usageId = -1;
    std::string name;
    std::string nameMsgId;
    std::string searchName; // not a column: "" after loading
    std::string effectName;
    int32_t rarity = -1;
    int32_t ownLimit = -1;
    int32_t getPattern = -1;
    std::string text;
    std::string textMsgId;
    int32_t missionEditDifficulty = -1;
    int32_t cardEditCost = -1;
    int32_t cardEditDisable = -1;
    // Columns of single kinds (left at their defaults by the others).
    std::string shortNameMsgId;    // abilities, specials
    int32_t searchEffectType = -1; // abilities
    int32_t changeCardId = -1;     // specials
    std::string effectNameMsgId;   // units
    std::string sealTextMsgId;     // units
    int32_t nameEditType = -1;     // units
    int32_t unitType = -1;         // units
    int32_t hp = -1;               // parameters
    int32_t power = -1;            // parameters
    int32_t guard = -1;            // parameters
    int32_t sortEffectType = -1;   // parameters
    int32_t cost = -1;             // techniques
    std::string wazaMaster;        // techniques
};

struct AccessoryUnitSetTableRecord {
    int32_t id = -1;
    std::string unitSetNameId;
    std::array<int32_t, 5> accIds{-1, -1, -1, -1, -1};
};

enum class AccessoryKind : int32_t { Ability = 0, Special = 1, Unit = 2, Parameter = 3, Waza = 4 };
constexpr int32_t kAccessoryKindCount = 5;
// GetKind's answer for an index outside every kind's range.
constexpr int32_t kNoAccessoryKind = 255;

// A row-list table of one accessory kind; the root element carries the class name.
class AccessoryTable : public XmlRowTable<AccessoryTableRecord> {
public:
    explicit AccessoryTable(AccessoryKind kind) : m_kind(kind) {}
    AccessoryKind Kind() const { return m_kind; }
    // The root element and file base name of a kind ("AccessoryAbilityTable", ...).
    static const char* TableName(AccessoryKind kind);

protected:
    std::string RootName() const override { return TableName(m_kind); }
    void ReadRow(const XmlNode& node, AccessoryTableRecord& row) override;

private:
    AccessoryKind m_kind;
};

class AccessoryUnitSetTable : public XmlRowTable<AccessoryUnitSetTableRecord> {
protected:
    std::string RootName() const override { return "AccessoryUnitSetTable"; }
    void ReadRow(const XmlNode& node, AccessoryUnitSetTableRecord& row) override;
};

// Message file of the accessory names.
constexpr int32_t kAccessoryMessageFile = 26;

// The search name of an accessory display text: the characters "①", "②", "③", "④", "㌔", "㍗" and "㍑"
// removed; in language 0 also every bracketed passage from a "[" to the nearest following "]" and then
// every remaining "{" and "}", and katakana turned into hiragana.
std::string MakeAccessorySearchName(const std::string& text, int32_t language);

class AccessoryTables {
public:
    // Becomes the process-wide holder; the destructor clears it again.
    AccessoryTables();
    ~AccessoryTables();
    AccessoryTables(const AccessoryTables&) = delete;
    AccessoryTables& operator=(const AccessoryTables&) = delete;

    static AccessoryTables* GetInstance();

    // Creates and loads (from "resource/mox7/common/data/<name>.xml") every table not yet present.
    void Load();
    // Replaces one table with the rows of an XML text (data made by tools and tests rather than read
    // from the archives). False with a log line when the text is malformed or holds a bad value; the
    // table is then empty.
    bool LoadTableText(AccessoryKind kind, const std::string& xml);
    bool LoadUnitSetText(const std::string& xml);
    // Computes the kinds' index ranges from the row counts, once: later calls change nothing.
    void BuildIndexRanges();

    // Null until loaded.
    const AccessoryTable* GetTable(AccessoryKind kind) const;
    const AccessoryUnitSetTable* GetUnitSetTable() const { return m_unitSets.get(); }

    // Kind of an accessory id by range; -1 outside 1..6000.
    static int32_t KindOfId(int32_t id);
    // Combined index of an id (binary search in its kind's table), or -1.
    int32_t FindIndexById(int32_t id) const;
    // Kind (0..4) of a combined index, or kNoAccessoryKind.
    int32_t GetKind(int32_t index) const;
    // Position of a combined index in its kind's table, or -1.
    int32_t ToLocalIndex(int32_t index) const;
    // The record of a combined index, or null.
    const AccessoryTableRecord* FindById(int32_t index) const;
    // First record of the kind with the effect name: its combined index (-1) or the record (null).
    int32_t FindIndexByName(int32_t kind, const std::string& effectName) const;
    const AccessoryTableRecord* FindByName(int32_t kind, const std::string& effectName) const;
    // First unit set (file order) holding the accessory id, or with the set id; null when none.
    const AccessoryUnitSetTableRecord* FindUnitSetByAccessory(int32_t accessoryId) const;
    const AccessoryUnitSetTableRecord* FindUnitSetById(int32_t setId) const;

    // Fills the search name of every record of the five accessory tables (not the unit sets) from the
    // text of its name label in message file 26 of the process-wide message table, cleaned by
    // MakeAccessorySearchName in the table's current language. The card edit menu calls it each time it
    // starts.
    void BuildSearchNames();

    // Base of each kind's range (-1 before BuildIndexRanges); the total is the end of kind 4.
    int32_t GetBase(int32_t kind) const { return m_base[static_cast<size_t>(kind)]; }
    int32_t GetEnd(int32_t kind) const { return m_end[static_cast<size_t>(kind)]; }

private:
    int32_t RowCount(int32_t kind) const;

    std::array<std::unique_ptr<AccessoryTable>, kAccessoryKindCount> m_tables;
    std::unique_ptr<AccessoryUnitSetTable> m_unitSets;
    std::array<int32_t, kAccessoryKindCount> m_base{-1, -1, -1, -1, -1};
    std::array<int32_t, kAccessoryKindCount> m_end{-1, -1, -1, -1, -1};
};

// The accessory with this id, or the unit set with this id, in the process-wide tables; null when
// absent, also while no tables exist.
const AccessoryTableRecord* FindAccessoryRecord(int32_t id);
const AccessoryUnitSetTableRecord* FindAccessoryUnitSetRecord(int32_t id);

} // namespace Vantor::Velk
