#include "game/battle/combo/ComboUnitFactory.h"

#include "game/battle/combo/ComboTestSupport.h"
#include "game/battle/combo/ComboUnitMark.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/resource/SoundTestSupport.h"

#include <map>
#include <set>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::SampleComboUnitName;

class ComboUnitFactoryTest : public TestSupport::ComboFixture {};

TEST_F(ComboUnitFactoryTest, EveryOrdinaryRowBuildsItsClassFromItsNameInItsOwnSeries) {
    const int32_t owner = AddCard("Owen", 0, AddUnitRow("x", 1, 1), 1, {{"Ann", 0}});
    Begin();
    BattleUnit* unit = Place(0, 0, owner);
    const std::set<ComboClass> demoClasses = {ComboClass::SquadBoost, ComboClass::ChosenBoost,
                                              ComboClass::StaminaAndPressure, ComboClass::TeamValueAndCrash,
                                              ComboClass::TeamFortify};
    std::map<int, int> perSeries;
    for (const ComboFactoryRow& row : ComboUnitFactory::Rows()) {
        SCOPED_TRACE(std::to_string(row.series) + "." + std::to_string(row.row));
        ++perSeries[row.series];
        const std::string name = SampleComboUnitName(row.series, row.row);
        for (ComboMembership membership : {ComboMembership::Ordinary, ComboMembership::Accessory}) {
            const bool accessory = membership == ComboMembership::Accessory;
            std::unique_ptr<ComboUnit> made = ComboUnitFactory::CreateForSeries(
                accessory ? ComboUnitFactory::kAccessorySeries : row.series,
                ((accessory ? std::string(ComboUnitFactory::kAccessoryPrefix) : std::string()) + name).c_str(), unit);
            auto* effect = dynamic_cast<ComboEffectUnit*>(made.get());
            ASSERT_NE(nullptr, effect);
            EXPECT_EQ(row.cls, effect->GetClass());
            EXPECT_EQ(membership, effect->GetMembership());
            EXPECT_EQ(accessory ? 1 : 0, effect->isAccessory);
            const ComboRecipe& recipe = effect->GetRecipe();
            for (int32_t index = 0; index < recipe.paramCount; ++index) {
                EXPECT_FLOAT_EQ(static_cast<float>(row.params[static_cast<size_t>(index)]), effect->ParamFloat(index));
            }
            const bool demo = demoClasses.count(row.cls) != 0;
            EXPECT_EQ(demo ? 1 : 0, effect->hasDemo);
            EXPECT_EQ(demo ? 1 : 0, effect->longIntro);
            EXPECT_EQ(recipe.camera, effect->cameraSide);
            const int32_t cutIn = row.cls == ComboClass::TeamStat18 ? 2 : (row.series == 1 && row.row == 8 ? 1 : 0);
            EXPECT_EQ(cutIn, effect->cutIn);
            EXPECT_EQ(1, effect->usesLeft);
        }
        // Names are looked up only in their own series.
        const int32_t otherSeries = row.series == 2 ? 3 : 2;
        EXPECT_EQ(nullptr, ComboUnitFactory::CreateForSeries(otherSeries, name.c_str(), unit));
    }
    std::map<int, int> expected;
    for (const auto& [series, rows] : ::Velk::Tools::ComboUnitSeriesRows()) {
        expected[series] = rows;
    }
    EXPECT_EQ(expected, perSeries);
    EXPECT_EQ(223u, ComboUnitFactory::Rows().size());
}

TEST_F(ComboUnitFactoryTest, RowsCarryTheirParameters) {
    const int32_t owner = AddCard("Owen", 0, AddUnitRow("x", 1, 1), 1, {{"Ann", 0}});
    Begin();
    BattleUnit* unit = Place(0, 0, owner);
    struct Case {
        int32_t series;
        std::string name;
        ComboClass cls;
        std::vector<float> params;
        int32_t camera;
    };
    const std::string acc = ComboUnitFactory::kAccessoryPrefix;
    const std::vector<Case> cases = {
        {201, acc + SampleComboUnitName(4, 16), ComboClass::TeamStats, {0, 0, 1.2f, 1.0f, 1}, 0},
        {3, SampleComboUnitName(3, 18), ComboClass::TopThreeDown, {0, 1}, 2},
        {9, SampleComboUnitName(9, 8), ComboClass::PlacedDamageTaken, {0.45f}, 0},
        {102, SampleComboUnitName(102, 5), ComboClass::EnemyAttackDown, {0.3f}, 2},
        {6, SampleComboUnitName(6, 9), ComboClass::PlacedStats, {0, 3000, 0, 1.0f, 0, 0, 0}, 0},
        {1, SampleComboUnitName(1, 14), ComboClass::TeamStat20, {-5, 1}, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ComboUnit> made = ComboUnitFactory::CreateForSeries(c.series, c.name.c_str(), unit);
        auto* effect = dynamic_cast<ComboEffectUnit*>(made.get());
        ASSERT_NE(nullptr, effect) << c.name;
        EXPECT_EQ(c.cls, effect->GetClass()) << c.name;
        for (size_t index = 0; index < c.params.size(); ++index) {
            EXPECT_FLOAT_EQ(c.params[index], effect->ParamFloat(static_cast<int32_t>(index))) << c.name << " " << index;
        }
        EXPECT_EQ(c.camera, effect->cameraSide) << c.name;
    }
    // Accessory names need the prefix and an ordinary remainder.
    EXPECT_EQ(nullptr, ComboUnitFactory::CreateForSeries(201, SampleComboUnitName(4, 16).c_str(), unit));
    EXPECT_EQ(nullptr, ComboUnitFactory::CreateForSeries(201, acc.c_str(), unit));
    EXPECT_EQ(nullptr, ComboUnitFactory::CreateForSeries(201, (acc + "nothing").c_str(), unit));
    EXPECT_EQ(nullptr, ComboUnitFactory::CreateForSeries(1, "nothing", unit));
    EXPECT_EQ(nullptr, ComboUnitFactory::CreateForSeries(1, nullptr, unit));
}

TEST_F(ComboUnitFactoryTest, TheCardDecidesSeriesAndMark) {
    const std::string name = SampleComboUnitName(4, 16);
    const int32_t row = AddUnitRow(name, 6, 3);
    const int32_t unknown = AddUnitRow("no table holds me", 7, 2);
    std::vector<int32_t> outside;
    for (int32_t series : {0, 19, 100, 106, 200}) {
        outside.push_back(AddCard("Owen", 0, row, series, {{"Ann", 0}}));
    }
    const int32_t ordinary = AddCard("Owen", 0, row, 4, {{"Ann", 0}});
    const int32_t mark = AddCard("Owen", 0, unknown, 7, {{"Ann", 0}}, 1);
    const int32_t accessoryMark = AddCard("Owen", 0, unknown, 201, {{"Ann", 0}}, 1);
    const int32_t none = AddCard("Owen", 0, -1, 4);
    Begin();
    for (int32_t card : outside) {
        EXPECT_EQ(nullptr, Place(0, 0, card)->chara.comboUnit) << card;
    }
    EXPECT_NE(nullptr, dynamic_cast<ComboEffectUnit*>(Place(0, 1, ordinary)->chara.comboUnit.get()));
    EXPECT_EQ(nullptr, Place(0, 2, none)->chara.comboUnit);
    auto* markUnit = dynamic_cast<ComboUnitMark*>(Place(0, 3, mark)->chara.comboUnit.get());
    ASSERT_NE(nullptr, markUnit);
    EXPECT_EQ(10, markUnit->threshold);
    EXPECT_EQ(10, markUnit->cost);
    EXPECT_EQ(7, markUnit->keptThreshold);
    EXPECT_EQ(ComboMembership::Ordinary, markUnit->GetMembership());
    EXPECT_EQ(0, markUnit->isAccessory);
    auto* accessory = dynamic_cast<ComboUnitMark*>(Place(0, 4, accessoryMark)->chara.comboUnit.get());
    ASSERT_NE(nullptr, accessory);
    EXPECT_EQ(ComboMembership::Accessory, accessory->GetMembership());
    EXPECT_EQ(1, accessory->isAccessory);
}

class ComboUnitMarkTest : public TestSupport::ComboFixture {};

TEST_F(ComboUnitMarkTest, ReadyOnlyAtAFullGaugeAndTheTeamKeepsOneMark) {
    const int32_t row = AddUnitRow("mark", 2, 1);
    const int32_t card = AddCard("Owen", 0, row, 3, {{"Ann", 0}}, 1);
    const int32_t ann = AddCard("Ann", 0, -1);
    Begin();
    BattleUnit* first = Place(0, 0, card);
    BattleUnit* second = Place(0, 1, card);
    Place(0, 2, ann);
    auto* one = dynamic_cast<ComboUnitMark*>(first->chara.comboUnit.get());
    auto* two = dynamic_cast<ComboUnitMark*>(second->chara.comboUnit.get());
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    SetEnergy(0, 9);
    EXPECT_FALSE(one->IsReady());
    SetEnergy(0, 10);
    EXPECT_TRUE(one->IsReady());
    EXPECT_TRUE(one->CanActivateNow());
    Team(0)->value11Battle = 1; // a mark card is never ready then
    EXPECT_FALSE(one->CanActivateNow());
    Team(0)->value11Battle = 0;

    UnitActivationRecord* record = manager->GetTeamComboState();
    ASSERT_NE(nullptr, record);
    ComboSideList list{};
    list = {first};
    one->Apply(list, record);
    EXPECT_EQ(one, Team(0)->markUnit);
    EXPECT_EQ(1, record->markShown[0]);
    EXPECT_EQ(0, record->markShown[1]);
    // No layout holds the mark scene here: no animation is made.
    EXPECT_EQ(0u, one->markHandle);
    LayoutAnim stand{};
    one->markHandle = LayoutAnim::ToHandle(&stand);
    two->PlaceMark(list, record);
    EXPECT_EQ(two, Team(0)->markUnit);
    EXPECT_EQ(0u, one->markHandle); // the first mark's animation is released

    // A card change deletes the mark unit: the team forgets it.
    second->CreateComboUnit();
    EXPECT_EQ(nullptr, Team(0)->markUnit);
    EXPECT_EQ(1, record->markShown[0]);
}

TEST_F(ComboUnitMarkTest, TheUnitNameChoosesTheMusic) {
    const ::Velk::Tools::SampleComboNames& names = ::Velk::Tools::SampleComboUnitNames();
    const int32_t row = AddUnitRow("mark", 2, 1);
    const int32_t card = AddCard("Owen", 0, row, 3, {{"Ann", 0}}, 1);
    Begin();
    ComboUnit& unit = *Place(0, 0, card)->chara.comboUnit;
    TestSupport::SoundCueRig rig;
    rig.Start(0, "resource/sound/test/CueSheet_BGM", {101, 111, 112, 114, 115, 116, 117, 118, 162, 181, 196}, "bgm");
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {SampleComboUnitName(1, 1), 111},  // group A by equality
        {SampleComboUnitName(1, 11), 114}, // equality only: no group
        {SampleComboUnitName(2, 12), 111}, // group A by containment
        {SampleComboUnitName(3, 5), 112},
        {SampleComboUnitName(6, 1), 115},
        {SampleComboUnitName(7, 2), 116},
        {SampleComboUnitName(10, 1), 117},
        {SampleComboUnitName(12, 1), 118},
        {SampleComboUnitName(15, 4), 101},
        {SampleComboUnitName(13, 2), 118}, // G (after another cue: the same music goes on playing)
        {SampleComboUnitName(16, 1), 162},
        {names.musicJ + "1", 181},
        {names.musicK + "1", 196},
        {names.musicK + names.musicJ, 181}, // both texts: L
        {"無名", 114},
    };
    for (const auto& [name, cue] : cases) {
        unit.unitName = name;
        unit.PlayUnitBgm();
        EXPECT_EQ(std::vector<int32_t>{cue}, rig.StartedCues()) << name;
    }
    rig.Stop();
}

} // namespace
} // namespace Vantor::Velk
