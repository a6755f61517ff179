#pragma once
// Test support for the window layer's tests: a window procedure that records every message it
// receives, a fixture that resets the layer, and small helpers to create windows and pump.

#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/window/Styles.h"
#include "platform/window/WindowHarness.h"
#include "platform/window/WindowSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace Platform::Window::Testing {

struct Received {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// What the recording procedure saw, and per-message overrides of its answer (by default it
// returns what DefWindowProc returns).
struct Recorder {
    std::mutex mutex;
    std::vector<Received> received;
    std::map<uint32_t, std::function<int64_t(const Received&)>> answers;

    static Recorder& Get() {
        static Recorder recorder;
        return recorder;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        received.clear();
        answers.clear();
    }
    std::vector<Received> Messages() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    // Message codes received, optionally only those of one window.
    std::vector<uint32_t> Codes(WindowHandle window = nullptr) {
        std::vector<uint32_t> codes;
        for (const Received& r : Messages()) {
            if (window == nullptr || r.window == window) {
                codes.push_back(r.message);
            }
        }
        return codes;
    }
    std::vector<Received> Of(uint32_t message) {
        std::vector<Received> out;
        for (const Received& r : Messages()) {
            if (r.message == message) {
                out.push_back(r);
            }
        }
        return out;
    }
    void ClearReceived() {
        std::lock_guard<std::mutex> lock(mutex);
        received.clear();
    }
};

inline int64_t RecordingProcedure(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Recorder& recorder = Recorder::Get();
    Received r{window, message, wParam, lParam};
    std::function<int64_t(const Received&)> answer;
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        recorder.received.push_back(r);
        auto it = recorder.answers.find(message);
        if (it != recorder.answers.end()) {
            answer = it->second;
        }
    }
    if (answer) {
        return answer(r);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        Recorder::Get().Clear();
    }
    void TearDown() override {
        Harness::Reset();
        Recorder::Get().Clear();
    }

    Recorder& recorder() { return Recorder::Get(); }

    // Registers the test class once per test.
    void EnsureClass(const char16_t* name = u"TestClass") {
        WindowClass cls;
        cls.className = name;
        cls.procedure = &RecordingProcedure;
        cls.instance = GetModuleHandle(nullptr);
        cls.cursor = nullptr;
        RegisterClass(cls);
    }

    // A window of the test class at (x, y) with that window size; not shown.
    WindowHandle MakeWindow(uint32_t style = Style::kOverlappedWindow, Rect rect = Rect{100, 100, 740, 580},
                            uint32_t exStyle = 0, const char16_t* title = u"Test") {
        EnsureClass();
        return CreateWindowEx(exStyle, u"TestClass", title, style, rect.left, rect.top, rect.Width(), rect.Height(),
                              nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    }

    // A shown, active window whose messages were cleared.
    WindowHandle MakeActiveWindow(uint32_t style = Style::kOverlappedWindow, Rect rect = Rect{100, 100, 740, 580}) {
        WindowHandle window = MakeWindow(style, rect);
        ShowWindow(window, Show::kShow);
        Drain();
        recorder().ClearReceived();
        return window;
    }

    // Removes and dispatches (translating keys) every message of this thread; returns them.
    std::vector<Message> Drain(bool translate = false) {
        std::vector<Message> pumped;
        Message m;
        while (PeekMessage(&m, nullptr, 0, 0, PeekFlag::kRemove)) {
            pumped.push_back(m);
            if (m.message == Msg::kQuit) {
                break;
            }
            if (translate) {
                TranslateMessage(&m);
            }
            DispatchMessage(&m);
        }
        return pumped;
    }

    static std::vector<uint32_t> CodesOf(const std::vector<Message>& messages) {
        std::vector<uint32_t> codes;
        for (const Message& m : messages) {
            codes.push_back(m.message);
        }
        return codes;
    }
};

} // namespace Platform::Window::Testing
