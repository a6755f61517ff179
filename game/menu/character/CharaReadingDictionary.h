#pragma once
// The character reading dictionary: every character that a menu list can show, in each of its costume
// variants and forms, with its phonetic reading and character number (1..384). The rows are game data
// (section "CharaReadings", see CharaTables.h), built once on first use and constant afterwards.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk::Menu {

// One row of the dictionary, and the row type of every character list built from it.
struct MenuCharaSelectListItemData {
    std::string name;     // UTF-8, spelled as the card records spell it
    int32_t variant = 0;  // costume variant number
    int32_t form = 0;     // form number
    std::u16string reading;
    int32_t flag = 0;
    int32_t number = 0;   // character number, or a character id in list rows (-1: unresolved)

    MenuCharaSelectListItemData() = default;
    // An empty reading takes the name converted to UTF-16.
    MenuCharaSelectListItemData(std::string name, int32_t variant, int32_t form, std::u16string reading,
                                int32_t flag, int32_t number);

    // Sets all six fields: the name unless `name` is this row's own name, variant and form, the reading
    // (the name converted to UTF-16 when `reading` is empty), flag and number.
    void Assign(const std::string& name, int32_t variant, int32_t form, const std::u16string& reading, int32_t flag,
                int32_t number);
};

} // namespace Vantor::Velk::Menu

namespace Vantor::Velk {

class CharaReadingDictionary {
public:
    static constexpr int32_t kRowCount = 804;

    // The rows in table order (empty when the game data's section was refused). Safe from any thread.
    static const std::vector<Menu::MenuCharaSelectListItemData>& Rows();
    // The row at an index, or null outside 0..803 (or when the section was refused).
    static const Menu::MenuCharaSelectListItemData* Row(int32_t index);
};

} // namespace Vantor::Velk
