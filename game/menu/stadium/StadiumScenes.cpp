#include "game/menu/stadium/StadiumScenes.h"

namespace Vantor::Velk::Menu {

MenuSceneStadium::MenuSceneStadium(const StadiumHandOver* incoming) {
    if (incoming != nullptr) {
        selection = *incoming;
    }
}

MenuSceneStadiumPage::MenuSceneStadiumPage(const StadiumHandOver* incoming) {
    if (incoming != nullptr) {
        handOver = *incoming;
    }
}

} // namespace Vantor::Velk::Menu
