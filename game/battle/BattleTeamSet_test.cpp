#include "game/battle/BattleTeamSet.h"

#include "game/battle/BattleCharaTestSupport.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/data/GameDataManager.h"

#include "engine/core/JobGroup.h"
#include "engine/core/JobSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Vantor::Velk {
namespace {

class BattleTeamSetTest : public TestSupport::BattleCharaFixture {
protected:
    void AddExtraRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        writer.AddCpuProfile("default", {101, 101, 101, 101, 101, 101, 101, 101});
        writer.AddCpuProfile("mission", {103, 101, -1, 101, 999, 101, 101, 101});
        writer.AddCpuProfile(BattleTeamSet::kStoreLinkLossProfile, {102, 102, 102, 102, 102, 102, 102, 102});
        writer.AddMission(7, 1);
    }

    // Creates every unit of a side the way the load task does and polls each until it is prepared.
    void LoadSide(BattleTeamSet& set, int32_t side) {
        for (int32_t slot = 0; slot < 9; ++slot) {
            if (side == 0) {
                set.CreatePlayerUnit(slot);
            } else {
                set.CreateOpponentUnit(slot);
            }
            loader.Deliver();
            int32_t polls = 0;
            while (set.PrepareUnit(side, slot) == 0 && polls < 50) {
                ++polls;
            }
            ASSERT_LT(polls, 50) << "slot " << slot;
        }
    }

    TestSupport::SimpleBattleSession session;
};

TEST_F(BattleTeamSetTest, AFiveCardDeckLeavesTheLastSlotsEmptyAndReady) {
    for (int32_t card : {1, 3, 1, 2, 1}) {
        session.decks[0]->Append(card);
    }
    BattleTeamSet set;
    set.CreatePlayerUnit(0);
    EXPECT_EQ(0, set.PrepareUnit(0, 0)); // forms not arrived
    loader.Deliver();
    for (int32_t poll = 0; poll < 20 && set.PrepareUnit(0, 0) == 0; ++poll) {
    }
    EXPECT_EQ(1, set.PrepareUnit(0, 0));
    LoadSide(set, 0);
    const std::shared_ptr<BattleTeam> team = set.GetTeam(0);
    for (int32_t slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(slot < 5, team->GetUnit(slot) != nullptr) << slot;
        EXPECT_EQ(1, set.PrepareUnit(0, slot));
    }
    EXPECT_EQ(4, team->GetUnit(4)->chara.resourceSlot); // the player's units take slots 0-8
    EXPECT_EQ(5u, set.GetUnitJobCount());
    // A side-0 unit of ordinary kind keeps its position; the giant-common one (kind 4) moves and turns.
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), team->GetUnit(0)->chara.position);
    const BattleChara& turned = team->GetUnit(3)->chara;
    EXPECT_FLOAT_EQ(11.0f, turned.position[0]);
    EXPECT_FLOAT_EQ(0.1f, turned.position[1]);
    EXPECT_FLOAT_EQ(-6.0f, turned.position[2]);
    EXPECT_FLOAT_EQ(180.0f, turned.rotation[1]);
    EXPECT_EQ(nullptr, set.GetTeam(2));
}

TEST_F(BattleTeamSetTest, TheComputerOpponentComesFromItsProfile) {
    {
        BattleTeamSet set;
        set.GetTeam(1)->cpuProfile = nullptr;
        session.opponentId = 7; // mission 7: profile row 1
        LoadSide(set, 1);
        const std::shared_ptr<BattleTeam> team = set.GetTeam(1);
        EXPECT_NE(nullptr, team->GetUnit(0));
        EXPECT_EQ(nullptr, team->GetUnit(2)); // -1 in the profile
        EXPECT_EQ(nullptr, team->GetUnit(4)); // an id the database does not know
        ASSERT_NE(nullptr, team->GetUnit(3));
        const BattleChara& chara = team->GetUnit(3)->chara;
        EXPECT_EQ(13 - 4 + 3, chara.unitNumber); // 3 + 9
        EXPECT_GE(chara.resourceSlot, 9);
        EXPECT_FLOAT_EQ(-2.0f, chara.position[0]);
        EXPECT_FLOAT_EQ(0.1f, chara.position[1]);
        EXPECT_FLOAT_EQ(4.0f, chara.position[2]);
    }
    {
        // No opponent: the in-store link-loss profile.
        BattleTeamSet set;
        session.opponentId = -1;
        set.CreateOpponentUnit(0);
        ASSERT_NE(nullptr, set.GetTeam(1)->GetUnit(0));
        EXPECT_EQ(2, set.GetTeam(1)->GetUnit(0)->cardIndex);
    }
}

TEST_F(BattleTeamSetTest, OnlineStadiumDataAndThePeersDeck) {
    session.BeginBattle();
    session.tournament = true;
    BattleTeamSet set;
    set.CreateOpponentUnit(0); // no data
    EXPECT_EQ(nullptr, set.GetTeam(1)->GetUnit(0));
    session.opponentData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 0, 103, 101});
    set.CreateOpponentUnit(1);
    ASSERT_NE(nullptr, set.GetTeam(1)->GetUnit(1));
    EXPECT_EQ(1, set.GetTeam(1)->GetUnit(1)->cardIndex);
    set.CreateOpponentUnit(2); // data shorter than slot + 3
    EXPECT_EQ(nullptr, set.GetTeam(1)->GetUnit(2));

    session.tournament = false;
    session.battle->peerBattle = 1;
    session.decks[1]->Append(3);
    session.decks[1]->Append(500); // outside the database
    set.CreateOpponentUnit(0);
    ASSERT_NE(nullptr, set.GetTeam(1)->GetUnit(0));
    EXPECT_EQ(3, set.GetTeam(1)->GetUnit(0)->cardIndex);
    set.CreateOpponentUnit(4);
    EXPECT_EQ(nullptr, set.GetTeam(1)->GetUnit(4));
    session.EndBattle();
}

TEST_F(BattleTeamSetTest, AnOnlineTeamBattleWithoutASessionCountsTheLinkAsLost) {
    GameDataManager modes;
    modes.SetPlayMode(4);
    modes.SetSubMode(3);
    session.BeginBattle();
    session.battle->peerBattle = 1;
    session.decks[1]->Append(3);
    BattleTeamSet set;
    set.CreateOpponentUnit(0);
    // Not the peer's card 3: the computer path with the in-store profile (card 2).
    ASSERT_NE(nullptr, set.GetTeam(1)->GetUnit(0));
    EXPECT_EQ(2, set.GetTeam(1)->GetUnit(0)->cardIndex);
    session.EndBattle();
}

TEST_F(BattleTeamSetTest, EachJobRunsOncePerUpdateWithThePostStepsBetweenTheGroups) {
    JobSystem jobs;
    JobSystemConfig config;
    config.workerCount = 3;
    ASSERT_EQ(JobSystem::kOk, jobs.Start(config));
    // Each post-step notes the unit's motion frame: the first sees it before the character
    // updates, the second after them.
    std::vector<std::string> order;
    const auto frameOf = [](const BattleUnit& unit) {
        FrameTime frame;
        unit.chara.GetFormPlayer()->GetFrame(frame, 0);
        return std::to_string(static_cast<int32_t>(frame.frames));
    };
    BattleTeamSet::Hooks hooks;
    hooks.firstPostStep = [&](BattleUnit& unit) {
        order.push_back("first " + std::to_string(unit.chara.unitNumber) + " " + frameOf(unit));
    };
    hooks.secondPostStep = [&](BattleUnit& unit) {
        order.push_back("second " + std::to_string(unit.chara.unitNumber) + " " + frameOf(unit));
    };
    BattleTeamSet::SetHooks(hooks);
    for (int32_t card = 0; card < 8; ++card) {
        session.decks[0]->Append(1);
        session.decks[1]->Append(1);
    }
    session.opponentId = -1; // the in-store profile: eight cards
    for (int32_t battle = 0; battle < 2; ++battle) {
        BattleTeamSet set;
        LoadSide(set, 0);
        LoadSide(set, 1);
        // Slot 8 of each side (no deck reaches it) makes eighteen units.
        for (int32_t side = 0; side < 2; ++side) {
            ASSERT_EQ(1, set.GetTeam(side)->CreateUnit(side, 8, 1, 0, -1));
            set.AddUnitJob(set.GetTeam(side)->GetUnit(8));
            loader.Deliver();
            for (int32_t poll = 0; poll < 50 && set.PrepareUnit(side, 8) == 0; ++poll) {
            }
        }
        ASSERT_EQ(18u, set.GetUnitJobCount());
        // Count character updates through the frames the motions advance.
        std::vector<float> before;
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t slot = 0; slot < 9; ++slot) {
                if (BattleUnit* unit = set.GetTeam(side)->GetUnit(slot)) {
                    // Units are created hidden; the formation shows them.
                    unit->chara.flags &= ~BattleChara::kInactive;
                    FrameTime frame;
                    unit->chara.GetFormPlayer()->GetFrame(frame, 0);
                    before.push_back(frame.frames);
                }
            }
        }
        order.clear();
        // A count of team 0's HP figure shows whether the team job ran.
        HpPlate& plate = *set.GetTeam(0)->GetHpPlate();
        plate.SetHitPoints(100, 100);
        plate.AddHp(-40);
        set.Update();
        size_t index = 0;
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t slot = 0; slot < 9; ++slot) {
                if (const BattleUnit* unit = set.GetTeam(side)->GetUnit(slot)) {
                    FrameTime frame;
                    unit->chara.GetFormPlayer()->GetFrame(frame, 0);
                    EXPECT_EQ(before[index] + 1.0f, frame.frames) << "battle " << battle << " unit " << index;
                    ++index;
                }
            }
        }
        ASSERT_EQ(2 * set.GetUnitJobCount(), order.size());
        const size_t units = set.GetUnitJobCount();
        for (size_t unit = 0; unit < units; ++unit) {
            EXPECT_EQ("first", order[unit].substr(0, 5));
            EXPECT_EQ("second", order[units + unit].substr(0, 6));
            const std::string number = order[unit].substr(6, order[unit].rfind(' ') - 6);
            EXPECT_EQ(order[units + unit], "second " + number + " 1") << order[unit];
            EXPECT_EQ(order[unit], "first " + number + " 0");
        }
        EXPECT_EQ(HpPlate::kCountFrames - 1, plate.countLeft); // the team job ran
    }
    BattleTeamSet::SetHooks({});
    jobs.Shutdown();
}

} // namespace
} // namespace Vantor::Velk
