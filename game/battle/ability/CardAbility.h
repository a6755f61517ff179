#pragma once
// The base of every card ability a card brings into a battle: the data every ability carries and its
// virtual operations with their default behaviour. Concrete abilities derive from it and override
// what they need; a battle character owns up to ten of them. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class BattleManager;
struct BattleUnit;

namespace CardData {
struct AbilityRecord;
}

// The small base shared by the battle's side objects: the battle manager and the team.
class BattleSideObject {
public:
    BattleSideObject();
    BattleSideObject(const BattleSideObject&) = delete;
    BattleSideObject& operator=(const BattleSideObject&) = delete;
    virtual ~BattleSideObject();

    // The battle manager, refetched from the current battle context when empty.
    BattleManager* GetBattleManager();

    BattleManager* battleManager = nullptr;
    int32_t teamIndex = 0;
};

class CardAbility : public BattleSideObject {
public:
    // Activation kind of the link abilities and the group of the accessory-plain abilities.
    static constexpr int32_t kLinkActivationKind = 3;

    // Fields as the constructor sets them: activation kind and ability group the given kind, the
    // team of the owner (0 without one).
    CardAbility(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t activationKind);
    ~CardAbility() override;

    // 6 (no objection) in the base.
    virtual int32_t CheckCondition();
    // Clears the link target, the bound unit and the seal, and draws randomValue from the shared
    // battle seed.
    virtual void Reset();
    virtual int32_t PlaysOwnDemo() { return 0; }
    virtual int32_t WantsInput() { return 0; }
    virtual void UpdateDemo() {}
    virtual int32_t IsDemoFinished() { return 1; }
    virtual void EndDemo() {}
    virtual void OnDemoClosing() {}
    virtual int32_t HasLinkPriority() { return 0; }
    virtual void ClearLinkTarget() { linkTarget = nullptr; }
    virtual void ExtraHook() {}
    virtual void OnCreated() {}
    // 0 does not fire, 1 fires (then OnTiming), any other value fires without OnTiming.
    virtual int32_t IsTiming(int32_t /*timing*/) { return 0; }
    virtual void OnTiming(int32_t /*timing*/) {}
    // The ability's effect.
    virtual int32_t OnExecute() = 0;

    // The record's display name ("" without a record).
    std::string GetName() const;
    // True when the ability's name is an accessory name ("Ａｃｃ" + name) and not the accessory form
    // of one of the five awakening abilities of the battle data.
    bool IsPlainAccessory() const;

    BattleUnit* linkTarget = nullptr;
    int32_t usesLeft = 1;
    std::string plateText;
    int32_t abilityGroup = 0;
    int32_t worksWhenGiant = 0;
    int32_t sealed = 0;
    int32_t onOpponentSide = 0;
    int32_t bannerVoice = -1;
    int32_t plateSound = -1;
    int32_t randomValue = 0;
    int32_t slotIndex = -1;
    BattleUnit* owner = nullptr;
    void* boundUnit = nullptr;
    int32_t activationKind = 0;
    int32_t cameraView = 0;
    const CardData::AbilityRecord* record = nullptr;
    const CardData::AbilityRecord* variantRecord = nullptr;
    int32_t useVariantText = 0;
    int32_t useVariantName = 0;
    int32_t skipActivationEffects = 0;
    int32_t showBanner = 1;
    int32_t bannerMode = 0;
    int32_t linkMarkerPattern = 0;
    int32_t targetGetsDebuff = 0;
    int32_t plateStyle = 1;
};

} // namespace Vantor::Velk
