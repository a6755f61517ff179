#include "game/resource/form/FormFlagHandlers.h"

#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/FormServices.h"
#include "game/resource/model/CharacterAura.h"
#include "game/resource/model/CharacterRig.h"
#include "game/resource/model/HeroSwitchModel.h"
#include "game/resource/model/LipSync.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/BattleState.h"
#include "game/battle/HpPlate.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/demo/DemoSequencerHolder.h"
#include "game/menu/title/AuraEffectOption.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using Params = FormFlagHandler::Params;

// Records the flag responses of the demo sequencer.
class RecordingSequencer : public DemoSequencer {
public:
    void OnNextDemo() override { calls.push_back("next"); }
    void OnPostCi(const std::string& name) override { calls.push_back("post " + name); }
    void OnStartCi(const std::string& name) override { calls.push_back("start " + name); }
    std::vector<std::string> calls;
};

// Characters 0-15: row n / 8, slot n % 8 of each row's first binding, resource index 10 + n. Each
// has an enabled aura, a lip-sync animator with 5 patterns, a hero switch and a rig.
struct FlagWorld {
    FlagWorld() {
        RegisterFormFlagHandlers();
        FormBinding rows[2];
        for (int32_t n = 0; n < 16; ++n) {
            rows[n / 8].GetValues().third[static_cast<size_t>(n % 8)] = 10 + n;
            auto aura = std::make_shared<CharacterAura>();
            aura->enabled = 1;
            aura->normal[0] = {0.1f, 0.1f, 0.1f, 1.0f};
            aura->raised[0] = {0.9f, 0.9f, 0.9f, 1.0f};
            aura->burst[0] = {1.0f, 0.0f, 0.0f, 1.0f};
            slots.SetAura(10 + n, aura);
            auto lipSync = std::make_shared<LipSync>();
            lipSync->hasPatterns = true;
            lipSync->patternCount = 5;
            lipSync->flags = {1, 1};
            slots.SetLipSync(10 + n, lipSync);
            slots.SetHeroSwitch(10 + n, std::make_shared<HeroSwitchModel>());
            slots.SetModel(10 + n, std::make_shared<CharacterRig>());
        }
        FormBindingSet bindings;
        bindings.SetFirstOfRow0(rows[0]);
        bindings.SetFirstOfRow1(rows[1]);
        for (const char* name : {"demo_setting", "chara_aura", "chara_setting", "chara_hero_switch"}) {
            Handler(name).SetBindings(bindings);
        }
    }
    ~FlagWorld() { ClearFormFlagHandlers(); }
    FlagWorld(const FlagWorld&) = delete;
    FlagWorld& operator=(const FlagWorld&) = delete;

    static FormFlagHandler& Handler(const std::string& name) { return *FormFlagRegistry::GetInstance()->Find(name); }
    // One update of a Flag key: Update, then Fire.
    static void Act(const std::string& name, const Params& params, float frame = 0.0f) {
        Handler(name).Update(params, FrameTime(frame));
        Handler(name).Fire(params);
    }
    CharacterAura& Aura(int32_t n) { return *slots.GetAura(10 + n); }
    LipSync& Mouth(int32_t n) { return *slots.GetLipSync(10 + n); }

    FormTrackService tracks;
    FormFlagHandlerService flags;
    CharacterResourceSlots slots;
    DemoPlayer demoPlayer;
};

class FormFlagHandlersTest : public ::testing::Test, public FlagWorld {};

TEST_F(FormFlagHandlersTest, StopFrameHoldsFromItsFirstFrameUntilTheEndKey) {
    FormStopFrame& stop = *FormStopFrame::GetInstance();
    Act("stop_frame", {"start", "", "", ""}, 100.0f);
    Act("stop_frame", {"start", "", "", ""}, 101.0f);
    EXPECT_EQ(1, stop.active);
    EXPECT_EQ(1, stop.freshStart);
    EXPECT_EQ(0.0f, stop.GetElapsed().frames);
    EXPECT_EQ(101.0f, stop.GetStopFrame().frames); // every update inside the key sets it
    stop.elapsed = FrameTime(7.0f);                // the owner counts
    Act("stop_frame", {"start", "", "", ""}, 102.0f);
    EXPECT_EQ(7.0f, stop.GetElapsed().frames); // a second start keeps counting
    Act("stop_frame", {"other", "", "", ""}, 120.0f);
    EXPECT_EQ(1, stop.active);
    Act("stop_frame", {"end", "", "", ""}, 150.0f);
    EXPECT_EQ(0, stop.active);
    EXPECT_EQ(0, stop.freshStart);
    EXPECT_EQ(0.0f, stop.GetElapsed().frames);
    EXPECT_EQ(-1.0f, stop.GetStopFrame().frames);
    Act("stop_frame", {"start", "", "", ""}, 160.0f);
    Handler("stop_frame").OnUnbind({"start", "", "", ""});
    EXPECT_EQ(0, stop.active);
}

TEST_F(FormFlagHandlersTest, DisplaySwitchesOfTheGlobalFlagsWord) {
    uint32_t& word = FormGlobalFlags::GetInstance()->word;
    struct Case {
        const char* name;
        Params params;
        uint32_t expected;
    };
    const Case cases[] = {
        {"camera_filp_invalid", {"start", "", "", ""}, FormGlobalFlags::kCameraFlipDisabled},
        {"camera_filp_invalid", {"START", "", "", ""}, FormGlobalFlags::kCameraFlipDisabled}, // exact words
        {"demo_setting", {"CHARA_EFFECT_VISIBLE", "0", "", ""}, 0x3u},
        {"camera_filp_invalid", {"end", "", "", ""}, FormGlobalFlags::kCharacterEffectsHidden},
        {"demo_setting", {"chara_effect_visible", "x", "", ""}, FormGlobalFlags::kCharacterEffectsHidden},
        {"demo_setting", {"chara_effect_visible", "1", "", ""}, 0u},
    };
    for (const Case& c : cases) {
        Act(c.name, c.params);
        EXPECT_EQ(c.expected, word) << c.name << " " << c.params[0] << " " << c.params[1];
    }
}

TEST_F(FormFlagHandlersTest, CharacterHandlersByCharacterNumber) {
    struct Case {
        const char* name;
        Params params;
        std::function<void(FlagWorld&)> check;
    };
    const Case cases[] = {
        {"chara_aura",
         {"3", "4", "", ""},
         [](FlagWorld& t) {
             for (const int32_t n : {0, 1}) {
                 EXPECT_EQ(1.25f, t.Aura(n).scale);
                 EXPECT_EQ(t.Aura(n).raised, t.Aura(n).current);
                 EXPECT_EQ(-1, t.Aura(n).restartCounter);
                 EXPECT_EQ(1, t.Aura(n).running);
                 EXPECT_EQ(t.Aura(n).burst, t.Aura(n).effect);
                 EXPECT_EQ(4.0f, t.Aura(n).intensity);
             }
             EXPECT_EQ(1.0f, t.Aura(2).scale);
             EXPECT_EQ(t.Aura(2).normal, t.Aura(2).current);
             EXPECT_EQ(0, t.Aura(2).running);
             EXPECT_EQ(CharacterAura::ColourPair{}, t.Aura(3).current);
         }},
        {"chara_aura",
         {"256", "0", "", ""},
         [](FlagWorld& t) {
             EXPECT_EQ(1.25f, t.Aura(8).scale);
             EXPECT_EQ(1.0f, t.Aura(0).scale);
         }},
        {"chara_aura",
         {"3", "", "", ""}, // a bad parameter: nothing changes
         [](FlagWorld& t) { EXPECT_EQ(1.0f, t.Aura(0).scale); }},
        {"chara_setting",
         {"9", "2", "", ""},
         [](FlagWorld& t) {
             EXPECT_EQ(2, t.Mouth(9).mouthPattern);
             EXPECT_EQ(0, t.Mouth(9).flags[1]);
             EXPECT_EQ(1, t.Mouth(1).flags[1]);
         }},
        {"chara_setting",
         {"12", "5", "", ""}, // at the pattern count: only the flag byte
         [](FlagWorld& t) {
             EXPECT_EQ(0, t.Mouth(12).mouthPattern);
             EXPECT_EQ(0, t.Mouth(12).flags[1]);
         }},
        {"chara_setting",
         {"3", "", "", ""}, // no pattern given
         [](FlagWorld& t) { EXPECT_EQ(1, t.Mouth(3).flags[1]); }},
        {"chara_hero_switch",
         {"5", "2", "", ""},
         [](FlagWorld& t) {
             EXPECT_EQ(1, t.slots.GetHeroSwitch(10)->visible);
             EXPECT_EQ(0, t.slots.GetHeroSwitch(11)->visible);
             EXPECT_EQ(1, t.slots.GetHeroSwitch(12)->visible);
         }},
        {"demo_setting",
         {"Secondary_Reset", "", "", ""},
         [](FlagWorld& t) {
             EXPECT_EQ(1, t.slots.GetAnimationPlayer(10)->secondaryMotionReset);
             EXPECT_EQ(1, t.slots.GetAnimationPlayer(25)->secondaryMotionReset);
         }},
        {"demo_setting",
         {"bg_color", "255", "128", "0"},
         [](FlagWorld& t) { EXPECT_EQ(0xFFFF8000u, t.demoPlayer.clearColour); }},
        {"demo_setting",
         {"bg_color", "511", "-1", "x"}, // a bad parameter: the colour is kept
         [](FlagWorld& t) { EXPECT_EQ(0xFF000000u, t.demoPlayer.clearColour); }},
        {"demo_setting",
         {"bg_color", "511", "-1", "258"},
         [](FlagWorld& t) { EXPECT_EQ(0xFFFFFF02u, t.demoPlayer.clearColour); }},
    };
    for (const Case& c : cases) {
        auto fresh = std::make_unique<FlagWorld>();
        FlagWorld::Act(c.name, c.params);
        c.check(*fresh);
    }
}

TEST_F(FormFlagHandlersTest, ARaisedAuraOfADisabledAuraOnlyChangesItsColours) {
    Aura(0).enabled = 0;
    Aura(0).running = 1;
    AuraEffectOption::Get().enabled = 0;
    Act("chara_aura", {"1", "0", "", ""});
    EXPECT_EQ(1.25f, Aura(0).scale);
    EXPECT_EQ(1, Aura(0).running); // Stop leaves a disabled aura alone
    EXPECT_EQ(0, Aura(0).restartCounter);
    Act("chara_aura", {"2", "0", "", ""}); // enabled, but the option is off: stopped, not restarted
    EXPECT_EQ(0, Aura(1).running);
    EXPECT_EQ(-1, Aura(1).restartCounter);
    AuraEffectOption::Get().enabled = 1;
}

TEST_F(FormFlagHandlersTest, BattleHandlersReachTheSequencerAndThePlates) {
    Act("demo_control", {"next_demo", "", "", ""}); // no battle: nothing
    Act("damage_add", {"50", "", "", ""});
    TestSupport::SimpleBattleSession session;
    session.BeginBattle();
    BattleState& state = GetBattleManager()->GetState();
    auto sequencer = std::make_unique<RecordingSequencer>();
    RecordingSequencer& calls = *sequencer;
    state.demoSequencer = std::make_unique<DemoSequencerHolder>(std::move(sequencer));
    Act("demo_control", {"NEXT_DEMO", "", "", ""});
    Act("demo_control", {"post_ci", "cut_a", "", ""});
    Act("demo_control", {"start_ci", "cut_b", "", ""});
    Act("demo_control", {"start_ci", "cut_c", "SLAG", ""}); // sent to the boss scene, which is not running
    Act("demo_control", {"background_play", "", "", ""});
    Act("demo_control", {"unknown", "", "", ""});
    EXPECT_EQ((std::vector<std::string>{"next", "post cut_a", "start cut_b"}), calls.calls);

    for (const char* bad : {"abc", "", "0", "-5", "150"}) {
        Act("damage_add", {bad, "no_dead", "", ""}); // nothing, and the form plays on
    }
}

TEST_F(FormFlagHandlersTest, DamageGoesToTheActingFlagsTeamOrTheOtherOneWhenReversed) {
    TestSupport::SimpleBattleSession session;
    session.BeginBattle();
    BattleState& state = GetBattleManager()->GetState();
    if (!state.field) {
        state.CreateBattleObjects();
    }
    ASSERT_NE(nullptr, state.field);
    struct Case {
        int32_t acting;
        const char* percent;
        const char* kill;
        const char* reverse;
        int32_t team; // the plate that takes 50 % of its armed 400; -1 none
        int32_t keepAlive;
    };
    const Case cases[] = {
        {0, "50", "", "", 0, 0},        {1, "50", "", "", 1, 0},     {0, "50", "", "reverse", 1, 0},
        {1, "50", "", "REVERSE", 0, 0}, {5, "50", "", "", 0, 0},     {-1, "50", "", "reverse", 0, 0},
        {1, "50", "No_Dead", "", 1, 1}, {1, "100.5", "", "", -1, 0}, {0, "0", "", "", -1, 0},
        {1, "", "", "", -1, 0},         {1, "x", "", "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.acting) + " " + c.percent + " " + c.reverse);
        for (size_t side = 0; side < 2; ++side) {
            state.hpPlates[side].SetHitPoints(1000, 1000);
            state.hpPlates[side].keepAliveRequest = 0;
            state.hpPlates[side].UpdateGauge(400, 0);
        }
        state.field->orders[0].acting = c.acting;
        Act("damage_add", {c.percent, c.kill, c.reverse, ""});
        for (int32_t side = 0; side < 2; ++side) {
            const HpPlate& plate = state.hpPlates[static_cast<size_t>(side)];
            EXPECT_EQ(side == c.team ? 800 : 1000, plate.hp) << "side " << side;
            EXPECT_EQ(side == c.team ? c.keepAlive : 0, plate.keepAliveRequest) << "side " << side;
        }
    }
}

// "change_bgm" plays a cue of the battle sheet, or of the menu sheet for "menu", and stops the
// music; both parameter numbers must read as unsigned before anything is done.
class ChangeBgmFlagTest : public FormFlagHandlersTest {
protected:
    void SetUp() override { m_rig.Start(103, "resource/sound/test/CueSheet_BATTLE_BGM", {12, 13}, "bgm"); }
    void TearDown() override { m_rig.Stop(); }

    TestSupport::SoundCueRig m_rig;
};

TEST_F(ChangeBgmFlagTest, PlaysOrStopsTheMusicOfTheSheetItNames) {
    SoundManager& sound = *SoundManager::GetInstance();
    struct Case {
        Params params;
        int32_t sheet; // the current music afterwards
        int32_t cue;
        std::vector<int32_t> started;
    };
    const Case cases[] = {
        {{"play", "12", "0", ""}, 103, 12, {12}},       // the battle sheet
        {{"play", "13", "1", "battle"}, 103, 13, {13}}, // any other fourth word too
        {{"stop", "", "", ""}, 103, 13, {}},            // an empty number does not read: nothing
        {{"play", "7", "0", "menu"}, 0, 7, {7}},        // the menu sheet
        {{"PLAY", "12", "0", ""}, 0, 7, {}},            // the words are exact
        {{"play", "x", "0", ""}, 0, 7, {}},             // not a number: nothing
        {{"play", "12", "later", ""}, 0, 7, {}},        // the second number is read first too
        {{"Stop", "0", "0", ""}, 0, 7, {}},             // exact again
        {{"stop", "0", "0", ""}, -1, -1, {}},           // stopped: no music
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params[0] + " " + c.params[1] + " " + c.params[2] + " " + c.params[3]);
        Act("change_bgm", c.params);
        EXPECT_EQ(c.sheet, sound.GetCurrentBgmSheet());
        EXPECT_EQ(c.cue, sound.GetCurrentBgmCue());
        EXPECT_EQ(c.started, m_rig.StartedCues());
    }
}

TEST(HpPlateDamageTest, StepsOfTheArmedDamage) {
    HpPlate plate;
    plate.SetHitPoints(1000, 1000);
    plate.UpdateGauge(400, 0);
    plate.StepDamage(50.0f);
    EXPECT_EQ(800, plate.hp);
    EXPECT_EQ(30, plate.shakeLeft);
    plate.StepDamage(80.0f); // only the remaining 50 %
    EXPECT_EQ(600, plate.hp);
    EXPECT_EQ(100.0f, plate.appliedPercent);
    plate.StepDamage(10.0f);
    EXPECT_EQ(600, plate.hp);

    plate.UpdateGauge(5000, 0);
    plate.keepAliveRequest = 1;
    plate.StepDamage(100.0f);
    EXPECT_EQ(1, plate.hp); // no-kill
    EXPECT_EQ(1, plate.lastKeepAlive);
    plate.UpdateGauge(0, 0); // nothing armed anew: the limit is reached
    plate.StepDamage(10.0f);
    EXPECT_EQ(1, plate.hp);
}

} // namespace
} // namespace Vantor::Velk
