#pragma once
// The on-screen button guide, as far as the game data manager makes it: it owns the input icon sprite
// set whose texture pack the manager starts loading at start-up and waits for. One instance at a time:
// the constructor makes it the process-wide instance (GetInstance) and the destructor clears it. Main
// thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class InputIconSprites;

class ButtonGuideBar {
public:
    ButtonGuideBar();
    ~ButtonGuideBar();
    ButtonGuideBar(const ButtonGuideBar&) = delete;
    ButtonGuideBar& operator=(const ButtonGuideBar&) = delete;

    // The process-wide instance, or null.
    static ButtonGuideBar* GetInstance();

    // The guide bar's per-frame step and the draw of its items (both counted), and the 2D layer its
    // items are drawn on.
    void Update() { ++updates; }
    void DrawItems(Kestra::EmDrawContext* /*context*/) { ++itemDraws; }
    int32_t layer = 0;
    int64_t updates = 0;
    int64_t itemDraws = 0;

    InputIconSprites& IconSprites() { return *m_iconSprites; }
    const InputIconSprites& IconSprites() const { return *m_iconSprites; }

private:
    std::unique_ptr<InputIconSprites> m_iconSprites;
};

} // namespace Vantor::Velk::Menu
