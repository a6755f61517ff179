#pragma once
// Test support for the input tests (included only by *_test.cpp files): a fixture with a headless
// main window whose procedure forwards every message to a manager under test, a manual clock, and
// a message pump.

#include "engine/core/input/InputDevice.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "platform/os/OsHarness.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowHarness.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantor::Testing {

namespace W = Platform::Window;

// The manager the test window procedure forwards to (null: nothing is forwarded).
inline InputManager*& ForwardTarget() {
    static InputManager* target = nullptr;
    return target;
}

inline int64_t ForwardingProcedure(W::WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (ForwardTarget() != nullptr) {
        ForwardTarget()->ForwardMessage(window, message, wParam, lParam);
    }
    return W::DefWindowProc(window, message, wParam, lParam);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        W::Harness::Reset();
        Platform::Os::SetClockSource(&clock);
        GetInputWindows().Clear();
        ForgetAccessibilitySettings();
        manager = std::make_unique<InputManager>();
        ForwardTarget() = manager.get();
    }

    void TearDown() override {
        manager->Shutdown();
        ForwardTarget() = nullptr;
        manager.reset();
        GetInputWindows().Clear();
        ForgetAccessibilitySettings();
        W::Harness::Reset();
        Platform::Os::SetClockSource(nullptr);
    }

    // A shown, active window of the forwarding class with a 640 x 480 client area whose client
    // origin is at screen (x, y). Not put in the input window table.
    W::WindowHandle MakeWindow(int32_t x = 100, int32_t y = 100) {
        if (!classRegistered) {
            W::WindowClass cls;
            cls.className = u"InputTestClass";
            cls.procedure = &ForwardingProcedure;
            cls.instance = W::GetModuleHandle(nullptr);
            W::RegisterClass(cls);
            classRegistered = true;
        }
        W::WindowHandle window = W::CreateWindowEx(0, u"InputTestClass", u"Input", W::Style::kPopup, x, y, 640, 480,
                                                   nullptr, nullptr, W::GetModuleHandle(nullptr), nullptr);
        W::ShowWindow(window, W::Show::kShow);
        Pump();
        return window;
    }

    // A window made the main window of the input window table (entry 0).
    W::WindowHandle MakeMainWindow() {
        W::WindowHandle window = MakeWindow();
        GetInputWindows().Set(0, window);
        return window;
    }

    // Removes and dispatches every message of this thread (translating keys into characters).
    void Pump(bool translate = false) {
        W::Message m;
        while (W::PeekMessage(&m, nullptr, 0, 0, W::PeekFlag::kRemove)) {
            if (m.message == W::Msg::kQuit) {
                break;
            }
            if (translate) {
                W::TranslateMessage(&m);
            }
            W::DispatchMessage(&m);
        }
    }

    // Advances the clock by ms and runs one manager update.
    int32_t Frame(int64_t ms = 16) {
        clock.AdvanceMilliseconds(ms);
        return manager->Update();
    }

    Platform::Os::Harness::ManualClock clock;
    std::unique_ptr<InputManager> manager;
    bool classRegistered = false;
};

} // namespace Vantor::Testing
