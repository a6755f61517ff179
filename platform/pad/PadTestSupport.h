#pragma once
// Shared by the tests of this folder: a fixture that resets the pad and window layers, and
// helpers for windows that receive the device-change message.

#include "platform/pad/DeviceQuery.h"
#include "platform/pad/DirectInput.h"
#include "platform/pad/PadHarness.h"
#include "platform/pad/XInput.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowHarness.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform::Pad::TestSupport {

class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        Window::Harness::Reset();
        baselineObjects = Harness::LiveObjects();
    }
    void TearDown() override {
        Harness::Reset();
        Window::Harness::Reset();
    }

    // A top-level window of this thread (none of its messages are dispatched by the tests).
    Window::WindowHandle MakeWindow(Window::WindowHandle parent = nullptr) {
        Window::WindowClass cls;
        cls.className = u"PadTestWindow";
        cls.procedure = &Window::DefWindowProc;
        cls.instance = Window::GetModuleHandle(nullptr);
        Window::RegisterClass(cls);
        const uint32_t style = parent ? Window::Style::kChild : Window::Style::kOverlappedWindow;
        return Window::CreateWindowEx(0, u"PadTestWindow", u"Pad", style, 0, 0, 640, 480, parent, nullptr,
                                      Window::GetModuleHandle(nullptr), nullptr);
    }

    // Removes the device-change messages queued for this thread; returns their windows and
    // first parameters.
    std::vector<std::pair<Window::WindowHandle, uint64_t>> TakeDeviceChanges() {
        std::vector<std::pair<Window::WindowHandle, uint64_t>> out;
        Window::Message message;
        while (Window::PeekMessage(&message, nullptr, Window::Msg::kDeviceChange, Window::Msg::kDeviceChange,
                                   Window::PeekFlag::kRemove)) {
            out.emplace_back(message.window, message.wParam);
        }
        return out;
    }

    // A DirectInput interface for the test; released by the caller.
    DirectInput* MakeInterface() {
        DirectInput* input = nullptr;
        EXPECT_EQ(CreateDirectInput(Window::GetModuleHandle(nullptr), kDirectInputVersion, &input), PadResult::kOk);
        return input;
    }

    // Instance GUIDs of the listed devices, in listing order.
    static std::vector<DeviceInstance> Enumerate(DirectInput* input, uint32_t flags = kEnumAttachedOnly) {
        std::vector<DeviceInstance> listed;
        EXPECT_EQ(input->EnumDevices(
                      kDeviceClassGameController,
                      [](const DeviceInstance* instance, void* context) {
                          static_cast<std::vector<DeviceInstance>*>(context)->push_back(*instance);
                          return kEnumContinue;
                      },
                      &listed, flags),
                  PadResult::kOk);
        return listed;
    }

    int64_t baselineObjects = 0;
};

} // namespace Platform::Pad::TestSupport
