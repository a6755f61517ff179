#include "game/battle/BattleTeam.h"

#include "game/battle/BattleCharaTestSupport.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleTeamSet.h"
#include "game/battle/CardAreaPresenter.h"
#include "game/battle/PointCounter.h"
#include "game/battle/UnitEffectController.h"
#include "game/battle/UnitHudHelper.h"
#include "game/battle/UnitPowerFigure.h"
#include "game/battle/BattleGameData.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/GameDataManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/render/EffectObjectTestSupport.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/model/CharacterModelSlot.h"
#include "tools/CardDatabaseWriter.h"
#include "tools/GameDataWriter.h"

#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// A team of its own with bare units (no characters): the team rules that need no battle.
BattleUnit* BattleTeamTestUnit(BattleTeam& team, int32_t slot, int32_t stamina, int32_t zone = 0) {
    BattleUnit* unit = team.AddUnit(slot, 1);
    unit->stamina.stamina = stamina;
    unit->zone = zone;
    return unit;
}

// The team's stat values in one list, for comparing before and after an operation.
std::vector<int32_t> BattleTeamTestValues(const BattleTeam& team) {
    const EnergyPlate& plate = *team.GetEnergyPlate();
    return {team.powerAddBattle, team.bonusAddBattle, team.groupBlockBattle, team.value11Battle,
            team.powerAddRound,  team.bonusAddRound,  team.powerCapRound,    team.value7Round,
            team.value6Round,    team.groupBlockRound, team.value4Round,     team.value5Round,
            plate.targetStocks,  plate.noGain,         plate.noLossBattle,   plate.noLossRound};
}

TEST(BattleTeamTest, FindFreeSlotTakesTheLowestSlotNoListedUnitUses) {
    BattleTeam team(0);
    EXPECT_EQ(0, team.FindFreeSlot());
    for (int32_t slot : {0, 1, 3}) {
        BattleTeamTestUnit(team, slot, 100);
    }
    EXPECT_EQ(2, team.FindFreeSlot());
    for (int32_t slot : {2, 4, 5, 6, 7, 8}) {
        BattleTeamTestUnit(team, slot, 100);
    }
    EXPECT_EQ(9u, team.unitList.size());
    EXPECT_EQ(-1, team.FindFreeSlot());
}

TEST(BattleTeamTest, StatChannelsFollowTheTeamValueTable) {
    struct Case {
        const char* name;
        std::function<void(BattleTeam&)> apply;
        std::function<void(std::vector<int32_t>&)> expect; // changes to the fresh team's values
    };
    const std::vector<Case> cases = {
        {"add 0 battle", [](BattleTeam& t) { t.AddInt(0, 5, StatLayer::Battle); }, [](auto& v) { v[0] = 5; }},
        {"add 1 battle", [](BattleTeam& t) { t.AddInt(1, 6, StatLayer::Battle); }, [](auto& v) { v[1] = 6; }},
        {"add 0 round", [](BattleTeam& t) { t.AddInt(0, 7, StatLayer::Round); }, [](auto& v) { v[4] = 7; }},
        {"add 1 round", [](BattleTeam& t) { t.AddInt(1, 8, StatLayer::Round); }, [](auto& v) { v[5] = 8; }},
        {"add 0 attack", [](BattleTeam& t) { t.AddInt(0, 5, StatLayer::Attack); }, [](auto&) {}},
        {"add 2 battle", [](BattleTeam& t) { t.AddInt(2, 5, StatLayer::Battle); }, [](auto&) {}},
        {"add 9 stocks", [](BattleTeam& t) { t.AddInt(9, 2, StatLayer::Battle); }, [](auto& v) { v[12] = 2; }},
        {"set 2 round", [](BattleTeam& t) { t.SetInt(2, 900, StatLayer::Round); }, [](auto& v) { v[6] = 900; }},
        {"set 2 battle", [](BattleTeam& t) { t.SetInt(2, 900, StatLayer::Battle); }, [](auto&) {}},
        {"set 7 round", [](BattleTeam& t) { t.SetInt(7, 3, StatLayer::Round); }, [](auto& v) { v[7] = 3; }},
        {"flag 3 battle", [](BattleTeam& t) { t.SetFlag(3, true, StatLayer::Battle); }, [](auto& v) { v[2] = 1; }},
        {"flag 3 round", [](BattleTeam& t) { t.SetFlag(3, true, StatLayer::Round); }, [](auto& v) { v[9] = 1; }},
        {"flag 4 round", [](BattleTeam& t) { t.SetFlag(4, true, StatLayer::Round); }, [](auto& v) { v[10] = 1; }},
        {"flag 5 round", [](BattleTeam& t) { t.SetFlag(5, true, StatLayer::Round); }, [](auto& v) { v[11] = 1; }},
        {"flag 6 round", [](BattleTeam& t) { t.SetFlag(6, true, StatLayer::Round); }, [](auto& v) { v[8] = 1; }},
        {"flag 6 battle", [](BattleTeam& t) { t.SetFlag(6, true, StatLayer::Battle); }, [](auto&) {}},
        {"flag 11 battle", [](BattleTeam& t) { t.SetFlag(11, true, StatLayer::Battle); }, [](auto& v) { v[3] = 1; }},
        {"flag 11 round", [](BattleTeam& t) { t.SetFlag(11, true, StatLayer::Round); }, [](auto&) {}},
        {"flag 12 battle", [](BattleTeam& t) { t.SetFlag(12, true, StatLayer::Battle); }, [](auto& v) { v[13] = 1; }},
        {"flag 10 battle", [](BattleTeam& t) { t.SetFlag(10, true, StatLayer::Battle); }, [](auto& v) { v[14] = 1; }},
        {"flag 10 round", [](BattleTeam& t) { t.SetFlag(10, true, StatLayer::Round); }, [](auto& v) { v[15] = 1; }},
        {"multiply", [](BattleTeam& t) { t.MulFloat(0, 2.0f, StatLayer::Battle); }, [](auto&) {}},
    };
    for (const Case& c : cases) {
        BattleTeam team(1);
        std::vector<int32_t> expected = BattleTeamTestValues(team);
        c.apply(team);
        c.expect(expected);
        EXPECT_EQ(expected, BattleTeamTestValues(team)) << c.name;
    }
}

TEST(BattleTeamTest, ResetUnitMarksRestoresTheTintOrClearsTheMarkBytes) {
    BattleTeam team(0);
    BattleUnit* fresh = BattleTeamTestUnit(team, 0, 50);
    BattleUnit* empty = BattleTeamTestUnit(team, 1, 0);
    BattleUnit* absent = BattleTeamTestUnit(team, 2, 50);
    absent->actionState = 0;
    const auto mark = [&] {
        for (BattleUnit* unit : {fresh, empty, absent}) {
            unit->selection = 3;
            unit->tint = 0x80123456u;
        }
    };
    mark();
    team.ResetUnitMarks(true);
    EXPECT_EQ(-1, fresh->selection);
    EXPECT_EQ(0u, fresh->tint);
    EXPECT_EQ(BattleUnit::kExhaustedTint, empty->tint);
    EXPECT_EQ(3, absent->selection); // not present: untouched
    EXPECT_EQ(0x80123456u, absent->tint);
    mark();
    team.ResetUnitMarks(false);
    EXPECT_EQ(-1, empty->selection);
    EXPECT_EQ(0x80000000u, fresh->tint); // the three mark bytes go, the top byte stays
    EXPECT_EQ(0x80000000u, empty->tint);
    EXPECT_EQ(0x80123456u, absent->tint);
}

// An effect object that draws nothing, for effect instances of the extra objects.
class BattleTeamTestEffect : public RenderTesting::IdleEffectObject {};

TEST(BattleTeamTest, ExtraObjectsInUseAreShownAndHidden) {
    BattleEffect::CreateManagers();
    EffectFile::SetLoader([](EffectFile& file, const std::string&, int32_t) {
        file.emitters.push_back({std::make_unique<BattleTeamTestEffect>()});
        return 0;
    });
    const auto hidden = [](EffectHandle handle, int32_t manager) {
        const EffectInstance* instance = BattleEffect::GetManager(manager)->Get(handle);
        return instance != nullptr && (instance->flags & kEffectHidden) != 0;
    };
    BattleTeam team(0);
    team.SetExtraObjectsVisible(false); // none created: nothing to do
    team.CreateExtraObjects();
    team.extraObjects[1]->id = 4;
    team.extraObjects[5]->id = 0;
    EffectHandle first = 0;
    EffectHandle second = 0;
    EffectHandle unused = 0;
    BattleEffect::Create(&first, "fx/a.eepk", 1, 1);
    BattleEffect::CreateSecondary(&second, "fx/b.eepk", 2, 1);
    BattleEffect::Create(&unused, "fx/c.eepk", 3, 1);
    team.extraObjects[1]->handles = {first, second, 0};
    team.extraObjects[0]->handles = {unused, 0, 0};
    team.SetExtraObjectsVisible(false);
    EXPECT_EQ(0, team.extraObjects[1]->shown);
    EXPECT_EQ(1, team.extraObjects[1]->layoutHidden);
    EXPECT_TRUE(hidden(first, 0));
    EXPECT_TRUE(hidden(second, 1));
    EXPECT_EQ(0, team.extraObjects[5]->shown);
    EXPECT_EQ(1, team.extraObjects[0]->shown); // id -1: not in use
    EXPECT_EQ(0, team.extraObjects[0]->layoutHidden);
    EXPECT_FALSE(hidden(unused, 0));
    team.SetExtraObjectsVisible(true);
    EXPECT_EQ(1, team.extraObjects[1]->shown);
    EXPECT_FALSE(hidden(first, 0));
    EXPECT_FALSE(hidden(second, 1));
    EXPECT_EQ(1, team.extraObjects[1]->layoutHidden); // showing leaves the layout animation to its owner
    EffectFile::SetLoader(nullptr);
    BattleEffect::ReleaseManagers();
}

TEST(BattleTeamTest, AurasFollowTheTensionOfUnitsAbleToFight) {
    ResetCharacterModelSlots();
    struct Case {
        const char* name;
        int32_t stamina;
        int32_t zone;
        int32_t state;
        int32_t tension;
        int32_t level; // 0 the base values
        float scale;
    };
    const Case cases[] = {
        {"low tension", 80, 1, 0, 49, 1, 1.0f},  {"middle tension", 80, 2, 2, 50, 2, 1.25f},
        {"high tension", 80, 3, 1, 75, 3, 1.4f}, {"outside the zones", 80, 0, 0, 90, 0, 1.0f},
        {"no stamina", 0, 2, 0, 90, 0, 1.0f},    {"a giant form", 80, 2, 3, 90, 0, 1.0f},
    };
    BattleTeam team(1);
    for (int32_t slot = 0; slot < 6; ++slot) {
        const Case& c = cases[slot];
        BattleUnit* unit = BattleTeamTestUnit(team, slot, c.stamina, c.zone);
        unit->chara.specialKind = c.state;
        unit->chara.resourceSlot = 20 + slot;
        unit->stamina.tension = c.tension;
        CharacterModelSlot& model = *GetCharacterModelSlot(20 + slot);
        model.base = {0.5f, 0.5f};
        model.levels = {{{1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}}};
        model.special = {7.0f, 7.0f};
    }
    team.UpdateAuras();
    for (int32_t slot = 0; slot < 6; ++slot) {
        const CharacterModelSlot& model = *GetCharacterModelSlot(20 + slot);
        EXPECT_EQ(cases[slot].level, model.auraLevel) << cases[slot].name;
        EXPECT_FLOAT_EQ(cases[slot].scale, model.scale) << cases[slot].name;
        const float value = cases[slot].level == 0 ? 0.5f : static_cast<float>(cases[slot].level);
        EXPECT_FLOAT_EQ(value, model.current[0]) << cases[slot].name;
    }
    team.GetUnit(5)->actionState = 0; // gone from the field: its model is left alone
    GetCharacterModelSlot(25)->current = {9.0f, 9.0f};
    team.SetSpecialAuras();
    EXPECT_FLOAT_EQ(7.0f, GetCharacterModelSlot(20)->current[1]);
    EXPECT_EQ(1, GetCharacterModelSlot(20)->specialRender);
    EXPECT_EQ(0, GetCharacterModelSlot(25)->specialRender);
    team.ResetAuras();
    EXPECT_FLOAT_EQ(0.5f, GetCharacterModelSlot(22)->current[0]);
    EXPECT_FLOAT_EQ(1.0f, GetCharacterModelSlot(22)->scale);
    EXPECT_FLOAT_EQ(9.0f, GetCharacterModelSlot(25)->current[0]);
    ResetCharacterModelSlots();
}

// Gauge A counts level-less points, gauge B levelled points; both shown by their displays.
class BattleTeamGaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        team.gaugeA = std::make_unique<PointCounter>(0);
        team.gaugeA->levelLess = 1;
        team.gaugeA->enabled = 1;
        team.displayA = std::make_unique<PointDisplay>(0);
        team.gaugeB = std::make_unique<PointCounter>(0);
        team.gaugeB->enabled = 1;
        team.displayB = std::make_unique<PointDisplay>(0);
    }
    BattleTeam team{0};
};

TEST_F(BattleTeamGaugeTest, GaugeAAddsTheCappedExtraForKindTwo) {
    team.gaugeExtra = 5;
    team.AddGauge(2, 0, 1, 4);
    EXPECT_EQ(2, team.gaugeA->total);
    EXPECT_EQ(2, team.displayA->shownGain);
    EXPECT_EQ(4, team.displayA->soundKind);
    EXPECT_EQ(1, team.displayA->relativePlacement);
    team.AddGauge(2, 0, 2, 0);
    EXPECT_EQ(2 + 5, team.gaugeA->total); // extra 5 held at 3
    EXPECT_EQ(1, team.gaugeA->level);     // level-less
    EXPECT_EQ(0, team.gaugeB->total);
    team.gaugeA->enabled = 0;
    team.AddGauge(2, 0, 2, 0);
    EXPECT_EQ(7, team.gaugeA->total);
    team.gaugeA.reset();
    team.AddGauge(2, 1, 2, 0); // no gauge A: B still counts
    EXPECT_EQ(1, team.gaugeB->total);
}

TEST_F(BattleTeamGaugeTest, GaugeBTakesAFullGainOnlyBeyondWhatItStillShows) {
    team.AddGauge(0, 1, 0, 0);
    EXPECT_EQ(1, team.gaugeB->level);
    EXPECT_EQ(1, team.displayB->shownGain);
    EXPECT_EQ(1, team.displayB->iconCount); // the progress
    // A full gain of 3 while the last gain still shows: only 2 more.
    team.AddGauge(0, 3, 0, 0);
    EXPECT_EQ(3, team.gaugeB->total);
    EXPECT_EQ(2, team.gaugeB->level);
    EXPECT_EQ(3, team.displayB->shownGain);
    EXPECT_EQ(2, team.displayB->level);
    // Now the display shows 3: another 3 adds nothing.
    team.AddGauge(0, 3, 0, 0);
    EXPECT_EQ(3, team.gaugeB->total);
    for (int32_t frame = 0; frame < PointDisplay::kGainFrames; ++frame) {
        team.displayB->Update();
    }
    team.AddGauge(0, 3, 0, 0);
    EXPECT_EQ(6, team.gaugeB->total);
    EXPECT_EQ(3, team.gaugeB->level);
    team.AddGauge(0, 1, 0, 0); // above level 2: nothing more
    EXPECT_EQ(6, team.gaugeB->total);
}

TEST_F(BattleTeamGaugeTest, ALockedOrDisabledGaugeTakesNothing) {
    team.locked = 1;
    team.AddGauge(3, 1, 2, 0);
    EXPECT_EQ(0, team.gaugeA->total);
    EXPECT_EQ(0, team.gaugeB->total);
    team.locked = 0;
    team.gaugeB->enabled = 0;
    team.AddGauge(0, 1, 0, 0);
    EXPECT_EQ(0, team.gaugeB->total);
    EXPECT_EQ(0, team.displayB->shownGain);
}

// Four present units: two in zones with power 1000 and 2000, one outside the zones, one full-stamina
// supporter in a zone; the energy plate open for new points.
class BattleTeamPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int32_t powers[4] = {1000, 2000, 4000, 8000};
        const int32_t zones[4] = {1, 3, 0, 2};
        for (int32_t slot = 0; slot < 4; ++slot) {
            BattleUnit* unit = BattleTeamTestUnit(team, slot, 100, zones[slot]);
            unit->powerDisplay = std::make_unique<UnitPowerFigure>(unit);
            unit->powerDisplay->target = powers[slot];
        }
        team.GetUnit(3)->flags |= BattleUnit::kFlagFullStamina;
        plate().SetCommitted(0);
    }
    EnergyPlate& plate() { return *team.GetEnergyPlate(); }

    BattleTeam team{0};
};

TEST_F(BattleTeamPowerTest, ZoneUnitsPowerWithTheTeamAdditionsGoesToTheEnergyPlate) {
    team.powerAddRound = 100;
    team.powerAddBattle = 50;
    team.bonusAddRound = 7;
    team.bonusAddBattle = 3;
    team.powerBase = 5;
    team.Update();
    EXPECT_EQ(3155, plate().targetPoints);
    EXPECT_EQ(-1, plate().pointCap);
    EXPECT_EQ(10, plate().bonusPoints);
    // The team's power is read back from the plate: nothing counted yet, the bonus and the tie bonus.
    team.tieBonus = 100;
    team.Update();
    EXPECT_EQ(10 + 100, team.zonePower);
}

TEST_F(BattleTeamPowerTest, ZonePowerZeroSkipsTheAdditionsButNotPowerBase) {
    for (int32_t slot : {0, 1}) {
        team.GetUnit(slot)->zone = 0;
    }
    team.powerAddRound = 100;
    team.powerAddBattle = 50;
    team.bonusAddRound = 7;
    team.powerBase = 5;
    team.Update();
    EXPECT_EQ(5, plate().targetPoints);
    EXPECT_EQ(0, plate().bonusPoints);
}

TEST_F(BattleTeamPowerTest, PowerCapRoundZeroCapsAtZero) {
    team.powerCapRound = 0;
    team.Update();
    EXPECT_EQ(0, plate().targetPoints);
    EXPECT_EQ(0, plate().pointCap);
    // powerBase comes after the team's cap, but the plate holds the same cap.
    team.powerCapRound = 1500;
    team.powerBase = 20;
    team.Update();
    EXPECT_EQ(1500, plate().targetPoints);
    EXPECT_EQ(1500, plate().pointCap);
}

TEST_F(BattleTeamPowerTest, SettledUnitsLeaveTheTargetAlone) {
    for (int32_t slot = 0; slot < 4; ++slot) {
        team.GetUnit(slot)->flags |= BattleUnit::kFlagSettled;
    }
    team.Update();
    EXPECT_EQ(0, plate().targetPoints);
    team.GetUnit(2)->flags &= ~BattleUnit::kFlagSettled;
    team.Update();
    EXPECT_EQ(3000, plate().targetPoints);
}

TEST_F(BattleTeamPowerTest, AnActiveUnitWhoseZoneRoseBecomesTheLastRaisedUnit) {
    BattleUnit* unit = team.GetUnit(1);
    unit->flags |= BattleUnit::kFlagZoneRose;
    team.Update();
    EXPECT_EQ(nullptr, team.lastRaisedUnit); // idle (action state 1)
    unit->SetActionState(2);
    team.Update();
    EXPECT_EQ(unit, team.lastRaisedUnit);
}

// A running battle with the character fixture's cards (900 HP each; card 2 is a giant-common kind 4,
// card 3 a special kind).
class BattleTeamBattleTest : public TestSupport::BattleCharaFixture {
protected:
    void SetUp() override {
        TestSupport::BattleCharaFixture::SetUp();
        session.BeginBattle();
        manager = GetBattleManager();
        ASSERT_NE(nullptr, manager);
        state = &manager->GetState();
    }
    void TearDown() override {
        session.EndBattle();
        TestSupport::BattleCharaFixture::TearDown();
    }
    BattleTeam& Team(int32_t side) { return *manager->GetTeam(side); }
    RandomGenerator& Random() { return GetBattleContext()->random; }

    TestSupport::SimpleBattleSession session;
    BattleManager* manager = nullptr;
    BattleState* state = nullptr;
};

TEST_F(BattleTeamBattleTest, ZoneFromStaminaFollowsTheTensionMode) {
    struct Case {
        int32_t mode;
        int32_t stamina;
        int32_t roundStart;
        int32_t battleType;
        int32_t slot;
        uint32_t d;
        int32_t zone; // -2: the random rule's draw
    };
    const Case cases[] = {
        {0, 40, 100, 0, 0, 0, 3},  {0, 30, 50, 0, 0, 0, 0},  {0, 60, 80, 0, 0, 0, 1},  {0, 0, 0, 0, 0, 0, 0},
        {0, 80, 90, 0, 0, 0, 2},   {0, 100, 90, 0, 0, 0, 2}, {1, 80, 0, 0, 0, 0, 3},   {1, 49, 0, 0, 0, 0, 1},
        {2, 60, 0, 1, 0, 4, 2},    {2, 60, 0, 1, 0, 5, 0},   {2, 90, 0, 1, 0, 5, -2},  {3, 60, 0, 0, 2, 9, 2},
        {3, 40, 0, 0, 2, 10, 0},   {3, 75, 0, 0, 2, 10, -2}, {4, 100, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BattleTeam& team = Team(1);
        BattleUnit* unit = BattleTeamTestUnit(team, c.slot, c.stamina);
        unit->stamina.restoreStamina = c.roundStart;
        unit->chara.battleType = c.battleType;
        team.tensionMode = c.mode;
        RandomGenerator expected = Random();
        const int32_t zone = team.ZoneFromStamina(c.slot, c.d);
        if (c.zone == -2) {
            EXPECT_EQ(static_cast<int32_t>(expected.NextUInt() % 3u) + 1, zone) << c.mode << " " << c.stamina;
        } else {
            EXPECT_EQ(c.zone, zone) << c.mode << " " << c.stamina << " " << c.roundStart;
        }
    }
    EXPECT_EQ(0, Team(1).ZoneFromStamina(8, 0)); // no unit in the slot
}

TEST_F(BattleTeamBattleTest, AssignZonesUsesTheProfileRuleAndGivesZoneOneToTheStrongestStart) {
    BattleTeam& team = Team(1);
    // Slots 1, 3 and 5 end at zone 0 (mode 0: stamina below 50 and not full at round start).
    const int32_t stamina[3] = {20, 10, 24};
    const int32_t roundStart[3] = {80, 50, 80};
    for (int32_t i = 0; i < 3; ++i) {
        BattleUnit* unit = BattleTeamTestUnit(team, 1 + 2 * i, stamina[i], 2);
        unit->stamina.restoreStamina = roundStart[i];
    }
    // Without a profile (and not remote) nothing is assigned.
    team.AssignZones();
    EXPECT_EQ(2, team.GetUnit(1)->zone);

    const CardData::CpuProfileRecord profile{};
    team.cpuProfile = &profile;
    team.AssignZones();
    EXPECT_EQ(0, team.GetUnit(1)->zone);
    EXPECT_EQ(0, team.GetUnit(3)->zone);
    EXPECT_EQ(1, team.GetUnit(5)->zone); // the later of the two starting at 80

    // Mode 1: the stamina's quarter, a unit without stamina none.
    team.tensionMode = 1;
    team.GetUnit(1)->stamina.stamina = 60;
    team.GetUnit(3)->stamina.stamina = 0;
    team.AssignZones();
    EXPECT_EQ(2, team.GetUnit(1)->zone);
    EXPECT_EQ(0, team.GetUnit(3)->zone);
    EXPECT_EQ(0, team.GetUnit(5)->zone);
}

// The battle with two computer-opponent profile rows in the card database; AddProfileZones puts
// ProfileZones keys beside the fixture's game data.
class BattleTeamProfileZoneTest : public BattleTeamBattleTest {
protected:
    void AddExtraRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        writer.AddCpuProfile("first", {});
        writer.AddCpuProfile("second", {});
    }
    void AddProfileZones(const std::vector<std::pair<std::string, std::string>>& keys) {
        ::Velk::Tools::GameDataWriter writer;
        for (const GameDataSection& section : GameData::Get().Sections()) {
            for (const GameDataEntry& entry : section.Entries()) {
                writer.Set(section.Name(), entry.key, entry.value);
            }
        }
        for (const auto& [key, value] : keys) {
            writer.Set("BattleData", key, value);
        }
        std::string text;
        std::string error;
        ASSERT_TRUE(writer.Build(&text, &error)) << error;
        GameDataFile data;
        ASSERT_TRUE(data.Parse(text, &error)) << error;
        GameData::Install(std::move(data));
        BattleGameData::Reload();
    }
};

TEST_F(BattleTeamProfileZoneTest, AssignZonesTakesTheProfilesListedZoneCappedByStamina) {
    AddProfileZones({{"ProfileZones.1.2", "2, 3, 0, -1, 3, x, 9"}});
    const CardDatabase& database = *CardDatabase::GetInstance();
    BattleTeam& team = Team(1);
    team.tensionMode = 1; // the stamina rule: the stamina's quarter, at most 3
    state->round = 2;
    struct Case {
        int32_t stamina;
        int32_t listed; // the zone row 1 lists for round 2
        int32_t zone;   // the zone assigned with row 1 in round 2
    };
    const Case cases[] = {
        {100, 2, 2},  // listed 2, stamina allows 3
        {30, 3, 1},   // listed 3, stamina allows 1
        {80, 0, 0},   // listed 0 stays 0
        {80, -1, 3},  // listed none: the stamina rule
        {10, 3, 1},   // listed 3, stamina allows 0: at least 1
        {60, -1, 2},  // "x" refused: the stamina rule
        {40, -1, 1},  // 9 refused: the stamina rule
        {70, -1, 2},  // past the list: the stamina rule
    };
    for (int32_t slot = 0; slot < 8; ++slot) {
        BattleTeamTestUnit(team, slot, cases[slot].stamina);
    }
    const CardData::CpuProfileRecord* rowOne = database.GetCpuProfile(1);
    for (int32_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(cases[slot].listed, CpuProfileZone(rowOne, 2, slot)) << slot;
    }
    team.cpuProfile = rowOne;
    team.AssignZones();
    for (int32_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(cases[slot].zone, team.GetUnit(slot)->zone) << slot;
    }

    // Another round, another row, the shared default profile and no profile list nothing: the stamina
    // rule gives every zone.
    const int32_t staminaZones[8] = {3, 1, 3, 3, 0, 2, 1, 2};
    const CardData::CpuProfileRecord* other[] = {rowOne, database.GetCpuProfile(0), database.GetCpuProfile(7)};
    const int32_t rounds[] = {3, 2, 2};
    for (size_t i = 0; i < 3; ++i) {
        state->round = rounds[i];
        team.cpuProfile = other[i];
        team.AssignZones();
        for (int32_t slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(-1, CpuProfileZone(other[i], rounds[i], slot)) << i << " " << slot;
            EXPECT_EQ(staminaZones[slot], team.GetUnit(slot)->zone) << i << " " << slot;
        }
    }
    EXPECT_EQ(-1, CpuProfileZone(nullptr, 2, 0));
}

TEST_F(BattleTeamBattleTest, AssignZonesReadsARemoteOpponentsRecordedPoints) {
    BattleTeam& team = Team(1);
    state->layout.zoneThresholds = {180.0f, 360.0f, 540.0f};
    state->round = 2;
    session.remoteOpponent = true;
    team.tensionMode = 1;
    // slot: (stamina, point) -> zone
    BattleTeamTestUnit(team, 0, 100);
    session.recordedPoints[{2, 0}] = {0.5f, 0.25f}; // at t1 exactly: 3
    BattleTeamTestUnit(team, 1, 30);
    session.recordedPoints[{2, 1}] = {0.5f, 0.125f}; // zone 3, stamina allows 1
    BattleTeamTestUnit(team, 2, 80);
    session.recordedPoints[{2, 2}] = {0.5f, 0.875f}; // past every threshold: 0
    BattleTeamTestUnit(team, 3, 80);
    session.recordedPoints[{2, 3}] = {0.0f, 0.0f}; // no point: the stamina decides (mode 1: 3)
    BattleTeamTestUnit(team, 4, 60);               // no record for the round: the stamina (2)
    session.recordedPoints[{1, 4}] = {0.5f, 0.9f};
    BattleTeamTestUnit(team, 5, 20);
    session.recordedPoints[{2, 5}] = {0.5f, 0.375f}; // zone 2, stamina 20: 1
    team.AssignZones();
    const int32_t expected[6] = {3, 1, 0, 3, 2, 1};
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(expected[slot], team.GetUnit(slot)->zone) << slot;
    }
}

TEST_F(BattleTeamBattleTest, InitHitPointsSumsThePresentUnitsCards) {
    BattleTeam& team = Team(0);
    ASSERT_EQ(1, team.CreateUnit(0, 0, 1, 0, 0));
    ASSERT_EQ(1, team.CreateUnit(0, 4, 3, 0, 4));
    ASSERT_EQ(1, team.CreateUnit(0, 6, 1, 0, 6));
    team.GetUnit(6)->actionState = 0; // not present
    team.InitHitPoints(0);
    EXPECT_EQ(1800, team.GetHpPlate()->maxHp);
    EXPECT_EQ(1800, team.GetHpPlate()->hp);
    EXPECT_EQ(1800, team.GetHpPlate()->displayedValue);
    EXPECT_EQ(1800, state->hpPlates[0].hp); // the battle state reaches the team's plate
}

TEST_F(BattleTeamBattleTest, InitHitPointsInTeamBattlesAndTheBoardMode) {
    GameDataManager modes;
    TeamBattleSystem& system = TeamBattleSystem::GetInstance();
    system.SetStoredHitPoints(0, 500);
    system.SetStoredHitPoints(1, 0);
    ASSERT_EQ(1, Team(0).CreateUnit(0, 0, 1, 0, 0));
    ASSERT_EQ(1, Team(1).CreateUnit(1, 0, 1, 0, -1));
    // Story team battles: side 0 keeps a running total, side 1 2.7 times its sum.
    modes.SetPlayMode(3);
    Team(0).InitHitPoints(0);
    Team(1).InitHitPoints(1);
    EXPECT_EQ(1400, Team(0).GetHpPlate()->maxHp);
    EXPECT_EQ(2430, Team(1).GetHpPlate()->maxHp);
    // Online team battle: the stored value replaces the sum.
    modes.SetPlayMode(4);
    modes.SetSubMode(3);
    Team(0).InitHitPoints(0);
    EXPECT_EQ(1400, Team(0).GetHpPlate()->hp);
    // Board mode: side 1's current hit points from the mode's record.
    modes.SetPlayMode(6);
    modes.SetSubMode(0);
    session.modeRecordHitPoints = 300;
    Team(1).InitHitPoints(1);
    EXPECT_EQ(900, Team(1).GetHpPlate()->maxHp);
    EXPECT_EQ(300, Team(1).GetHpPlate()->hp);
    system.SetStoredHitPoints(0, 0);
    system.SetStoredHitPoints(1, 0);
}

TEST_F(BattleTeamBattleTest, ResetRoundRecordsHitPointsInRoundsOneToFourAndResetsTheRound) {
    BattleTeam& team = Team(0);
    BattleUnit* unit = BattleTeamTestUnit(team, 2, 70, 2);
    unit->powerDisplay = std::make_unique<UnitPowerFigure>(unit);
    unit->powerDisplay->target = 1200;
    HpPlate& plate = *team.GetHpPlate();
    plate.SetHitPoints(5000, 5000);
    for (int32_t round = 1; round <= 6; ++round) {
        state->round = round;
        plate.hp = 5000 - 100 * round;
        plate.roundDamage = 10;
        plate.roundCap = 20;
        unit->flags |= BattleUnit::kFlagStance;
        unit->selection = 4;
        unit->notTargetable = 1;
        unit->chara.AddInt(0, 300, StatLayer::Round);
        unit->stamina.stamina = 70 - round;
        team.powerAddRound = team.bonusAddRound = 9;
        team.powerCapRound = team.value7Round = 9;
        team.value6Round = team.groupBlockRound = team.value4Round = team.value5Round = team.pendingCount = 9;
        plate.attackDamage = 40;
        plate.attackCap = 50;
        team.ResetRound();
        EXPECT_EQ(0, plate.roundDamage);
        EXPECT_EQ(-1, plate.roundCap);
        EXPECT_EQ(0, plate.attackDamage);
        EXPECT_EQ(-1, plate.attackCap);
        EXPECT_EQ(0u, unit->flags & BattleUnit::kFlagStance);
        EXPECT_EQ(-1, unit->selection);
        EXPECT_EQ(0, unit->notTargetable);
        EXPECT_EQ(0, unit->chara.GetInt(0, StatLayer::Round));
        EXPECT_EQ(70 - round, unit->stamina.restoreStamina);
        EXPECT_EQ(70 - round, unit->stamina.shownStamina);
        EXPECT_EQ(0, unit->powerDisplay->target);
        EXPECT_EQ(std::vector<int32_t>({0, 0, -1, -1, 0, 0, 0, 0, 0}),
                  std::vector<int32_t>({team.powerAddRound, team.bonusAddRound, team.powerCapRound, team.value7Round,
                                        team.value6Round, team.groupBlockRound, team.value4Round, team.value5Round,
                                        team.pendingCount}));
    }
    EXPECT_EQ((std::array<int32_t, 5>{4900, 4800, 4700, 4600, -1}), plate.roundHp);
}

TEST_F(BattleTeamBattleTest, CreateUnitReusesTheSlotsUnitAndListsItOnce) {
    BattleTeam& team = Team(0);
    ASSERT_EQ(1, team.CreateUnit(0, 3, 1, 7, 3));
    BattleUnit* unit = team.GetUnit(3);
    unit->tint = BattleUnit::kExhaustedTint;
    unit->followSpeed = 0.5f;
    ASSERT_EQ(1, team.CreateUnit(0, 3, 3, 8, 3));
    EXPECT_EQ(unit, team.GetUnit(3)); // the same object, a new character
    EXPECT_EQ(3, unit->chara.cardIndex);
    EXPECT_EQ(0u, unit->tint);
    EXPECT_FLOAT_EQ(1.0f, unit->followSpeed);
    EXPECT_EQ(std::vector<BattleUnit*>{unit}, team.unitList);
    EXPECT_EQ(8, state->layout.panel[3].firstValue); // side 0 writes its panel value
    EXPECT_NE(nullptr, unit->powerDisplay);
    EXPECT_NE(nullptr, unit->panelCursor);
    EXPECT_NE(nullptr, unit->cardArea);
    EXPECT_NE(0u, unit->chara.flags & BattleChara::kInactive); // created hidden

    // A failed re-creation takes the unit out of the list before it goes.
    EXPECT_EQ(0, team.CreateUnit(0, 3, 4, 0, 3)); // the refused character code
    EXPECT_EQ(nullptr, team.GetUnit(3));
    EXPECT_TRUE(team.unitList.empty());
    EXPECT_EQ(0, team.CreateUnit(0, 9, 1, 0, 0)); // no tenth slot
    EXPECT_EQ(0, team.CreateUnit(0, -1, 1, 0, 0));
    EXPECT_EQ(0, team.sideOneFlag);
}

TEST_F(BattleTeamBattleTest, PendingEventsCountUnderTheModeRules) {
    GameDataManager modes;
    BattleTeam& team = Team(0);
    struct Case {
        const char* name;
        int32_t playMode;
        int32_t subMode;
        BattleModeFiveRecord record;
        int32_t pendingCount;
        bool listed;
        bool expected;
    };
    const Case cases[] = {
        {"nothing pending", 1, 0, {}, 0, false, false},
        {"a pending count", 1, 0, {}, 2, false, true},
        {"a listed item", 1, 0, {}, 0, true, true},
        {"the online team battle", 4, 3, {}, 2, true, false},
        {"online, another sub-mode", 4, 1, {}, 2, false, true},
        {"mode 5, record inactive", 5, 0, {false, false, 0}, 2, false, true},
        {"mode 5, active without entry", 5, 0, {true, false, 0}, 2, false, false},
        {"mode 5, active with another kind", 5, 0, {true, true, 3}, 2, false, false},
        {"mode 5, active with kind 8", 5, 0, {true, true, 8}, 2, false, true},
        {"another mode ignores the record", 6, 0, {true, false, 0}, 2, false, true},
    };
    for (const Case& c : cases) {
        modes.SetPlayMode(c.playMode);
        modes.SetSubMode(c.subMode);
        session.modeFiveRecord = c.record;
        team.pendingCount = c.pendingCount;
        team.pendingList.clear();
        if (c.listed) {
            team.pendingList.push_back(1);
        }
        EXPECT_EQ(c.expected, team.HasPendingEvents()) << c.name;
    }
}

TEST_F(BattleTeamBattleTest, UnitsGetTheirHudHelpersAnchorAndMoveBlock) {
    ASSERT_EQ(1, Team(0).CreateUnit(0, 2, 1, 0, 2));
    ASSERT_EQ(1, Team(1).CreateUnit(1, 2, 1, 0, -1));
    for (int32_t side = 0; side < 2; ++side) {
        BattleUnit& unit = *Team(side).GetUnit(2);
        ASSERT_NE(nullptr, unit.hudHelperA);
        ASSERT_NE(nullptr, unit.hudHelperB);
        ASSERT_NE(nullptr, unit.areaAnchor);
        ASSERT_NE(nullptr, unit.moveBlock);
        EXPECT_EQ(&unit, unit.hudHelperA->unit);
        EXPECT_EQ(&unit, unit.areaAnchor->unit);
        EXPECT_EQ(&unit, unit.moveBlock->unit);
        EXPECT_EQ(side == 0 ? 1 : 0, unit.hudHelperB->playerSide) << side;
        EXPECT_EQ(side == 0 ? 1 : 0, unit.areaAnchor->playerSide) << side;
        EXPECT_EQ(0, unit.moveBlock->frames);
        EXPECT_EQ(nullptr, unit.chara.comboUnit);
    }
    // A re-created slot keeps its helpers.
    BattleUnit& unit = *Team(0).GetUnit(2);
    const UnitHudHelper* helper = unit.hudHelperA.get();
    const UnitMoveBlock* block = unit.moveBlock.get();
    ASSERT_EQ(1, Team(0).CreateUnit(0, 2, 3, 0, 2));
    EXPECT_EQ(helper, unit.hudHelperA.get());
    EXPECT_EQ(block, unit.moveBlock.get());

    unit.chara.position = {1.0f, 0.0f, -2.0f, 1.0f};
    unit.SetMoveTarget(3.0f, -4.5f);
    EXPECT_EQ(unit.chara.position, unit.moveBlock->start);
    EXPECT_EQ(unit.chara.position, unit.moveBlock->current);
    EXPECT_EQ(unit.chara.position, unit.moveBlock->last);
    EXPECT_EQ((std::array<float, 2>{3.0f, -4.5f}), unit.moveBlock->target);
    EXPECT_EQ(90, unit.moveBlock->frames);
    EXPECT_FALSE(unit.moveBlock->IsIdle());
}

TEST_F(BattleTeamBattleTest, OutsideABattleContextOnlyTheMoveBlockIsMade) {
    session.EndBattle();
    BattleTeam team(1);
    ASSERT_EQ(1, team.CreateUnit(1, 0, 1, 0, -1));
    BattleUnit& unit = *team.GetUnit(0);
    EXPECT_NE(nullptr, unit.moveBlock);
    EXPECT_EQ(nullptr, unit.hudHelperA);
    EXPECT_EQ(nullptr, unit.areaAnchor);
    unit.moveBlock.reset();
    unit.SetMoveTarget(1.0f, 1.0f); // no block: nothing
    session.BeginBattle();
}

TEST_F(BattleTeamBattleTest, ABadCardIndexLeavesTheSlotEmpty) {
    BattleTeam& team = Team(1);
    EXPECT_EQ(0, team.CreateUnit(1, 2, 999, 0, -1));
    EXPECT_EQ(nullptr, team.GetUnit(2));
    EXPECT_TRUE(team.unitList.empty());
    EXPECT_EQ(0, team.sideOneFlag);
}

TEST_F(BattleTeamBattleTest, AComputerUnitWithoutRenderSlotTakesTheFirstFreeOne) {
    ASSERT_TRUE(slots.TryReserve(9));
    BattleTeam& team = Team(1);
    ASSERT_EQ(1, team.CreateUnit(1, 0, 1, 0, -1));
    EXPECT_EQ(10, team.GetUnit(0)->chara.resourceSlot);
    EXPECT_EQ(1, team.sideOneFlag);
    EXPECT_NE(0u, team.GetUnit(0)->flags & BattleUnit::kFlagMirrored);
    EXPECT_EQ(nullptr, team.GetUnit(0)->panelCursor); // side 1 has no panel cursor
}

// No card gives a new character state 3 (the giant form follows a transformation after a card
// change); the giant-common kind 4 and a special kind stand for the rule of states 3 and above.
TEST_F(BattleTeamBattleTest, SpecialCharactersStartWithFullStamina) {
    struct Case {
        int32_t side;
        int32_t card;
        bool full;
        int32_t specialUnitFlags;
    };
    for (const Case& c : {Case{0, 1, false, 0}, Case{0, 2, true, 4}, Case{1, 2, true, 0}, Case{0, 3, true, 0}}) {
        state->specialUnitFlags = 0;
        BattleTeam& team = Team(c.side);
        ASSERT_EQ(1, team.CreateUnit(c.side, 5, c.card, 0, c.side == 0 ? 5 : -1)) << c.card;
        const BattleUnit& unit = *team.GetUnit(5);
        EXPECT_EQ(c.full, (unit.flags & BattleUnit::kFlagFullStamina) != 0) << c.card;
        if (c.full) {
            EXPECT_EQ(100, unit.stamina.stamina);
            EXPECT_EQ(100, unit.stamina.restoreStamina);
            EXPECT_GE(unit.chara.specialKind, 3);
        }
        EXPECT_EQ(c.specialUnitFlags, state->specialUnitFlags) << c.card;
    }
}

TEST_F(BattleTeamBattleTest, BuildTeamHudGivesBothTeamsTheirPlatesAndTeamZeroItsExtraObjects) {
    BattleTeamSet& teams = *state->teamSet;
    teams.BuildTeamHud();
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam& team = Team(side);
        ASSERT_NE(nullptr, team.GetHpPlate());
        EXPECT_EQ(side, team.GetHpPlate()->side);
        EXPECT_EQ(side, team.GetEnergyPlate()->side);
        ASSERT_NE(nullptr, team.slotMarkers);
        EXPECT_EQ(&team, team.slotMarkers->team);
        EXPECT_NE(nullptr, team.gaugeA);
        EXPECT_NE(nullptr, team.displayB);
        EXPECT_EQ(side == 0, team.extraObjects[6] != nullptr);
    }
    const TeamExtraObject& extra = *Team(0).extraObjects[0];
    EXPECT_EQ(-1, extra.id);
    EXPECT_EQ(0xffffu, extra.mode);
    EXPECT_EQ(2, extra.kind);
    EXPECT_EQ(1, extra.shown);
    EXPECT_EQ(180, extra.facing);
}

TEST_F(BattleTeamBattleTest, CreateHudSwitchesTheGaugesByMode) {
    GameDataManager modes;
    session.remoteOpponent = true;
    modes.SetSubMode(3);
    GetBattleContext()->peerBattle = 0;
    Team(0).CreateHud(0);
    Team(1).CreateHud(1);
    // Gauge A counts level-less conquest points; gauge B levelled points.
    EXPECT_EQ(1, Team(0).gaugeA->levelLess);
    EXPECT_EQ(1, Team(0).gaugeA->enabled);
    EXPECT_EQ(1, Team(0).displayA->displayKind);
    EXPECT_EQ(1, Team(0).gaugeB->enabled);
    EXPECT_EQ(0, Team(0).gaugeB->levelLess);
    EXPECT_EQ(1, Team(0).displayB->refreshes);
    EXPECT_EQ(0, Team(1).gaugeA->enabled); // side 1 is not the remote player's
    EXPECT_EQ(0, Team(1).gaugeB->enabled); // side 1 only in a peer battle
    GetBattleContext()->peerBattle = 1;
    Team(1).CreateHud(1);
    EXPECT_EQ(1, Team(1).gaugeB->enabled);
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

TEST_F(BattleTeamBattleTest, TeamWideOperationsReachThePresentUnits) {
    BattleTeam& team = Team(0);
    std::vector<BattleUnit*> units;
    for (int32_t slot : {0, 2, 5}) {
        BattleUnit* unit = BattleTeamTestUnit(team, slot, 50, slot == 5 ? 0 : 1);
        unit->effectCtrl = std::make_unique<UnitEffectController>();
        unit->effectCtrl->defaultLevel = 2.0f;
        unit->effectCtrl->level = 5.0f;
        unit->cardArea = std::make_unique<CardAreaPresenter>();
        units.push_back(unit);
    }
    units[1]->actionState = 0; // not present
    team.RenumberEffects();
    EXPECT_EQ(0, units[0]->effectCtrl->displayNumber);
    EXPECT_EQ(1, units[2]->effectCtrl->displayNumber);
    team.BlendUnitEffectsToDefault(false);
    EXPECT_FLOAT_EQ((2.0f - 5.0f) * UnitEffectController::kBlendStep, units[0]->effectCtrl->blendStep);
    EXPECT_EQ(0, units[1]->effectCtrl->blendLeft);
    team.BlendUnitEffectsToDefault(true);
    EXPECT_FLOAT_EQ(2.0f, units[2]->effectCtrl->level);
    team.SetCardAreaModes(2);
    team.SetUnitPanelsVisible(false);
    for (BattleUnit* unit : units) {
        EXPECT_EQ(2, unit->cardArea->mode);
        EXPECT_FALSE(unit->cardArea->IsElementOn(0));
    }
    team.SetAllActionStates(4);
    EXPECT_EQ(4, units[1]->actionState);

    // The field's zone lists of the team.
    units[1]->actionState = 1;
    for (BattleUnit* unit : units) {
        unit->chara.specialKind = 0;
    }
    manager->GetField()->CollectZoneSlots(0);
    EXPECT_EQ(2, team.GetZoneCount());
    EXPECT_EQ(1, team.GetReserveCount());
}

} // namespace
} // namespace Vantor::Velk
