#include "game/battle/ability/CardAbility.h"

#include "game/battle/AbilityLinkEffect.h"
#include "game/battle/ability/AbilityBanner.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityPartner.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TestSupport::ScriptedAbility;

class CardAbilityTest : public TestSupport::AbilityBattleFixture {};

TEST_F(CardAbilityTest, AFreshAbilityCarriesTheInitialValuesAndResetDrawsOnce) {
    BattleUnit* unit = AddUnit(1, 2);
    ScriptedAbility ability(unit, nullptr, 12);
    EXPECT_EQ(1, ability.usesLeft);
    EXPECT_EQ(-1, ability.slotIndex);
    EXPECT_EQ(-1, ability.bannerVoice);
    EXPECT_EQ(-1, ability.plateSound);
    EXPECT_EQ(1, ability.showBanner);
    EXPECT_EQ(1, ability.plateStyle);
    EXPECT_EQ(12, ability.abilityGroup);
    EXPECT_EQ(12, ability.activationKind);
    EXPECT_EQ(1, ability.teamIndex);
    EXPECT_EQ(manager, ability.battleManager);

    ability.linkTarget = unit;
    ability.boundUnit = unit;
    ability.sealed = 1;
    BattleRandomState::Set(0);
    ability.Reset();
    EXPECT_EQ(0xF35F3C6Eu, BattleRandomState::Get());
    EXPECT_EQ(-211862418, ability.randomValue);
    EXPECT_EQ(nullptr, ability.linkTarget);
    EXPECT_EQ(nullptr, ability.boundUnit);
    EXPECT_EQ(0, ability.sealed);
    const int32_t first = ability.randomValue;
    ability.Reset();
    EXPECT_NE(first, ability.randomValue);
    EXPECT_EQ(static_cast<uint32_t>(ability.randomValue), BattleRandomState::Get());

    ScriptedAbility ownerless(nullptr, nullptr, 3);
    EXPECT_EQ(0, ownerless.teamIndex);
}

TEST_F(CardAbilityTest, CanActivateAnswersByTheStepsInOrder) {
    struct Case {
        const char* name;
        int32_t kind;
        bool attackZone;
        int32_t usesLeft;
        int32_t stamina;
        int32_t sealed;
        int32_t teamHp;
        int32_t checkTeam;
        int32_t body;
        int32_t worksWhenGiant;
        bool linked;
        int32_t attackBlocked;
        int32_t mode;
        int32_t condition;
        int32_t expected;
    };
    const Case cases[] = {
        {"spent with no stamina", 0, true, 0, 0, 0, 1000, 1, 0, 0, false, 0, 0, 6, 0},
        {"no stamina", 0, true, 1, 0, 0, 1000, 1, 0, 0, false, 0, 0, 6, 1},
        {"sealed, beaten, team check", 0, true, 1, 100, 1, 0, 1, 0, 0, false, 0, 0, 6, 0},
        {"sealed, beaten, no team check", 0, true, 1, 100, 1, 0, 0, 0, 0, false, 0, 0, 6, 1},
        {"giant form", 0, true, 1, 100, 0, 1000, 1, 3, 0, false, 0, 0, 6, 0},
        {"giant form allowed", 0, true, 1, 100, 0, 1000, 1, 3, 1, false, 0, 0, 6, 6},
        {"out of play", 0, true, 1, 100, 0, 1000, 1, 17, 1, false, 0, 0, 6, 0},
        {"kind 3 support unlinked", 3, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 3},
        {"kind 3 support linked", 3, false, 1, 100, 0, 1000, 1, 0, 0, true, 0, 0, 6, 6},
        {"kind 3 attack zone", 3, true, 1, 100, 0, 1000, 1, 0, 0, true, 0, 0, 6, 2},
        {"kind 4 attack, cannot attack", 4, true, 1, 100, 0, 1000, 1, 0, 0, true, 1, 0, 6, 4},
        {"kind 4 attack, no aim", 4, true, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 5},
        {"kind 14 attack, aimed", 14, true, 1, 100, 0, 1000, 1, 0, 0, true, 0, 0, 6, 6},
        {"kind 4 support, can attack", 4, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 1},
        {"kind 1 support", 1, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 2},
        {"kind 7 support when giant allowed", 7, false, 1, 100, 0, 1000, 1, 0, 1, false, 0, 0, 6, 6},
        {"kind 2 attack zone", 2, true, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 2},
        {"kind 2 support", 2, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 6},
        {"kind 25 support", 25, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 2},
        {"kind 40", 40, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 6},
        {"kind 0 support", 0, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 6, 6},
        {"mode 1, condition 5 goes on", 5, false, 1, 100, 0, 1000, 1, 0, 0, false, 0, 1, 5, 2},
        {"mode 1, condition 2 stops", 5, true, 1, 100, 0, 1000, 1, 0, 0, false, 0, 1, 2, 2},
        {"mode 0 ignores the condition", 5, true, 1, 100, 0, 1000, 1, 0, 0, false, 0, 0, 1, 6},
    };
    BattleUnit* unit = AddUnit(0, 0);
    BattleUnit* other = AddUnit(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAbility ability(unit, nullptr, c.kind);
        unit->zone = c.attackZone ? 1 : 0;
        unit->stamina.stamina = c.stamina;
        unit->chara.specialKind = c.body;
        unit->chara.statusWords[0] = c.attackBlocked != 0 ? BattleChara::kStatusNoSpecial : 0u;
        state->hpPlates[0].hp = c.teamHp;
        ability.usesLeft = c.usesLeft;
        ability.sealed = c.sealed;
        ability.worksWhenGiant = c.worksWhenGiant;
        ability.linkTarget = c.linked ? other : nullptr;
        ability.condition = c.condition;
        EXPECT_EQ(c.expected, ability.CanActivate(c.mode, c.checkTeam));
        EXPECT_EQ(c.expected, ability.CanActivate(c.mode, c.checkTeam)); // reads only
        ability.linkTarget = nullptr;
    }
}

TEST_F(CardAbilityTest, ExecuteCountsUsesDownAndAKindThreeLinkDropsItsTargetAndMark) {
    BattleUnit* unit = AddUnit(0, 0, 1, false);
    BattleUnit* target = AddUnit(0, 1);
    ScriptedAbility* link = AddAbility(unit, 0, 3, -1);
    link->linkTarget = target;
    target->chara.linkedAbility = link;
    EXPECT_EQ(0, link->Execute());
    EXPECT_EQ(1, link->executes);
    EXPECT_EQ(0, link->usesLeft);
    EXPECT_EQ(nullptr, link->linkTarget);
    EXPECT_EQ(nullptr, target->chara.linkedAbility);

    // Without a link target nothing is touched.
    ScriptedAbility* lonely = AddAbility(unit, 1, 3, -1);
    EXPECT_EQ(0, lonely->Execute());
    EXPECT_EQ(0, lonely->usesLeft);

    ScriptedAbility* plain = AddAbility(unit, 2, 5, -1);
    EXPECT_EQ(9, plain->Execute());
    EXPECT_EQ(0, plain->usesLeft);
}

TEST_F(CardAbilityTest, DeletingAnAbilityClearsTheLinkMarksThatNameIt) {
    BattleUnit* unit = AddUnit(0, 0, 1, false);
    BattleUnit* target = AddUnit(0, 4);
    ScriptedAbility* link = AddAbility(unit, 0, 3, -1);
    link->linkTarget = target;
    target->chara.linkedAbility = link;
    link->linkEffect = std::make_unique<AbilityLinkEffect>(0, 0, 0.0f, 0.0f, 0.0f, link, 0);
    unit->chara.SetAbility(0, nullptr); // a slot rebuild
    EXPECT_EQ(nullptr, target->chara.linkedAbility);

    // A system ability owned by the battle state goes before the teams when the battle ends.
    auto system = std::make_unique<ScriptedAbility>(unit, nullptr, 3);
    target->chara.linkedAbility = system.get();
    manager->AddBonusObject(std::move(system));
    state->DeleteBonusObjects();
    EXPECT_EQ(nullptr, target->chara.linkedAbility);
    EXPECT_TRUE(state->bonusObjects.empty());

    manager->AddRowObject(1, std::make_unique<ScriptedAbility>(unit, nullptr, 0));
    manager->AddRowObject(2, std::make_unique<ScriptedAbility>(unit, nullptr, 0)); // dropped
    EXPECT_EQ(1u, state->rowObjects[1].size());
    session.EndBattle(); // teams and lists go without touching freed units
}

TEST_F(CardAbilityTest, SideTestsFollowTheTurnFlagOrderListAndTarget) {
    BattleUnit* attacker = AddUnit(0, 2);
    BattleUnit* defender = AddUnit(1, 3);
    ScriptedAbility own(attacker, nullptr, 0);
    ScriptedAbility theirs(defender, nullptr, 0);
    state->field->orders[0].acting = 1;
    state->field->orders[0].current.slots = {5, 2};
    state->currentTarget = defender;
    EXPECT_TRUE(own.IsOwnerActing());
    EXPECT_FALSE(own.IsOwnerDefending());
    EXPECT_TRUE(theirs.IsOwnerDefending());
    EXPECT_TRUE(IsInActingOrder(attacker));
    EXPECT_FALSE(IsInActingOrder(defender));
    EXPECT_TRUE(IsCurrentTarget(defender));
    EXPECT_FALSE(IsCurrentTarget(attacker));
    state->field->orders[0].acting = 0;
    EXPECT_FALSE(IsInActingOrder(attacker));
    EXPECT_FALSE(IsCurrentTarget(defender));
    EXPECT_EQ(manager->GetTeam(0).get(), own.GetTeam());
    EXPECT_EQ(manager->GetTeam(1).get(), own.GetOpposingTeam());
}

TEST_F(CardAbilityTest, TheEffectPlateFlipsOnceAndTakesTheVariantAndOwnTexts) {
    BattleUnit* unit = AddUnit(0, 0);
    ScriptedAbility ability(unit, Record("ＡＢ"), 0);
    EXPECT_EQ(1, ability.ShowEffectPlate(0, 0, nullptr));
    EXPECT_EQ(0, state->effectPlate.GetSide());
    EXPECT_EQ("Caption AB", state->effectPlate.GetCaption());
    EXPECT_EQ(1, state->effectPlate.GetStyle());

    ability.onOpponentSide = 1;
    ability.ShowEffectPlate(0, 0, nullptr);
    EXPECT_EQ(1, state->effectPlate.GetSide());
    ability.ShowEffectPlate(0, 1, nullptr);
    EXPECT_EQ(1, state->effectPlate.GetSide());

    ability.SelectVariantRecord(3, 1);
    ability.plateText = "own text";
    ability.plateSound = 44;
    ability.plateStyle = 3;
    EXPECT_EQ(7, ability.ShowEffectPlate(3, 0, nullptr)); // the sound's answer
    EXPECT_EQ("Caption AB3", state->effectPlate.GetCaption());
    EXPECT_EQ("own text", state->effectPlate.GetText());
    EXPECT_EQ(3, state->effectPlate.GetStyle());
    EXPECT_EQ(3, state->effectPlate.GetPlateType());
    EXPECT_EQ(1, services.CountSound(44));
    ability.ShowEffectPlate(0, 0, "given");
    EXPECT_EQ("given", state->effectPlate.GetText());

    ScriptedAbility recordless(unit, nullptr, 0);
    recordless.ShowEffectPlate(0, 0, nullptr);
    EXPECT_EQ("", state->effectPlate.GetCaption());
    EXPECT_EQ("", state->effectPlate.GetText());
}

TEST_F(CardAbilityTest, SelectVariantRecordAppendsTheCircledNumber) {
    BattleUnit* unit = AddUnit(0, 0);
    ScriptedAbility ability(unit, Record("ＡＢ"), 0);
    ability.SelectVariantRecord(3, 0);
    EXPECT_EQ(Record("ＡＢ③"), ability.variantRecord);
    EXPECT_EQ(1, ability.useVariantText);
    EXPECT_EQ(0, ability.useVariantName);

    ScriptedAbility plain(unit, Record("ＡＢ"), 0);
    plain.SelectVariantRecord(20, 1); // no suffix: the plain name
    EXPECT_EQ(Record("ＡＢ"), plain.variantRecord);
    EXPECT_EQ(1, plain.useVariantName);

    ScriptedAbility missing(unit, Record("ＡＢ"), 0);
    missing.SelectVariantRecord(4, 1);
    EXPECT_EQ(nullptr, missing.variantRecord);
    EXPECT_EQ(0, missing.useVariantText);

    ScriptedAbility none(unit, nullptr, 0);
    none.SelectVariantRecord(1, 1);
    EXPECT_EQ(nullptr, none.variantRecord);
}

TEST_F(CardAbilityTest, TheCallVoiceAndBannerFollowTheFieldsAndTheBattle) {
    BattleUnit* own = AddUnit(0, 0);
    BattleUnit* other = AddUnit(1, 0);
    ScriptedAbility silent(own, nullptr, 0);
    silent.showBanner = 0;
    silent.bannerVoice = 12;
    silent.PlayCallVoice(1);
    EXPECT_TRUE(services.sounds.empty());
    EXPECT_TRUE(services.anims.empty());

    ScriptedAbility generic(own, nullptr, 0);
    generic.PlayCallVoice(0);
    ASSERT_EQ(1u, services.sounds.size());
    EXPECT_EQ(39, services.sounds[0].cue);
    EXPECT_EQ(2, services.sounds[0].mode);
    EXPECT_TRUE(services.anims.empty());
    ScriptedAbility foreign(other, nullptr, 0);
    foreign.PlayCallVoice(0);
    EXPECT_EQ(40, services.sounds.back().cue);
    foreign.onOpponentSide = 1; // the opposing side's call is own again
    foreign.PlayCallVoice(0);
    EXPECT_EQ(39, services.sounds.back().cue);

    ScriptedAbility voiced(own, nullptr, 0);
    voiced.bannerVoice = 12;
    GetBattleRootValues().cabinetFlag = 1;
    GetBattleRootValues().hardwareSeries = 10;
    voiced.PlayCallVoice(1);
    EXPECT_EQ(12, services.sounds.back().cue);
    EXPECT_EQ(31, services.sounds.back().slot);
    ASSERT_EQ(1u, services.anims.size());
    EXPECT_EQ(13, services.anims[0].file);
    EXPECT_EQ(4, services.anims[0].scene);
    EXPECT_FLOAT_EQ(2.0f, services.records.back().patternFrame);

    // A second show while the banner plays keeps it; after Close a new one is made.
    const uint64_t first = state->abilityBanner->GetHandle();
    voiced.PlayCallVoice(1);
    EXPECT_EQ(first, state->abilityBanner->GetHandle());
    EXPECT_EQ(1u, services.anims.size());
    state->abilityBanner->Close();
    EXPECT_TRUE(state->abilityBanner->IsClosing());
    EXPECT_FLOAT_EQ(9.0f, state->abilityBanner->GetCloseTimer());
    EXPECT_NE(0u, services.records.back().flags & LayoutAnimFlag::Reverse);
    EXPECT_FLOAT_EQ(10.0f, services.records.back().frame);
    state->abilityBanner->Show(0);
    EXPECT_EQ(2u, services.anims.size());
    EXPECT_FALSE(state->abilityBanner->IsClosing());

    // Two players at one cabinet: the team battle's call, banner kind 1 of player 1's sheet.
    state->abilityBanner->Close();
    GetBattleRootValues().playerModes[0] = GetBattleRootValues().playerModes[1] = 1;
    state->settings.bannerSheetIds[0] = 61;
    generic.PlayCallVoice(1);
    EXPECT_EQ(0, TeamBattleSystem::GetInstance().GetLastAbilityCall() / 2);
    EXPECT_EQ(61, services.anims.back().sheet);
    EXPECT_EQ(0, services.anims.back().file);

    // Online: the HUD's first call voice set.
    GetBattleRootValues().playerModes[0] = 0;
    state->settings.battleMode = 4;
    foreign.onOpponentSide = 0;
    foreign.PlayCallVoice(0);
    EXPECT_EQ(1, state->callVoiceSets[0].GetCallCount(1));
}

TEST_F(CardAbilityTest, EffectHelpersPlayAtTheUnitsAndTouchNoMissingTarget) {
    BattleUnit* owner = AddUnit(0, 0, 1, false);
    BattleUnit* target = AddUnit(0, 1);
    target->chara.position = {5.0f, 0.0f, 0.0f, 1.0f};
    ScriptedAbility ability(owner, nullptr, 3);
    ability.PlayTargetEffects();
    ability.PlayLinkEffects();
    EXPECT_TRUE(services.effects.empty());

    ability.linkTarget = target;
    ability.PlayTargetEffects();
    ASSERT_EQ(1u, services.effects.size());
    EXPECT_EQ(21, services.effects[0].id);
    EXPECT_FLOAT_EQ(5.0f, services.effects[0].x);
    EXPECT_EQ(57, services.sounds.back().cue);
    ASSERT_EQ(1u, services.poses.size());
    EXPECT_EQ(target, services.poses[0]);

    ability.targetGetsDebuff = 1;
    ability.PlayTargetEffects();
    EXPECT_EQ(22, services.effects.back().id);
    EXPECT_EQ(58, services.sounds.back().cue);

    services.effects.clear();
    ability.PlayLinkEffects();
    ASSERT_EQ(2u, services.effects.size());
    EXPECT_EQ(22, services.effects[0].id);
    EXPECT_EQ(21, services.effects[1].id);
    EXPECT_EQ(owner, services.poses.back());

    // Kind 3 plays no activation effects; others pose and buff, skipped in action states 11-13.
    services.poses.clear();
    ability.PlayActivationEffects();
    EXPECT_TRUE(services.poses.empty());
    ScriptedAbility plain(owner, nullptr, 0);
    plain.PlayActivationEffects();
    EXPECT_EQ(1u, services.poses.size());
    owner->actionState = 12;
    plain.PlayActivationEffects();
    EXPECT_EQ(1u, services.poses.size());

    owner->chara.position = {-2.0f, 0.0f, -3.0f, 1.0f};
    target->chara.position[2] = -4.0f;
    ability.CreateLinkEffect(1);
    ASSERT_NE(nullptr, ability.linkEffect);
    EXPECT_EQ((std::array<float, 2>{-2.0f, -3.0f}), ability.linkEffect->GetStart());
    EXPECT_EQ((std::array<float, 2>{5.0f, -4.0f}), ability.linkEffect->GetEnd());
    EXPECT_TRUE(ability.linkEffect->IsShown());
    ability.DrawLinkEffect(nullptr);
    EXPECT_EQ(1, ability.linkEffect->GetLineDraws());
    ability.linkEffect->Hide();
    ability.DrawLinkEffect(nullptr);
    EXPECT_EQ(1, ability.linkEffect->GetDraws());
    ability.ReleaseLink();
    EXPECT_EQ(nullptr, ability.linkEffect);
    EXPECT_EQ(nullptr, ability.linkTarget);
}

TEST_F(CardAbilityTest, TeamEffectsReachOnlyPresentUnits) {
    AddUnit(1, 0);
    BattleUnit* beaten = AddUnit(1, 1);
    beaten->chara.specialKind = 16;
    BattleUnit* idle = AddUnit(1, 2);
    idle->actionState = 0;
    AddUnit(1, 5);
    ScriptedAbility ability(AddUnit(0, 0), nullptr, 0);
    ability.PlayTeamEffect(1, 1);
    EXPECT_EQ(2u, services.effects.size());
    ability.PlayTeamEffect(1, 0);
    EXPECT_EQ(22, services.effects.back().id);
    services.poses.clear();
    PlayTeamActivationEffects(1);
    EXPECT_EQ(2u, services.poses.size());
}

TEST_F(CardAbilityTest, SameNameAbilitiesComeFromTheOtherPresentUnitsThatFire) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* mate = AddUnit(0, 3);
    BattleUnit* beaten = AddUnit(0, 4);
    beaten->chara.specialKind = 17;
    ScriptedAbility* own = AddAbility(owner, 0, 0, 11, Record("ＡＢ"));
    AddAbility(owner, 1, 0, 11, Record("ＡＢ"));                      // the owner's own: not listed
    ScriptedAbility* same = AddAbility(mate, 2, 0, 11, Record("ＡＢ"));
    AddAbility(mate, 3, 0, 11, Record("ＣＤ"));                        // other name
    AddAbility(mate, 4, 0, 12, Record("ＡＢ"));                        // other code
    AddAbility(beaten, 0, 0, 11, Record("ＡＢ"));                      // absent unit
    ScriptedAbility* spent = AddAbility(mate, 5, 0, 11, Record("ＡＢ"));
    spent->usesLeft = 0;
    std::vector<CardAbility*> list{own};
    EXPECT_EQ(1, own->CollectSameNameAbilities(&list, 11));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(same, list[0]);
    EXPECT_EQ(0, same->onTimingCalls);

    ScriptedAbility recordless(owner, nullptr, 0);
    EXPECT_EQ(0, recordless.CollectSameNameAbilities(&list, 11));
    EXPECT_TRUE(list.empty());
}

TEST_F(CardAbilityTest, GroupTargetRuleReachesThePresentUnitsOfTheUnitsEntries) {
    BattleUnit* a = AddUnit(0, 0);
    BattleUnit* b = AddUnit(0, 1);
    BattleUnit* c = AddUnit(0, 2);
    BattleUnit* d = AddUnit(0, 3);
    d->actionState = 0;
    OrderEntry first;
    first.slots = {0, 1, 3};
    OrderEntry second;
    second.slots = {2};
    state->field->orders[0].attackOrder = {first, second};
    ScriptedAbility ability(a, nullptr, 0);
    ability.SetGroupTargetRule(b, 4);
    EXPECT_EQ(4, a->chara.GetInt(29, StatLayer::Round));
    EXPECT_EQ(4, b->chara.GetInt(29, StatLayer::Round));
    EXPECT_EQ(0, c->chara.GetInt(29, StatLayer::Round));
    EXPECT_EQ(0, d->chara.GetInt(29, StatLayer::Round));
}

TEST(CardAbilityFormatTest, FullWidthNumbers) {
    EXPECT_EQ("３００", FormatFullWidthNumber(300));
    EXPECT_EQ("－５", FormatFullWidthNumber(-5));
    EXPECT_EQ("０", FormatFullWidthNumber(0));
}

} // namespace
} // namespace Vantor::Velk
