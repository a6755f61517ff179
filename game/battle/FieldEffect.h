#pragma once
// The battle's field-wide effect object as far as the battle core drives it: a flag word (bit 0 a sky
// field, bit 0x40 the effect animation runs), the layout animation whose frames cue its sounds, and
// the per-frame update the battle state runs. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class FieldEffect {
public:
    static constexpr uint32_t kSkyField = 0x1;
    static constexpr uint32_t kAnimating = 0x40;

    void Update() { ++m_updates; }
    int64_t GetUpdateCount() const { return m_updates; }

    uint32_t flags = 0;
    uint64_t anim = 0; // layout animation handle (0 none); not released here
    // The magma level of the field: 0 none, 1 or 2.
    int32_t magmaLevel = 0;

private:
    int64_t m_updates = 0;
};

// The field-wide system effects object (no behaviour of its own in the battle core).
class FieldSystemEffects {
public:
    virtual ~FieldSystemEffects() = default;
};

// One object of the field object set: updated once per frame.
class FieldObject {
public:
    virtual ~FieldObject() = default;
    virtual void Update() { ++updates; }
    int64_t updates = 0;
};

// The field object set: a list of field objects plus one object per side (each may be absent).
class FieldObjectSet {
public:
    // Updates the per-side objects that exist.
    void UpdateSideObjects() {
        for (auto& object : sideObjects) {
            if (object != nullptr) {
                object->Update();
            }
        }
    }
    std::vector<std::unique_ptr<FieldObject>> objects;
    std::array<std::unique_ptr<FieldObject>, 2> sideObjects;
    // The collectible balls of the battle, by number (1-7) in the order added; the Quellan-ball
    // objects and their candidates as far as they were made.
    void AddBall(int32_t number) { balls.push_back(number); }
    void CreateQuellanBallObjects() { ++quellanObjectsMade; }
    void PrepareQuellanBallCandidates() { ++quellanCandidatesMade; }
    std::vector<int32_t> balls;
    int32_t quellanObjectsMade = 0;
    int32_t quellanCandidatesMade = 0;
};

} // namespace Vantor::Velk
