#pragma once
// The BGM choice of the menus: which BGM cue plays on which screen kind. Created and deleted by the
// game root. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>

namespace Vantor::Velk {

class BgmSettings {
public:
    static constexpr int32_t kNoCue = -1;

    BgmSettings();
    ~BgmSettings();
    BgmSettings(const BgmSettings&) = delete;
    BgmSettings& operator=(const BgmSettings&) = delete;

    static BgmSettings* GetInstance();

    void Set(int32_t screenKind, int32_t cue) { m_cues[screenKind] = cue; }
    // The cue of a screen kind, kNoCue when none is set.
    int32_t Get(int32_t screenKind) const;

private:
    std::map<int32_t, int32_t> m_cues;
};

} // namespace Vantor::Velk
