#include "game/battle/BattleSceneAbilityField.h"

#include "engine/graphics/DrawContext.h"
#include "game/battle/BattleInputServices.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/CardAreaMarker.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// An ability that fires at a set of timing codes. Each execution writes "<tag>@<code>" into the
// trace, with "+" when its own call voice (its banner voice cue) played since its last execution.
class AbilityFieldTestAbility : public CardAbility {
public:
    AbilityFieldTestAbility(BattleUnit* owner, std::set<int32_t> codes, std::string tag, int32_t voiceCue,
                            std::vector<std::string>* trace, TestSupport::RecordingAbilityServices* services)
        : CardAbility(owner, nullptr, 0), m_codes(std::move(codes)), m_tag(std::move(tag)), m_trace(trace),
          m_services(services) {
        bannerVoice = voiceCue;
        usesLeft = 100;
    }
    int32_t CheckCondition() override { return 6; }
    int32_t IsTiming(int32_t code) override { return m_codes.count(code) != 0 ? 1 : 0; }
    void OnTiming(int32_t code) override { m_lastCode = code; }
    int32_t OnExecute() override {
        const int32_t voices = m_services->CountSound(bannerVoice);
        m_trace->push_back(m_tag + "@" + std::to_string(m_lastCode) + (voices > m_voicesSeen ? "+" : "-"));
        m_voicesSeen = voices;
        return 0;
    }
    int32_t PlaysOwnDemo() override { return cinematic; }
    int32_t WantsInput() override { return wantsInput; }
    int32_t IsReady(Kestra::EmDrawContext*) override { return prepared; }
    int32_t IsDemoFinished() override { return demoFinished; }
    void DrawPassA(Kestra::EmDrawContext*) override { ++drawsA; }
    void DrawPassB(Kestra::EmDrawContext*) override { ++drawsB; }

    int32_t cinematic = 0;
    int32_t wantsInput = 0;
    int32_t prepared = 1;
    int32_t demoFinished = 1;
    int32_t drawsA = 0;
    int32_t drawsB = 0;

private:
    std::set<int32_t> m_codes;
    std::string m_tag;
    std::vector<std::string>* m_trace;
    TestSupport::RecordingAbilityServices* m_services;
    int32_t m_lastCode = -1;
    int32_t m_voicesSeen = 0;
};

// Answers the pointer the test sets and counts the voice stops.
class AbilityFieldTestInput : public BattleInputServices {
public:
    AbilityFieldTestInput() { SetBattleInputServices(this); }
    ~AbilityFieldTestInput() override { SetBattleInputServices(nullptr); }
    Input::PointerState GetPointer() override { return pointer; }
    bool HitTest(uint64_t, float, float) override { return false; }
    bool IsVoicePlaying() override { return false; }
    void StopVoice() override { ++voiceStops; }
    Input::PointerState pointer;
    int32_t voiceStops = 0;
};

class BattleSceneAbilityFieldTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        state->settings.battleType = 1; // no system bonuses at code 3
    }
    AbilityFieldTestAbility* Add(int32_t team, int32_t slot, int32_t abilitySlot, std::set<int32_t> codes,
                                 const std::string& tag) {
        BattleUnit* unit = manager->GetTeam(team)->GetUnit(slot);
        if (unit == nullptr) {
            unit = AddUnit(team, slot);
            unit->stamina.stamina = 100;
        }
        auto ability = std::make_unique<AbilityFieldTestAbility>(unit, std::move(codes), tag, 500 + nextCue++, &trace,
                                                                 &services);
        ability->slotIndex = abilitySlot;
        AbilityFieldTestAbility* raw = ability.get();
        unit->chara.SetAbility(abilitySlot, std::move(ability));
        return raw;
    }
    BattleSceneAbilityField* Place(int32_t code) {
        auto scene = std::make_unique<BattleSceneAbilityField>(code);
        BattleSceneAbilityField* raw = scene.get();
        manager->RequestScene(std::move(scene));
        manager->ApplySceneChange();
        return raw;
    }
    // Updates the battle until the running scene is no longer the ability-field scene (or the limit).
    int32_t RunWhileAbilityField(int32_t limit = 20000) {
        int32_t frames = 0;
        while (frames < limit && manager->GetTopScene() != nullptr &&
               manager->GetTopScene()->GetName() == "BattleSceneAbilityField") {
            manager->Update();
            ++frames;
        }
        return frames;
    }

    std::vector<std::string> trace;
    int32_t nextCue = 0;
};

TEST_F(BattleSceneAbilityFieldTest, CodeTwoWalksTwoZeroOneThreeWithTheCallsOfEachCode) {
    Add(0, 0, 0, {2, 0, 1, 3}, "A");
    Add(0, 1, 0, {0, 1}, "B");
    Add(1, 0, 0, {2, 0, 1}, "C");
    Place(Timing::kBattleBegin);
    manager->Update();
    ASSERT_NE(manager->GetState().GetPendingScene(), nullptr);
    EXPECT_EQ(manager->GetState().GetPendingScene()->GetName(), "BattleSceneRoundCall");
    RunWhileAbilityField();
    ASSERT_NE(manager->GetTopScene(), nullptr);
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneRoundCall");

    // The codes in walk order, and per code which abilities played their call.
    std::vector<std::string> codes;
    std::map<std::string, std::set<std::string>> calls;
    std::map<std::string, std::set<std::string>> silent;
    for (const std::string& entry : trace) {
        const std::string tag = entry.substr(0, 1);
        const std::string code = entry.substr(2, entry.size() - 3);
        if (codes.empty() || codes.back() != code) {
            codes.push_back(code);
        }
        (entry.back() == '+' ? calls : silent)[code].insert(tag);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"2", "0", "1", "3"}));
    EXPECT_EQ(trace.size(), 9u);
    EXPECT_EQ(calls["2"], (std::set<std::string>{"A", "C"}));
    EXPECT_EQ(calls["3"], (std::set<std::string>{"A"}));
    // Codes 0 and 1: the first ability of each side only (A before B in team 0's slot order).
    EXPECT_EQ(calls["0"], (std::set<std::string>{"A", "C"}));
    EXPECT_EQ(silent["0"], (std::set<std::string>{"B"}));
    EXPECT_EQ(calls["1"], (std::set<std::string>{"A", "C"}));
    EXPECT_EQ(silent["1"], (std::set<std::string>{"B"}));
    EXPECT_EQ(manager->GetState().round, 1);
}

TEST_F(BattleSceneAbilityFieldTest, EachCodeWalksItsChainAndAppliesItsSuccessor) {
    struct Case {
        int32_t code;
        std::vector<std::string> codes;
        const char* successor;
    };
    const Case cases[] = {
        {Timing::kAfterAppMain, {"4", "5"}, "BattleSceneTessorSorbSlot"},
        {Timing::kPreStrategy, {"10"}, "BattleSceneStrategy"},
        {Timing::kStrategyEnd, {"11"}, "BattleSceneCaaCapsule"},
        {Timing::kAfterCapsule, {"13", "14"}, "BattleSceneCaaChange"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code);
        manager->Begin();
        state->hpPlates[0].hp = state->hpPlates[0].maxHp = 1000;
        state->settings.battleType = 1;
        trace.clear();
        Add(0, 0, 0, {4, 5, 10, 11, 13, 14}, "A");
        Place(test.code);
        RunWhileAbilityField();
        std::vector<std::string> codes;
        for (const std::string& entry : trace) {
            codes.push_back(entry.substr(2, entry.size() - 3));
        }
        EXPECT_EQ(codes, test.codes);
        ASSERT_NE(manager->GetTopScene(), nullptr);
        EXPECT_EQ(manager->GetTopScene()->GetName(), test.successor);
    }
}

TEST_F(BattleSceneAbilityFieldTest, DecideCutsTheFireWaitOnlyAfterItsFirstThirtyFrames) {
    struct Case {
        const char* name;
        int32_t framesBeforePress;
        bool pointer;
        bool cut;
    };
    const Case cases[] = {
        {"pointer after 10 frames", 10, true, false},
        {"pointer after 30 frames", 30, true, false},
        {"pointer after 31 frames", 31, true, true},
        {"decide after 31 frames", 31, false, true},
    };
    AbilityFieldTestInput input;
    class DecideButton : public GameInput::TriggerSource {
    public:
        bool IsKeyTriggered(uint64_t id) const override { return pressed && id == BattleManager::kDecideMask; }
        bool IsPadTriggered(uint64_t) const override { return false; }
        // Nothing is held or released.
        bool IsKeyDown(uint64_t) const override { return false; }
        bool IsKeyReleased(uint64_t) const override { return false; }
        bool IsPadDown(uint64_t) const override { return false; }
        bool IsPadReleased(uint64_t) const override { return false; }
        bool pressed = false;
    } button;
    GameInput::SetTriggerSource(&button);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        manager->Begin();
        state->hpPlates[0].hp = state->hpPlates[0].maxHp = 1000;
        trace.clear();
        Add(0, 0, 0, {10}, "A");
        BattleSceneAbilityField* scene = Place(Timing::kPreStrategy);
        for (int32_t frame = 0; frame < 1000 && trace.empty(); ++frame) {
            manager->Update();
        }
        ASSERT_EQ(scene->GetFieldWait(), BattleSceneAbilityField::kFireWait);
        for (int32_t frame = 0; frame < test.framesBeforePress; ++frame) {
            manager->Update();
        }
        input.pointer.triggered = test.pointer ? 1 : 0;
        button.pressed = !test.pointer;
        const int32_t stopsBefore = input.voiceStops;
        manager->Update();
        input.pointer.triggered = 0;
        button.pressed = false;
        if (test.cut) {
            EXPECT_EQ(scene->GetFieldWait(), 0);
            EXPECT_EQ(scene->step, BattleSceneAbilityField::kEndOfChain); // no next ability
            EXPECT_EQ(input.voiceStops, stopsBefore + 1);
        } else {
            EXPECT_EQ(scene->GetFieldWait(), BattleSceneAbilityField::kFireWait - test.framesBeforePress - 1);
            EXPECT_EQ(scene->step, BattleSceneAbilityField::kAfterFire);
            EXPECT_EQ(input.voiceStops, stopsBefore);
        }
    }
    GameInput::SetTriggerSource(nullptr);
}

TEST_F(BattleSceneAbilityFieldTest, CodeFourteenPlaysTheCollectedAbilitiesThenTheOrbList) {
    GetBattleRootValues().ruleValue = 3;
    AbilityFieldTestAbility* first = Add(0, 0, 0, {14}, "A");
    AbilityFieldTestAbility* second = Add(1, 0, 0, {14}, "C");
    BattleTeam* team = manager->GetTeam(0).get();
    team->GetUnit(0)->holdsBall = 1;
    team->hasQuellanLevel = true;
    team->quellanLevel.level = 2;
    BattleSceneAbilityField* scene = Place(Timing::kAfterCapsuleLate);
    std::vector<CardAbility*> played;
    for (int32_t frame = 0; frame < 5000 && scene->step != BattleSceneAbilityField::kApplySuccessor; ++frame) {
        manager->Update();
        CardAbility* current = scene->GetCurrentAbility();
        if (current != nullptr && (played.empty() || played.back() != current)) {
            played.push_back(current);
        }
    }
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(std::set<CardAbility*>(played.begin(), played.begin() + 2), (std::set<CardAbility*>{first, second}));
    ASSERT_EQ(state->rowObjects[0].size(), 1u);
    EXPECT_EQ(played[2], state->rowObjects[0][0].get());
    EXPECT_TRUE(scene->IsOrbListMode());
    EXPECT_EQ(state->rowObjects[0][0]->usesLeft, 0); // executed
}

TEST_F(BattleSceneAbilityFieldTest, RoundEndCountsTheRoundAndReachesTheJudgementAfterTheLastRound) {
    struct Case {
        int32_t round;
        const char* next;
    };
    const Case cases[] = {{4, "BattleSceneRoundCall"}, {5, "BattleSceneJudgement"}};
    for (const Case& test : cases) {
        manager->Begin();
        state->round = test.round;
        Place(Timing::kEndRound);
        EXPECT_LT(RunWhileAbilityField(), 5);
        EXPECT_EQ(state->round, test.round + 1);
        ASSERT_NE(manager->GetTopScene(), nullptr);
        EXPECT_EQ(manager->GetTopScene()->GetName(), test.next);
    }
}

TEST_F(BattleSceneAbilityFieldTest, ACodeOutsideTheTableStaysInItsEndStep) {
    BattleSceneAbilityField* scene = Place(99);
    for (int32_t frame = 0; frame < 10; ++frame) {
        manager->Update();
    }
    EXPECT_EQ(manager->GetTopScene(), scene);
    EXPECT_EQ(scene->step, BattleSceneAbilityField::kEndOfChain);
    EXPECT_EQ(manager->GetState().GetPendingScene(), nullptr);
}

TEST_F(BattleSceneAbilityFieldTest, ACinematicDrawsThroughPassesOneAndTwoOnlyInCinematicMode) {
    AbilityFieldTestAbility* ability = Add(0, 0, 0, {10}, "A");
    ability->wantsInput = 1;
    ability->cinematic = 1;
    ability->demoFinished = 0;
    // A shown marker with its effects running, and a hidden one the scene leaves alone.
    BattleUnit* holder = manager->GetTeam(0)->GetUnit(0);
    holder->cardAreaMarker = std::make_unique<CardAreaMarker>();
    holder->cardAreaMarker->shown = 1;
    holder->cardAreaMarker->flags = CardAreaMarker::kEffectsOn;
    BattleUnit* other = AddUnit(1, 4);
    other->cardAreaMarker = std::make_unique<CardAreaMarker>();
    BattleSceneAbilityField* scene = Place(Timing::kPreStrategy);
    Kestra::EmDrawContext context;
    manager->Update(); // step 0: the ability asks to be waited for
    manager->DrawPass1(&context);
    EXPECT_EQ(ability->drawsA, 0); // not yet in cinematic mode
    while (scene->step != BattleSceneAbilityField::kCinematic) {
        manager->Update();
    }
    EXPECT_EQ(manager->IsAbilityCinematicMode(), 1);
    EXPECT_EQ(holder->cardAreaMarker->flags & CardAreaMarker::kEffectsOn, 0u);
    EXPECT_EQ(holder->cardAreaMarker->stoppedParts, 0x1FFu);
    EXPECT_EQ(other->cardAreaMarker->flags, 0u);
    // The cinematic moves the unit freely; its position was saved before.
    BattleUnit* owner = manager->GetTeam(0)->GetUnit(0);
    const float savedX = owner->chara.position[0];
    owner->chara.position[0] = savedX + 42.0f;
    manager->DrawPass1(&context);
    manager->DrawPass2(&context);
    EXPECT_EQ(ability->drawsA, 1);
    EXPECT_EQ(ability->drawsB, 1);
    manager->SetAbilityCinematicMode(0);
    manager->DrawPass1(&context);
    manager->DrawPass2(&context);
    EXPECT_EQ(ability->drawsA, 1);
    EXPECT_EQ(ability->drawsB, 1);
    // The cinematic ends: the mode is cleared and the walk goes on to the call and the firing.
    manager->SetAbilityCinematicMode(1);
    ability->demoFinished = 1;
    RunWhileAbilityField();
    EXPECT_EQ(manager->IsAbilityCinematicMode(), 0);
    EXPECT_FLOAT_EQ(owner->chara.position[0], savedX);
    EXPECT_EQ(holder->cardAreaMarker->flags & CardAreaMarker::kEffectsOn, CardAreaMarker::kEffectsOn);
    EXPECT_EQ(other->cardAreaMarker->flags, 0u);
    EXPECT_EQ(trace, (std::vector<std::string>{"A@10+"}));
    EXPECT_EQ(manager->GetTopScene()->GetName(), "BattleSceneStrategy");
}

} // namespace
} // namespace Vantor::Velk
