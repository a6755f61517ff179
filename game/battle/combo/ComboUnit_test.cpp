#include "game/battle/combo/ComboUnit.h"

#include "game/battle/BattleEffect.h"
#include "game/battle/combo/ComboRecipes.h"
#include "game/battle/combo/ComboTestSupport.h"
#include "game/battle/combo/ComboUnitFactory.h"
#include "game/battle/combo/ComboUnitMark.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/render/EffectObjectTestSupport.h"
#include "game/resource/SoundTestSupport.h"

namespace Vantor::Velk {
namespace {

using TestSupport::ComboFixture;
using ::Velk::Tools::SampleComboUnitName;

class ComboUnitTest : public ComboFixture {};

// A unit of series 1 row 2 (team power and guard) over the members Ann (form 0) and Bea (any form).
TEST_F(ComboUnitTest, ConstructionReadsTheCardAndItsUnitRow) {
    const int32_t negative = AddUnitRow(SampleComboUnitName(1, 2), 4, -1, " 光の板", "上段", "下段");
    const int32_t plain = AddUnitRow(SampleComboUnitName(1, 3), 5, 2, "影の板");
    const int32_t owner = AddCard("Ann", 0, negative, 1, {{"Bea", -1}, {"Cid", 0}, {"", 0}, {"Dan", 0}});
    const int32_t second = AddCard("Eve", 0, plain, 1, {{"Ann", 0}});
    Begin();
    BattleUnit* unit = Place(0, 0, owner);
    ASSERT_NE(nullptr, unit->chara.comboUnit);
    ComboUnit& combo = *unit->chara.comboUnit;
    EXPECT_EQ(1, combo.usesLeft);
    EXPECT_EQ(4, combo.threshold);
    EXPECT_EQ(4, combo.cost);                                               // a negative cost costs its threshold
    EXPECT_EQ((std::vector<std::string>{"Bea", "Cid"}), combo.memberNames); // stops at the empty name
    EXPECT_EQ((std::vector<int32_t>{-1, 0}), combo.memberForms);
    EXPECT_EQ(2, combo.GetMemberCount());
    EXPECT_EQ(3, combo.GetUnitCount());
    EXPECT_EQ(" 光の板", combo.plateName);
    EXPECT_EQ("光の板", combo.displayName);

    ASSERT_EQ(1, combo.ShowNamePlate(0));
    const EffectPlate& plate = *manager->GetEffectPlate();
    EXPECT_EQ("光の板", plate.GetCaption());
    EXPECT_EQ("上段", plate.GetText());
    EXPECT_EQ(1, plate.GetStyle()); // the leading space selects the style
    combo.ShowNamePlate(1);
    EXPECT_EQ("下段", plate.GetText());

    ComboUnit& other = *Place(1, 0, second)->chara.comboUnit;
    EXPECT_EQ(2, other.cost);
    EXPECT_EQ("影の板", other.displayName);
    other.ShowNamePlate(0);
    EXPECT_EQ(0, plate.GetStyle());
    EXPECT_EQ(1, plate.GetSide());
    EXPECT_EQ("影の板", plate.GetCaption());
}

TEST_F(ComboUnitTest, ReadinessNeedsUsesEnergyStaminaAndNoBlockFlag) {
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 3, 3);
    const int32_t owner = AddCard("Ann", 0, row, 1, {{"Bea", 0}});
    const int32_t partner = AddCard("Bea", 0, -1);
    Begin();
    BattleUnit* unit = Place(0, 0, owner);
    Place(0, 1, partner);
    ComboUnit& combo = *unit->chara.comboUnit;
    SetEnergy(0, 2);
    EXPECT_FALSE(combo.IsReady());
    EXPECT_FALSE(Team(0)->HasReadyComboUnit());
    SetEnergy(0, 3);
    EXPECT_TRUE(combo.IsReady());
    EXPECT_TRUE(Team(0)->HasReadyComboUnit());
    unit->stamina.stamina = 0; // never ready, even with a full gauge
    SetEnergy(0, 10);
    EXPECT_FALSE(combo.IsReady());
    EXPECT_FALSE(Team(0)->HasReadyComboUnit());
    unit->stamina.stamina = 50;
    unit->chara.SetFlag(ComboUnit::kBlockFlag, true, StatLayer::Battle);
    EXPECT_FALSE(combo.IsReady());
    unit->chara.SetFlag(ComboUnit::kBlockFlag, false, StatLayer::Battle);
    EXPECT_TRUE(combo.IsReady());
    combo.usesLeft = 0;
    EXPECT_FALSE(combo.IsReady());
    combo.usesLeft = 1;
    unit->chara.specialKind = 16; // the owner is gone
    EXPECT_FALSE(Team(0)->HasReadyComboUnit());
    unit->chara.specialKind = 0;
    {
        Menu::TutorialPhaseBattleBase tutorial;
        tutorial.blocksComboReadiness = 1;
        EXPECT_FALSE(Team(0)->HasReadyComboUnit());
    }
    EXPECT_TRUE(Team(0)->HasReadyComboUnit());
}

TEST_F(ComboUnitTest, PartnersMustBePresentFightingAndNotTheOwner) {
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    const int32_t owner = AddCard("Ann", 0, row, 1, {{"Ann", 0}, {"Bea", 0}});
    const int32_t bea = AddCard("Bea", 0, -1);
    const int32_t ann = AddCard("Ann", 0, -1);
    Begin();
    SetEnergy(0, 5);
    ComboUnit& combo = *Place(0, 0, owner)->chara.comboUnit;
    BattleUnit* partner = Place(0, 3, bea);
    EXPECT_FALSE(combo.CanActivateNow()); // the owner does not count as its own member
    BattleUnit* second = Place(0, 5, ann);
    EXPECT_TRUE(combo.CanActivateNow());
    for (auto change : {+[](BattleUnit* u) { u->stamina.stamina = 0; }, +[](BattleUnit* u) { u->chara.specialKind = 3; },
                        +[](BattleUnit* u) { u->actionState = 0; }}) {
        change(partner);
        EXPECT_FALSE(combo.CanActivateNow());
        partner->stamina.stamina = 100;
        partner->chara.specialKind = 0;
        partner->actionState = 1;
        EXPECT_TRUE(combo.CanActivateNow());
    }
    second->chara.specialKind = 16; // gone
    EXPECT_FALSE(combo.CanActivateNow());
}

TEST_F(ComboUnitTest, TryActivateTakesOneEntryPerMemberAndChecksTheLength) {
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    const int32_t owner = AddCard("Owen", 0, row, 1, {{"Ann", -1}, {"Ann", -1}});
    const int32_t ann = AddCard("Ann", 0, -1);
    const int32_t bea = AddCard("Bea", 0, -1);
    Begin();
    SetEnergy(0, 10);
    ComboUnit& combo = *Place(0, 0, owner)->chara.comboUnit;
    BattleUnit* first = Place(0, 1, ann);
    BattleUnit* other = Place(0, 2, bea);
    // One Ann that could be either member binds to the first only: the second member finds nothing.
    std::vector<BattleUnit*> once = {first};
    EXPECT_FALSE(combo.TryActivate(&once, true));
    EXPECT_TRUE(once.empty());
    BattleUnit* secondAnn = Place(0, 3, ann);
    std::vector<BattleUnit*> both = {other, first, secondAnn};
    EXPECT_TRUE(combo.TryActivate(&both, true));
    EXPECT_EQ((std::vector<BattleUnit*>{other}), both);
    // With anyCount false a list of the wrong length fails before any member is taken.
    std::vector<BattleUnit*> three = {first, secondAnn, other};
    EXPECT_FALSE(combo.TryActivate(&three, false));
    EXPECT_EQ(3u, three.size());
    std::vector<BattleUnit*> exact = {secondAnn, first};
    EXPECT_TRUE(combo.TryActivate(&exact, false));
    EXPECT_TRUE(exact.empty());
    // Not ready: nothing is tested.
    SetEnergy(0, 0);
    std::vector<BattleUnit*> again = {first, secondAnn};
    EXPECT_FALSE(combo.TryActivate(&again, false));
    EXPECT_EQ(2u, again.size());
}

TEST_F(ComboUnitTest, MembersOfAnyFormFollowTheDataRules) {
    const ::Velk::Tools::SampleComboNames& names = ::Velk::Tools::SampleComboUnitNames();
    const ::Velk::Tools::SampleCharaPair& pair = chara.pairs[0];
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    struct Case {
        std::string name;
        int32_t variant;
        int32_t form;
        bool member;
    };
    const std::vector<Case> cases = {
        {"Ann", 2, 0, true},                       // forms of one character without pair rows
        {pair.source, pair.sourceForm, 98, false}, // a pair row makes the variant another character
        {"Ann", 0, 0, true},
        {"Ann", 7, -1, true},              // any form
        {names.excluded[3], 2, -1, false}, // excluded in variants 2 and 3
        {names.excluded[3], 1, -1, true},
        {names.listed, 1, -1, true}, // form -1: variants 0 and 1
        {names.listed, 2, -1, false},
        {names.listed, 3, -2, true}, // forms below -1: variants 2 and 3
        {names.listed, 0, -2, false},
        {pair.source, pair.sourceForm, -1, false}, // a pair row of its own for the variant
    };
    std::vector<int32_t> owners;
    std::vector<int32_t> candidates;
    for (const Case& c : cases) {
        owners.push_back(AddCard("Owen", 0, row, 1, {{c.name, c.form}}));
        candidates.push_back(AddCard(c.name, c.variant, -1));
    }
    Begin();
    for (size_t index = 0; index < cases.size(); ++index) {
        ComboUnit& combo = *Place(0, 0, owners[index])->chara.comboUnit;
        BattleUnit* candidate = Place(0, 1, candidates[index]);
        EXPECT_EQ(cases[index].member, combo.IsMember(candidate, 0)) << index << " " << cases[index].name;
        EXPECT_EQ(cases[index].member, combo.IsMember(candidate, -1)) << index;
        EXPECT_FALSE(combo.IsMember(candidate, 1)) << index; // no member 1
    }
}

TEST_F(ComboUnitTest, PlacementNamesComeFromTheTables) {
    const ::Velk::Tools::SampleComboNames& names = ::Velk::Tools::SampleComboUnitNames();
    const ::Velk::Tools::SampleCharaPair& pair = chara.pairs[0];
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    const int32_t fixedForm = AddCard("Owen", 0, row, 1, {{pair.source, pair.sourceForm}});
    const int32_t anyForm =
        AddCard("Owen", 0, row, 1, {{"Zed", 0}, {names.transformed[2], -1}, {names.listed, -1}, {"Ann", -1}});
    Begin();
    ComboUnit& fixed = *Place(0, 0, fixedForm)->chara.comboUnit;
    EXPECT_EQ(pair.target, fixed.GetMemberDisplayName(pair.source, pair.sourceForm));
    EXPECT_EQ(pair.target, fixed.GetMemberFormName(pair.source, pair.sourceForm));
    EXPECT_EQ("Nobody", fixed.GetMemberDisplayName("Nobody", 0)); // no member: its own name
    EXPECT_EQ("", fixed.GetMemberFormName("Nobody", 0));

    ComboUnit& any = *Place(0, 1, anyForm)->chara.comboUnit;
    EXPECT_EQ("Zed", any.GetMemberFormName("Zed", 0));
    EXPECT_EQ(names.transformedForms[2], any.GetMemberFormName(names.transformed[2], 1));
    EXPECT_EQ(names.transformed[2], any.GetMemberDisplayName(names.transformed[2], 1));
    EXPECT_EQ(names.listedForms[0], any.GetMemberFormName(names.listed, 1));
    EXPECT_EQ("", any.GetMemberFormName(names.listed, 2));
    EXPECT_EQ("Ann", any.GetMemberFormName("Ann", 5));
}

TEST_F(ComboUnitTest, LinkingBindsTheFirstMatchingPlacedUnit) {
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    const int32_t owner = AddCard("Owen", 0, row, 1, {{"Ann", 0}, {"Bea", 0}, {"Ann", 0}});
    const int32_t ann = AddCard("Ann", 0, -1);
    const int32_t bea = AddCard("Bea", 0, -1);
    Begin();
    BattleUnit* own = Place(0, 0, owner);
    ComboUnit& combo = *own->chara.comboUnit;
    BattleUnit* a = Place(0, 1, ann);
    BattleUnit* b = Place(0, 2, bea);
    BattleUnit* late = Place(0, 3, ann);
    ComboSideList list{};
    list = {own, nullptr, b, a, late};
    combo.LinkMembers(list);
    EXPECT_EQ(own, combo.GetLinkedUnit(0));
    EXPECT_EQ(a, combo.GetLinkedUnit(1));
    EXPECT_EQ(b, combo.GetLinkedUnit(2));
    EXPECT_EQ(a, combo.GetLinkedUnit(3));       // one unit may serve two members
    EXPECT_EQ(nullptr, combo.GetLinkedUnit(4)); // past the unit count
    EXPECT_EQ(nullptr, combo.GetLinkedUnit(-1));
    EXPECT_TRUE(combo.AreLinkedUnitsActive());
    b->stamina.stamina = 0;
    EXPECT_FALSE(combo.AreLinkedUnitsActive());
}

// An accessory set: the owner (leader part, position 0) with two more parts.
class AccessoryComboTest : public ComboFixture {};

TEST_F(AccessoryComboTest, TheSetDecidesMembershipLinkingAndActivation) {
    const int32_t row = AddUnitRow(::Velk::Tools::SampleComboUnitName(1, 2), 2, 2);
    const std::string name = std::string(ComboUnitFactory::kAccessoryPrefix) + SampleComboUnitName(1, 2);
    const int32_t accessoryRow = AddUnitRow(name, 2, 2);
    (void)row;
    const int32_t owner = AddCard("Owen", 0, accessoryRow, ComboUnitFactory::kAccessorySeries);
    const int32_t part = AddCard("Part", 0, -1);
    Begin();
    SetEnergy(0, 5);
    BattleUnit* own = Place(0, 0, owner);
    BattleUnit* one = Place(0, 1, part);
    BattleUnit* two = Place(0, 2, part);
    BattleUnit* stranger = Place(0, 3, part);
    auto group = [](BattleUnit* unit, int32_t leader, int32_t position, int32_t last) {
        CardInfo* info = unit->chara.cardInfo.get();
        info->groupLeader = leader;
        info->groupPosition = position;
        info->groupLast = last;
    };
    group(own, 77, 0, 2);
    group(one, 77, 1, 0);
    group(two, 77, 2, 0);
    group(stranger, 12, 1, 0);
    own->CreateComboUnit();
    ASSERT_NE(nullptr, own->chara.comboUnit);
    ComboUnit& combo = *own->chara.comboUnit;
    EXPECT_EQ(ComboMembership::Accessory, combo.GetMembership());
    EXPECT_EQ(1, combo.isAccessory);
    EXPECT_EQ(2, combo.GetMemberCount());
    EXPECT_TRUE(combo.IsMember(one, 0));
    EXPECT_FALSE(combo.IsMember(one, 1));
    EXPECT_TRUE(combo.IsMember(two, 1));
    EXPECT_TRUE(combo.IsMember(two, -1));
    EXPECT_FALSE(combo.IsMember(stranger, -1));
    two->chara.specialKind = 3;
    EXPECT_FALSE(combo.IsMember(two, 1));
    two->chara.specialKind = 0;

    ComboSideList list{};
    list = {own, two, stranger, one};
    combo.LinkMembers(list);
    EXPECT_EQ(own, combo.GetLinkedUnit(0));
    EXPECT_EQ(one, combo.GetLinkedUnit(1));
    EXPECT_EQ(two, combo.GetLinkedUnit(2));

    std::vector<BattleUnit*> parts = {two, one};
    EXPECT_TRUE(combo.TryActivate(&parts, false));
    EXPECT_EQ(2u, parts.size()); // the list is not changed
    std::vector<BattleUnit*> missing = {one, stranger};
    EXPECT_FALSE(combo.TryActivate(&missing, false));
    std::vector<BattleUnit*> longer = {one, two, stranger};
    EXPECT_FALSE(combo.TryActivate(&longer, false));
    EXPECT_TRUE(combo.TryActivate(&longer, true));
    EXPECT_TRUE(combo.CanActivateNow());

    // A part that is not the leader carries no working unit.
    group(own, 77, 1, 2);
    EXPECT_FALSE(combo.IsMember(one, 0));
    // More than four other parts are held to four.
    group(own, 77, 0, 6);
    EXPECT_EQ(4, combo.GetMemberCount());
}

TEST_F(ComboUnitTest, CutInsPlayTheirCueAndScene) {
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    const int32_t owner = AddCard("Owen", 0, row, 1, {{"Ann", 0}});
    Begin();
    ComboUnit& combo = *Place(0, 0, owner)->chara.comboUnit;
    TestSupport::SoundCueRig rig;
    rig.Start(1, "resource/sound/test/CueSheet_BTL", {77, 108, 314}, "btl");
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases = {
        {1, {77}}, {2, {108}}, {0, {}}, {3, {}}, {-1, {}}};
    for (const auto& [value, cues] : cases) {
        combo.cutIn = value;
        // No layout pool here: the animation handle is 0 whatever the cut-in.
        EXPECT_EQ(0u, combo.PlayCutIn()) << value;
        EXPECT_EQ(cues, rig.StartedCues()) << value;
    }
    ComboUnitMark mark(combo.owner, ComboMembership::Ordinary);
    LayoutAnim stand{};
    mark.markHandle = LayoutAnim::ToHandle(&stand);
    EXPECT_EQ(0u, mark.AnnounceActivation(1)); // the layout lacks the scene: logged, none made
    EXPECT_EQ(std::vector<int32_t>{314}, rig.StartedCues());
    EXPECT_EQ(0u, mark.markHandle); // released
    rig.Stop();
}

TEST_F(ComboUnitTest, StartDemoLinksAndBindsActorsOnlyWithADemo) {
    const int32_t row = AddUnitRow(SampleComboUnitName(1, 2), 1, 1);
    const int32_t owner = AddCard("Owen", 0, row, 1, {{"Ann", 0}});
    const int32_t ann = AddCard("Ann", 0, -1);
    Begin();
    DemoPlayer demoPlayer;
    BattleUnit* own = Place(0, 0, owner);
    BattleUnit* a = Place(0, 1, ann);
    ComboUnit& combo = *own->chara.comboUnit;
    ComboSideList list{};
    list = {own, a};
    combo.hasDemo = 0;
    EXPECT_FALSE(combo.StartDemo(list, manager->GetTeamComboState()));
    EXPECT_EQ(a, combo.GetLinkedUnit(1)); // linked all the same
    combo.hasDemo = 1;
    const char* demoName = own->unitDemoName;
    own->unitDemoName = "";
    EXPECT_FALSE(combo.StartDemo(list, nullptr));
    own->unitDemoName = demoName;
    DemoPlayer* player = DemoPlayer::GetInstance();
    ASSERT_NE(nullptr, player);
    // No package in the demo slot: true without starting.
    EXPECT_TRUE(combo.StartDemo(list, nullptr));
    EXPECT_EQ(&own->chara, player->GetActor(0));
    EXPECT_EQ(&a->chara, player->GetActor(1));
    EXPECT_FALSE(player->IsRunning());
}

TEST(UnitActivationRecordTest, LookupsAnswerNothingOutsideTheirRanges) {
    Platform::Os::TestSupport::TempFolder folder("velk-combo");
    UnitActivationRecord record;
    BattleUnit unit;
    record.sideList[1][8] = &unit;
    record.slotEffects[0] = 41;
    record.slotEffects[8] = 49;
    EXPECT_EQ(&unit, record.GetSideListUnit(1, 8));
    EXPECT_EQ(nullptr, record.GetSideListUnit(1, 9));
    EXPECT_EQ(nullptr, record.GetSideListUnit(2, 0));
    EXPECT_EQ(nullptr, record.GetSideListUnit(-1, 0));
    EXPECT_EQ(nullptr, record.GetSideListUnit(1, -1));
    EXPECT_EQ(41, record.GetSlotEffect(0));
    EXPECT_EQ(49, record.GetSlotEffect(8));
    EXPECT_EQ(-1, record.GetSlotEffect(9));
    EXPECT_EQ(-1, record.GetSlotEffect(-1));
    record.slotEffects.fill(0);
}

class ComboRecordEffect : public RenderTesting::IdleEffectObject {};

TEST(UnitActivationRecordTest, TheRecordKillsItsElevenEffects) {
    BattleEffect::CreateManagers();
    EffectManager::SetTableEffectFactory(
        [](int32_t, int32_t, int32_t, float) { return std::make_unique<ComboRecordEffect>(); });
    EffectManager& manager = *BattleEffect::GetManager(0);
    std::vector<EffectInstance*> instances;
    {
        UnitActivationRecord record;
        for (EffectHandle& handle : record.slotEffects) {
            handle = manager.CreateScaled(3, 4, 1, 1.0f);
            instances.push_back(manager.Get(handle));
        }
        for (EffectHandle& handle : record.sideEffects) {
            handle = manager.CreateScaled(3, 5, 1, 1.0f);
            instances.push_back(manager.Get(handle));
        }
        const EffectHandle spare = manager.CreateScaled(3, 6, 1, 1.0f);
        instances.push_back(manager.Get(spare));
        for (EffectInstance* instance : instances) {
            ASSERT_NE(nullptr, instance);
            EXPECT_EQ(0u, instance->flags & kEffectKill);
        }
    }
    for (size_t index = 0; index < 11; ++index) {
        EXPECT_NE(0u, instances[index]->flags & kEffectKill) << index;
    }
    EXPECT_EQ(0u, instances[11]->flags & kEffectKill); // not the record's
    EffectManager::SetTableEffectFactory(nullptr);
    BattleEffect::ReleaseManagers();
}

} // namespace
} // namespace Vantor::Velk
