#pragma once
// The one player of menu sound effects: each effect key plays at most once until the record is cleared
// (screens clear it at the start of every frame), so an effect several parts ask for in a frame is heard
// once. Keys -1 to -5 are the named system sounds; other keys are cue numbers of the system sheet.
// Main thread only.

#include <cstdint>
#include <map>

namespace Vantor::Velk::Menu {

enum MenuSeKey : int32_t {
    kMenuSeDecide = -1,
    kMenuSeRefuse = -2,
    kMenuSeCancel = -3,
    kMenuSePage = -4,
    kMenuSeCursor = -5,
};

class MenuSePlayer {
public:
    static constexpr int32_t kSheet = 4;

    MenuSePlayer() = default;
    virtual ~MenuSePlayer() = default;
    MenuSePlayer(const MenuSePlayer&) = delete;
    MenuSePlayer& operator=(const MenuSePlayer&) = delete;

    static MenuSePlayer& Instance();

    // The playback slot, or -1 when the key was already recorded (nothing played) or the sound
    // manager refused.
    int32_t PlayDecide();
    int32_t PlayRefuse();
    int32_t PlayCancel();
    int32_t PlayPage();
    int32_t PlayCursor();
    int32_t Play(int32_t key);
    void Clear() { m_record.clear(); }

    bool IsRecorded(int32_t key) const { return m_record.count(key) != 0; }

private:
    int32_t PlayOnce(int32_t key, int32_t cue, int32_t mode);

    std::map<int32_t, int32_t> m_record; // key -> playback slot (-1: refused)
};

} // namespace Vantor::Velk::Menu
