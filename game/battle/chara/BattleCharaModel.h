#pragma once
// The 3D figure of one battle character, as far as its set-up, its motion registrations and its
// readiness go: the description path of its character, its placement, the hidden bit, the motions
// registered by key (set x 1000 + number) and the motion event image of each entry (the images belong
// to the battle resource table). The character rig that draws it is not part of this build: its poll
// counts as loaded. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Vantor::Velk {

class BattleChara;

class BattleCharaModel {
public:
    // Load states: 0 not started, 1 files requested, 2 built, 3 ready.
    static constexpr int32_t kLoadReady = 3;
    static constexpr uint32_t kHiddenBit = 0x1;

    BattleCharaModel();
    BattleCharaModel(const BattleCharaModel&) = delete;
    BattleCharaModel& operator=(const BattleCharaModel&) = delete;
    virtual ~BattleCharaModel();

    void Reset();
    // Remembers the owner (card index above 0 and an owner), builds the description path from the
    // card's character code, colour number and type number, and places the model at
    // (owner slot mod 9, 0, 0).
    void Setup(int32_t cardIndex, BattleChara* owner);
    // 1 when ready: 0 -> 1 once the owner's battle resources are loaded; 1 -> 2 (built); 2 -> 3 after
    // the owner's accessories were set up (ApplyAttachments), returning 1 from then on.
    int32_t UpdateLoading();
    // Back to load state 1 so that the motions are requested again.
    void Reload() { loadState = 1; }
    // Registers one motion under key set x 1000 + number; marks its event image ready first.
    void AddMotion(const std::string& packagePath, int32_t motion, int32_t set, int32_t number, uint8_t* eventImage,
                   size_t eventImageSize);
    // Nulls every motion event entry that is this image.
    void ForgetMotionEvents(const uint8_t* image);

    void SetPosition(const std::array<float, 4>& value) { position = value; }
    void SetRotation(const std::array<float, 4>& value) { rotation = value; }
    bool IsHidden() const { return (flags & kHiddenBit) != 0; }
    void SetHidden(bool hidden) { flags = hidden ? (flags | kHiddenBit) : (flags & ~kHiddenBit); }

    BattleChara* owner = nullptr;
    std::string descriptionPath;
    std::string descriptionName;
    int32_t motionSet = -1;
    int32_t motionNumber = -1;
    int32_t motionIndex = -1;
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> scale{1.0f, 1.0f, 1.0f, 1.0f};
    std::map<int32_t, int32_t> motionKeys;
    std::map<int32_t, const uint8_t*> motionEvents;
    int32_t motionCount = 0;
    int32_t loadState = 0;
    uint32_t flags = 0;
};

} // namespace Vantor::Velk
