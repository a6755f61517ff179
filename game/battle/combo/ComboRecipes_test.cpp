#include "game/battle/combo/ComboRecipes.h"

#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/combo/ComboTestSupport.h"
#include "game/battle/combo/UnitActivationRecord.h"

#include <functional>
#include <set>
#include <tuple>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::SampleComboUnitName;

// Own team (side 0): the owner in slot 0 (members: Ann), Ann in slot 1, a unit of battle type 1 in
// slot 2. Other team (side 1): three units in slots 0-2. Every unit stands at its own x position
// (100 x side + slot) so that the recorded effects name their unit; the placed list is owner, Ann.
class ComboRecipeTest : public TestSupport::ComboFixture {
public:
    void SetUp() override {
        ComboFixture::SetUp();
        const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 4, 2);
        ownerCard = AddCard("Owen", 0, row, 1, {{"Ann", 0}});
        annCard = AddCard("Ann", 0, -1);
        plainCard = AddCard("Pat", 0, -1);
        Begin();
        for (int32_t slot = 0; slot < 3; ++slot) {
            own[static_cast<size_t>(slot)] = Place(0, slot, slot == 0 ? ownerCard : (slot == 1 ? annCard : plainCard));
            other[static_cast<size_t>(slot)] = Place(1, slot, plainCard);
        }
        for (BattleUnit* unit : Units()) {
            unit->chara.position[0] = static_cast<float>(100 * unit->teamIndex + unit->slotIndex);
            unit->chara.cardPower = 2000;
        }
        own[2]->chara.battleType = 1;
        own[1]->chara.cardPower = 500; // below its card's base power (1000)
        other[1]->chara.cardPower = 5000;
        other[2]->chara.cardPower = 3000;
        list = {own[0], own[1]};
        SetEnergy(0, 3);
        SetEnergy(1, 6);
    }

    std::vector<BattleUnit*> Units() const { return {own[0], own[1], own[2], other[0], other[1], other[2]}; }
    std::unique_ptr<ComboEffectUnit> Make(ComboClass cls, std::vector<double> params = {}) {
        auto unit = std::make_unique<ComboEffectUnit>(own[0], ComboMembership::Ordinary, cls);
        for (size_t index = 0; index < params.size(); ++index) {
            unit->SetParam(static_cast<int32_t>(index), params[index]);
        }
        return unit;
    }
    // The (effect id, team, slot) of every effect played so far.
    std::set<std::tuple<int32_t, int32_t, int32_t>> Shown() const {
        std::set<std::tuple<int32_t, int32_t, int32_t>> shown;
        for (const auto& effect : services.effects) {
            const int32_t at = static_cast<int32_t>(effect.x);
            shown.insert({effect.id, at / 100, at % 100});
        }
        return shown;
    }

    TestSupport::RecordingAbilityServices services;
    std::array<BattleUnit*, 3> own{};
    std::array<BattleUnit*, 3> other{};
    ComboSideList list{};
    int32_t ownerCard = 0;
    int32_t annCard = 0;
    int32_t plainCard = 0;
};

constexpr int32_t kBuff = AbilityServices::kBuffEffect;
constexpr int32_t kDebuff = AbilityServices::kDebuffEffect;

TEST_F(ComboRecipeTest, EveryPresentationKindPlaysOnItsUnits) {
    using ShownSet = std::set<std::tuple<int32_t, int32_t, int32_t>>;
    const ShownSet ownBuff = {{kBuff, 0, 0}, {kBuff, 0, 1}, {kBuff, 0, 2}};
    const ShownSet otherDebuff = {{kDebuff, 1, 0}, {kDebuff, 1, 1}, {kDebuff, 1, 2}};
    ShownSet both = ownBuff;
    both.insert(otherDebuff.begin(), otherDebuff.end());
    struct Case {
        ComboClass cls;
        std::vector<double> params;
        ShownSet expected;
    };
    const std::vector<Case> cases = {
        {ComboClass::TeamStats, {1000, 0, 1.0, 1.0, 0}, ownBuff},
        {ComboClass::EnemyPowerDown, {1000}, otherDebuff},
        {ComboClass::PowerVsGuard, {}, both},
        {ComboClass::StaminaBoth,
         {},
         {{kBuff, 0, 0}, {kBuff, 0, 1}, {kBuff, 0, 2}, {kBuff, 1, 0}, {kBuff, 1, 1}, {kBuff, 1, 2}}},
        {ComboClass::StaminaCrash,
         {},
         {{kDebuff, 0, 0}, {kDebuff, 0, 1}, {kDebuff, 0, 2}, {kDebuff, 1, 0}, {kDebuff, 1, 1}, {kDebuff, 1, 2}}},
        {ComboClass::OwnerAttack, {}, {{kBuff, 0, 0}}},
        {ComboClass::PlacedAttack, {}, {{kBuff, 0, 0}, {kBuff, 0, 1}}},
        {ComboClass::PartnerAttack, {}, {{kBuff, 0, 1}}},
        {ComboClass::TypePowerGuard, {1, 100, 100}, {{kBuff, 0, 2}}},
        {ComboClass::StrongPowerSeal, {}, {{kDebuff, 1, 1}, {kDebuff, 1, 2}}},
        {ComboClass::TypeGuardSeal, {0}, {}},
        {ComboClass::WeakRevive, {}, {{kBuff, 0, 1}}},
        {ComboClass::EnergySwap,
         {},
         {{kBuff, 0, 0}, {kBuff, 0, 1}, {kBuff, 0, 2}, {kDebuff, 1, 0}, {kDebuff, 1, 1}, {kDebuff, 1, 2}}},
        {ComboClass::Stat20Both, {-2, 2}, both},
        {ComboClass::Stat20Both, {3, 0}, {{kDebuff, 0, 0}, {kDebuff, 0, 1}, {kDebuff, 0, 2}}},
        {ComboClass::TopThreeDown, {1000, 0}, otherDebuff},
        {ComboClass::ChosenBoost, {}, {{kBuff, 0, 0}, {kBuff, 0, 1}}},
    };
    for (const Case& c : cases) {
        services.effects.clear();
        Make(c.cls, c.params)->PlayPresentation(list);
        EXPECT_EQ(c.expected, Shown()) << ComboClassName(c.cls);
    }
    // The stamina pairs: the one that will lose shows the debuff, the one that will gain the buff.
    other[0]->stamina.stamina = 40;
    other[2]->stamina.stamina = 100;
    own[2]->stamina.stamina = 60;
    services.effects.clear();
    Make(ComboClass::StaminaSwap)->PlayPresentation(list);
    EXPECT_EQ((ShownSet{{kDebuff, 0, 0}, {kBuff, 1, 0}, {kBuff, 0, 2}, {kDebuff, 1, 2}}), Shown());
    // Units in action states 11-13 and suppressed units show nothing.
    own[1]->actionState = 12;
    own[2]->effectsSuppressed = 1;
    services.effects.clear();
    Make(ComboClass::TeamStamina, {10})->PlayPresentation(list);
    EXPECT_EQ((ShownSet{{kBuff, 0, 0}}), Shown());
}

// One case: the class and its parameters, a change before the activation, the check after it.
struct ApplyCase {
    const char* what;
    ComboClass cls;
    std::vector<double> params;
    std::function<void(ComboRecipeTest&)> before;
    std::function<void(ComboRecipeTest&)> check;
};

TEST_F(ComboRecipeTest, ApplyChangesWhatTheRecipeNames) {
    const auto none = [](ComboRecipeTest&) {};
    const std::vector<ApplyCase> cases = {
        {"TeamStats for the round",
         ComboClass::TeamStats,
         {4000, 1000, 1.5, 0.5, 1},
         none,
         [](ComboRecipeTest& t) {
             for (BattleUnit* unit : t.own) {
                 EXPECT_EQ(4000, unit->chara.GetInt(0, StatLayer::Round));
                 EXPECT_EQ(1000, unit->chara.GetInt(2, StatLayer::Round));
                 EXPECT_FLOAT_EQ(1.5f, unit->chara.GetFloat(4, StatLayer::Round));
                 EXPECT_FLOAT_EQ(0.5f, unit->chara.GetFloat(8, StatLayer::Round));
                 EXPECT_EQ(0, unit->chara.GetInt(0, StatLayer::Battle));
             }
             EXPECT_EQ(0, t.other[0]->chara.GetInt(0, StatLayer::Round));
         }},
        {"TeamStats lasting",
         ComboClass::TeamStats,
         {2000, 0, 1.0, 1.0, 0},
         none,
         [](ComboRecipeTest& t) { EXPECT_EQ(2000, t.own[2]->chara.GetInt(0, StatLayer::Battle)); }},
        {"TopThreeDown on two present units",
         ComboClass::TopThreeDown,
         {2000, 0},
         [](ComboRecipeTest& t) { t.other[0]->actionState = 0; },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(0, t.other[0]->chara.GetInt(0, StatLayer::Battle));
             for (BattleUnit* unit : {t.other[1], t.other[2]}) {
                 EXPECT_EQ(-2000, unit->chara.GetInt(0, StatLayer::Battle));
                 EXPECT_EQ(-2000, unit->chara.GetInt(2, StatLayer::Battle));
                 EXPECT_EQ(0, unit->chara.GetInt(20, StatLayer::Battle));
             }
         }},
        {"TopThreeDown with value 0",
         ComboClass::TopThreeDown,
         {0, 3},
         none,
         [](ComboRecipeTest& t) {
             for (BattleUnit* unit : t.other) {
                 EXPECT_EQ(0, unit->chara.GetInt(0, StatLayer::Battle));
                 EXPECT_EQ(3, unit->chara.GetInt(20, StatLayer::Battle));
             }
         }},
        {"StaminaCap30",
         ComboClass::StaminaCap30,
         {},
         [](ComboRecipeTest& t) {
             t.other[1]->stamina.stamina = 30;
             t.other[2]->stamina.stamina = 12;
         },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(30, t.other[0]->stamina.stamina);
             EXPECT_EQ(30, t.other[1]->stamina.stamina);
             EXPECT_EQ(12, t.other[2]->stamina.stamina);
             EXPECT_EQ(100, t.own[0]->stamina.stamina);
         }},
        {"EnergySwap 3 and 6",
         ComboClass::EnergySwap,
         {},
         none,
         [](ComboRecipeTest& t) {
             EXPECT_EQ(6, ComboUnit::TeamEnergy(t.Team(0)));
             EXPECT_EQ(3, ComboUnit::TeamEnergy(t.Team(1)));
             EXPECT_EQ(1, t.other[0]->stamina.stamina);
             EXPECT_EQ(100, t.own[0]->stamina.stamina);
         }},
        {"EnergySwap 7 and 2",
         ComboClass::EnergySwap,
         {},
         [](ComboRecipeTest& t) {
             t.SetEnergy(0, 7);
             t.SetEnergy(1, 2);
         },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(2, ComboUnit::TeamEnergy(t.Team(0)));
             EXPECT_EQ(7, ComboUnit::TeamEnergy(t.Team(1)));
         }},
        {"EnergySwap under a loss lock",
         ComboClass::EnergySwap,
         {},
         [](ComboRecipeTest& t) {
             t.SetEnergy(0, 7);
             t.SetEnergy(1, 2);
             t.Team(0)->SetFlag(10, true, StatLayer::Battle);
         },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(7, ComboUnit::TeamEnergy(t.Team(0))); // its loss is refused
             EXPECT_EQ(7, ComboUnit::TeamEnergy(t.Team(1)));
         }},
        {"EnergyPower: threshold 4 and 3 lamps",
         ComboClass::EnergyPower,
         {},
         none,
         [](ComboRecipeTest& t) {
             for (BattleUnit* unit : t.own) {
                 EXPECT_EQ(21000, unit->chara.GetInt(0, StatLayer::Round));
             }
         }},
        {"StrongPowerSeal at 2999 and 3000",
         ComboClass::StrongPowerSeal,
         {},
         [](ComboRecipeTest& t) { t.other[2]->chara.cardPower = 2999; },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(2999, t.other[2]->chara.GetPowerSum());
             EXPECT_EQ(1, t.other[1]->chara.GetPowerSum());
             t.other[1]->chara.ResetRoundLayer();
             EXPECT_EQ(5000, t.other[1]->chara.GetPowerSum()); // for the round only
         }},
        {"EnemyCollapse empties the gauge",
         ComboClass::EnemyCollapse,
         {},
         none,
         [](ComboRecipeTest& t) {
             EXPECT_EQ(0, ComboUnit::TeamEnergy(t.Team(1)));
             EXPECT_FLOAT_EQ(0.5f, t.other[0]->chara.GetFloat(4, StatLayer::Battle));
             EXPECT_EQ(1, t.other[2]->stamina.stamina);
         }},
        {"EnergyDouble",
         ComboClass::EnergyDouble,
         {},
         none,
         [](ComboRecipeTest& t) { EXPECT_EQ(6, ComboUnit::TeamEnergy(t.Team(0))); }},
        {"EnemyEnergyDown",
         ComboClass::EnemyEnergyDown,
         {5},
         none,
         [](ComboRecipeTest& t) { EXPECT_EQ(1, ComboUnit::TeamEnergy(t.Team(1))); }},
        {"Team values",
         ComboClass::TeamValueAndCrash,
         {},
         none,
         [](ComboRecipeTest& t) {
             EXPECT_EQ(20000, t.Team(0)->powerAddBattle);
             EXPECT_EQ(1, t.other[1]->stamina.stamina);
         }},
        {"EnemyFlagAndValue2",
         ComboClass::EnemyFlagAndValue2,
         {},
         none,
         [](ComboRecipeTest& t) {
             EXPECT_EQ(3000, t.Team(1)->powerCapRound);
             EXPECT_TRUE(t.other[0]->stamina.HasFlag(2));
         }},
        {"Revival appends",
         ComboClass::Revival,
         {1200},
         none,
         [](ComboRecipeTest& t) { EXPECT_EQ(std::vector<int32_t>{1200}, t.Team(0)->pendingList); }},
        {"Revival blocked",
         ComboClass::Revival,
         {1200},
         [](ComboRecipeTest& t) { t.Team(0)->listBlock = 0x2; },
         [](ComboRecipeTest& t) { EXPECT_TRUE(t.Team(0)->pendingList.empty()); }},
        {"TypeBonusUp",
         ComboClass::TypeBonusUp,
         {2},
         none,
         [](ComboRecipeTest& t) {
             EXPECT_EQ((std::array<int32_t, 3>{0, 0, 1}), t.Team(0)->typeBonusLevel);
         }},
        {"ModifierWipe of power only",
         ComboClass::ModifierWipe,
         {1, 0},
         [](ComboRecipeTest& t) {
             t.other[0]->chara.AddInt(0, 700, StatLayer::Battle);
             t.other[0]->chara.AddInt(0, 300, StatLayer::Round);
             t.other[0]->chara.AddInt(2, 400, StatLayer::Battle);
         },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(0, t.other[0]->chara.GetInt(0, StatLayer::Battle));
             EXPECT_EQ(0, t.other[0]->chara.GetInt(0, StatLayer::Round));
             EXPECT_EQ(400, t.other[0]->chara.GetInt(2, StatLayer::Battle));
         }},
        {"WeakRevive",
         ComboClass::WeakRevive,
         {},
         [](ComboRecipeTest& t) { t.own[1]->chara.AddInt(0, -300, StatLayer::Battle); },
         [](ComboRecipeTest& t) {
             EXPECT_EQ(0, t.own[1]->chara.GetInt(0, StatLayer::Battle));
             EXPECT_FLOAT_EQ(2.0f, t.own[1]->chara.GetFloat(4, StatLayer::Battle));
             EXPECT_FLOAT_EQ(1.0f, t.own[2]->chara.GetFloat(4, StatLayer::Battle));
         }},
        {"PlacedStats with its flags",
         ComboClass::PlacedStats,
         {3000, 0, 0, 2.0, 1, 0, 1},
         none,
         [](ComboRecipeTest& t) {
             EXPECT_EQ(3000, t.own[1]->chara.GetInt(0, StatLayer::Battle));
             EXPECT_FLOAT_EQ(2.0f, t.own[1]->chara.GetFloat(18, StatLayer::Battle));
             EXPECT_TRUE(t.own[1]->stamina.HasFlag(0));
             EXPECT_TRUE(t.own[1]->stamina.HasFlag(1));
             EXPECT_EQ(0, t.own[2]->chara.GetInt(0, StatLayer::Battle)); // not placed
         }},
        {"HpPlateValue2",
         ComboClass::HpPlateValue2,
         {},
         none,
         [](ComboRecipeTest& t) { EXPECT_EQ(4000, t.manager->GetState().hpPlates[0].roundCap); }},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.before(*this);
        std::unique_ptr<ComboEffectUnit> unit = Make(c.cls, c.params);
        unit->PlayPresentation(list);
        unit->Apply(list, manager->GetTeamComboState());
        c.check(*this);
    }
}

TEST_F(ComboRecipeTest, StaminaSwapPairsTheShorterListOnly) {
    BattleUnit* fourth = Place(0, 3, plainCard);
    BattleUnit* fifth = Place(0, 4, plainCard);
    const int32_t before[5] = {80, 20, 50, 10, 90};
    const int32_t others[3] = {30, 70, 50};
    BattleUnit* ownUnits[5] = {own[0], own[1], own[2], fourth, fifth};
    for (int32_t index = 0; index < 5; ++index) {
        ownUnits[index]->stamina.stamina = before[index];
    }
    for (int32_t index = 0; index < 3; ++index) {
        other[static_cast<size_t>(index)]->stamina.stamina = others[index];
    }
    std::unique_ptr<ComboEffectUnit> unit = Make(ComboClass::StaminaSwap);
    unit->PlayPresentation(list);
    unit->Apply(list, nullptr);
    EXPECT_EQ(30, own[0]->stamina.stamina);
    EXPECT_EQ(80, other[0]->stamina.stamina);
    EXPECT_EQ(70, own[1]->stamina.stamina);
    EXPECT_EQ(20, other[1]->stamina.stamina);
    EXPECT_EQ(50, own[2]->stamina.stamina); // equal: nothing changes
    EXPECT_EQ(50, other[2]->stamina.stamina);
    EXPECT_EQ(10, fourth->stamina.stamina);
    EXPECT_EQ(90, fifth->stamina.stamina);
}

TEST_F(ComboRecipeTest, HpRestoreHealsBackOnlyInRoundsTwoToFive) {
    for (int32_t round : {1, 3, 6}) {
        SCOPED_TRACE(round);
        BattleState& state = manager->GetState();
        state.round = round;
        HpPlate& plate = state.hpPlates[0];
        plate.roundHp = {9000, 8000, 7000, 6000, -1};
        plate.hp = 5000;
        plate.maxHp = 10000;
        Make(ComboClass::HpRestore)->Apply(list, nullptr);
        EXPECT_EQ(round == 3 ? 8000 : 5000, plate.hp);
    }
}

TEST_F(ComboRecipeTest, EveryClassHasAConsistentRecipe) {
    for (int32_t index = 0; index < kComboClassCount; ++index) {
        const ComboRecipe& recipe = GetComboRecipe(static_cast<ComboClass>(index));
        EXPECT_EQ(index, static_cast<int32_t>(recipe.cls));
        EXPECT_GE(recipe.stepCount, 1) << recipe.name;
        EXPECT_TRUE(recipe.camera == 0 || recipe.camera == 2) << recipe.name;
        for (uint8_t step = 0; step < recipe.stepCount; ++step) {
            EXPECT_LT(recipe.steps[step].param, static_cast<int8_t>(recipe.paramCount)) << recipe.name;
            EXPECT_LT(recipe.steps[step].whenParam, static_cast<int8_t>(recipe.paramCount)) << recipe.name;
            EXPECT_LT(recipe.steps[step].roundParam, static_cast<int8_t>(recipe.paramCount)) << recipe.name;
        }
    }
}

} // namespace
} // namespace Vantor::Velk
