#include "platform/window/MessageQueue.h"

#include "platform/os/Thread.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Platform::Window {
namespace {

using ::testing::ElementsAre;
using Testing::Received;

class MessageQueueTest : public Testing::WindowTest {};

TEST_F(MessageQueueTest, PostedMessagesComeBeforeInputAndQuitComesLast) {
    WindowHandle window = MakeActiveWindow();
    ASSERT_TRUE(Harness::InjectClose(window));          // input
    ASSERT_TRUE(PostMessage(window, Msg::kUser, 1, 0)); // posted
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessage(window, Msg::kUser, 2, 0)); // posted after the quit request
    recorder().answers[Msg::kClose] = [](const Received&) { return 0; };

    std::vector<Message> pumped = Drain();
    EXPECT_THAT(CodesOf(pumped), ElementsAre(Msg::kUser, Msg::kUser, Msg::kClose, Msg::kQuit));
    EXPECT_EQ(pumped[0].wParam, 1u);
    EXPECT_EQ(pumped[1].wParam, 2u);
    EXPECT_EQ(pumped[3].wParam, 3u);
    EXPECT_EQ(pumped[3].window, nullptr);

    Message m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove)); // the quit came once
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessage) {
    WindowHandle window = MakeActiveWindow();
    PostMessage(window, Msg::kUser, 5, 6);
    Message m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kNoRemove));
    EXPECT_EQ(m.message, Msg::kUser);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove));
    EXPECT_EQ(m.lParam, 6);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove));
}

TEST_F(MessageQueueTest, FiltersByWindowAndRange) {
    WindowHandle a = MakeActiveWindow();
    WindowHandle b = MakeWindow();
    PostMessage(a, Msg::kUser, 0, 0);
    PostMessage(b, Msg::kUser + 1, 0, 0);
    PostMessage(a, Msg::kUser + 2, 0, 0);
    PostQuitMessage(0);
    Message m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PeekFlag::kRemove));
    EXPECT_EQ(m.message, Msg::kUser + 1);
    EXPECT_FALSE(PeekMessage(&m, b, 0, 0, PeekFlag::kRemove)); // no quit for a window filter
    ASSERT_TRUE(PeekMessage(&m, nullptr, Msg::kUser + 2, Msg::kUser + 5, PeekFlag::kRemove));
    EXPECT_EQ(m.message, Msg::kUser + 2);
    ASSERT_TRUE(PeekMessage(&m, nullptr, Msg::kUser + 2, Msg::kUser + 5, PeekFlag::kNoRemove) == false);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove));
    EXPECT_EQ(m.message, Msg::kUser);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove));
    EXPECT_EQ(m.message, Msg::kQuit);
}

TEST_F(MessageQueueTest, ThreadMessagesHaveNoWindowAndAreNotDispatched) {
    ASSERT_TRUE(PostMessage(nullptr, Msg::kUser, 9, 0));
    Message m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove));
    EXPECT_EQ(m.window, nullptr);
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_TRUE(recorder().Messages().empty());
}

TEST_F(MessageQueueTest, PostToAnInvalidWindowFails) {
    WindowHandle window = MakeWindow();
    DestroyWindow(window);
    EXPECT_FALSE(PostMessage(window, Msg::kUser, 0, 0));
    EXPECT_EQ(SendMessage(window, Msg::kUser, 0, 0), 0);
}

TEST_F(MessageQueueTest, DispatchReturnsTheProcedureResult) {
    WindowHandle window = MakeActiveWindow();
    recorder().answers[Msg::kUser] = [](const Received& r) { return static_cast<int64_t>(r.wParam * 2); };
    PostMessage(window, Msg::kUser, 21, 0);
    Message m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove));
    EXPECT_EQ(DispatchMessage(&m), 42);
}

TEST_F(MessageQueueTest, DestroyingAWindowDropsItsQueuedMessages) {
    WindowHandle window = MakeActiveWindow();
    PostMessage(window, Msg::kUser, 0, 0);
    Harness::InjectClose(window);
    DestroyWindow(window);
    EXPECT_TRUE(Harness::PendingMessages(Platform::Os::GetCurrentThreadId()).empty());
}

TEST_F(MessageQueueTest, ClosePumpedToTheDefaultProcedureEndsInQuit) {
    WindowHandle window = MakeActiveWindow();
    recorder().answers[Msg::kDestroy] = [](const Received&) {
        PostQuitMessage(0);
        return 0;
    };
    Harness::InjectClose(window);
    std::vector<Message> pumped = Drain();
    EXPECT_THAT(CodesOf(pumped), ElementsAre(Msg::kClose, Msg::kQuit));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MessageQueueTest, TranslateTurnsKeysIntoCharactersBeforeTheKeyUp) {
    WindowHandle window = MakeActiveWindow();
    Harness::InjectKeyPress('A', 0x1E);
    std::vector<Message> pumped = Drain(true);
    EXPECT_THAT(CodesOf(pumped), ElementsAre(Msg::kKeyDown, Msg::kChar, Msg::kKeyUp));
    EXPECT_EQ(pumped[1].wParam, u'a');
    EXPECT_EQ(pumped[1].window, window);
}

TEST_F(MessageQueueTest, TranslationFollowsShiftCapsLockAndControl) {
    MakeActiveWindow();
    struct Case {
        std::vector<uint8_t> held;
        uint8_t key;
        char16_t expected;
    };
    const Case cases[] = {
        {{}, 'Q', u'q'},           {{Vk::kShift}, 'Q', u'Q'},       {{Vk::kShift}, '1', u'!'},
        {{}, Vk::kOemMinus, u'-'}, {{Vk::kShift}, Vk::kOem2, u'?'}, {{Vk::kControl}, 'C', char16_t{3}},
        {{}, Vk::kReturn, u'\r'},  {{}, Vk::kNumpad0 + 7, u'7'},    {{}, Vk::kF1, 0},
    };
    for (const Case& c : cases) {
        for (uint8_t key : c.held) {
            Harness::InjectKey(key, 0, false, true);
        }
        Harness::InjectKeyPress(c.key);
        for (uint8_t key : c.held) {
            Harness::InjectKey(key, 0, false, false);
        }
        std::vector<Message> pumped = Drain(true);
        char16_t got = 0;
        for (const Message& m : pumped) {
            if (m.message == Msg::kChar) {
                got = static_cast<char16_t>(m.wParam);
            }
        }
        EXPECT_EQ(got, c.expected) << int(c.key);
    }

    Harness::InjectKeyPress(Vk::kCapital);
    Harness::InjectKeyPress('Z');
    std::vector<Message> pumped = Drain(true);
    ASSERT_EQ(pumped.size(), 5u);
    EXPECT_EQ(pumped[3].message, Msg::kChar);
    EXPECT_EQ(pumped[3].wParam, u'Z');
}

TEST_F(MessageQueueTest, AltKeysTranslateIntoSystemCharacters) {
    MakeActiveWindow();
    Harness::InjectKey(Vk::kMenu, 0x38, false, true);
    Harness::InjectKeyPress('X');
    Harness::InjectKey(Vk::kMenu, 0x38, false, false);
    std::vector<Message> pumped = Drain(true);
    EXPECT_THAT(CodesOf(pumped),
                ElementsAre(Msg::kSysKeyDown, Msg::kSysKeyDown, Msg::kSysChar, Msg::kSysKeyUp, Msg::kSysKeyUp));
    EXPECT_EQ(pumped[2].wParam, u'x');
}

TEST_F(MessageQueueTest, SendFromAnotherThreadRunsInsideTheOwnersPump) {
    WindowHandle window = MakeActiveWindow();
    recorder().answers[Msg::kUser] = [](const Received& r) { return static_cast<int64_t>(r.wParam + 1); };
    uint32_t owner = Platform::Os::GetCurrentThreadId();
    std::atomic<uint32_t> ranOn{0};
    recorder().answers[Msg::kUser + 1] = [&ranOn](const Received&) {
        ranOn = Platform::Os::GetCurrentThreadId();
        return 0;
    };
    std::atomic<int64_t> result{0};
    std::atomic<bool> done{false};
    std::thread sender([&] {
        SendMessage(window, Msg::kUser + 1, 0, 0);
        result = SendMessage(window, Msg::kUser, 41, 0);
        done = true;
    });
    Message m;
    for (int i = 0; i < 10000 && !done; ++i) {
        PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove);
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, owner);
}

TEST_F(MessageQueueTest, GetMessageWaitsForAMessageFromAnotherThread) {
    WindowHandle window = MakeActiveWindow();
    std::thread poster([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(window, Msg::kUser, 77, 0);
    });
    Message m;
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.wParam, 77u);
    poster.join();

    PostQuitMessage(5);
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wParam, 5u);
    WindowHandle gone = MakeWindow();
    DestroyWindow(gone);
    EXPECT_EQ(GetMessage(&m, gone, 0, 0), -1);
}

} // namespace
} // namespace Platform::Window
