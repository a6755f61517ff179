#include "game/battle/BattleManager.h"

#include "engine/graphics/DrawContext.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleInputServices.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleSortLayer.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/CardAreaMarker.h"
#include "game/battle/FieldEffect.h"
#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability_cinematics/BattleSceneCaaCapsule.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/battle/PowerPlates.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/ClashManager.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/demo/DemoSequencerHolder.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/GameDataManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/layout/CommonButtonPrompt.h"
#include "game/resource/layout/CountdownTimer.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/GameInput.h"
#include "game/data/StartupTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// A scene that writes what the stack does with it into a shared log ("A start", "A update", ...).
class BattleManagerTestScene : public BattleScene {
public:
    BattleManagerTestScene(std::string tag, std::vector<std::string>* log) : BattleScene("Test" + tag), m_tag(std::move(tag)), m_log(log) {}
    ~BattleManagerTestScene() override { Write("deleted"); }
    void Start() override {
        BattleScene::Start();
        Write("start");
    }
    void Update() override {
        Write("update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnTerminate(BattleScene* successor) override {
        Write(successor != nullptr ? "terminate for " + successor->GetName() : "terminate");
    }
    void DrawPass1(Kestra::EmDrawContext*) override { Write("draw1"); }
    void Prepare() override { Write("prepare"); }
    int32_t IsReady() override { return ready; }
    void Resume(int32_t code) override { Write("resume " + std::to_string(code)); }

    std::function<void()> onUpdate;
    int32_t ready = 1;

private:
    void Write(const std::string& what) { m_log->push_back(m_tag + " " + what); }
    std::string m_tag;
    std::vector<std::string>* m_log;
};

// Answers the pointer the test sets and hits prompts inside a rectangle of layout space.
class BattleManagerTestInput : public BattleInputServices {
public:
    BattleManagerTestInput() { SetBattleInputServices(this); }
    ~BattleManagerTestInput() override { SetBattleInputServices(nullptr); }
    Input::PointerState GetPointer() override { return pointer; }
    bool HitTest(uint64_t anim, float x, float y) override { return anim != 0 && x >= 100 && x < 200 && y >= 100 && y < 200; }
    bool IsVoicePlaying() override { return false; }
    void StopVoice() override {}
    Input::PointerState pointer;
};

// Answers one button mask as triggered.
class BattleManagerTestButtons : public GameInput::TriggerSource {
public:
    BattleManagerTestButtons() { GameInput::SetTriggerSource(this); }
    ~BattleManagerTestButtons() override { GameInput::SetTriggerSource(nullptr); }
    bool IsKeyTriggered(uint64_t id) const override { return id == pressed; }
    bool IsPadTriggered(uint64_t) const override { return false; }
    // Nothing is held or released.
    bool IsKeyDown(uint64_t) const override { return false; }
    bool IsKeyReleased(uint64_t) const override { return false; }
    bool IsPadDown(uint64_t) const override { return false; }
    bool IsPadReleased(uint64_t) const override { return false; }
    uint64_t pressed = 0;
};

class BattleManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        session.BeginBattle();
        manager = GetBattleManager();
        manager->Begin();
    }
    std::unique_ptr<BattleManagerTestScene> Scene(const std::string& tag) {
        return std::make_unique<BattleManagerTestScene>(tag, &log);
    }
    // Puts a first scene at level 0 as the load task does.
    BattleManagerTestScene* Run(const std::string& tag) {
        auto scene = Scene(tag);
        BattleManagerTestScene* raw = scene.get();
        manager->RequestScene(std::move(scene));
        manager->ApplySceneChange();
        manager->Update();
        log.clear();
        return raw;
    }

    // The log outlives the battle: the scenes write into it when the battle deletes them.
    std::vector<std::string> log;
    TestSupport::SimpleBattleSession session;
    BattleManager* manager = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(BattleManagerTest, SceneStackCases) {
    struct Case {
        const char* name;
        std::function<void(BattleManagerTest&)> run;
        Log expected;
    };
    const Case cases[] = {
        {"a second request at one level deletes the first at once",
         [](BattleManagerTest& t) {
             t.manager->RequestScene(t.Scene("A"));
             t.manager->RequestScene(t.Scene("B"));
             EXPECT_TRUE(t.manager->IsSceneChangeReady());
             EXPECT_EQ(t.manager->ApplySceneChange(), 0);
             t.manager->Update();
             EXPECT_EQ(t.manager->GetTopScene()->GetName(), "TestB");
         },
         {"A prepare", "A deleted", "B prepare", "B start", "B update"}},
        {"an apply with nothing pending retires the running scene and empties its level",
         [](BattleManagerTest& t) {
             t.Run("A");
             t.manager->ApplySceneChange();
             EXPECT_EQ(t.manager->GetTopScene(), nullptr);
             t.manager->Update(); // the retired scene goes; no running scene: skipped and logged
             t.manager->Update();
             Kestra::EmDrawContext context;
             t.manager->DrawPass1(&context);
             t.manager->ReplaceScene(t.Scene("B")); // replacing nothing places the scene
             EXPECT_EQ(t.manager->GetTopScene()->GetName(), "TestB");
         },
         {"A terminate", "A deleted"}},
        {"a pushed scene's predecessor is drawn underneath and resumes on the pop",
         [](BattleManagerTest& t) {
             t.Run("A");
             t.manager->PushScene(t.Scene("B"));
             t.manager->Update();
             Kestra::EmDrawContext context;
             t.manager->DrawPass1(&context);
             t.manager->PopScene();
             t.manager->Update();
             EXPECT_EQ(t.manager->GetTopScene()->GetName(), "TestA");
         },
         {"B start", "B update", "A draw1", "B draw1", "B terminate", "A resume 0", "B deleted", "A update"}},
        {"a replaced scene is drawn once more in its frame",
         [](BattleManagerTest& t) {
             BattleManagerTestScene* a = t.Run("A");
             a->onUpdate = [&t] { t.manager->ReplaceScene(t.Scene("B")); };
             t.manager->Update(); // A replaces itself inside its own update
             Kestra::EmDrawContext context;
             t.manager->DrawPass1(&context);
             t.manager->Update();
             t.manager->DrawPass1(&context);
         },
         {"A update", "A terminate for TestB", "A draw1", "A deleted", "B start", "B update", "B draw1"}},
        {"two retirements in one frame keep both scenes until the next update",
         [](BattleManagerTest& t) {
             t.Run("A");
             t.manager->ReplaceScene(t.Scene("B"));
             t.manager->ReplaceScene(t.Scene("C"));
             t.manager->Update();
         },
         {"A terminate for TestB", "B terminate for TestC", "A deleted", "B deleted", "C start", "C update"}},
        {"a pop terminates and deletes a pending successor of the popped level",
         [](BattleManagerTest& t) {
             t.Run("A");
             t.manager->PushScene(t.Scene("B"));
             t.manager->RequestScene(t.Scene("P"));
             t.manager->PopScene();
             EXPECT_EQ(t.manager->GetState().GetPendingScene(), nullptr);
             t.manager->Update();
         },
         {"P prepare", "B terminate", "P terminate", "P deleted", "A resume 0", "B deleted", "A update"}},
        {"a push at the last level is refused and the scene deleted",
         [](BattleManagerTest& t) {
             t.Run("A");
             for (int32_t level = 1; level < BattleState::kSceneLevels; ++level) {
                 t.manager->PushScene(std::make_unique<BattleManagerTestScene>("L", &t.log));
             }
             t.log.clear();
             t.manager->PushScene(t.Scene("X"));
             EXPECT_EQ(t.manager->GetState().top, BattleState::kSceneLevels - 1);
         },
         {"X deleted"}},
        {"the change waits for the running scene's permission and the pending scene's readiness",
         [](BattleManagerTest& t) {
             BattleManagerTestScene* a = t.Run("A");
             auto next = t.Scene("B");
             next->ready = 0;
             BattleManagerTestScene* b = next.get();
             t.manager->RequestScene(std::move(next));
             EXPECT_FALSE(t.manager->IsSceneChangeReady());
             a->flags |= BattleScene::kChangeAllowed;
             EXPECT_FALSE(t.manager->IsSceneChangeReady());
             b->ready = 1;
             EXPECT_TRUE(t.manager->IsSceneChangeReady());
         },
         {"B prepare"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        manager->Begin();
        log.clear();
        test.run(*this);
        EXPECT_EQ(log, test.expected);
        manager->Begin();
    }
}

TEST_F(BattleManagerTest, PastLastRound) {
    struct Case {
        int32_t playMode;
        int32_t workspaceRounds;
        int32_t round;
        bool past;
    };
    const Case cases[] = {
        {0, 0, 5, false}, {0, 0, 6, true}, {2, 3, 3, false}, {2, 3, 4, true}, {1, 3, 4, false},
    };
    GameDataManager gameData;
    for (const Case& test : cases) {
        gameData.SetPlayMode(test.playMode);
        gameData.GetMissionWorkspace()->SetRoundCount(test.workspaceRounds);
        manager->GetState().round = test.round;
        EXPECT_EQ(manager->IsPastLastRound(), test.past) << test.playMode << " " << test.round;
    }
}

TEST_F(BattleManagerTest, AHeroLabMissionChecksTheRoundUntilItsLatchIsSet) {
    class RoundMission : public HeroLaboMission {
    public:
        bool CheckRound(int32_t round, int32_t* latch) override {
            ++checks;
            if (round >= 3) {
                *latch = 1;
                return true;
            }
            return false;
        }
        int32_t checks = 0;
    };
    GameDataManager gameData;
    gameData.SetPlayMode(5);
    HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
    ASSERT_NE(heroLabo, nullptr);
    heroLabo->running = true;
    auto mission = std::make_unique<RoundMission>();
    RoundMission* raw = mission.get();
    heroLabo->mission = std::move(mission);
    for (int32_t round : {2, 3, 4}) {
        manager->GetState().round = round;
        EXPECT_FALSE(manager->IsPastLastRound()) << round;
    }
    EXPECT_EQ(raw->checks, 2); // round 4 is not asked: the latch is set
    EXPECT_EQ(heroLabo->roundConditionMet, 1);
}

TEST_F(BattleManagerTest, TheSpecialOrbBurstIsReachedWhenItsUsesAreSpent) {
    class OrbAbility : public CardAbility {
    public:
        explicit OrbAbility(const CardData::AbilityRecord* record) : CardAbility(nullptr, record, 0) {}
        int32_t OnExecute() override { return 0; }
    };
    EXPECT_FALSE(manager->ReachedSpecialOrbBurst()); // no name in the game data
    GameDataFile data;
    ASSERT_TRUE(data.Parse("[AbilityNames]\nField.SpecialOrbBurst = Burst\n"));
    GameData::Install(std::move(data));
    AbilityNameTables::Reload();
    static const char kBurst[] = "Burst";
    CardData::AbilityRecord burst{};
    burst.name = kBurst;
    auto ability = std::make_unique<OrbAbility>(&burst);
    OrbAbility* raw = ability.get();
    manager->AddRowObject(1, std::make_unique<OrbAbility>(&burst)); // row 1 is not searched
    raw->usesLeft = 0;
    EXPECT_FALSE(manager->ReachedSpecialOrbBurst());
    manager->AddRowObject(0, std::move(ability));
    EXPECT_TRUE(manager->ReachedSpecialOrbBurst());
    raw->usesLeft = 1;
    EXPECT_FALSE(manager->ReachedSpecialOrbBurst());
    GameData::Install(GameDataFile());
    AbilityNameTables::Reload();
    GameData::Reset();
}

TEST_F(BattleManagerTest, AnAbilityCinematicHidesTheStageCharacterUnderItsName) {
    BattleStage* stage = manager->GetStage();
    stage->SetForm(BattleStage::kStageCharacter, std::make_unique<FormPlayer>());
    manager->RequestScene(std::make_unique<BattleSceneCaaCapsule>());
    manager->ApplySceneChange();
    manager->SetAbilityCinematicMode(1);
    EXPECT_EQ(stage->savedVisibility.count("BattleSceneCaaCapsule"), 1u);
    manager->SetAbilityCinematicMode(0);
    Run("A"); // not a cinematic: nothing is remembered
    manager->SetDemoPlayerMode(1);
    EXPECT_EQ(stage->savedVisibility.size(), 1u);
}

TEST_F(BattleManagerTest, TheUpdateTicksTheTimerStepsThePromptsAndCuesTheFieldEffect) {
    Run("A");
    CountdownTimer* timer = manager->GetTimer();
    timer->Start(10, 90, true);
    ASSERT_EQ(timer->flags & (CountdownTimer::kRunning | CountdownTimer::kShown),
              CountdownTimer::kRunning | CountdownTimer::kShown);
    const uint32_t before = timer->remaining;
    manager->Update();
    EXPECT_EQ(timer->remaining, before - 1);
    // A tutorial phase that keeps the timer from running.
    {
        Menu::TutorialPhaseBattleBase tutorial;
        Menu::TutorialPhase phase;
        phase.timerRun = 0;
        tutorial.currentPhase = &phase;
        tutorial.phaseRunning = true;
        manager->Update();
        EXPECT_EQ(timer->remaining, before - 1);
    }
    // Prompts: phase 6 hides at once.
    manager->GetPrompt(2)->state = CommonButtonPrompt::kHideNow;
    manager->Update();
    EXPECT_EQ(manager->GetPrompt(2)->state, CommonButtonPrompt::kHidden);
    // The field effect's animation cues 87 at frame 35 and 138 at frame 52 while it runs.
    TestSupport::RecordingAbilityServices sounds;
    LayoutAnim record{};
    record.frame = 35.0f;
    FieldEffect* effect = manager->GetFieldEffect();
    effect->anim = LayoutAnim::ToHandle(&record);
    manager->Update(); // not running: no cue
    effect->flags |= FieldEffect::kAnimating;
    manager->Update();
    record.frame = 52.4f;
    manager->Update();
    record.frame = 53.0f;
    manager->Update();
    effect->anim = 0;
    ASSERT_EQ(sounds.sounds.size(), 2u);
    EXPECT_EQ(sounds.sounds[0].cue, 87);
    EXPECT_EQ(sounds.sounds[1].cue, 138);
    EXPECT_EQ(sounds.sounds[1].sheet, 1);
}

TEST_F(BattleManagerTest, BadIndexesAnswerNothing) {
    EXPECT_EQ(manager->GetTeam(-1), nullptr);
    EXPECT_EQ(manager->GetTeam(2), nullptr);
    EXPECT_NE(manager->GetTeam(1), nullptr);
    EXPECT_EQ(manager->GetTeamView(2), nullptr);
    EXPECT_EQ(manager->GetTeamView(-1), nullptr);
    EXPECT_NE(manager->GetTeamView(1), nullptr);
    EXPECT_EQ(manager->GetPrompt(3), nullptr);
    EXPECT_EQ(manager->GetPrompt(-1), nullptr);
    EXPECT_NE(manager->GetPrompt(2), nullptr);
    manager->AddRowObject(-1, nullptr);
    manager->AddRowObject(2, nullptr);
    EXPECT_TRUE(manager->GetState().rowObjects[0].empty());
    std::vector<BattleUnit*> units;
    BattleUnit* unit = reinterpret_cast<BattleUnit*>(&units);
    BattleManager::AddUniqueUnit(&units, unit);
    BattleManager::AddUniqueUnit(&units, unit);
    EXPECT_EQ(units.size(), 1u);
}

TEST_F(BattleManagerTest, BeginResetsTheBattleAndUpdateHoldsForThePauseOfATutorialPhase) {
    BattleState& state = manager->GetState();
    state.round = 4;
    state.flags = 0x112;
    state.sceneFlags = {0, 0, 0};
    BattleList::GetInstance().count = 3;
    manager->Begin();
    EXPECT_EQ(BattleList::GetInstance().count, 0);
    EXPECT_EQ(state.round, 1);
    EXPECT_EQ(state.flags, 0u);
    EXPECT_EQ(state.sceneFlags, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(state.savedStageColour, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_NE(state.countdownTimer, nullptr);
    EXPECT_NE(state.teamSet, nullptr);
    EXPECT_EQ(state.animSlots.Count(), 9);

    BattleManagerTestScene* scene = Run("A");
    Menu::TutorialPhaseBattleBase tutorial;
    Menu::TutorialPhase phase;
    phase.hold = 1;
    tutorial.currentPhase = &phase;
    manager->Update();
    EXPECT_TRUE(log.empty());
    phase.hold = 0;
    manager->Update();
    EXPECT_EQ(log, (Log{"A update"}));
    scene->wait = 2;
    manager->Update();
    EXPECT_EQ(scene->wait, 1);
}

TEST_F(BattleManagerTest, RelayBattleOpensTheStampWindowOnceAndWaitsForItsPeer) {
    GameDataManager gameData;
    gameData.SetPlayMode(BattleManager::kRelayPlayMode);
    auto peer = std::make_shared<Network::Testing::ScriptedConnection>();
    Network::NetworkManager network(peer);
    Network::Testing::BringUp(network, *peer);
    Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance();
    ASSERT_NE(online, nullptr);
    manager->Begin();
    EXPECT_EQ(manager->GetRelayMode(), 1);
    EXPECT_EQ(manager->GetState().peerSync.active, 1);
    EXPECT_EQ(online->spriteLoads, 1);
    Run("A");
    manager->Update();
    EXPECT_EQ(online->stampWindowOpens, 1);
    EXPECT_EQ(online->stampLayers[0], 0x10004);
    EXPECT_EQ(online->stampLayers[1], 0x10005);
    EXPECT_EQ(online->updates, 2);
    network.Connect(1); // connecting again: neither idle nor connected, the battle waits
    manager->Update();
    EXPECT_EQ(log, (Log{"A update"}));
    Network::Testing::BringUp(network, *peer);
    manager->Update();
    EXPECT_EQ(log, (Log{"A update", "A update"}));
    // Begun again outside play mode 4 with a peer that keeps no record: no relay, no record.
    peer->peerId = 1;
    gameData.SetPlayMode(0);
    manager->Begin();
    EXPECT_EQ(manager->GetRelayMode(), 0);
    EXPECT_EQ(manager->GetState().peerSync.active, 0);
}

// The presentation modes, demo view and input queries.
TEST_F(BattleManagerTest, PresentationModesSwitchEachOther) {
    BattleState& state = manager->GetState();
    manager->SetDemoPlayerMode(1);
    EXPECT_EQ(state.flags, BattleState::kDemoRunning);
    manager->SetSequencerMode();
    EXPECT_EQ(state.flags, BattleState::kInsertDemo);
    manager->SetAbilityCinematicMode(1);
    EXPECT_EQ(state.flags, BattleState::kCutScene);
    EXPECT_EQ(manager->IsAbilityCinematicMode(), 1);
    manager->SetStateFlag80(1);
    manager->SetDemoPlayerMode(1); // ends the cinematic mode
    EXPECT_EQ(state.flags, BattleState::kDemoRunning | BattleState::kStateFlag80);
    manager->ClearPresentationModes();
    EXPECT_EQ(state.flags, BattleState::kStateFlag80);
}

// Counts the draw passes the battle state asks of the sequencer.
class CountingSequencer : public DemoSequencer {
public:
    void DrawCompanionForms(Kestra::EmDrawContext& /*context*/, int32_t viewport) override {
        companionDraws.push_back(viewport);
    }
    void DrawMainForms(Kestra::EmDrawContext& /*context*/, int32_t viewport) override { mainDraws.push_back(viewport); }
    std::vector<int32_t> companionDraws;
    std::vector<int32_t> mainDraws;
};

TEST_F(BattleManagerTest, SequencerModeDrawsTheSequencerAndNotTheDemoPlayer) {
    DemoPlayer demo;
    Run("A");
    auto counting = std::make_unique<CountingSequencer>();
    CountingSequencer& sequencer = *counting;
    manager->GetState().demoSequencer.reset(); // the battle's holder ends the prompt with itself
    EXPECT_EQ(nullptr, ClashManager::GetInstance().GetPrompt());
    manager->GetState().demoSequencer = std::make_unique<DemoSequencerHolder>(std::move(counting));
    EXPECT_EQ(&sequencer, manager->GetDemoSequencer());
    ASSERT_NE(nullptr, ClashManager::GetInstance().GetPrompt());
    EXPECT_EQ(3, ClashManager::GetInstance().GetPrompt()->mode);
    manager->SetDemoPlayerMode(1);
    manager->SetSequencerMode();
    Kestra::EmDrawContext context;
    manager->DrawPass1(&context);
    manager->DrawPass2(&context);
    EXPECT_EQ((std::vector<int32_t>{0}), sequencer.companionDraws);
    EXPECT_EQ((std::vector<int32_t>{0}), sequencer.mainDraws);
    EXPECT_EQ(demo.GetDrawCount(), 0);
    manager->SetDemoPlayerMode(1);
    manager->DrawPass2(&context);
    EXPECT_EQ(demo.GetDrawCount(), 1);
    EXPECT_EQ(1u, sequencer.mainDraws.size());
    manager->Update(); // the demo player runs one step in its mode
    EXPECT_EQ(demo.GetStepCount(), 1);
}

TEST_F(BattleManagerTest, DemoViewDimsTheStageAndRestoresTheSavedColour) {
    BattleStage* stage = manager->GetStage();
    auto main = std::make_unique<FormPlayer>();
    stage->SetForm(BattleStage::kMain0, std::move(main));
    const std::array<float, 4> none = {0, 0, 0, 0};
    const std::array<float, 4> dimmed = {0, 0, 0, 0.5f};
    const std::array<float, 4> red = {0.25f, 0, 0, 0.75f};
    // Without an active fade: dims, and off resets.
    manager->SetDemoView(1);
    EXPECT_EQ(stage->GetFadeColour(), dimmed);
    EXPECT_EQ(session.battle->powerPlates->visible, 0);
    EXPECT_EQ(manager->GetState().demoViewApplied, 1);
    stage->StartFade(red);
    manager->SetDemoView(1); // unchanged: nothing happens
    EXPECT_EQ(stage->GetFadeColour(), red);
    manager->SetDemoView(0);
    EXPECT_EQ(stage->GetFadeColour(), none);
    EXPECT_EQ(session.battle->powerPlates->visible, 1);
    EXPECT_EQ(manager->GetState().demoViewApplied, 0);
    // With a fade already active: the colour is kept on and restored exactly on off.
    stage->StartFade(red);
    manager->SetDemoView(1);
    EXPECT_EQ(manager->GetState().savedStageColour, red);
    EXPECT_EQ(stage->GetFadeColour(), red);
    stage->StartFade(dimmed);
    manager->SetDemoView(0);
    EXPECT_EQ(stage->GetFadeColour(), red);
}

TEST_F(BattleManagerTest, DemoViewHoldsTheFieldUpdatesAndTheMarkersFollowTheUnits) {
    Run("A");
    BattleUnit* unit = manager->GetTeam(1)->AddUnit(2, 1);
    ASSERT_NE(unit, nullptr);
    unit->cardAreaMarker = std::make_unique<CardAreaMarker>();
    manager->Update();
    EXPECT_EQ(unit->cardAreaMarker->follows, 0);
    const int64_t before = manager->GetFieldEffect()->GetUpdateCount();
    manager->SetDemoView(1);
    manager->Update();
    EXPECT_EQ(manager->GetFieldEffect()->GetUpdateCount(), before);
    EXPECT_EQ(unit->cardAreaMarker->follows, 1);
    EXPECT_FLOAT_EQ(unit->cardAreaMarker->x, unit->GetScreenX(2));
    EXPECT_EQ(unit->cardAreaMarker->angle, unit->GetPanelAngle(2) - 180);
    manager->SetDemoView(0);
    manager->Update();
    EXPECT_EQ(manager->GetFieldEffect()->GetUpdateCount(), before + 1);
    EXPECT_EQ(unit->cardAreaMarker->follows, 1);
}

TEST_F(BattleManagerTest, DecideAndCancelQueries) {
    BattleManagerTestInput input;
    BattleManagerTestButtons buttons;
    // Stand-in handles the input double hits inside (100..200, 100..200).
    // The hit tests read side 0's button animation; the prompts' own handles are put back at the end.
    const LayoutAnimHandle own0 = manager->GetPrompt(0)->buttonAnims[0];
    const LayoutAnimHandle own1 = manager->GetPrompt(1)->buttonAnims[0];
    manager->GetPrompt(0)->buttonAnims[0] = 5;
    manager->GetPrompt(1)->buttonAnims[0] = 6;
    struct Case {
        const char* name;
        int32_t triggered;
        int32_t x;
        uint64_t pressed;
        int32_t usePointer;
        int32_t anywhere;
        int32_t wide;
        bool decide;
    };
    const Case cases[] = {
        {"click outside prompt 0", 1, 50, 0, 1, 0, 0, false},
        {"click inside prompt 0", 1, 150, 0, 1, 0, 0, true},
        {"click anywhere", 1, 50, 0, 1, 1, 0, true},
        {"click without pointer use", 1, 50, 0, 0, 0, 0, true},
        {"decide button", 0, 0, BattleManager::kDecideMask, 1, 0, 0, true},
        {"confirm button needs the wide mask", 0, 0, BattleManager::kWideDecideMask, 1, 0, 0, false},
        {"confirm button with the wide mask", 0, 0, BattleManager::kWideDecideMask, 1, 0, 1, true},
        {"no input", 0, 0, 0, 1, 0, 1, false},
    };
    for (const Case& test : cases) {
        input.pointer = {};
        input.pointer.triggered = test.triggered;
        input.pointer.x = test.x;
        input.pointer.y = 150;
        buttons.pressed = test.pressed;
        EXPECT_EQ(manager->IsDecidePressed(test.usePointer, 0, test.anywhere, test.wide), test.decide) << test.name;
    }
    // The input lock closes the buttons, not the pointer.
    buttons.pressed = BattleManager::kDecideMask;
    input.pointer = {};
    GameInputLock = 1;
    EXPECT_FALSE(manager->IsDecidePressed(1, 0, 0, 0));
    GameInputLock = 0;
    // A tutorial phase with closed input closes both.
    Menu::TutorialPhaseBattleBase tutorial;
    Menu::TutorialPhase phase;
    phase.inputOpen = 0;
    tutorial.currentPhase = &phase;
    tutorial.phaseRunning = true;
    EXPECT_FALSE(manager->IsDecidePressed(1, 0, 0, 0));
    phase.inputOpen = 1;
    EXPECT_TRUE(manager->IsDecidePressed(1, 0, 0, 0));
    // Cancel: a hit of prompt 0 or 1, else the cancel button.
    buttons.pressed = BattleManager::kCancelMask;
    EXPECT_TRUE(manager->IsCancelPressed(0));
    input.pointer.triggered = 1;
    input.pointer.x = 50;
    input.pointer.y = 150;
    EXPECT_FALSE(manager->IsCancelPressed(1));
    input.pointer.x = 150;
    EXPECT_TRUE(manager->IsCancelPressed(1));
    // The handles above name no animation: the prompts must not release them.
    manager->GetPrompt(0)->buttonAnims[0] = own0;
    manager->GetPrompt(1)->buttonAnims[0] = own1;
}

TEST_F(BattleManagerTest, OverlayLayersStepTheSortCounterUpToItsCap) {
    Run("A");
    Kestra::EmDrawContext context;
    BattleSortLayerCounter = 0;
    manager->DrawPass3(&context); // the guide layer and layer 7
    EXPECT_EQ(BattleSortLayerCounter, 8);
    for (int32_t pass = 0; pass < 10; ++pass) {
        manager->DrawPass3(&context);
    }
    EXPECT_EQ(BattleSortLayerCounter, kBattleSortLayerCap);
    BattleSortLayerCounter = 0;
}

} // namespace
} // namespace Vantor::Velk
