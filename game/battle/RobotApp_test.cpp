#include "game/battle/RobotApp.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/ItemBox.h"
#include "game/resource/FormBinding.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

TEST(RobotAppTest, FindDemoMatchesKindAndId) {
    EXPECT_EQ(RobotApp::FindDemo(1, 17), nullptr);
    EXPECT_EQ(RobotApp::FindDemo(0, 21), nullptr);
    const RobotAppDemo* defence = RobotApp::FindDemo(0, 20);
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->role, 2);
    EXPECT_EQ(defence->count, 2);
    EXPECT_STREQ(defence->largeForm, "resource/form/scene/battle/demo/app/robo/def/robo_def_22_big.xml");
    const RobotAppDemo* rumbo = RobotApp::FindDemo(0, 32);
    ASSERT_NE(rumbo, nullptr);
    EXPECT_STREQ(rumbo->form, rumbo->largeForm);
}

TEST(RobotAppTest, AppearancePairs) {
    const RobotApp::AppearancePairs pairs = RobotApp::MakeAppearance({0, 1, 2});
    const RobotApp::AppearancePairs expected = {{{"mask", "_default"},
                                                 {"lmissile", "01"},
                                                 {"rmissile", "01"},
                                                 {"lshield", "02"},
                                                 {"rshield", "02"}}};
    EXPECT_EQ(pairs, expected);
    // Values outside 0..2 read as 0.
    EXPECT_EQ(RobotApp::MakeAppearance({7, -1, 3})[0].second, "_default");
    EXPECT_EQ(RobotApp::MakeAppearance({7, -1, 3})[4].second, "_default");
}

TEST(RobotAppTest, OpponentAppearanceFromThePeerRecordOnlyInRemoteOpponentMode) {
    class PeerSession : public TestSupport::SimpleBattleSession {
    public:
        bool GetPeerAppearance(uint8_t out[3]) const override {
            out[0] = 2;
            out[1] = 2;
            out[2] = 1;
            return true;
        }
    } session;
    session.BeginBattle();
    ItemBox box;
    box.opponentAppearance = {1, 0, 2};
    box.sideItems[0].entry.values[0] = 2;
    EXPECT_EQ(RobotApp::ReadAppearance(1), (std::array<int32_t, 3>{1, 0, 2}));
    session.remoteOpponent = true;
    EXPECT_EQ(RobotApp::ReadAppearance(1), (std::array<int32_t, 3>{2, 2, 1}));
    session.battle->peerBattle = 1;
    EXPECT_EQ(RobotApp::ReadAppearance(1), (std::array<int32_t, 3>{1, 0, 2}));
    EXPECT_EQ(RobotApp::ReadAppearance(0), (std::array<int32_t, 3>{2, 0, 0}));
    session.EndBattle();
}

TEST(RobotAppTest, PetSlotBinding) {
    FormBindingSetHolder owner = FormBindingSetHolder::Create();
    RobotApp::BindPetSlot(&owner, 5, 1, 11, 22);
    const FormBinding* binding = owner.Get()->Get(1, 0);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->GetValues().names[0], "PET");
    EXPECT_EQ(binding->GetValues().first[0], 11);
    EXPECT_EQ(binding->GetValues().second[0], 22);
    EXPECT_EQ(binding->GetValues().third[0], 5);
    EXPECT_EQ(binding->GetValues().fourth[0], 0);
    FormBindingSetHolder empty;
    RobotApp::BindPetSlot(&empty, 5, 0, 11, 22); // no set: nothing
    RobotApp::BindPetSlot(nullptr, 5, 0, 11, 22);
}

} // namespace
} // namespace Vantor::Velk
