#include "game/menu/missionplay/MissionPlayScenes.h"

#include "game/spine/event/MenuFlow.h"

namespace Vantor::Velk::Menu {

MissionPlaySceneBase::~MissionPlaySceneBase() = default;

std::uint8_t MissionPlaySceneBase::IsReady() const {
    return 1;
}

void MissionPlaySceneBase::Start() {
    m_started = 1;
    m_frame = 0;
}

void MissionPlaySceneBase::Update() {
    ++m_frame;
}

void MissionPlaySceneBase::Draw() {}

void MenuSceneMissionPlayResult::Start() {
    MissionPlaySceneBase::Start();
    MenuFlow::MissionResultMark = 1;
}

} // namespace Vantor::Velk::Menu
