#include "platform/window/FrameLimit.h"

#include "platform/os/OsHarness.h"
#include "platform/window/WindowTestSupport.h"

#include <cstdlib>

namespace Platform::Window {
namespace {

using Testing::Received;

class FrameLimitTest : public Testing::WindowTest {
protected:
    void SetUp() override {
        ::unsetenv("VANTOR_MAX_FRAMES");
        Testing::WindowTest::SetUp();
        Platform::Os::Harness::ClearErrorLines();
    }
    void TearDown() override {
        ::unsetenv("VANTOR_MAX_FRAMES");
        Testing::WindowTest::TearDown();
    }

    // Runs frames as a main loop does: pump (a quit ends the run), then notify. Returns the number
    // of frames that ran.
    int RunUntilQuit(WindowHandle window, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            for (const Message& m : Drain()) {
                if (m.message == Msg::kQuit) {
                    return frame;
                }
            }
            NotifyFrame(window);
        }
        return -1;
    }
};

TEST_F(FrameLimitTest, VariableClosesTheMainWindowAfterThatManyFrames) {
    ::setenv("VANTOR_MAX_FRAMES", "3", 1);
    Harness::Reset();
    WindowHandle window = MakeActiveWindow();
    recorder().answers[Msg::kDestroy] = [](const Received&) {
        PostQuitMessage(0);
        return 0;
    };
    EXPECT_EQ(RunUntilQuit(window, 100), 4); // the third notification posts, the fourth pump quits
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Harness::FrameCount(), 3u);
    EXPECT_EQ(recorder().Of(Msg::kClose).size(), 1u);
}

TEST_F(FrameLimitTest, UnsetRunsUntilClosed) {
    WindowHandle window = MakeActiveWindow();
    for (int i = 0; i < 50; ++i) {
        NotifyFrame(window);
    }
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(Harness::FrameCount(), 50u);
}

TEST_F(FrameLimitTest, ABadValueIsReportedOnceAndIgnored) {
    ::setenv("VANTOR_MAX_FRAMES", "12x", 1);
    Harness::Reset();
    WindowHandle window = MakeActiveWindow();
    for (int i = 0; i < 20; ++i) {
        NotifyFrame(window);
    }
    EXPECT_TRUE(Drain().empty());
    auto lines = Platform::Os::Harness::ErrorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("VANTOR_MAX_FRAMES"), std::string::npos);
}

TEST_F(FrameLimitTest, CloseIsPostedOnceAndWaitsForTheWindow) {
    Harness::SetMaxFrames(2);
    NotifyFrame(nullptr);
    NotifyFrame(nullptr); // limit reached, but no window yet
    WindowHandle window = MakeActiveWindow();
    recorder().answers[Msg::kClose] = [](const Received&) { return 0; }; // ignores closes
    NotifyFrame(window);
    NotifyFrame(window);
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 1u);
    EXPECT_EQ(pumped[0].message, Msg::kClose);
    EXPECT_EQ(pumped[0].window, window);
}

TEST_F(FrameLimitTest, HarnessOverrideWinsOverTheVariable) {
    ::setenv("VANTOR_MAX_FRAMES", "1", 1);
    Harness::Reset();
    Harness::SetMaxFrames(std::nullopt);
    WindowHandle window = MakeActiveWindow();
    NotifyFrame(window);
    NotifyFrame(window);
    EXPECT_TRUE(Drain().empty());
}

} // namespace
} // namespace Platform::Window
