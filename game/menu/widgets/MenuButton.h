#pragma once
// A menu element that turns taps, the decide key and a shortcut key into two per-frame events screens
// poll: just selected and just decided. It hit-tests a plain rectangle and draws nothing; the sprite
// button derives from it. A button group ties buttons so that selecting one deselects the others.
// Main thread only.

#include "game/menu/widgets/MenuElement.h"

#include <cstdint>
#include <vector>

namespace Vantor::Velk::Menu {

class MenuButtonGroup;

class MenuButton : public MenuElement {
public:
    // The menu decide button.
    static constexpr uint64_t kDecideKey = 0x1000000000000001ull;

    // The hit rectangle is (x, y) to (x + width, y + height), edges included.
    MenuButton(float x, float y, float width, float height, bool direct);

    void StartLoad() override;
    bool IsReady() override;
    void Build() override;
    void Open() override;
    // Latches the previous flags, takes a tap or a key and decides the button (see the class comment).
    void Update() override;
    void PreDraw() override;
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer) override;

    virtual void Show();
    virtual void Hide();
    // Selects the button; in a group, records its index there and deselects every other member.
    virtual void Select();
    virtual void Deselect();
    virtual void SetDecided();
    virtual void ClearDecided();
    virtual void Reset();
    virtual void Activate();
    virtual void Deactivate();
    virtual bool IsSelected();
    virtual bool IsJustSelected();
    virtual bool IsDecided();
    virtual bool IsJustDecided();
    virtual bool IsAvailable();
    virtual bool IsActive();
    virtual bool IsEnabled();
    virtual void SetEnabled(bool on);
    virtual void SetGroup(MenuButtonGroup* owner);
    virtual void SetShortcutKey(uint32_t key);
    virtual bool HitTest(float x, float y);
    virtual void SetVisible(bool on);
    virtual void Decide();
    virtual void SelectByTouch();

    bool selected = false;
    bool decided = false;
    bool prevSelected = false;
    bool prevDecided = false;
    bool direct;
    bool visible = true;
    bool active = true;
    bool enabled = true;
    float left;
    float top;
    float right;
    float bottom;
    MenuButtonGroup* group = nullptr; // not owned
    uint32_t shortcutKey = 0;         // 0: none
    bool acceptsKeys = true;
};

class MenuButtonGroup {
public:
    MenuButtonGroup() = default;
    virtual ~MenuButtonGroup() = default;
    MenuButtonGroup(const MenuButtonGroup&) = delete;
    MenuButtonGroup& operator=(const MenuButtonGroup&) = delete;

    // Appends the button (not owned) and sets its group.
    void Add(MenuButton* button);
    bool AnyJustDecided() const;
    bool AnyJustSelected() const;
    bool AnySelected() const;
    void ResetAll();
    void DeselectAll();
    // The member's position, or -1.
    int32_t IndexOf(const MenuButton* button) const;
    const std::vector<MenuButton*>& GetMembers() const { return m_members; }

    int32_t selectedIndex = -1;

private:
    std::vector<MenuButton*> m_members;
};

// The position of the first touch point released this frame (state 128); false without a touch
// tracker or such a point.
bool GetReleasedTouchPosition(int32_t* x, int32_t* y);

} // namespace Vantor::Velk::Menu
