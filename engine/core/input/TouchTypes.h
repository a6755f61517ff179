#pragma once
// The records of the touch device: contacts of a window and touch events of a frame.

#include <array>
#include <cstdint>

namespace Vantor {

constexpr int32_t kMaxTouchContacts = 16;

// TouchEvent::kind.
namespace TouchEventKind {
constexpr int32_t kDown = 1;
constexpr int32_t kMove = 2;
constexpr int32_t kUp = 3;
constexpr int32_t kCancel = 4; // understood by the gesture recognizers; the touch device never makes it
} // namespace TouchEventKind

// One current contact: client pixels and the movement of this update.
struct TouchContact {
    int32_t id = -1; // -1 in an empty record
    int32_t reserved = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
};
static_assert(sizeof(TouchContact) == 24);

// A window's contacts: count, then up to 16 records.
struct TouchState {
    int32_t count = 0;
    std::array<TouchContact, kMaxTouchContacts> contacts{};
};

// One touch event of a frame.
struct TouchEvent {
    int32_t id = 0;
    int32_t kind = 0; // TouchEventKind
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0; // movement since the previous known position of that id
    int32_t dy = 0;
};
static_assert(sizeof(TouchEvent) == 24);

} // namespace Vantor
