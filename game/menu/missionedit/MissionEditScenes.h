#pragma once
// The mission editor's shared data and scenes as far as the game root and the wrappers need them (see
// MenuScene). Main thread only.

#include "game/menu/widgets/MenuScene.h"

#include <cstdint>

namespace Vantor::Velk {

// Shared data of the mission editor; released by the game root at teardown.
class MissionEditorData {
public:
    static MissionEditorData& GetInstance();
    void Release();
    bool IsHeld() const { return m_held; }
    void Hold() { m_held = true; }

private:
    bool m_held = false;
};

} // namespace Vantor::Velk

namespace Vantor::Velk::Menu {

class MenuSceneMissionEditList : public MenuScene {
public:
    int32_t back = 0;
    int32_t tutorial = 0;
};

// Starts in two phases: CanBegin gives non-zero once ready, then Begin.
class MenuSceneMissionEditMenu : public MenuScene {
public:
    int32_t CanBegin() { return IsReady(); }
    void Begin() { m_begun = true; }
    bool IsBegun() const { return m_begun; }
    int32_t Choice() const { return result; }

private:
    bool m_begun = false;
};

class MenuSceneMissionEditTutorial : public MenuScene {};

} // namespace Vantor::Velk::Menu
