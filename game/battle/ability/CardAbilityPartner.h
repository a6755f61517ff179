#pragma once
// The partner ability: it needs a named partner character on its own team. The first stage fires at
// timing 7 once a partner stands on the team (from the round gate on); the second stage then fires at
// timing 10: doubled stamina factor for the round and 50 (or 100) stamina, capped at 100. The ability
// never runs out. Subclasses put their first-stage effect into OnFirstStage and stage the merge
// cinematic through BindDemoActors, PlayFirstDemo and PlaySecondDemo. Main thread only.

#include "game/battle/ability/CardAbility.h"

#include <cstdint>

namespace Vantor::Velk {

class CardAbilityPartner : public CardAbility {
public:
    static constexpr int32_t kActivationKind = 6;
    static constexpr int32_t kFirstStageCode = 7;
    static constexpr int32_t kSecondStageCode = 10;
    static constexpr int32_t kDefaultRelatedCard = 901;
    static constexpr int32_t kStaminaFactorChannel = 18;

    // With an owner, a null first name stands for the owner's own character; when the first name is
    // the owner's character the partner is the second pair, else the first.
    CardAbilityPartner(BattleUnit* owner, const CardData::AbilityRecord* record, const char* firstName,
                       int32_t firstVariant, const char* secondName, int32_t secondVariant);

    int32_t IsTiming(int32_t code) override;
    void PlayActivationEffects() override;
    int32_t OnExecute() override;

    // 1 when the unit may be the partner: stage still possible, stamina above 0, body state 0-2 or 17,
    // the card variant matching (-1 any) and the character name equal.
    virtual int32_t IsPartner(BattleUnit* unit);
    virtual void BindDemoActors(BattleUnit* /*partner*/) {}
    virtual void PlayFirstDemo() {}
    virtual void PlaySecondDemo() {}
    // Plays stageVoiceCue of sheet 7 in the voice slot.
    virtual void PlayStageVoice();
    virtual int32_t OnFirstStage() { return 0; }

    // True when the first stage's round gate is open in the current round.
    bool IsRoundGateOpen();

    int32_t partnerStageReady = 1;
    int32_t secondStagePending = 0;
    int32_t stageCode = kFirstStageCode;
    const char* partnerName = nullptr;
    int32_t partnerVariant = -1;
    int32_t relatedCardId = -1;
    int32_t stageVoiceCue = 1;
    int32_t partnerFlag = 0;
    int32_t firstRound = 2;
    int32_t fullStaminaRefill = 0;
};

} // namespace Vantor::Velk
