#pragma once
// The on-screen button guide, as far as the game data manager makes it: it owns the input icon sprite
// set whose texture pack the manager starts loading at start-up and waits for. One instance at a time:
// the constructor makes it the process-wide instance (GetInstance) and the destructor clears it. Main
// thread only.

#include <memory>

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

    InputIconSprites& IconSprites() { return *m_iconSprites; }
    const InputIconSprites& IconSprites() const { return *m_iconSprites; }

private:
    std::unique_ptr<InputIconSprites> m_iconSprites;
};

} // namespace Vantor::Velk::Menu
