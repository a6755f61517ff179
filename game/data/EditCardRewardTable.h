#pragma once
// The blank-card reward rows of the master data: each names either fixed values of a blank card or a
// template from which the card is generated. The rows are put in by the master-data loader (or by
// tests). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk {

class BlankCard;

// One reward row.
struct EditCardRewardRow {
    static constexpr int32_t kTypeTemplate = 1; // generated from a template

    int32_t id = -1;
    int32_t type = 0;
    std::string name; // display name
    // Type 1: the template and the rule for the battle type (1 elite, 2 hero, 3 berserker, 4 drawn).
    int32_t templateType = 0;
    std::string templateKey;
    // Other types: the values copied into the card.
    int32_t battleType = -1;
    std::string rarity;
    int32_t param = 0;
    int32_t ciDefault = 0;
    int32_t enableAbility2 = 0;

    // The display name.
    void GetName(std::string& text) const { text = name; }
};

// A template of generated blank cards.
struct EditCardTemplateRow {
    std::string key;
    std::string rarity;
    int32_t param = 0;
    int32_t ciDefault = 0;
    int32_t enableAbility2 = 0;
};

class EditCardRewardTable {
public:
    static EditCardRewardTable& GetInstance();

    void SetRows(std::vector<EditCardRewardRow> rows) { m_rows = std::move(rows); }
    void SetTemplates(std::vector<EditCardTemplateRow> rows) { m_templates = std::move(rows); }
    void Clear();

    // The first row with this id, or null.
    const EditCardRewardRow* FindRow(int32_t id) const;
    // The first template with this key, or null.
    const EditCardTemplateRow* FindTemplate(const std::string& key) const;

    // The source of random numbers for drawn battle types: the game's shared generator, plugged in by
    // its owner. Without one, drawn battle types cannot be generated.
    void SetRandomSource(std::function<uint32_t()> source) { m_random = std::move(source); }
    const std::function<uint32_t()>& RandomSource() const { return m_random; }

private:
    std::vector<EditCardRewardRow> m_rows;
    std::vector<EditCardTemplateRow> m_templates;
    std::function<uint32_t()> m_random;
};

// The reward row with this id on the process-wide table, or null.
const EditCardRewardRow* FindEditCardRewardRow(int32_t id);

// Fills the card from the template with the key: rarity, param, default CI and second-ability flag
// from the template, the battle type from the type (1 -> 0, 2 -> 1, 3 -> 2, 4 -> random number mod 30
// below 10 -> 0, below 20 -> 1, else 2; other types leave it). False (card unchanged) when the
// template is missing, or the type is 4 and the table has no random source.
bool GenerateEditCardFromTemplate(const EditCardRewardTable& table, int32_t type, const std::string& key,
                                  BlankCard& card);

} // namespace Vantor::Velk
