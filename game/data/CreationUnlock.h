#pragma once
// The creation unlock: each finished mission of the mission edit and mission play screens grows a play
// counter; the unlock table's rows whose condition the counter reaches unlock new editor content once,
// each announced in the common message window, then stored in the creation mission save block's
// unlocked-id list and saved. The screens create one, load its table, Start it after a finished mission
// and poll Update until it is done. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class EditMissionUnlockTable;

class CreationUnlock {
public:
    enum State : int32_t {
        StateIdle = 0,
        StateAnnounce = 1,
        StateWaitWindow = 2,
        StateCommit = 3,
        StateWaitSave = 4,
        StateDone = 5,
    };
    static constexpr int32_t kWindowValue = 5;
    static constexpr float kWindowSeconds = 0.25f;

    CreationUnlock();
    ~CreationUnlock();
    CreationUnlock(const CreationUnlock&) = delete;
    CreationUnlock& operator=(const CreationUnlock&) = delete;

    // Loads the unlock table into this object's own table (false, logged, when it cannot be read).
    bool Load();
    // Rebuilds the pending rows: in table order, each row whose condition the play counter plus the
    // increment reaches and whose id is not unlocked yet. True when something is pending.
    bool Check();
    // Increment 1, Check, then state 1 (announce) when something is pending, else 3 (commit).
    bool Start();
    // One frame of the announce / wait / commit / save steps.
    void Update();
    // Announces the pending row at the current position in the common message window.
    void AnnounceCurrent();
    // Adds the increment to the play counter, stores the pending ids in free entries of the unlocked-id
    // list (further ids are dropped when it is full) and requests a save of the creation mission block.
    void Commit();

    int32_t GetState() const { return m_state; }
    void SetIncrement(int32_t increment) { m_increment = increment; }
    const std::vector<int32_t>& GetPending() const { return m_pending; }
    int32_t GetPosition() const { return m_position; }

private:
    std::unique_ptr<EditMissionUnlockTable> m_table;
    int32_t m_state = StateIdle;
    int32_t m_windowValue = kWindowValue;
    std::vector<int32_t> m_pending;
    int32_t m_position = 0;
    int32_t m_increment = 1;
};

// Whether the mission editor may offer the choice of the type and parameter: the play counter reaches
// the condition of the first unlock row with them; true when no row has them. Holds the shared unlock
// table while it reads it.
bool IsUnlockReached(int32_t typeId, int32_t param);

} // namespace Vantor::Velk
