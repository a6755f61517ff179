#pragma once
// The on-screen button guide, as far as the game data manager makes it: it owns the input icon sprite
// set whose texture pack the manager starts loading at start-up and waits for. One instance at a time:
// the constructor makes it the process-wide instance (GetInstance) and the destructor clears it. Main
// thread only.

#include <array>
#include <cstdint>
#include <functional>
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

    static constexpr int32_t kItemCount = 8;
    // One guide item: the button icon, the message id, what a touch of the item runs (empty: nothing)
    // and its extra flag (the item is drawn marked).
    struct Item {
        int32_t button = -1;
        int32_t message = -1;
        std::function<void()> callback;
        bool extraFlag = false;
    };
    // Sets item 0..7 (others ignored); the extra flag is cleared.
    void SetItem(int32_t item, int32_t button, int32_t message, std::function<void()> callback);
    // Marks item 0..7 with its extra flag.
    void SetItemExtraFlag(int32_t item, bool on);
    // The 2D layer of the items; the items are shown from now on.
    void SetLayer(int32_t newLayer, int32_t /*reserved*/) {
        layer = newLayer;
        itemsShown = true;
    }
    // Item 0..7, or null.
    const Item* GetItem(int32_t item) const;
    std::array<Item, kItemCount> items;
    bool itemsShown = false;

    InputIconSprites& IconSprites() { return *m_iconSprites; }
    const InputIconSprites& IconSprites() const { return *m_iconSprites; }

private:
    std::unique_ptr<InputIconSprites> m_iconSprites;
};

} // namespace Vantor::Velk::Menu
