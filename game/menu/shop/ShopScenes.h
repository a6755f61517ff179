#pragma once
// The shop family's scenes that the menu flow makes: the owned-items screen and the shop's buy screen,
// each the least scene its wrapper needs. They finish when the player leaves them; without input they
// keep running. Made on the engine heap. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk::Menu {

// Owned items, constructed with its page kind (2 from the menus).
class MenuSceneOwnItem : public HeapObject {
public:
    explicit MenuSceneOwnItem(std::int32_t kind) : m_kind(kind) {}
    virtual ~MenuSceneOwnItem();
    MenuSceneOwnItem(const MenuSceneOwnItem&) = delete;
    MenuSceneOwnItem& operator=(const MenuSceneOwnItem&) = delete;

    virtual void Update() { ++m_frame; }
    virtual void Draw() {}
    // 1 once the player has left the screen.
    virtual std::int32_t IsFinished() const { return finished; }

    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetFrame() const { return m_frame; }

    std::int32_t finished = 0;

private:
    std::int32_t m_kind;
    std::int32_t m_frame = 0;
};

// The shop's optional display part.
class ShopDisplay : public HeapObject {
public:
    void Draw() { ++drawCount; }
    std::int32_t drawCount = 0;
};

// The shop's buy screen: done 1 once the player has left; a display part that may be absent.
class MenuSceneShopBuy : public HeapObject {
public:
    MenuSceneShopBuy();
    ~MenuSceneShopBuy();
    MenuSceneShopBuy(const MenuSceneShopBuy&) = delete;
    MenuSceneShopBuy& operator=(const MenuSceneShopBuy&) = delete;

    void Update() { ++m_frame; }
    ShopDisplay* GetDisplay() const { return m_display.get(); } // may be null
    // Drops the display part (the part is gone while the screen changes over).
    void ReleaseDisplay() { m_display.reset(); }
    std::int32_t GetFrame() const { return m_frame; }

    std::int32_t done = 0;

private:
    std::unique_ptr<ShopDisplay> m_display;
    std::int32_t m_frame = 0;
};

} // namespace Vantor::Velk::Menu
