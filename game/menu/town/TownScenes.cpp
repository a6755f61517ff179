#include "game/menu/town/TownScenes.h"

#include "game/spine/event/MenuFlow.h"

namespace Vantor::Velk::Menu {

MenuSceneHeroTown::MenuSceneHeroTown() : m_entry(MenuFlow::TownEntry) {}

MenuSceneHeroTown::~MenuSceneHeroTown() = default;

void MenuSceneHeroTown::Start() {
    m_started = 1;
    m_frame = 0;
}

std::int32_t MenuSceneHeroTown::IsReady() const {
    return 1;
}

void MenuSceneHeroTown::Update() {
    ++m_frame;
}

void MenuSceneHeroTown::Draw() {}

void MenuSceneHeroTown::ShowPlace(std::int32_t place) {
    MenuFlow::TownPlace = place;
}

HeroTownData& HeroTownData::Get() {
    static HeroTownData data;
    return data;
}

void HeroTownData::ReleaseCaches() {
    models.clear();
    textures.clear();
}

void HeroTownData::RetainCaches() {
    for (Cache* cache : {&models, &textures}) {
        for (auto& [name, object] : *cache) {
            if (object) {
                object->useCount = 0;
            }
        }
    }
}

HeroTownData::BattleBoost* HeroTownData::FindBattleBoost(std::int32_t kind) {
    for (BattleBoost& boost : battleBoosts) {
        if (boost.kind == kind && !boost.used) {
            return &boost;
        }
    }
    return nullptr;
}

void MenuSceneFriend::Update(std::int32_t /*mode*/) {
    HeroScreenBase::Update();
}

MenuSceneHeroLaboMission::MenuSceneHeroLaboMission() : m_display(new HeroLaboDisplay) {}

MenuSceneHeroLaboMission::~MenuSceneHeroLaboMission() = default;

MenuSceneHeroData::~MenuSceneHeroData() = default;

void MenuSceneHeroData::Update() {
    ++m_frame;
}

void MenuSceneHeroData::Draw() {}

} // namespace Vantor::Velk::Menu
