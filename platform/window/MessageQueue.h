#pragma once
// Per-thread message queues and the message pump.
//
// Each thread has its own queue, made on first use. A queue holds, in the order they are
// retrieved: messages sent from other threads (their procedures run inside Peek/Get), posted
// messages, input messages (keys, mouse, raw input, touch, activation and close requests that the
// harness injects), and last the quit message, which is generated only when nothing else matches.
// Thread-safe.

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// Flags of PeekMessage.
namespace PeekFlag {
constexpr uint32_t kNoRemove = 0x0000;
constexpr uint32_t kRemove = 0x0001;
constexpr uint32_t kNoYield = 0x0002;
} // namespace PeekFlag

// Queues a message for the window's thread. A null window posts to the calling thread (the
// message has no window and is not dispatched). False for an invalid window.
bool PostMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

// Calls the window's procedure and returns its result. For a window of another thread the call
// waits until that thread runs the procedure inside its PeekMessage or GetMessage (messages sent
// to the waiting thread meanwhile are handled). 0 for an invalid window.
int64_t SendMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

// Takes the next message of the calling thread's queue that matches: window null = any, else
// messages of that window; minMessage = maxMessage = 0 = any code, else the inclusive range.
// Messages sent from other threads are handled first. With PeekFlag::kRemove the message leaves
// the queue, key and button messages update the thread's key state (GetKeyState), and a mouse
// message first sends Msg::kNcHitTest and Msg::kSetCursor to its window (unless the mouse is
// captured). The quit message comes only when no other message matches, only for a null window
// filter, and only once per PostQuitMessage. Returns false when nothing matches; never waits.
bool PeekMessage(Message* message, WindowHandle window, uint32_t minMessage, uint32_t maxMessage, uint32_t flags);

// As PeekMessage with PeekFlag::kRemove, but waits until a message matches. Returns 0 for the
// quit message, -1 for an invalid window filter, else 1.
int32_t GetMessage(Message* message, WindowHandle window, uint32_t minMessage, uint32_t maxMessage);

// Turns a key-down message into a character message posted to the same window: Msg::kKeyDown
// gives Msg::kChar, Msg::kSysKeyDown gives Msg::kSysChar, from a US keyboard layout with the
// thread's Shift, Caps Lock and Control state. Returns true when a character was posted.
bool TranslateMessage(const Message* message);

// Calls the procedure of the message's window; returns its result (0 without a valid window).
int64_t DispatchMessage(const Message* message);

// Asks the calling thread's message loop to end: a Msg::kQuit with the exit code as first
// parameter comes after every other queued message.
void PostQuitMessage(int32_t exitCode);

} // namespace Platform::Window
