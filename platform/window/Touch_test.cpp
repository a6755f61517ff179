#include "platform/window/Touch.h"

#include "platform/window/Library.h"
#include "platform/window/WindowTestSupport.h"

namespace Platform::Window {
namespace {

class TouchTest : public Testing::WindowTest {
protected:
    struct TouchFunctions {
        ModuleHandle module = nullptr;
        RegisterTouchWindowFunction registerWindow = nullptr;
        UnregisterTouchWindowFunction unregisterWindow = nullptr;
        GetTouchInputInfoFunction getInfo = nullptr;
        CloseTouchInputHandleFunction close = nullptr;

        bool Complete() const { return registerWindow && unregisterWindow && getInfo && close; }
    };

    // Looks the functions up by name, as a caller that must run without them does.
    static TouchFunctions Resolve() {
        TouchFunctions f;
        f.module = LoadLibrary(u"user32.dll");
        if (f.module == nullptr) {
            return f;
        }
        f.registerWindow =
            reinterpret_cast<RegisterTouchWindowFunction>(GetProcAddress(f.module, "RegisterTouchWindow"));
        f.unregisterWindow =
            reinterpret_cast<UnregisterTouchWindowFunction>(GetProcAddress(f.module, "UnregisterTouchWindow"));
        f.getInfo = reinterpret_cast<GetTouchInputInfoFunction>(GetProcAddress(f.module, "GetTouchInputInfo"));
        f.close = reinterpret_cast<CloseTouchInputHandleFunction>(GetProcAddress(f.module, "CloseTouchInputHandle"));
        return f;
    }

    static TouchInput Contact(uint32_t id, int32_t x, int32_t y, uint32_t flags) {
        TouchInput input;
        input.id = id;
        input.x = x;
        input.y = y;
        input.flags = flags;
        return input;
    }
};

TEST_F(TouchTest, AbsentByDefaultSoTheLookupFails) {
    TouchFunctions f = Resolve();
    ASSERT_NE(f.module, nullptr); // the library itself is always there
    EXPECT_EQ(f.registerWindow, nullptr);
    EXPECT_EQ(f.getInfo, nullptr);
    EXPECT_FALSE(f.Complete());
    EXPECT_EQ(Harness::LibraryLoadCount(u"USER32.DLL"), 1);
    EXPECT_TRUE(FreeLibrary(f.module));
    EXPECT_EQ(Harness::LibraryLoadCount(u"user32.dll"), 0);
    EXPECT_FALSE(FreeLibrary(f.module));
    WindowHandle window = MakeWindow();
    EXPECT_FALSE(Harness::InjectTouch(window, {Contact(1, 100, 100, TouchFlag::kDown)}));
}

TEST_F(TouchTest, PresentTouchDeliversRecordsThroughAHandle) {
    Harness::SetTouchAvailable(true);
    TouchFunctions f = Resolve();
    ASSERT_TRUE(f.Complete());
    WindowHandle window = MakeActiveWindow();
    EXPECT_FALSE(Harness::InjectTouch(window, {Contact(1, 100, 100, TouchFlag::kDown)})); // not registered

    ASSERT_NE(f.registerWindow(window, TouchWindowFlag::kWantPalm), 0);
    ASSERT_EQ(Harness::TouchRegistrations().size(), 1u);
    EXPECT_EQ(Harness::TouchRegistrations()[0].flags, TouchWindowFlag::kWantPalm);

    ASSERT_TRUE(Harness::InjectTouch(
        window, {Contact(4, 12345, 6789, TouchFlag::kDown), Contact(2, 500, 600, TouchFlag::kMove)}));
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 1u);
    EXPECT_EQ(pumped[0].message, Msg::kTouch);
    EXPECT_EQ(LowWord(pumped[0].wParam), 2u);
    auto handle = reinterpret_cast<TouchInputHandle>(pumped[0].lParam);

    TouchInput inputs[2];
    EXPECT_EQ(f.getInfo(handle, 2, inputs, 40), 0); // wrong record size
    ASSERT_NE(f.getInfo(handle, 2, inputs, sizeof(TouchInput)), 0);
    EXPECT_EQ(inputs[0].id, 4u);
    EXPECT_EQ(inputs[0].x, 12345);
    EXPECT_EQ(inputs[1].flags, TouchFlag::kMove);
    EXPECT_EQ(Harness::OpenTouchInputHandles(), 1u);
    EXPECT_NE(f.close(handle), 0);
    EXPECT_EQ(Harness::OpenTouchInputHandles(), 0u);
    EXPECT_EQ(f.getInfo(handle, 2, inputs, sizeof(TouchInput)), 0);
    EXPECT_EQ(f.close(handle), 0);

    EXPECT_NE(f.unregisterWindow(window), 0);
    EXPECT_EQ(f.unregisterWindow(window), 0);
    FreeLibrary(f.module);
}

TEST_F(TouchTest, RegistrationCanBeRefused) {
    Harness::SetTouchAvailable(true);
    Harness::SetTouchRegistrationRefused(true);
    TouchFunctions f = Resolve();
    ASSERT_TRUE(f.Complete());
    WindowHandle window = MakeWindow();
    EXPECT_EQ(f.registerWindow(window, TouchWindowFlag::kWantPalm), 0);
    EXPECT_TRUE(Harness::TouchRegistrations().empty());
    FreeLibrary(f.module);
}

TEST_F(TouchTest, SessionLibraryRegistersWindowsAndCanBeMissing) {
    WindowHandle window = MakeWindow();
    ModuleHandle module = LoadLibrary(u"WTSAPI32.DLL");
    ASSERT_NE(module, nullptr);
    auto registerWindow =
        reinterpret_cast<RegisterSessionNotificationFunction>(GetProcAddress(module, "WTSRegisterSessionNotification"));
    auto unregisterWindow = reinterpret_cast<UnregisterSessionNotificationFunction>(
        GetProcAddress(module, "WTSUnRegisterSessionNotification"));
    ASSERT_NE(registerWindow, nullptr);
    ASSERT_NE(unregisterWindow, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
    EXPECT_NE(registerWindow(window, kNotifyForThisSession), 0);
    ASSERT_EQ(Harness::SessionRegistrations().size(), 1u);
    EXPECT_NE(unregisterWindow(window), 0);
    EXPECT_TRUE(Harness::SessionRegistrations().empty());
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(module, "WTSRegisterSessionNotification"), nullptr); // released

    Harness::SetSessionLibraryAvailable(false);
    EXPECT_EQ(LoadLibrary(u"wtsapi32.dll"), nullptr);
    EXPECT_EQ(LoadLibrary(u"unknown.dll"), nullptr);
}

} // namespace
} // namespace Platform::Window
