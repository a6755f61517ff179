#include "game/menu/title/MenuSceneMainMenu.h"

#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/spine/event/MenuFlow.h"

#include <array>

namespace Vantor::Velk::Menu::Advertise {

namespace {

struct SharedSheet {
    const char* name;
    uint32_t slot;
};

constexpr std::array<SharedSheet, 3> kSharedSheets{{
    {"common/sprite/common_sprite_win", NamedResourceRegistry::kCommonWindowSprites},
    {"Menu/sprite/menu_sprite", NamedResourceRegistry::kMenuSprites},
    {"Menu/sprite/menu_sprite_cmn", NamedResourceRegistry::kMenuCommonSprites},
}};

} // namespace

MenuSceneMainMenu::MenuSceneMainMenu() {
    m_cameBack = MenuFlow::ToTitle == 1;
    MenuFlow::ToTitle = 0;
    if (NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance()) {
        for (const SharedSheet& sheet : kSharedSheets) {
            int32_t& id = registry->FixedId(sheet.slot);
            if (id == NamedResourceRegistry::kNoPackage) {
                id = registry->Acquire(sheet.name, 0, 0);
            }
        }
    }
}

void MenuSceneMainMenu::Update() {
    MenuScene::Update();
    if (ScreenFade* fade = ScreenFade::GetInstance()) {
        fade->Update();
    }
    if (const LayoutAnimManager* manager = LayoutAnimManager::GetInstance()) {
        if (LayoutAnimPool* pool = manager->GetPool()) {
            pool->Update();
            pool->PurgeReleased(&pool->list3D);
        }
    }
}

void MenuSceneMainMenu::Choose(int32_t choice) {
    if (IsFinished()) {
        return;
    }
    MenuFlow::TitleChoice = choice;
    Finish(choice);
}

} // namespace Vantor::Velk::Menu::Advertise
