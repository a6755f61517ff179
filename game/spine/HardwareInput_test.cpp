#include "game/spine/HardwareInput.h"

#include "engine/core/input/InputAction.h"
#include "game/spine/CabinetBackupList.h"
#include "game/spine/CabinetCreditUnit.h"
#include "game/spine/CabinetErrorReporter.h"
#include "game/spine/CabinetFixedDevices.h"
#include "game/spine/CabinetIoBoard.h"
#include "game/spine/CabinetOutputPatternPlayer.h"
#include "game/spine/CabinetRequestTimer.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/HardwareTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Vantor::Velk {
namespace {

using Testing::HardwareFixture;

class HardwareInputTest : public HardwareFixture {
protected:
    void SetUp() override {
        HardwareFixture::SetUp();
        ASSERT_EQ(0, hardware.Initialize());
    }
    CabinetIoBoard& Io() { return *hardware.GetIoBoard(); }
    CabinetCreditUnit& Credit() { return *hardware.GetCreditUnit(); }

    // The lamp outputs that are on.
    std::set<int32_t> OutputsOn() {
        std::set<int32_t> on;
        for (int32_t output = 0; output < kLampOutputCount; ++output) {
            if (Io().GetOutput(output)) {
                on.insert(output);
            }
        }
        return on;
    }
};

TEST_F(HardwareInputTest, InitializeMakesThirteenDevicesAndTheTwoMaps) {
    for (int32_t index = 0; index < kCabinetDeviceCount; ++index) {
        ASSERT_NE(nullptr, hardware.GetDevice(index)) << index;
        EXPECT_EQ(kCabinetDeviceStatus, hardware.GetDevice(index)->GetStatus()) << index;
    }
    EXPECT_EQ(nullptr, hardware.GetDevice(kCabinetDeviceCount));
    EXPECT_EQ(hardware.GetDevice(1), hardware.GetIoBoard());
    EXPECT_EQ(hardware.GetDevice(12), hardware.GetCardReader());
    EXPECT_TRUE(hardware.GetSystemBoard()->IsInitialized());
    EXPECT_EQ(CabinetSystemState::kRunning, hardware.GetSystemBoard()->GetSystemState());
    EXPECT_EQ(0, hardware.GetTestModeFlag());
    ASSERT_NE(nullptr, hardware.GetOutputPatternPlayer());
    EXPECT_EQ(kNoOutputPattern, hardware.GetOutputPatternPlayer()->GetCurrentPattern());

    const InputActionMap* jv = input.FindActionMap("Hardware JV");
    ASSERT_EQ("Hardware JV", jv->GetName());
    EXPECT_EQ(40u, jv->GetActionCount());
    struct Binding {
        const char* name;
        int32_t key;
    };
    const Binding bound[] = {{"Service", 36},
                             {"Test", 27},
                             {"Up", 38},
                             {"Down", 40},
                             {"Enter", 13},
                             {"LA", 90},
                             {"LB", 65},
                             {"LC", 83},
                             {"RA", 77},
                             {"RB", 74},
                             {"RC", 75},
                             {"SpeakerVlumeUp", 33},
                             {"SpeakerVlumeDown,", 34}};
    for (const Binding& b : bound) {
        const auto& bindings = jv->FindAction(b.name)->GetBindings();
        ASSERT_EQ(1u, bindings.size()) << b.name;
        EXPECT_EQ(BindingKind::kKey, bindings[0].kind) << b.name;
        EXPECT_EQ(b.key, bindings[0].value) << b.name;
    }
    for (const char* unbound : {"L4", "R6", "EX_7", "EX_20", "LeverD", "TILT_3"}) {
        EXPECT_EQ(unbound, jv->FindAction(unbound)->GetName());
        EXPECT_TRUE(jv->FindAction(unbound)->GetBindings().empty()) << unbound;
    }
    const InputActionMap* credit = input.FindActionMap("Hardware Credit");
    ASSERT_EQ("Hardware Credit", credit->GetName());
    ASSERT_EQ(1u, credit->FindAction("Coin In")->GetBindings().size());
    EXPECT_EQ(45, credit->FindAction("Coin In")->GetBindings()[0].value);

    EXPECT_EQ("U:\\", hardware.GetBackupList()->GetDrive(0));
    EXPECT_EQ("V:\\", hardware.GetBackupList()->GetDrive(1));
    EXPECT_EQ("COM2", hardware.GetCardReader()->GetPort());
    EXPECT_EQ(16, hardware.GetCardReader()->GetChannel());
}

TEST_F(HardwareInputTest, InitializeTwiceKeepsTheDevices) {
    CabinetIoBoard* io = hardware.GetIoBoard();
    EXPECT_EQ(0, hardware.Initialize());
    EXPECT_EQ(io, hardware.GetIoBoard());
}

TEST_F(HardwareInputTest, TerminateDestroysDevicesAndMaps) {
    const size_t maps = input.GetActionMapCount();
    hardware.Terminate();
    EXPECT_FALSE(hardware.HasDevices());
    EXPECT_EQ(nullptr, hardware.GetOutputPatternPlayer());
    EXPECT_EQ(maps - 2, input.GetActionMapCount());
    EXPECT_EQ("", input.FindActionMap("Hardware JV")->GetName());
    EXPECT_EQ(50, hardware.GetSpeakerVolume());
    hardware.Update(0.016f); // nothing to step
}

TEST_F(HardwareInputTest, ButtonQueriesFollowTheKeysAndThePackedTable) {
    keyboard->down[36] = true; // Home: "Service"
    Frame();
    EXPECT_TRUE(Io().IsDown(CabinetButton::kService));
    EXPECT_TRUE(Io().IsPressed(CabinetButton::kService));
    EXPECT_TRUE(Io().IsRepeat(CabinetButton::kService));
    EXPECT_FALSE(Io().IsDown(CabinetButton::kTest));
    Frame();
    EXPECT_TRUE(Io().IsDown(CabinetButton::kService));
    EXPECT_FALSE(Io().IsPressed(CabinetButton::kService));
    keyboard->down[36] = false;
    Frame();
    EXPECT_FALSE(Io().IsDown(CabinetButton::kService));
    EXPECT_TRUE(Io().IsReleased(CabinetButton::kService));
    // Rows outside the table answer false.
    for (int32_t row : {-1, 38, 100}) {
        EXPECT_FALSE(Io().IsDown(row));
        EXPECT_FALSE(Io().IsPressed(row));
        EXPECT_FALSE(Io().IsReleased(row));
        EXPECT_FALSE(Io().IsRepeat(row));
    }
    // The packed key table: Return (13) is key 8, word 1 bits 9..11.
    Io().GetPackedKeys()[1] = static_cast<uint16_t>(PackedKeyBit::kDown << 9);
    EXPECT_TRUE(Io().IsDown(CabinetButton::kEnter));
    EXPECT_FALSE(Io().IsPressed(CabinetButton::kEnter));
    Io().GetPackedKeys()[1] = static_cast<uint16_t>(PackedKeyBit::kReleased << 9);
    EXPECT_TRUE(Io().IsReleased(CabinetButton::kEnter));
    EXPECT_FALSE(Io().IsDown(CabinetButton::kEnter));
}

TEST_F(HardwareInputTest, KeyListIndexIsTheFirstPosition) {
    struct Case {
        int32_t key;
        int32_t index;
    };
    const Case cases[] = {{162, 0},  {45, 11},   {36, 13},   {33, 15},   {34, 16}, {112, 20}, {123, 31},
                          {38, 32},  {65, 36},   {90, 61},   {48, 62},   {57, 71}, {188, 72}, {222, 77},
                          {192, 79}, {219, 81},  {186, 83},  {220, 85},  {25, 87}, {221, 89}, {29, 93},
                          {96, 94},  {105, 103}, {107, 104}, {108, 109}, {0, -1},  {1, -1},   {255, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, CabinetIoBoard::FindKeyIndex(c.key)) << c.key;
    }
    // Key 108 (the last) sits in word 21 at bits 12..14.
    Io().GetPackedKeys()[21] = static_cast<uint16_t>(7u << 12);
    EXPECT_EQ(7, Io().GetPackedKeyBits(108));
    EXPECT_EQ(0, Io().GetPackedKeyBits(110));
}

TEST_F(HardwareInputTest, ReleasingInsertAddsExactlyOneCredit) {
    keyboard->down[45] = true;
    Frames(5);
    EXPECT_EQ(0, CabinetCreditUnit::GetCredits());
    EXPECT_EQ(5, Credit().GetHoldFrames());
    keyboard->down[45] = false;
    Frame();
    EXPECT_EQ(1, CabinetCreditUnit::GetCredits());
    EXPECT_EQ(1, Credit().GetCoinsThisFrame());
    EXPECT_EQ(1, Credit().GetTotalCoins());
    EXPECT_EQ(0, Credit().GetPendingCoins());
    EXPECT_EQ(0, Credit().GetHoldFrames());
    Frame();
    EXPECT_EQ(0, Credit().GetCoinsThisFrame());
    EXPECT_EQ(1, CabinetCreditUnit::GetCredits());
}

TEST_F(HardwareInputTest, HoldingInsertSixteenFramesReportsACoinJam) {
    CabinetErrorReporter& errors = *hardware.GetErrorReporter();
    keyboard->down[45] = true;
    Frames(15);
    EXPECT_EQ(15, Credit().GetHoldFrames());
    EXPECT_EQ(0, errors.ReportCount());
    Frame();
    EXPECT_EQ(1, errors.ReportCount());
    EXPECT_EQ(CabinetError::kCoinJam, errors.LastReportCode());
    EXPECT_EQ(1, errors.LastReportFlag());
    EXPECT_EQ(0, Credit().GetHoldFrames());
    Frame();
    EXPECT_EQ(1, Credit().GetHoldFrames());
    keyboard->down[45] = false;
    Frame();
    EXPECT_EQ(1, CabinetCreditUnit::GetCredits());
}

TEST_F(HardwareInputTest, ServiceAddsOneCreditPerPress) {
    for (int press = 1; press <= 3; ++press) {
        keyboard->down[36] = true;
        Frames(4);
        EXPECT_EQ(press, CabinetCreditUnit::GetCredits());
        keyboard->down[36] = false;
        Frames(2);
    }
    EXPECT_FALSE(Credit().IsServiceCombination());
    keyboard->down[90] = true; // LA down first
    Frame();
    keyboard->down[36] = true;
    Frame();
    EXPECT_TRUE(Credit().IsServiceCombination());
    Frame();
    EXPECT_FALSE(Credit().IsServiceCombination());
}

TEST_F(HardwareInputTest, CreditOperations) {
    CabinetCreditUnit::AddCredit();
    CabinetCreditUnit::AddCredit();
    EXPECT_EQ(2, CabinetCreditUnit::GetCredits());
    CabinetCreditUnit::RemoveCredit();
    CabinetCreditUnit::RemoveCredit();
    CabinetCreditUnit::RemoveCredit();
    EXPECT_EQ(0, CabinetCreditUnit::GetCredits());

    CabinetCreditUnit::AddCredit();
    CabinetCreditUnit::AddCredit();
    CreditRecord record{0, 0xFF};
    CabinetCreditUnit::TakeCredits(record);
    EXPECT_EQ(2, record.count);
    EXPECT_EQ(0u, record.flags);
    EXPECT_EQ(0, CabinetCreditUnit::GetCredits());

    CabinetCreditUnit::RestoreCredits(record);
    EXPECT_EQ(1, CabinetCreditUnit::GetCredits());
    CabinetCreditUnit::AddCredit();
    CabinetCreditUnit::RestoreCredits(record); // only from 0
    EXPECT_EQ(2, CabinetCreditUnit::GetCredits());
    CabinetCreditUnit::ClearCredits();
    CabinetCreditUnit::RestoreCredits(CreditRecord{0, 0});
    EXPECT_EQ(0, CabinetCreditUnit::GetCredits());
}

TEST_F(HardwareInputTest, HoldingPageUpRaisesVolumeOnPressAndRepeatsUpToHundred) {
    EXPECT_EQ(50, hardware.GetSpeakerVolume());
    keyboard->down[33] = true;
    Frame();
    EXPECT_EQ(51, hardware.GetSpeakerVolume());
    Frames(28); // still inside the map's 0.5 s repeat delay
    EXPECT_EQ(51, hardware.GetSpeakerVolume());
    Frames(4);
    EXPECT_EQ(52, hardware.GetSpeakerVolume());
    Frames(1200);
    EXPECT_EQ(100, hardware.GetSpeakerVolume());
    EXPECT_FLOAT_EQ(1.0f, hardware.GetVolume());
    keyboard->down[33] = false;
    Frame();
    keyboard->down[34] = true;
    Frame();
    EXPECT_EQ(99, hardware.GetSpeakerVolume());
    EXPECT_FLOAT_EQ(0.99f, hardware.GetVolume());
    Frames(1200);
    EXPECT_EQ(0, hardware.GetSpeakerVolume());
    EXPECT_FLOAT_EQ(0.0f, hardware.GetVolume());
}

TEST_F(HardwareInputTest, PackedPageKeysStepTheVolumeOncePerFrame) {
    const int32_t up = CabinetIoBoard::FindKeyIndex(33);
    Io().GetPackedKeys()[static_cast<size_t>(up / 5)] = static_cast<uint16_t>(PackedKeyBit::kPressed << (3 * (up % 5)));
    Frames(3);
    EXPECT_EQ(53, hardware.GetSpeakerVolume());
    Io().GetPackedKeys().fill(0);
    Frame();
    EXPECT_EQ(53, hardware.GetSpeakerVolume());
}

TEST_F(HardwareInputTest, LampStateMapsMaskBitsToOutputs) {
    struct Case {
        uint32_t mask;
        std::set<int32_t> outputs;
    };
    const Case cases[] = {
        {0x1, {1}},
        {0x2, {0}},
        {0x10, {3}},
        {0x8, {4}},
        {0x1C0, {9, 10, 11}},
        {511, {0, 1, 2, 3, 4, 5, 9, 10, 11}},
        {0xFFFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
    };
    for (const Case& c : cases) {
        SetLampState(Io(), 0xFFFF, false);
        SetLampState(Io(), c.mask, true);
        EXPECT_EQ(c.outputs, OutputsOn()) << c.mask;
    }
    SetLampState(0x3, false); // through the process-wide I/O board: none here, so no effect
    EXPECT_EQ(cases[6].outputs, OutputsOn());
}

TEST_F(HardwareInputTest, OutputPatternsSwitchLampsOnTheNextStep) {
    CabinetOutputPatternPlayer& player = *hardware.GetOutputPatternPlayer();
    SetLampState(Io(), 0xFFFF, true);
    player.Select(6); // on, mask 7
    EXPECT_EQ(6, player.GetCurrentPattern());
    EXPECT_EQ((std::set<int32_t>{6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}), OutputsOn());
    hardware.Update(0.016f);
    EXPECT_EQ((std::set<int32_t>{0, 1, 2, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}), OutputsOn());
    EXPECT_FALSE(player.IsRunning());

    // Selecting the current pattern does nothing.
    SetLampState(Io(), 0xFFFF, false);
    player.Select(6);
    hardware.Update(0.016f);
    EXPECT_TRUE(OutputsOn().empty());

    player.Select(1);
    hardware.Update(0.016f);
    EXPECT_EQ(25u, OutputsOn().size());
    player.Select(9); // off, mask 4: everything was switched off first
    EXPECT_EQ((std::set<int32_t>{6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}), OutputsOn());
    player.Select(40); // unknown: outputs off, nothing runs
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(40, player.GetCurrentPattern());
}

TEST_F(HardwareInputTest, ErrorCountersWrapAtSixteen) {
    CabinetErrorReporter& errors = *hardware.GetErrorReporter();
    EXPECT_FALSE(errors.HasError());
    EXPECT_EQ(0, errors.FirstCleared());
    EXPECT_EQ(1, errors.Count(301));
    EXPECT_EQ(1, errors.Count(240));
    for (int i = 2; i <= 15; ++i) {
        EXPECT_EQ(i, errors.Count(301));
    }
    EXPECT_EQ(0, errors.FirstCleared());
    EXPECT_EQ(0, errors.Count(301));
    EXPECT_EQ(301, errors.FirstCleared());
    errors.Report(553, 0); // ignored by the cabinet
    EXPECT_FALSE(errors.HasError());
}

TEST_F(HardwareInputTest, BackupListNumbersEntries) {
    CabinetBackupList& list = *hardware.GetBackupList();
    EXPECT_EQ(1, list.Add("first", 7));
    EXPECT_EQ(2, list.Add("second", 8));
    ASSERT_NE(nullptr, list.Find(1));
    EXPECT_EQ("first", list.Find(1)->name);
    EXPECT_EQ("U:\\", list.Find(1)->drive0);
    EXPECT_EQ("V:\\", list.Find(1)->drive1);
    EXPECT_EQ(7, list.Find(1)->value);
    EXPECT_EQ(nullptr, list.Find(3));
    list.Remove(1);
    EXPECT_EQ(nullptr, list.Find(1));
    EXPECT_EQ(1u, list.GetCount());
    list.SetCounter(CabinetBackupList::kAddingDisabled);
    EXPECT_EQ(0, list.Add("refused", 1));
    EXPECT_EQ(1u, list.GetCount());
    list.Clear();
    EXPECT_EQ(0u, list.GetCount());
}

TEST_F(HardwareInputTest, RequestTimerStartsOnlyWhenIdleAndCountsDown) {
    CabinetRequestTimer& timer = *hardware.GetRequestTimer();
    int32_t state = -9;
    EXPECT_EQ(0, timer.GetResult(&state));
    EXPECT_EQ(0, state);
    EXPECT_EQ(-1, timer.GetValue(0));
    EXPECT_TRUE(timer.Start());
    EXPECT_EQ(2, timer.GetResult(&state));
    EXPECT_EQ(1, state);
    EXPECT_EQ(120, timer.GetCountdown(1));
    EXPECT_FALSE(timer.Start());
    hardware.Update(0.016f);
    EXPECT_EQ(119, timer.GetCountdown(1));
    EXPECT_EQ(-1, timer.GetCountdown(0));
    for (int i = 0; i < 119; ++i) {
        hardware.Update(0.016f);
    }
    EXPECT_EQ(0, timer.GetCountdown(1));
    EXPECT_TRUE(timer.Start());
    timer.SetValue(1, 5);
    timer.SetValue(2, 6);
    EXPECT_EQ(5, timer.GetValue(1));
    EXPECT_EQ(-1, timer.GetValue(2));
}

TEST_F(HardwareInputTest, FixedDevicesAnswerInQueryOrder) {
    EXPECT_EQ(59, hardware.GetCardService()->GetQueryCount());
    EXPECT_EQ(2, hardware.GetCardService()->Answer(1));
    EXPECT_EQ(1, hardware.GetCardService()->Answer(11));
    EXPECT_EQ(0, hardware.GetCardService()->Answer(0));
    EXPECT_EQ(0, hardware.GetCardDispenser()->Answer(9));
    EXPECT_FALSE(hardware.GetCardDispenser()->IsPayout());
    EXPECT_EQ(2, hardware.GetDevice12()->Answer(4));
    EXPECT_EQ(nullptr, hardware.GetDevice10()->GetCardRecord(-1));
    EXPECT_FLOAT_EQ(1.0f, hardware.GetDevice11()->GetLevel());
    int32_t out = 9;
    EXPECT_EQ(1, hardware.GetDevice11()->Query(&out));
    EXPECT_EQ(0, out);
    int32_t count = 9;
    EXPECT_EQ(kCardReadNoCard, hardware.GetCardReader()->ReadCards(&count));
    EXPECT_EQ(0, count);
}

// A repeat source whose answers the test sets.
class TestRepeatSource : public Input::RepeatSource {
public:
    bool IsInputLocked() const override { return locked; }
    bool IsKeyActionDown(uint64_t id) const override { return keys.count(id) != 0; }
    bool IsPadActionDown(uint64_t id) const override { return pads.count(id) != 0; }
    bool IsPadGuarded() const override { return guarded; }

    bool locked = false;
    bool guarded = false;
    std::set<uint64_t> keys;
    std::set<uint64_t> pads;
};

// Frames (1-based) of a hold of the given length on which the repeat query answered true.
template <class Query> std::vector<int> RepeatFrames(int frames, Query query) {
    std::vector<int> hits;
    for (int frame = 1; frame <= frames; ++frame) {
        if (query()) {
            hits.push_back(frame);
        }
    }
    return hits;
}

TEST_F(HardwareInputTest, KeyRepeatAnswersOnFramesThirtyFortyOneFiftyTwo) {
    TestRepeatSource source;
    Input::SetRepeatSource(&source);
    const uint64_t id = 0x1000000000000040ull;
    source.keys.insert(id);
    EXPECT_EQ((std::vector<int>{30, 41, 52}), RepeatFrames(60, [&] { return Input::IsKeyRepeat(id); }));
    // Releasing restarts the count.
    source.keys.clear();
    EXPECT_FALSE(Input::IsKeyRepeat(id));
    source.keys.insert(id);
    EXPECT_EQ((std::vector<int>{30}), RepeatFrames(31, [&] { return Input::IsKeyRepeat(id); }));
    // The lock answers false and leaves the count alone.
    source.locked = true;
    EXPECT_TRUE(RepeatFrames(20, [&] { return Input::IsKeyRepeat(id); }).empty());
    source.locked = false;
    EXPECT_EQ((std::vector<int>{10}), RepeatFrames(10, [&] { return Input::IsKeyRepeat(id); }));
    // Ids count on their own.
    EXPECT_FALSE(Input::IsKeyRepeat(2));
}

TEST_F(HardwareInputTest, PadRepeatNeedsAnActivePadAndNoGuard) {
    TestRepeatSource source;
    Input::SetRepeatSource(&source);
    source.pads.insert(7);
    EXPECT_TRUE(RepeatFrames(40, [&] { return Input::IsPadRepeat(7); }).empty()); // no active pad
    Input::SetActivePad(0);
    EXPECT_EQ((std::vector<int>{30, 41}), RepeatFrames(45, [&] { return Input::IsPadRepeat(7); }));
    source.guarded = true;
    EXPECT_FALSE(Input::IsPadRepeat(7));
    source.guarded = false;
    // Keyboard and pad counts are kept apart.
    EXPECT_FALSE(Input::IsKeyRepeat(7));
    Input::SetRepeatSource(nullptr);
    EXPECT_TRUE(RepeatFrames(40, [&] { return Input::IsKeyRepeat(7) || Input::IsPadRepeat(7); }).empty());
}

TEST_F(HardwareInputTest, UpdateActivePadTakesThePadWithAPressAndCopiesItsState) {
    pad->states[2].buttons = 0x30;
    pad->states[2].axes[0] = 0.5f;
    Input::UpdateActivePad(input);
    EXPECT_EQ(Input::kNoActivePad, Input::GetActivePad());
    EXPECT_EQ(0u, Input::GetActivePadState().buttons);

    pad->states[2].pressed = 0x10;
    Input::UpdateActivePad(input);
    EXPECT_EQ(2, Input::GetActivePad());
    EXPECT_EQ(0x30u, Input::GetActivePadState().buttons);
    EXPECT_FLOAT_EQ(0.5f, Input::GetActivePadState().axes[0]);

    // Without a new press the active pad stays and its state is copied again.
    pad->states[2].pressed = 0;
    pad->states[2].buttons = 0x1;
    Input::UpdateActivePad(input);
    EXPECT_EQ(2, Input::GetActivePad());
    EXPECT_EQ(0x1u, Input::GetActivePadState().buttons);
}

TEST_F(HardwareInputTest, VibrationGoesToTheActivePadClamped) {
    Input::SetActivePadVibration(input, 0.5f);
    EXPECT_TRUE(pad->vibrations.empty());
    Input::SetActivePad(1);
    Input::SetActivePadVibration(input, 0.25f);
    Input::SetActivePadVibration(input, 3.0f);
    Input::SetActivePadVibration(input, -1.0f);
    ASSERT_EQ(3u, pad->vibrations.size());
    EXPECT_EQ(1, pad->vibrations[0].index);
    EXPECT_FLOAT_EQ(0.25f, pad->vibrations[0].left);
    EXPECT_FLOAT_EQ(0.25f, pad->vibrations[0].right);
    EXPECT_FLOAT_EQ(1.0f, pad->vibrations[1].left);
    EXPECT_FLOAT_EQ(0.0f, pad->vibrations[2].right);
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

TEST_F(HardwareInputTest, ProcessWideHelpersDriveTheProcessWideDevices) {
    HardwareInput& global = HardwareInput::GetInstance();
    // Without devices the helpers do nothing.
    Hardware::SelectOutputPattern(1);
    SetLampState(0x1, true);
    EXPECT_EQ(50, global.GetSpeakerVolume());

    ASSERT_EQ(0, global.Initialize());
    CabinetIoBoard& io = *global.GetIoBoard();
    Hardware::SelectOutputPattern(2); // on, mask 1: output 1
    EXPECT_EQ(2, global.GetOutputPatternPlayer()->GetCurrentPattern());
    EXPECT_FALSE(io.GetOutput(1));
    global.Update(0.016f);
    EXPECT_TRUE(io.GetOutput(1));
    SetLampState(0x1, false);
    EXPECT_FALSE(io.GetOutput(1));
    SetLampState(0x2, true);
    EXPECT_TRUE(io.GetOutput(0));
    global.Terminate();
    EXPECT_FALSE(global.HasDevices());
}

} // namespace
} // namespace Vantor::Velk
