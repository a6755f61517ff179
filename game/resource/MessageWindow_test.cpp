#include "game/resource/MessageWindow.h"

#include "engine/core/LogTestSupport.h"
#include "game/battle/TouchTracker.h"
#include "game/data/ControllerKeyMap.h"
#include "game/data/SaveCommonData.h"
#include "game/menu/tutorial/TutorialManager.h"
#include "game/resource/FileLoader.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextTestSupport.h"
#include "game/resource/SoundKit.h"
#include "game/resource/SoundManager.h"
#include "game/resource/SoundTestSupport.h"
#include "game/resource/layout/GameInput.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "platform/audio/AudioHarness.h"
#include "platform/os/TempFolder.h"
#include "tools/CueSheetWriter.h"
#include "tools/SampleSound.h"

#include <gtest/gtest.h>

#include <set>

namespace Vantor::Velk {
namespace {

using TextTesting::PacketsOf;
using TextTesting::ReadPackets;

// Button animations as plain records the test steps by hand; touches hit the buttons listed.
class MessageWindowDouble : public MessageWindow {
public:
    MessageWindowDouble() {
        for (LayoutAnim& record : records) {
            record = LayoutAnim{};
        }
    }
    LayoutAnim& Record(int32_t id) { return records[static_cast<size_t>(id)]; }
    // Every live button reaches the end of what it plays.
    void FinishAnimations() {
        for (int32_t id = 0; id < kButtonIds; ++id) {
            if (GetButton(id) != 0) {
                LayoutAnim& record = Record(id);
                record.frame = record.rangeEnd >= 0.0f ? record.rangeEnd : record.loopStart;
            }
        }
    }

    std::array<LayoutAnim, kButtonIds> records;
    std::set<int32_t> touchedButtons;
    bool failCreation = false;

protected:
    LayoutAnimHandle CreateButtonAnim(int32_t buttonId) override {
        if (failCreation) {
            return 0;
        }
        LayoutAnim& record = Record(buttonId);
        record = LayoutAnim{};
        record.rangeStart = -1.0f;
        record.rangeEnd = -1.0f;
        return LayoutAnim::ToHandle(&record);
    }
    bool HitTestButtonAnim(LayoutAnimHandle handle, float, float) const override {
        for (int32_t id : touchedButtons) {
            if (LayoutAnim::ToHandle(&records[static_cast<size_t>(id)]) == handle) {
                return true;
            }
        }
        return false;
    }
};

// Keys and pad as the test sets them, for one update.
class MessageWindowKeys : public GameInput::TriggerSource {
public:
    bool IsKeyTriggered(uint64_t id) const override { return (id & ~GameInput::kKindBits & keys) != 0; }
    bool IsPadTriggered(uint64_t id) const override { return (id & ~GameInput::kKindBits & pad) != 0; }
    // Nothing is held or released.
    bool IsKeyDown(uint64_t) const override { return false; }
    bool IsKeyReleased(uint64_t) const override { return false; }
    bool IsPadDown(uint64_t) const override { return false; }
    bool IsPadReleased(uint64_t) const override { return false; }
    uint64_t keys = 0;
    uint64_t pad = 0;
};

class MessageWindowControllerQuery : public ControllerKeyMap::Query {
public:
    bool IsControllerAvailable() const override { return available; }
    bool IsPadTriggered(uint64_t mask) const override { return (mask & ~GameInput::kKindBits & pad) != 0; }
    bool available = true;
    uint64_t pad = 0;
};

class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameInput::SetTriggerSource(&m_keys);
        ControllerKeyMap::SetQuery(&m_controller);
    }
    void TearDown() override {
        GameInput::SetTriggerSource(nullptr);
        ControllerKeyMap::SetQuery(nullptr);
    }

    // Opens a window of the style and runs it until its buttons have appeared and one is selected.
    static void OpenToInput(MessageWindowDouble& w, int32_t windowStyle) {
        w.SetText("short", 8, true);
        ASSERT_TRUE(w.Open(windowStyle, 8, 0.0f, 0));
        w.Update(); // full size at once
        w.Update(); // open
        ASSERT_EQ(MessageWindow::kOpen, w.GetState());
        w.Update(); // buttons made
        w.FinishAnimations();
        w.Update(); // default selection
        ASSERT_EQ(2, w.GetSubStep());
    }
    void OpenToInput(int32_t windowStyle) { OpenToInput(window, windowStyle); }
    // One update with the given key pressed.
    void Press(MessageWindowDouble& w, uint64_t mask) {
        m_keys.keys = mask & ~GameInput::kKindBits;
        w.Update();
        m_keys.keys = 0;
    }
    void Press(uint64_t mask) { Press(window, mask); }
    // Runs the window to closed after a choice.
    static void RunToClosed(MessageWindowDouble& w) {
        for (int i = 0; i < 5 && !w.IsClosed(); ++i) {
            w.FinishAnimations();
            w.Update();
        }
    }
    void RunToClosed() { RunToClosed(window); }

    MessageWindowDouble window;
    MessageWindowKeys m_keys;
    MessageWindowControllerQuery m_controller;
};

TEST_F(MessageWindowTest, OpeningGrowsWidthThenHeightAndPlacesTheButtons) {
    window.SetText("short", 8, true);
    EXPECT_FLOAT_EQ(512.0f, window.GetTargetWidth());
    EXPECT_FLOAT_EQ(256.0f, window.GetTargetHeight());
    ASSERT_TRUE(window.Open(1, 8, 0.25f, 0));
    EXPECT_EQ(15, window.GetDuration());
    EXPECT_EQ(MessageWindow::kOpening, window.GetState());
    EXPECT_FLOAT_EQ(0.0f, window.GetWidth());
    window.Update();
    EXPECT_FLOAT_EQ(256.0f, window.GetWidth());
    EXPECT_FLOAT_EQ(128.0f, window.GetHeight());
    window.Update();
    EXPECT_FLOAT_EQ(256.0f + 256.0f / 7.0f, window.GetWidth());
    for (int i = 2; i <= 7; ++i) {
        window.Update();
    }
    EXPECT_FLOAT_EQ(512.0f, window.GetWidth());
    EXPECT_FLOAT_EQ(128.0f, window.GetHeight());
    window.Update(); // counter 8
    EXPECT_FLOAT_EQ(128.0f + 128.0f / 7.0f, window.GetHeight());
    for (int i = 9; i <= 15; ++i) {
        window.Update();
    }
    EXPECT_FLOAT_EQ(256.0f, window.GetHeight());
    EXPECT_EQ(MessageWindow::kOpening, window.GetState());
    window.Update();
    EXPECT_EQ(MessageWindow::kOpen, window.GetState());
    EXPECT_EQ(0, window.GetSubStep());
    window.Update();
    ASSERT_NE(0u, window.GetButton(0));
    ASSERT_NE(0u, window.GetButton(1));
    EXPECT_EQ(2, window.GetButtonCount());
    EXPECT_FLOAT_EQ(515.0f, window.Record(0).offset[0]);
    EXPECT_FLOAT_EQ(765.0f, window.Record(1).offset[0]);
    EXPECT_FLOAT_EQ(128.0f + 360.0f, window.Record(0).offset[1]);
    EXPECT_FLOAT_EQ(9.0f, window.Record(0).rangeEnd);
    EXPECT_EQ(8, window.Record(0).layer);
    // The default button is selected once slot 0 has reached frame 9.
    window.Update();
    EXPECT_EQ(1, window.GetSubStep());
    window.Record(0).frame = 9.0f;
    window.Update();
    EXPECT_EQ(0, window.selected);
    EXPECT_NE(0u, window.Record(0).flags & LayoutAnimFlag::Loop);
    EXPECT_FLOAT_EQ(100.0f, window.Record(0).frame);
}

TEST_F(MessageWindowTest, DecideChoosesTheSelectedButtonAndTheWindowCloses) {
    OpenToInput(1);
    Press(GameInput::kRight);
    EXPECT_EQ(1, window.selected);
    Press(GameInput::kDecide);
    EXPECT_EQ(3, window.GetSubStep());
    EXPECT_FLOAT_EQ(70.0f, window.Record(1).frame);
    RunToClosed();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(1, window.GetChosenButton());
    EXPECT_EQ(0u, window.GetButton(0)); // buttons removed
}

TEST_F(MessageWindowTest, CancelKeyPerStyle) {
    const struct {
        int32_t style;
        int32_t chosen;
    } cases[] = {{0, 2}, {1, 1}, {2, 4}, {3, 1}, {4, 5}, {5, 8}, {6, 10}, {9, 1}, {10, 5}};
    for (const auto& c : cases) {
        MessageWindowDouble fresh;
        OpenToInput(fresh, c.style);
        Press(fresh, GameInput::kCancel);
        EXPECT_EQ(3, fresh.GetSubStep()) << c.style;
        RunToClosed(fresh);
        EXPECT_TRUE(fresh.IsClosed()) << c.style;
        EXPECT_EQ(c.chosen, fresh.GetChosenButton()) << c.style;
    }
}

TEST_F(MessageWindowTest, StyleThreeHasNoDefaultAndDecideBeforeMovingChoosesNothing) {
    OpenToInput(3);
    EXPECT_EQ(1, window.GetFrameIndex());
    EXPECT_EQ(-1, window.selected);
    Press(GameInput::kDecide);
    EXPECT_EQ(2, window.GetSubStep());
    EXPECT_EQ(MessageWindow::kNoButton, window.GetChosenButton());
    Press(GameInput::kLeft); // nothing selected: the last slot
    EXPECT_EQ(1, window.selected);
}

TEST_F(MessageWindowTest, StyleFourNavigation) {
    OpenToInput(4);
    EXPECT_EQ(11, window.GetChosenButton());
    Press(GameInput::kLeft);
    EXPECT_EQ(6, window.GetChosenButton());
    Press(GameInput::kLeft);
    EXPECT_EQ(5, window.GetChosenButton());
    Press(GameInput::kUp);
    EXPECT_EQ(11, window.GetChosenButton());
    Press(GameInput::kRight);
    EXPECT_EQ(5, window.GetChosenButton());
    Press(GameInput::kDown);
    EXPECT_EQ(11, window.GetChosenButton());
    Press(GameInput::kDown);
    EXPECT_EQ(6, window.GetChosenButton());
    // Style 4's own placement.
    EXPECT_FLOAT_EQ(640.0f, window.Record(11).offset[0]);
    EXPECT_FLOAT_EQ(window.GetHeight() / 2.0f + 300.0f, window.Record(11).offset[1]);
    EXPECT_FLOAT_EQ(490.0f, window.Record(6).offset[0]);
    EXPECT_FLOAT_EQ(790.0f, window.Record(5).offset[0]);
    EXPECT_FLOAT_EQ(window.GetHeight() / 2.0f + 400.0f, window.Record(5).offset[1]);
}

TEST_F(MessageWindowTest, PendingDecisionActsAtTheNextUpdateEvenWhileInputIsBlocked) {
    OpenToInput(1);
    Menu::TutorialManager tutorial;
    tutorial.active = 1;
    tutorial.flags = Menu::TutorialManager::kFlagMessageWindowLocked;
    Press(GameInput::kRight); // blocked
    EXPECT_EQ(0, window.selected);
    window.pendingDecision = 0;
    window.Update();
    EXPECT_EQ(3, window.GetSubStep());
    EXPECT_EQ(MessageWindow::kNoButton, window.pendingDecision);
    RunToClosed();
    EXPECT_EQ(0, window.GetChosenButton());
}

TEST_F(MessageWindowTest, TutorialGatesRefuseAChoice) {
    OpenToInput(1);
    Menu::TutorialManager tutorial;
    tutorial.active = 1;
    tutorial.allowedWindowSlots = {0};
    Press(GameInput::kCancel); // button 1, slot 1: refused
    EXPECT_EQ(2, window.GetSubStep());
    {
        Menu::MissionEditTutorial missionEdit;
        missionEdit.running = 1;
        missionEdit.flags = Menu::MissionEditTutorial::kFlagWindowRestriction;
        missionEdit.refuseChoices = 1;
        window.Decide(0);
        EXPECT_EQ(2, window.GetSubStep());
    }
    window.Decide(0);
    EXPECT_EQ(3, window.GetSubStep());
}

TEST_F(MessageWindowTest, ATouchOnAVisibleButtonDecides) {
    TouchTracker touches;
    OpenToInput(2);
    window.touchedButtons = {4};
    TouchPoint point;
    point.state = 4; // not a new touch
    touches.touches = {point};
    window.Update();
    EXPECT_EQ(2, window.GetSubStep());
    touches.touches[0].state = 1;
    window.Update();
    EXPECT_EQ(3, window.GetSubStep());
    RunToClosed();
    EXPECT_EQ(4, window.GetChosenButton());
}

TEST_F(MessageWindowTest, ControllerOnlyModeIgnoresTheKeyboard) {
    OpenToInput(1);
    window.inputMode = MessageWindow::kInputControllerOnly;
    Press(GameInput::kRight);
    EXPECT_EQ(0, window.selected);
    m_controller.pad = 0x100;
    window.Update();
    EXPECT_EQ(1, window.selected);
    m_controller.pad = 0;
    ControllerKeyMap::secondInputLock = 1;
    m_controller.pad = 0x80;
    window.Update();
    EXPECT_EQ(1, window.selected);
    ControllerKeyMap::secondInputLock = 0;
}

TEST_F(MessageWindowTest, StylesWithoutButtonsWaitForClose) {
    OpenToInput(1); // a window in use first
    window.SetText("notice", 8, true);
    ASSERT_TRUE(window.Open(7, 8, 0.0f, 0x80000000u));
    for (int i = 0; i < 6; ++i) {
        Press(GameInput::kDecide);
    }
    EXPECT_EQ(MessageWindow::kOpen, window.GetState());
    EXPECT_EQ(1, window.GetSubStep());
    window.Close();
    EXPECT_EQ(MessageWindow::kClosing, window.GetState());
    window.Update();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(MessageWindow::kNoButton, window.GetChosenButton());
}

TEST_F(MessageWindowTest, BadArgumentsAreRefused) {
    EXPECT_FALSE(window.Open(11, 8, 0.5f, 0));
    EXPECT_FALSE(window.Open(-1, 8, 0.5f, 0));
    EXPECT_EQ(MessageWindow::kIdle, window.GetState());
    window.SetText("text", 8, true);
    window.SetText("other", 102, true);
    EXPECT_EQ(8, window.GetTextStyle());
    window.SetText("field", -1, false);
    EXPECT_EQ(-1, window.GetTextStyle());
    // A decision for a button the style does not have is ignored.
    OpenToInput(1);
    window.Decide(7);
    EXPECT_EQ(2, window.GetSubStep());
    EXPECT_EQ(-1, window.selected);
}

TEST_F(MessageWindowTest, ButtonsThatCannotBeMadeCountAsShown) {
    window.failCreation = true;
    window.SetText("short", 8, true);
    ASSERT_TRUE(window.Open(1, 8, 0.0f, 0));
    for (int i = 0; i < 4; ++i) {
        window.Update();
    }
    EXPECT_EQ(2, window.GetSubStep());
    Press(GameInput::kDecide);
    RunToClosed();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(0, window.GetChosenButton());
}

// ---- Text measuring and drawing with a font and the gpu stand-in ----

class MessageWindowTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = TextTesting::SmallFontWriter().Write();
        ASSERT_EQ(0, GetMainFont().Parse(bytes.data(), bytes.size(), 0, 0));
        ASSERT_EQ(0, GetRubyFont().Parse(bytes.data(), bytes.size(), 0, 0));
        GetMainFont().SetPageTexture(TextTesting::TextGpu::MakeTexture(256, 128));
        m_savedLanguage = MessageTable::GetInstance().language;
    }
    void TearDown() override {
        UnloadFonts();
        MessageTable::GetInstance().language = m_savedLanguage;
    }
    void SetLanguage(Language language) {
        MessageTable::GetInstance().language = static_cast<int32_t>(language);
        m_common.SetLanguage(static_cast<int32_t>(language));
    }

    TextTesting::TextGpu m_gpu;
    SaveCommonData m_common;
    int32_t m_savedLanguage = 0;
};

// Sixty words "AB" (42 units each at scale 1; 50.4 at row 8's scale 1.2, spaces 12).
std::string LongEnglishText() {
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += i == 0 ? "AB" : " AB";
    }
    return text;
}

TEST_F(MessageWindowTextTest, LongOneLineTextsWrapAtSevenHundredOutsideJapanese) {
    SetLanguage(Language::English);
    MessageWindow window;
    window.SetText(LongEnglishText(), 8, true);
    // 60 x 50.4 + 59 spaces x 12 >= 900: wrapped at 700 (11 words a line, 6 lines) and measured again.
    EXPECT_EQ(700, window.GetTextLayout().wrapWidth);
    EXPECT_FLOAT_EQ(800.0f, window.GetTargetWidth());
    EXPECT_FLOAT_EQ(6 * 48.0f + 100.0f, window.GetTargetHeight());
    // With a line feed the rule does not apply.
    window.SetText(LongEnglishText() + "\nAB", 8, true);
    EXPECT_EQ(0, window.GetTextLayout().wrapWidth);
    EXPECT_GT(window.GetTargetWidth(), 3000.0f);

    SetLanguage(Language::Japanese);
    window.SetText(LongEnglishText(), 8, true);
    EXPECT_EQ(0, window.GetTextLayout().wrapWidth);
    const auto [width, height] = window.MeasureText("short");
    EXPECT_EQ(512, width);
    EXPECT_EQ(256, height);
}

TEST_F(MessageWindowTextTest, DrawWritesDimmerFrameAndText) {
    SetLanguage(Language::English);
    MessageWindow window;
    window.ReloadFrames(); // no files: both frames absent
    EXPECT_FALSE(window.HasFrame(0));
    window.SetText("AB", 8, true);
    ASSERT_TRUE(window.Open(1, 8, 0.0f, 0x80000000u));
    window.Update();
    window.Update();
    ASSERT_TRUE(window.IsOpen());
    RecordingDrawContext recording(8192);
    window.Draw(recording.draw);
    const auto packets = ReadPackets(recording);
    const auto draws = PacketsOf(packets, PacketOpcode::DrawUser);
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(16u, draws[0].Field(3)); // the dimmer rectangle
    using DimmerVertex = std::array<uint32_t, 4>;
    EXPECT_EQ(0x80000000u, draws[0].Vertices<DimmerVertex>(4)[0][3]);
    EXPECT_EQ(28u, draws[1].Field(3)); // the text
    const auto blends = PacketsOf(packets, PacketOpcode::SetBlend);
    ASSERT_GE(blends.size(), 2u);

    // Idle and closed windows draw nothing.
    MessageWindow idle;
    RecordingDrawContext none(256);
    idle.Draw(none.draw);
    EXPECT_TRUE(ReadPackets(none).empty());
}

TEST_F(MessageWindowTextTest, NineSliceFrameKeepsCornersAndStretchesTheMiddle) {
    std::unique_ptr<NineSliceFrame> frame = NineSliceFrame::Create(TextTesting::TextGpu::MakeTexture(100, 50));
    frame->SetWindowEdges();
    RecordingDrawContext recording(1024);
    frame->Draw(recording.draw, 10.0f, 20.0f, 410.0f, 220.0f);
    EXPECT_FLOAT_EQ(10.0f + 19.0f, frame->xEdges[0][1]);
    EXPECT_FLOAT_EQ(410.0f - 80.0f, frame->xEdges[0][2]);
    EXPECT_FLOAT_EQ(20.0f + 24.5f, frame->yEdges[0][1]);
    EXPECT_FLOAT_EQ(220.0f - 24.5f, frame->yEdges[0][2]);
    const auto packets = ReadPackets(recording);
    EXPECT_EQ(1u, PacketsOf(packets, PacketOpcode::SetShaderResource).size());
    const auto draws = PacketsOf(packets, PacketOpcode::DrawUser);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(4u, draws[0].Field(0));
    EXPECT_EQ(18u, draws[0].Field(1));
    EXPECT_EQ(24u, draws[0].Field(3));
    const auto v = draws[0].Vertices<NineSliceFrame::Vertex>(54);
    // First quad: column 0, row 0; triangles (TL, TR, BL) and (BL, TR, BR).
    EXPECT_FLOAT_EQ(10.0f, v[0].x);
    EXPECT_FLOAT_EQ(20.0f, v[0].y);
    EXPECT_FLOAT_EQ(29.0f, v[1].x);
    EXPECT_FLOAT_EQ(0.19f, v[1].u);
    EXPECT_FLOAT_EQ(44.5f, v[2].y);
    EXPECT_FLOAT_EQ(0.49f, v[2].v);
    EXPECT_EQ(0xFFFFFFFFu, v[5].colour);
}

// ---- Frame files through the file loader ----

class MessageWindowFramesTest : public TestSupport::ArchiveTest {};

TEST_F(MessageWindowFramesTest, AFailedFrameFileCountsAsFinishedAndIsNotBuilt) {
    WriteArchive(8, {{"test/CMN_WIN.dds", ::Velk::Tools::BuildDdsImage(64, 32, 0xFFFFFFFFu), false, ""}});
    Platform::Archive::Harness::SetManualServer(true);
    ASSERT_EQ(1, StartManager());
    TextTesting::TextGpu gpu;
    MessageWindow window;
    window.RequestFrameFiles();
    EXPECT_FALSE(window.AreFrameFilesLoaded());
    for (int i = 0; i < 100 && !window.AreFrameFilesLoaded(); ++i) {
        Platform::Archive::ExecuteServer();
    }
    ASSERT_TRUE(window.AreFrameFilesLoaded());
    window.BuildFrames();
    ASSERT_TRUE(window.HasFrame(0));
    EXPECT_FALSE(window.HasFrame(1));
    EXPECT_EQ(64u, window.GetFrame(0)->GetTexture()->width);
    EXPECT_FLOAT_EQ(0.19f, window.GetFrame(0)->uEdges[0][1]);
    EXPECT_TRUE(Vantor::Testing::LogHas("MessageWindow", "CMN_WIN_ERROR.dds"));
}

} // namespace
} // namespace Vantor::Velk

// ---- Menu sounds through the sound manager and the audio kit's playback log ----

namespace Vantor::Velk {
namespace {

class MessageWindowSoundTest : public MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        m_rig.Start(MessageWindow::kMenuSoundSheet, "resource/sound/test/CueSheet_MENU", {0, 1, 2, 3}, "menu");
    }
    void TearDown() override {
        m_rig.Stop();
        MessageWindowTest::TearDown();
    }
    // The cues started since the last call, in order.
    std::vector<int32_t> StartedCues() { return m_rig.StartedCues(); }

    TestSupport::SoundCueRig m_rig;
};

TEST_F(MessageWindowSoundTest, CursorDecideCancelAndRefusedSounds) {
    OpenToInput(1);
    EXPECT_TRUE(StartedCues().empty()); // the default selection makes no sound
    Press(GameInput::kRight);
    EXPECT_EQ(std::vector<int32_t>{MessageWindow::kSoundCursor}, StartedCues());
    Menu::TutorialManager tutorial;
    tutorial.active = 1;
    tutorial.allowedWindowSlots = {0};
    Press(GameInput::kDecide); // slot 1 refused
    EXPECT_EQ(std::vector<int32_t>{MessageWindow::kSoundRefused}, StartedCues());
    tutorial.active = 0;
    Press(GameInput::kCancel); // button 1: cancel sound
    EXPECT_EQ(std::vector<int32_t>{MessageWindow::kSoundCancel}, StartedCues());

    MessageWindowDouble styleZero;
    OpenToInput(styleZero, 0);
    Press(styleZero, GameInput::kCancel); // button 2 with the decide sound
    EXPECT_EQ(std::vector<int32_t>{MessageWindow::kSoundDecide}, StartedCues());
    MessageWindowDouble styleFive;
    OpenToInput(styleFive, 5);
    Press(styleFive, GameInput::kCancel); // button 8 without sound
    EXPECT_TRUE(StartedCues().empty());
    EXPECT_EQ(3, styleFive.GetSubStep());
}

} // namespace
} // namespace Vantor::Velk
