#pragma once
// The 3D figure of one battle character, as far as its set-up, its motion registrations and its
// readiness go: the character rig (its description and motion list), the description path of its
// character, its placement, the hidden bit, the motions registered by key (set x 1000 + number) and
// the motion event image of each entry (the images belong to the battle resource table). Main
// thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vantor::Velk {

class BattleChara;
class CharacterRig;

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
    // A new rig; remembers the owner (card index above 0 and an owner), builds the description path
    // from the card's character code, colour number and type number and starts loading it into the
    // rig, and places the model at (owner slot mod 9, 0, 0).
    void Setup(int32_t cardIndex, BattleChara* owner);
    // 1 when ready: 0 -> 1 once the owner's battle resources are loaded (LoadMotions); then 0 while
    // the rig is not loaded; 1 -> 2 (rig built); 2 -> 3 after the owner's accessories were set up
    // (ApplyAttachments), returning 1 from then on.
    int32_t UpdateLoading();
    // The rig requests its files again (owner slot, description name); load state 1.
    void Reload();
    // Registers the common motions (set 0), set 7 (common slot 70) and requests the rig's files
    // again; the model is hidden until a cut-scene shows it.
    void LoadMotions();
    // Registers every motion of the battle resource slot (category, column) as set `set`: the names
    // of its motion package's text table in number order, "Dummy" names skipped, with the slot's
    // event image.
    void AddBattleMotionSet(int32_t category, int32_t column, int32_t set);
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
    std::shared_ptr<CharacterRig> rig;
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
