#include "game/menu/storystep/MenuSceneStory.h"

namespace Vantor::Velk::Menu {

MenuSceneStory::~MenuSceneStory() = default;

void MenuSceneStory::Start() {
    m_started = 1;
    m_frame = 0;
}

std::int32_t MenuSceneStory::IsReady() const {
    return 1;
}

void MenuSceneStory::Update() {
    ++m_frame;
}

void MenuSceneStory::Draw() {}

} // namespace Vantor::Velk::Menu
