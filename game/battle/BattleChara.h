#pragma once
// The battle character of a unit: the on-field presence of the unit's card. It holds the card's
// detail record and the values copied from it, a slot of the character resource table, a form player
// whose ten groups are the character's motions, its model, its battle and special-move files in the
// battle resource table, its position and rotation (written into every motion), up to ten ability
// objects and the stat layers abilities write through (channel, value, layer): the values derived
// from them (power, guard factor, special-move cost) and the round and attack resets. Channels 7 and
// 13 feed the battle state's pending stamina extras and channel 11 the opposing side's HP plate.
// Main thread only, except UpdateMotion, which the unit's job runs (it touches only this character).

#include "game/battle/StatTarget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vantor::Velk {

class BattleCharaModel;
class CardAbility;
class CardInfo;
class ComboUnit;
class FormBinding;
class FormPlayer;
struct BattleUnit;

class BattleChara : public StatTarget {
public:
    // Special character kinds: 12 the giant character, 13 the wish wyrm.
    static constexpr int32_t kSpecialGiant = 12;
    static constexpr int32_t kSpecialWishWyrm = 13;
    static constexpr int32_t kIntChannels = 30;   // integer channels 0-29
    static constexpr int32_t kFloatChannels = 20; // multiplier channels 0-19
    static constexpr int32_t kFirstFlagChannel = 30;
    static constexpr int32_t kLastFlagChannel = 45;

    struct Layer {
        std::array<int32_t, kIntChannels> ints{};
        std::array<float, kFloatChannels> floats{};
        uint32_t flags = 0;
    };

    static constexpr int32_t kMotionCount = 10;
    static constexpr int32_t kAbilitySlots = 10;
    // A character's voice cue sheet is this base plus its resource slot.
    static constexpr int32_t kVoiceSheetBase = 39;
    // Bits of flags.
    static constexpr uint32_t kInactive = 0x1;     // the per-frame motion advance stops
    static constexpr uint32_t kLoopMotion = 0x2;   // the current motion loops
    static constexpr uint32_t kReturnMotion = 0x8; // back to returnMotion when the current one ends
    static constexpr uint32_t kHeld = 0x10;        // held in place by a field flash
    // Special-move states.
    static constexpr int32_t kSpecialRequested = 1;
    static constexpr int32_t kSpecialReady = 2;
    static constexpr int32_t kSpecialReleased = 5;
    // The high resource slots of the extra characters.
    static constexpr int32_t kFirstHighSlot = 59;
    static constexpr int32_t kLastHighSlot = 63;

    // Every multiplier 1, every other stat 0 (round channel 24 -1); pose state 3, no return motion,
    // no loaded special card, no playback slot, battle type -2.
    explicit BattleChara(int32_t initialResourceSlot = -1);
    ~BattleChara() override;
    BattleChara(const BattleChara&) = delete;
    BattleChara& operator=(const BattleChara&) = delete;

    // Takes a resource slot (high slots 59-63 with highSlot), the side, unit number and playback slot,
    // the avatar values and the special-card flag, loads the card and copies its values. 1 on
    // success, 0 without a free slot or when the load fails.
    int32_t Setup(int32_t side, int32_t unitSlot, int32_t card, BattleUnit* unit, int32_t highSlot, int32_t giant);
    // Builds the card info, and either takes the pending character's slot, player and model, or
    // builds the form binding, checks the character form, loads the ten motions, rebinds, makes the
    // model and requests the battle files. 0 when the character form does not exist.
    int32_t Load(int32_t card, BattleUnit* unit, BattleChara* pending, int32_t giant);
    // Applies a card change: takes the pending character's loaded resources and restarts motion 0.
    void TakeOver(int32_t card, BattleChara* pending);
    // 1 when the forms, the special move, the model and the first form of every motion are loaded;
    // each such call applies the attachments first.
    int32_t IsLoaded();
    // Switches to motion 0-9 (others do nothing); the current motion without force 1 changes nothing.
    void PlayMotion(int32_t motion, int32_t loop, int32_t force, int32_t changeGroup);
    // 1 when the current frame is at least the length minus 1.
    int32_t IsMotionFinished() const;
    // The per-frame advance (the unit's job).
    void UpdateMotion();
    // Moves the character: pos + offset (+0.1 in y with lift); mode 2 keeps the stored position.
    void SetPosition(const float position[4], int32_t mode, int32_t lift, int32_t keepHome);
    // Turns the character: rotation in radians, written back in degrees; mode 2 keeps the stored one.
    void SetRotation(float rotation[4], int32_t mode);
    // Writes character slot 0-7 of a form binding (others do nothing).
    void FillFormBinding(int32_t slot, FormBinding& binding, void* owner) const;
    // Avatar cards: the side's part set or the default ear attach points, then the belt.
    void ApplyAttachments();
    // Places every named line's first key of every motion at 0 with the motion's line-0 value and
    // makes that the motion's length.
    void AlignMotionLengths();
    // Assigns and starts the character's "BC" files and the special-move files.
    void LoadBattleFiles(int32_t specialCard, int32_t loadCharacterFiles);
    int32_t IsSpecialMoveReady();
    void ReleaseSpecialMove();
    std::string GetSpecialMoveName() const;
    // 1 when the squared distance to the camera of player view 0 or 1 is below 10.
    int32_t IsTooCloseToCamera(int32_t viewport) const;
    CardAbility* FindAbilityOfKind32() const;
    CardAbility* FindLeadAbility() const;
    void RefreshUnitData();
    // Drops the demo player's references, releases the special move, the resource slot and the voice
    // sheet, and deletes the owned objects.
    void ReleaseResources();
    // The card's colour number (second character of the variant code as a hexadecimal digit).
    int32_t GetColourNumber() const;
    // "resource/form/scene/motion/" and the ten motion file names.
    static const std::string& MotionFolder();
    static const std::array<std::string, kMotionCount>& MotionFileNames();
    // True when the card has a special-move demo (the special-move record's value at byte 28 above 0).
    bool HasSpecialMoveDemo() const;

    // A copy of the character's code.
    std::string GetCharacterCode() const { return characterCode; }
    FormPlayer* GetFormPlayer() const { return formPlayer.get(); }
    // The group's set-up: its start hook, the first form's motion data to every track, all forms at
    // frame 0 and the group's length.
    void StartMotionGroup(int32_t group);
    BattleCharaModel* GetModel() const { return model.get(); }
    const CardInfo* GetCardInfo() const { return cardInfo.get(); }
    void SetAbility(int32_t slot, std::unique_ptr<CardAbility> ability);
    // Null for an empty slot or a slot outside 0-9 (inline: every unit's abilities are stepped each frame).
    CardAbility* GetAbility(int32_t slot) const {
        return slot >= 0 && slot < kAbilitySlots ? m_abilities[static_cast<size_t>(slot)].get() : nullptr;
    }

    std::unique_ptr<FormPlayer> formPlayer;
    std::unique_ptr<CardInfo> cardInfo;
    uint32_t flags = 0;
    int32_t side = 0; // 0 the local player, 1 the opponent
    int32_t unitNumber = 0;
    int32_t resourceSlot = -1;
    BattleUnit* unit = nullptr;
    int32_t nameCardIndex = 0;
    int32_t cardIndex = 0;
    std::string characterCode;
    int32_t tNumber = 0;
    int32_t firstTNumber = -1;
    int32_t battleType = -2;
    int32_t thirdValue = 0;
    int32_t specialKind = 0;
    int32_t specialCardFlag = 0;
    int32_t isAvatar = 0;
    std::array<int32_t, 3> avatarValues{};
    int32_t energyAttack = 0;
    std::array<int32_t, 3> unitValues{};
    // The card's special-move record: value, stamina-damage high, stamina-damage low (the card data
    // carries the value only; the bounds stay 0 until it does).
    std::array<int32_t, 3> specialMoveValues{};
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> scale{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> positionOffset{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> homePosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t poseState = 3;
    // Set while the character is busy with an action (cleared when it returns to state 1).
    int32_t busy = 0;
    int32_t returnMotion = -1;
    CardAbility* linkedAbility = nullptr;
    std::shared_ptr<void> auxObject;
    std::unique_ptr<BattleCharaModel> model;
    // The card's team combo unit (owned; made by the unit's CreateComboUnit), or null.
    std::unique_ptr<ComboUnit> comboUnit;
    int32_t specialRequested = 0;
    int32_t specialReady = 0;
    int32_t specialState = 0;
    int32_t specialCard = 0;
    int32_t loadedSpecialCard = -1;
    int32_t playbackSlot = -1;
    int32_t highSlot = 0;
    bool overrideFlag = false;
    // The card's and the avatar's contributions (the avatar's are 0 for other cards or sides without
    // avatar status).
    int32_t cardPower = 0;
    int32_t avatarPower = 0;
    int32_t cardGuard = 0;
    int32_t avatarGuard = 0;
    int32_t cardSpecialMoveCost = 0;
    int32_t avatarSpecialMoveCost = 0;
    std::string rarity;
    // The unit's level record: its power bonus counts while the record is not disabled.
    bool hasLevelRecord = false;
    bool levelRecordDisabled = false;
    int32_t levelPowerBonus = 0;
    // Written by the damage arithmetic; cleared with the round layer.
    int32_t powerSwing = 0;
    // Set while the card may pay a card change; the value a round-bound transformation sets to 100.
    int32_t cardCostFlag = 0;
    int32_t transformValue = 0;
    // The form group shown when a field flash held the character (-1 none).
    int32_t heldGroup = -1;
    // Status words 0-2 (bits 0x40, 0x200, 0x400 no special move, 0x800 special move forced).
    static constexpr uint32_t kStatusNoSpecial = 0x400;
    static constexpr uint32_t kStatusForceSpecial = 0x800;
    std::array<uint32_t, 3> statusWords{};
    // Extra attacks of the round: the unit attacks 1 + both counts times.
    std::array<int32_t, 2> extraAttacks{};
    // Non-zero: the character attacks from where it stands.
    int32_t rangedMove = 0;
    // The character's depth on the field (distance from the camera side); the zone of a character
    // that places itself.
    float depthValue = 0.0f;
    // Per-round multipliers: two counters, three factors and two more counters (neutral: 0 and 1).
    std::array<int32_t, 2> roundCountersA{};
    std::array<float, 3> roundFactors{1.0f, 1.0f, 1.0f};
    std::array<int32_t, 2> roundCountersB{};
    // The per-round multipliers back to neutral.
    void ResetRoundMultipliers() {
        roundCountersA = {};
        roundFactors = {1.0f, 1.0f, 1.0f};
        roundCountersB = {};
    }

    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void MulFloat(int32_t channel, float factor, StatLayer layer) override;
    void SetInt(int32_t channel, int32_t value, StatLayer layer) override;
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;

    // The stored values (0, 1.0 or false for channels outside the tables).
    int32_t GetInt(int32_t channel, StatLayer layer) const;
    float GetFloat(int32_t channel, StatLayer layer) const;
    bool GetFlag(int32_t channel, StatLayer layer) const;
    const Layer& GetLayer(StatLayer layer) const { return m_layers[static_cast<size_t>(layer)]; }

    // Card power + avatar power + channel 0 of the three layers (saturated).
    int32_t GetPowerSum() const;
    // Card guard + avatar guard + channel 2 of the battle and round layers (saturated).
    int32_t GetGuardSum() const;
    // 1 with flag 31 on in the battle or round layer, else 0.9 x 2^(-0.0002 x max(0, guard)) + 0.1.
    float GetGuardFactor() const;
    // Card cost + avatar cost - battle channel 15.
    int32_t GetSpecialMoveCost() const;
    // An integer channel of one layer back to 0, directly (none of the channel's rules run).
    void ClearIntChannel(int32_t channel, StatLayer layer) {
        if (channel >= 0 && channel < kIntChannels) {
            LayerOf(layer).ints[static_cast<size_t>(channel)] = 0;
        }
    }
    // Raises the three channel-4 multipliers to 1 / lowers the three channel-8 multipliers to 1.
    void ClampChannel4();
    void ClampChannel8();
    // Round layer back to its start values (channel 24 -1, multipliers 1, flags 0); every ability's
    // round reset; swing 0.
    void ResetRoundLayer();
    // Attack layer back to its start values.
    void ResetAttackLayer();

    // Asked before a negative channel-20 addition of a side-0 "SEC" card: the hero-lab mission checks
    // its clear condition when hero town runs a mission of clear-condition type 15. Installed by the
    // hero-lab side; none by default.
    using HeroLaboNotice = std::function<void(const BattleChara& chara)>;
    static void SetHeroLaboNotice(HeroLaboNotice notice);

private:
    void ScalePower(float factor, StatLayer layer);
    void SetPower(int32_t value, StatLayer layer);
    void ScaleGuard(float factor, StatLayer layer);
    void SetGuard(int32_t value, StatLayer layer);
    Layer& LayerOf(StatLayer layer) { return m_layers[static_cast<size_t>(layer)]; }
    static void ResetLayer(Layer* layer, StatLayer which);

    std::array<Layer, 3> m_layers;
    std::array<std::unique_ptr<CardAbility>, kAbilitySlots> m_abilities;

    // The motion folder of the card (and its special kind).
    std::string ChooseMotionFolder(int32_t giant);
    // Writes the stored position or rotation into both vectors of every motion's transform line.
    void WriteTransformIntoMotions(bool writePosition);
    bool IsAvatarCardForSetup(int32_t card) const;
};

// The power figure: max(0, power sum), plus the level bonus of an enabled level record.
int32_t ComputeUnitPower(const BattleChara& chara);

} // namespace Vantor::Velk
