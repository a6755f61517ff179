#pragma once
// The seal part tables of the master data (the image parts a player combines on an edited card:
// characters, backgrounds, frames, effects and filters) and their holder, which keeps each table loaded
// while it has users and answers look-ups by id. One holder at a time, made by the game data manager,
// which acquires all five tables once at start-up. Main thread only.

#include "game/data/CountedTableSlot.h"
#include "game/data/XmlDataTable.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

constexpr const char* kEditSealCharacterTablePath = "resource/mox7/creation/data/EditSealCharacterTable.xml";
constexpr const char* kEditSealBackgroundTablePath = "resource/mox7/creation/data/EditSealBackgroundTable.xml";
constexpr const char* kEditSealFrameTablePath = "resource/mox7/creation/data/EditSealFrameTable.xml";
constexpr const char* kEditSealEffectTablePath = "resource/mox7/creation/data/EditSealEffectTable.xml";
constexpr const char* kEditSealFilterTablePath = "resource/mox7/creation/data/EditSealFilterTable.xml";

// One seal part (fields named by their table columns). The id is also the part's item id.
struct EditSealRow {
    int32_t id = -1;
    int32_t orderId = -1;  // "order_id"
    int32_t dlcIndex = -1; // "dlc_index": add-on content granting the part; 0 or less none
    std::string name;
    std::string nameMsgId; // "name_msg_id": label in message file 9
    int32_t rarity = -1;
    std::string resourceName; // "resource_name": image under "resource/mox7/creation/card_edit/"
    float centerX = 0.0f;
    float centerY = 0.0f;
};

// A character part: the common columns and the character's own.
struct EditSealCharacterRow : EditSealRow {
    std::string charaId; // "chara_id", full width after loading
    std::string chString;
    std::string costumeId;
    int32_t changeLv = -1;
    std::string cosStr;
    int32_t mainCharaDisable = -1;
};

// The class of the background, frame, effect and filter tables; the root element carries the table's
// own name.
class EditSealTable : public XmlRowTable<EditSealRow> {
public:
    static void ReadSealColumns(const XmlNode& node, EditSealRow& row);

protected:
    std::string RootName() const override { return GetTableName(); }
    void ReadRow(const XmlNode& node, EditSealRow& row) override { ReadSealColumns(node, row); }
};

class EditSealCharacterTable : public XmlRowTable<EditSealCharacterRow> {
public:
    // Turns every "chara_id" into its full-width form.
    void ConvertCharaIdsToFullWidth();

protected:
    std::string RootName() const override { return "EditSealCharacterTable"; }
    void ReadRow(const XmlNode& node, EditSealCharacterRow& row) override;
};

class EditSealTables {
public:
    // Empty slots; becomes the process-wide holder.
    EditSealTables();
    // Drops one user of every slot, destroys every table still loaded and clears the process-wide
    // holder.
    ~EditSealTables();
    EditSealTables(const EditSealTables&) = delete;
    EditSealTables& operator=(const EditSealTables&) = delete;

    static EditSealTables* GetInstance();

    // One more user of a slot's table: a loaded table only counts up; an empty slot loads its table
    // (character ids turned full width) and starts at one user.
    void AcquireCharacter();
    void AcquireBackground();
    void AcquireFrame();
    void AcquireEffect();
    void AcquireFilter();
    // Drops one user of every slot: the last user's release destroys the table.
    void ReleaseAll();
    // True when the holder exists and all five tables are loaded.
    static bool AreAllLoaded();

    // The loaded table of a slot, or null (also without a holder).
    static const EditSealCharacterTable* GetCharacterTable();
    static const EditSealTable* GetBackgroundTable();
    static const EditSealTable* GetFrameTable();
    static const EditSealTable* GetEffectTable();

    // The row with the id (search over the ids in ascending order), or null; null also while the table
    // is not loaded.
    static const EditSealCharacterRow* FindCharacter(int32_t id);
    static const EditSealRow* FindBackground(int32_t id);
    static const EditSealRow* FindFrame(int32_t id);
    static const EditSealRow* FindEffect(int32_t id);
    static const EditSealRow* FindFilter(int32_t id);

    // Users of a slot (0 character .. 4 filter).
    int32_t GetCount(int32_t slot) const;

private:
    // The built-in lottery groups read the filter table, which has no public getter.
    friend class LotteryTable;
    static const EditSealTable* GetFilterTable();

    static void AcquireSealSlot(CountedTableSlot<EditSealTable>& slot, const char* path);

    CountedTableSlot<EditSealCharacterTable> m_character;
    CountedTableSlot<EditSealTable> m_background;
    CountedTableSlot<EditSealTable> m_frame;
    CountedTableSlot<EditSealTable> m_effect;
    CountedTableSlot<EditSealTable> m_filter;
};

} // namespace Vantor::Velk
