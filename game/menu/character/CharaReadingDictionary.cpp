#include "game/menu/character/CharaReadingDictionary.h"

#include "game/menu/character/CharaTables.h"
#include "game/resource/LanguageText.h"

#include <utility>

namespace Vantor::Velk::Menu {

MenuCharaSelectListItemData::MenuCharaSelectListItemData(std::string name_, int32_t variant_, int32_t form_,
                                                         std::u16string reading_, int32_t flag_, int32_t number_)
    : name(std::move(name_)), variant(variant_), form(form_), reading(std::move(reading_)), flag(flag_),
      number(number_) {
    if (reading.empty()) {
        reading = Utf8ToWide(name);
    }
}

void MenuCharaSelectListItemData::Assign(const std::string& name_, int32_t variant_, int32_t form_,
                                         const std::u16string& reading_, int32_t flag_, int32_t number_) {
    if (&name_ != &name) {
        name = name_;
    }
    variant = variant_;
    form = form_;
    reading = reading_.empty() ? Utf8ToWide(name) : reading_;
    flag = flag_;
    number = number_;
}

} // namespace Vantor::Velk::Menu

namespace Vantor::Velk {

const std::vector<Menu::MenuCharaSelectListItemData>& CharaReadingDictionary::Rows() {
    return GetCharaTables().readings;
}

const Menu::MenuCharaSelectListItemData* CharaReadingDictionary::Row(int32_t index) {
    const std::vector<Menu::MenuCharaSelectListItemData>& rows = Rows();
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
        return nullptr;
    }
    return &rows[static_cast<size_t>(index)];
}

} // namespace Vantor::Velk
