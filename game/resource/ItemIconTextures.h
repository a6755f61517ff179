#pragma once
// The item and accessory icon texture service: screens ask for an icon texture by icon id; the
// per-frame update releases the icons nobody asked for during the last frames. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>

namespace Vantor::Velk {

class ItemIconTextures {
public:
    static constexpr uint32_t kIdleFramesBeforeRelease = 60;

    ItemIconTextures();
    ~ItemIconTextures();
    ItemIconTextures(const ItemIconTextures&) = delete;
    ItemIconTextures& operator=(const ItemIconTextures&) = delete;

    static ItemIconTextures* GetInstance();

    // Marks the icon as used this frame (keeping or adding it).
    void Use(int32_t iconId);
    // Per-frame step: icons unused for kIdleFramesBeforeRelease frames are released.
    void Update();
    bool Holds(int32_t iconId) const { return m_icons.count(iconId) != 0; }
    size_t Count() const { return m_icons.size(); }

private:
    std::map<int32_t, uint32_t> m_icons; // icon id -> frames since last use
};

} // namespace Vantor::Velk
