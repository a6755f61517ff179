#include "platform/window/MessageBox.h"

#include "platform/os/OsHarness.h"
#include "platform/window/WindowTestSupport.h"

namespace Platform::Window {
namespace {

class MessageBoxTest : public Testing::WindowTest {
protected:
    void SetUp() override {
        Testing::WindowTest::SetUp();
        Platform::Os::Harness::ClearErrorLines();
    }
};

TEST_F(MessageBoxTest, PrintsCaptionAndTextAndRecordsTheBox) {
    int32_t result = MessageBox(nullptr, u"Failed to initialize Steam.", u"Fatal error", MessageBoxFlag::kIconError);
    EXPECT_EQ(result, MessageBoxResult::kOk);
    auto lines = Platform::Os::Harness::ErrorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Fatal error: Failed to initialize Steam.");
    auto boxes = Harness::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Fatal error");
    EXPECT_EQ(boxes[0].text, u"Failed to initialize Steam.");
    EXPECT_EQ(boxes[0].flags, MessageBoxFlag::kIconError);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].result, MessageBoxResult::kOk);
}

TEST_F(MessageBoxTest, UnicodeTextIsPrintedAsUtf8AndNullCaptionReadsError) {
    MessageBox(nullptr, u"\u00e9t\u00e9", nullptr, 0);
    auto lines = Platform::Os::Harness::ErrorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error: \xC3\xA9t\xC3\xA9");
}

TEST_F(MessageBoxTest, ResultIsTheDefaultButtonUnlessTheHarnessChose) {
    using namespace MessageBoxFlag;
    struct Case {
        uint32_t flags;
        int32_t expected;
    };
    const Case cases[] = {
        {kOk, MessageBoxResult::kOk},
        {kOkCancel | kDefaultButton2, MessageBoxResult::kCancel},
        {kYesNo, MessageBoxResult::kYes},
        {kYesNoCancel | kDefaultButton3, MessageBoxResult::kCancel},
        {kAbortRetryIgnore | kDefaultButton2, MessageBoxResult::kRetry},
        {kRetryCancel, MessageBoxResult::kRetry},
        {kCancelTryContinue | kDefaultButton3, MessageBoxResult::kContinue},
        {kYesNo | kDefaultButton4, MessageBoxResult::kYes}, // no fourth button: the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBox(nullptr, u"t", u"c", c.flags), c.expected) << std::hex << c.flags;
    }
    Harness::QueueMessageBoxResult(MessageBoxResult::kNo);
    Harness::QueueMessageBoxResult(MessageBoxResult::kFailed);
    EXPECT_EQ(MessageBox(nullptr, u"t", u"c", kYesNo), MessageBoxResult::kNo);
    EXPECT_EQ(MessageBox(nullptr, u"t", u"c", kYesNo), MessageBoxResult::kFailed);
    EXPECT_EQ(MessageBox(nullptr, u"t", u"c", kYesNo), MessageBoxResult::kYes);
}

TEST_F(MessageBoxTest, UnknownButtonSetFailsWithoutShowing) {
    EXPECT_EQ(MessageBox(nullptr, u"t", u"c", 0x7), MessageBoxResult::kFailed);
    EXPECT_TRUE(Platform::Os::Harness::ErrorLines().empty());
    ASSERT_EQ(Harness::MessageBoxes().size(), 1u);
    Harness::ClearMessageBoxes();
    EXPECT_TRUE(Harness::MessageBoxes().empty());
}

} // namespace
} // namespace Platform::Window
