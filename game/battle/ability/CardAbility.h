#pragma once
// The base of every card ability a card brings into a battle: the data every ability carries, its
// virtual operations with their default behaviour and the shared operations (activation test,
// execution, side tests, call voice, effect plate, variant record, effects). Concrete abilities
// derive from it and override what they need; a battle character's ten ability slots own them, or
// the battle state's system and team lists. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class AbilityLinkEffect;
class BattleManager;
struct BattleTeam;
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

// The answers of CardAbility::CanActivate.
namespace AbilityAnswer {
constexpr int32_t kCannotAct = 0;
constexpr int32_t kBlocked = 1;
constexpr int32_t kWrongPlace = 2;
constexpr int32_t kNoLink = 3;
constexpr int32_t kCannotAttack = 4;
constexpr int32_t kNoAim = 5;
constexpr int32_t kMayAct = 6;
} // namespace AbilityAnswer

class CardAbility : public BattleSideObject {
public:
    // Activation kind of the link abilities and the group of the accessory-plain abilities.
    static constexpr int32_t kLinkActivationKind = 3;
    // The aimed kinds and the kind that skips the activation test.
    static constexpr int32_t kAimKind = 4;
    static constexpr int32_t kAimKindAlt = 14;
    static constexpr int32_t kUntestedKind = 18;
    static constexpr uint32_t kExhaustedTint = 0x66FF0000u;

    // Fields as the constructor sets them: activation kind and ability group the given kind, the
    // team of the owner (0 without one).
    CardAbility(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t activationKind);
    // Releases the effects; touches nothing outside the ability (its owner may be gone).
    ~CardAbility() override;
    // Clears the link mark of every unit of the owner's team that names this ability. Whoever
    // deletes an ability while its owner lives (the owner's character, the battle state) calls it
    // first.
    void ForgetLinks();

    // Abilities live on the engine heap (alignment 16). A failed allocation makes the new-expression
    // yield null without constructing; a constructor that throws has its block freed.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    // The number of ability blocks allocated and not yet freed.
    static int64_t GetLiveBlocks();

    // 6 (no objection) in the base.
    virtual int32_t CheckCondition();
    // Clears the link target, the bound unit and the seal, and draws randomValue from the shared
    // battle random state (one step).
    virtual void Reset();
    virtual int32_t PlaysOwnDemo() { return 0; }
    virtual int32_t WantsInput() { return 0; }
    virtual void UpdateDemo() {}
    virtual int32_t IsReady(Kestra::EmDrawContext* /*context*/) { return 1; }
    virtual int32_t IsDemoFinished() { return 1; }
    virtual void EndDemo() {}
    // The per-frame step the owner unit calls: the owner's ability pose, the link effect's animation
    // and, for a support link, the link mark and the markers.
    virtual void UpdateLink();
    // Draws the link effect when there is one.
    virtual void DrawLinkEffect(Kestra::EmDrawContext* context);
    virtual void DrawPassA(Kestra::EmDrawContext* /*context*/) {}
    virtual void DrawPassB(Kestra::EmDrawContext* /*context*/) {}
    virtual void OnDemoClosing() {}
    virtual int32_t HasLinkPriority() { return 0; }
    virtual void ClearLinkTarget() { linkTarget = nullptr; }
    // The aiming step of the aimed kinds (one frame of the unit aim state).
    virtual void UpdateTargeting();
    virtual void ExtraHook() {}
    virtual void ReleaseEffectsSlot() { ReleaseEffects(); }
    virtual void ReleaseLink();
    // Builds the link effect from the owner to the link target (the owner's world point with the
    // argument or on team 1, else its screen point), nothing without a target or with an effect.
    virtual void CreateLinkEffect(int32_t useWorldPosition);
    virtual void OnDemoActor() {}
    virtual void OnCreated() {}
    // 0 does not fire, 1 fires (then OnTiming), any other value fires without OnTiming.
    virtual int32_t IsTiming(int32_t /*timing*/) { return 0; }
    virtual void OnTiming(int32_t /*timing*/) {}
    // Any kind but 3: the owner's ability pose and buff effect.
    virtual void PlayActivationEffects();
    // The ability's effect; called only through Execute.
    virtual int32_t OnExecute() = 0;

    // The activation test (answers in AbilityAnswer); reads only.
    int32_t CanActivate(int32_t mode, int32_t checkTeam);
    // OnExecute, one use taken; kind 3 drops its link (mark and target) and answers 0.
    int32_t Execute();
    bool IsOwnerActing();
    bool IsOwnerDefending();
    // The owner's team and the other one (null without a battle state).
    BattleTeam* GetTeam();
    BattleTeam* GetOpposingTeam();
    // Shows the effect plate (caption, text, side) and plays the plate sound.
    int32_t ShowEffectPlate(int32_t plateType, int32_t flipSide, const char* text);
    void PlayCallVoice(int32_t showBannerNow);
    // Finds the record of the ability's name with circled number `number` (1-19; other numbers the
    // plain name) and makes its texts the plate's.
    void SelectVariantRecord(int32_t number, int32_t variantName);
    void ReleaseEffects();
    void PlayTargetEffects();
    void PlayLinkEffects();
    // Fills list with the abilities of the same name on the other present units of the owner's team
    // that fire at the code; answers the count.
    int32_t CollectSameNameAbilities(std::vector<CardAbility*>* list, int32_t code);
    void SetGroupTargetRule(BattleUnit* unit, int32_t rule);
    // Kind 3: chooses the ally the support link lands on (the primary link ability of the unit
    // chooses, the others share its target).
    void ChooseSupportLink();
    // Kind 3: the support line effect when the link may act and none exists.
    void CreateSupportLinkEffect();
    // The two marker animations over the link target (team 0 only), and their release.
    void CreateMarkers();
    void ReleaseMarkers();
    void PlaceMarkers();
    // Buff (flag 1) or debuff effects on every present unit of a team.
    void PlayTeamEffect(int32_t team, int32_t flag);

    // The record's name, the key of the name tables ("" without a record).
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
    std::unique_ptr<AbilityLinkEffect> linkEffect;
    uint64_t linkMarker = 0;
    uint64_t linkMarkerBack = 0;
    int32_t linkMarkerPattern = 0;
    int32_t targetGetsDebuff = 0;
    int32_t plateStyle = 1;
    // The record's damage factor and stamina damage as the ability cinematics apply them.
    float damageFactor = 1.0f;
    int32_t staminaDamage = 0;
    // Flags of the ability's two effect instances (0x8: hidden).
    std::array<uint32_t, 2> effectInstanceFlags{};
};

// The side tests of the running attack: the unit is in the acting team's current order list, or is
// the current attack's target on the team that does not act.
bool IsInActingOrder(BattleUnit* unit);
bool IsCurrentTarget(BattleUnit* unit);
// Buff effect then ability pose on every present unit of a team.
void PlayTeamActivationEffects(int32_t team);
// The strategy scene's refresh: ChooseSupportLink on every ability of the present units of team 0 or 1,
// or of both for 2; nothing while the tutorial suppresses every ability.
void RefreshSupportLinks(int32_t team);
// The unit aim state: on entry every ability clears its target, every frame UpdateTargeting, on exit
// ReleaseEffectsSlot.
void BeginUnitAim(BattleUnit& unit);
void UpdateUnitAim(BattleUnit& unit);
void EndUnitAim(BattleUnit& unit);
// The battle core's link of a team-1 support unit in the strategy placement: once, its primary link
// ability links to the first standing attack-zone ally not marked by another unit. True when linked.
bool LinkTeamOneSupportUnit(BattleUnit& unit);
// The decimal digits of a value as full-width characters.
std::string FormatFullWidthNumber(int32_t value);

} // namespace Vantor::Velk
