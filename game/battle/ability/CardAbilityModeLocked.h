#pragma once
// Small intermediate and parameter-only abilities: the opening gate (code 8 from a round on), the
// mode-locked abilities (code 16, blocked while the battle mode value is 3), the link-only abilities
// (the link itself is the effect) and the code-37 marker. Main thread only.

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

// C-from-round on the parameter, code 8.
class CardAbilityOpeningGate : public CardAbility {
public:
    CardAbilityOpeningGate(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
        : CardAbility(owner, record, kind) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;

    int32_t parameter = 0;
};

// Blocked while the battle mode value is 3, code 16.
class CardAbilityModeLocked : public CardAbility {
public:
    CardAbilityModeLocked(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind)
        : CardAbility(owner, record, kind) {}
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;

    int32_t parameter = 0;
};

class AbilityModeLockedIdle : public CardAbilityModeLocked {
public:
    using CardAbilityModeLocked::CardAbilityModeLocked;
    int32_t OnExecute() override { return 0; }
};

// Kind 3, code 11: C-from-round on the round (AbilityLinkOnly) or only in round 3 (AbilityLinkOnlyRound3).
class AbilityLinkOnly : public CardAbility {
public:
    AbilityLinkOnly(BattleUnit* owner, const CardData::AbilityRecord* record);
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override { return 0; }

    int32_t round = 1;
    int32_t valueA = 0;
    float factor = 1.0f;
};

class AbilityLinkOnlyRound3 : public AbilityLinkOnly {
public:
    using AbilityLinkOnly::AbilityLinkOnly;
    int32_t CheckCondition() override;
};

// Kind 9, code 37 while the owner's team acts, from its round on; GetValue answers value.
class AbilityTiming37Marker : public CardAbility {
public:
    static constexpr int32_t kKind = 9;

    AbilityTiming37Marker(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t round);
    int32_t CheckCondition() override;
    int32_t IsTiming(int32_t code) override;
    int32_t OnExecute() override { return 0; }
    virtual int32_t GetValue() { return value; }
    virtual void MarkerHook() {}

    int32_t round = 0;
    int32_t valueA = 0;
    float factor = 1.0f;
    int32_t valueB = 0;
    int32_t value = 0;
    int32_t valueC = 0;
    int32_t valueD = 0;
    float factorB = 1.0f;
    float factorC = 1.0f;
    int32_t valueE = 0;
};

} // namespace Vantor::Velk
