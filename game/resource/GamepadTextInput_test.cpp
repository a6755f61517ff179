#include "game/resource/GamepadTextInput.h"

#include "game/resource/BitmapFont.h"
#include "game/resource/LanguageText.h"
#include "game/resource/TextTestSupport.h"
#include "game/resource/UiButtonLatch.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"
#include "platform/steam/Utils.h"
#include "tools/SampleText.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

constexpr uint32_t kTextEntryTestKeyDown = TextInputField::kKeyDown;
constexpr uint32_t kTextEntryTestChar = TextInputField::kCharacter;

TEST(TextInputFieldTest, KeysEditTheTextAndMoveTheCaret) {
    const struct {
        const char16_t* start;
        int32_t caret;
        int32_t maxLength;
        uint32_t message;
        uint64_t code;
        const char16_t* text;
        int32_t caretAfter;
    } cases[] = {
        {u"abc", 2, -1, kTextEntryTestKeyDown, 0x24, u"abc", 0},  // Home
        {u"abc", 0, -1, kTextEntryTestKeyDown, 0x23, u"abc", 3},  // End
        {u"abc", 0, -1, kTextEntryTestKeyDown, 0x25, u"abc", 0},  // Left at 0
        {u"abc", 3, -1, kTextEntryTestKeyDown, 0x27, u"abc", 3},  // Right at the end
        {u"abc", 1, -1, kTextEntryTestKeyDown, 0x2E, u"ac", 1},   // Delete
        {u"abc", 3, -1, kTextEntryTestKeyDown, 0x2E, u"abc", 3},  // Delete at the end
        {u"abc", 0, -1, kTextEntryTestChar, 8, u"abc", 0},        // Backspace at 0
        {u"abc", 2, -1, kTextEntryTestChar, 8, u"ac", 1},         // Backspace
        {u"abc", 1, -1, kTextEntryTestChar, 'x', u"axbc", 2},     // insertion at the caret
        {u"abc", 1, -1, kTextEntryTestChar, 5, u"abc", 1},        // codes 1..29 ignored
        {u"abc", 3, -1, kTextEntryTestChar, 30, u"abc\x1e", 4},   // 30 and up inserted
        {u"abc", 3, 3, kTextEntryTestChar, 'd', u"abc", 3},       // full at max length
        {u"abc", 1, -1, 0x101, 0x24, u"abc", 1},                  // key up ignored
    };
    for (const auto& c : cases) {
        TextInputField field;
        field.SetText(c.start);
        field.caret = c.caret;
        field.maxLength = c.maxLength;
        field.OnWindowMessage(c.message, c.code);
        EXPECT_EQ(std::u16string(c.text), field.text) << c.code;
        EXPECT_EQ(c.caretAfter, field.caret) << c.code;
    }
    TextInputField field;
    field.OnWindowMessage(kTextEntryTestChar, 13);
    EXPECT_TRUE(field.submitted);
    field.OnWindowMessage(kTextEntryTestChar, 27);
    EXPECT_TRUE(field.cancelled);
}

TEST(TextInputFieldTest, TheCaretBlinksWithA32FramePhaseAfterEachKey) {
    TextInputField field;
    field.textStyle = 10;
    field.SetText(u"ab");
    RecordingDrawContext recording(1 << 15);
    field.OnWindowMessage(kTextEntryTestKeyDown, 0x24);
    for (int frame = 1; frame <= 31; ++frame) {
        field.Draw(recording.draw);
        recording.fixed->Reset();
    }
    EXPECT_TRUE(field.caretShown);
    EXPECT_EQ(0, field.layout.caretIndex);
    field.Draw(recording.draw);
    EXPECT_FALSE(field.caretShown);
    EXPECT_EQ(-1, field.layout.caretIndex);
    for (int frame = 0; frame < 32; ++frame) {
        recording.fixed->Reset();
        field.Draw(recording.draw);
    }
    EXPECT_TRUE(field.caretShown);
    field.OnWindowMessage(kTextEntryTestChar, 'c');
    EXPECT_TRUE(field.caretShown);
    EXPECT_EQ(0, field.blinkCounter);
    // The box: a white border two pixels wide, then the black box.
    recording.fixed->Reset();
    field.Draw(recording.draw);
    const auto packets = TextTesting::ReadPackets(recording);
    const auto fills = TextTesting::PacketsOf(packets, PacketOpcode::DrawUser);
    ASSERT_GE(fills.size(), 2u);
    using FillVertex = std::array<uint32_t, 4>;
    EXPECT_EQ(0xFFFFFFFFu, fills[0].Vertices<FillVertex>(4)[0][3]);
    EXPECT_EQ(0xFF000000u, fills[1].Vertices<FillVertex>(4)[0][3]);
}

class GamepadTextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Steam::Harness::Reset();
        ASSERT_TRUE(Platform::Steam::Init());
        const std::vector<uint8_t> font = ::Velk::Tools::SampleMainFont().Write();
        ASSERT_EQ(0, GetMainFont().Parse(font.data(), font.size(), -15, -9));
        GameInputLock = 0;
        m_input = std::make_unique<GamepadTextInput>();
    }
    void TearDown() override {
        m_input.reset();
        UnloadFonts();
        Platform::Steam::Shutdown();
        GameInputLock = 0;
    }
    Platform::Steam::Utils& Utils() { return *Platform::Steam::GetUtils(); }
    // Runs the input until its own window has made the field.
    void RunToField() {
        for (int i = 0; i < 40 && m_input->GetField() == nullptr; ++i) {
            m_input->Update();
        }
        ASSERT_NE(nullptr, m_input->GetField());
    }
    void RunToDone() {
        for (int i = 0; i < 40 && m_input->state != GamepadTextInput::kDone; ++i) {
            m_input->Update();
        }
    }

    std::unique_ptr<GamepadTextInput> m_input;
};

TEST_F(GamepadTextInputTest, OwnWindowEnterSubmitsTheTypedText) {
    m_input->Show("Ann", "Your name?", 10);
    EXPECT_EQ(GamepadTextInput::kOwnWindow, m_input->state);
    EXPECT_EQ(1, GameInputLock);
    MessageWindow& window = m_input->GetWindow();
    EXPECT_EQ(1, window.style);
    EXPECT_EQ(MessageWindow::kInputControllerOnly, window.inputMode);
    EXPECT_GE(window.GetTargetWidth(), 853.0f);
    RunToField();
    TextInputField* field = m_input->GetField();
    EXPECT_EQ(7, field->textStyle);
    EXPECT_FLOAT_EQ(640.0f, field->width);
    EXPECT_EQ(u"Ann", field->text);
    field->OnWindowMessage(kTextEntryTestChar, 'a');
    field->OnWindowMessage(kTextEntryTestChar, 27);
    field->OnWindowMessage(kTextEntryTestChar, 13); // Enter wins over Escape
    RunToDone();
    EXPECT_EQ(GamepadTextInput::kDone, m_input->state);
    EXPECT_EQ(GamepadTextInput::kSubmitted, m_input->result);
    EXPECT_EQ("Anna", m_input->GetText());
    EXPECT_EQ(nullptr, m_input->GetField());
    EXPECT_EQ(0, GameInputLock);
}

TEST_F(GamepadTextInputTest, OwnWindowEscapeKeepsTheInitialText) {
    m_input->Show("Ann", "Your name?", 30);
    RunToField();
    EXPECT_EQ(13, m_input->GetField()->textStyle);
    m_input->GetField()->OnWindowMessage(kTextEntryTestChar, 'x');
    m_input->GetField()->OnWindowMessage(kTextEntryTestChar, 27);
    RunToDone();
    EXPECT_EQ(GamepadTextInput::kCancelled, m_input->result);
    EXPECT_EQ("Ann", m_input->GetText());
    m_input->Show("", "Comment", 20);
    RunToField();
    EXPECT_EQ(10, m_input->GetField()->textStyle);
}

TEST_F(GamepadTextInputTest, ThePlatformPathInBigPictureMode) {
    Utils().SetBigPictureMode(true);
    m_input->Show("old", "Room name", 5);
    EXPECT_EQ(GamepadTextInput::kWaitingForPlatform, m_input->state);
    const Platform::Steam::Utils::ShownRequest shown = Utils().LastShown();
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ("Room name", shown.description);
    EXPECT_EQ("old", shown.existingText);
    EXPECT_EQ(5u, shown.maxCharacters);
    EXPECT_EQ(Platform::Steam::GamepadTextLineMode::MultipleLines, shown.lineMode);

    const struct {
        bool submitted;
        std::string text;
        int64_t reported;
        int32_t result;
        std::string expected;
    } cases[] = {
        {true, "hello", -1, GamepadTextInput::kSubmitted, "hello"},
        {true, "abcdefgh", -1, GamepadTextInput::kSubmitted, "abcde"}, // cut to the max length
        {true, "", -1, GamepadTextInput::kCancelled, "old"},            // empty counts as cancelled
        {false, "ignored", -1, GamepadTextInput::kCancelled, "old"},
        {true, "abc", 0xFFFFFFFFll, GamepadTextInput::kSubmitted, "abc"}, // a huge length is capped
    };
    for (const auto& c : cases) {
        m_input->Show("old", "Room name", 5);
        Utils().Dismiss(c.submitted, c.text, c.reported);
        Platform::Steam::RunCallbacks();
        EXPECT_EQ(GamepadTextInput::kDone, m_input->state) << c.text;
        EXPECT_EQ(c.result, m_input->result) << c.text;
        EXPECT_EQ(c.expected, m_input->GetText()) << c.text;
    }
}

TEST_F(GamepadTextInputTest, GetTextCleansMarkupMissingGlyphsAndBlankTexts) {
    Utils().SetBigPictureMode(true);
    const struct {
        std::string entered;
        std::string cleaned;
    } cases[] = {
        {"[A]{b}/c", "\xEF\xBC\xBB" "A" "\xEF\xBC\xBD" "\xEF\xBD\x9B" "b" "\xEF\xBD\x9D" "\xEF\xBC\x8F" "c"},
        {"   ", ""},
        {"A\xE2\x91\xA0", "A\xE2\x96\xA1"}, // a character without a glyph becomes U+25A1
    };
    for (const auto& c : cases) {
        m_input->Show("", "", -1);
        Utils().Dismiss(true, c.entered);
        Platform::Steam::RunCallbacks();
        EXPECT_EQ(c.cleaned, m_input->GetText()) << c.entered;
        EXPECT_EQ(c.cleaned, WideToUtf8(m_input->GetTextWide())) << c.entered;
    }
}

} // namespace
} // namespace Vantor::Velk
