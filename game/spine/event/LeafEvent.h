#pragma once
// The leaf of the event tree: one per screen of the game. A leaf has no children; it reports what
// should happen next by broadcasting a code to its parent screen. Main thread only.

#include "game/spine/event/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::System::Event {

// Concrete leaves add what they own (typically a body or a scene created on Enter and released
// on Terminate or in the destructor) and must be able to Enter again after Terminate.
class LeafEvent : public Event {
public:
    explicit LeafEvent(std::string name);
    ~LeafEvent() override;

    // A leaf holds no children: the reference is released, nothing else.
    void AddChild(std::weak_ptr<Event> child) override;
    // 0.
    int64_t ChildCount() const override;
    // -1.
    int32_t FindChild(const std::string& childName) override;
    // Empty.
    std::shared_ptr<Event> GetChild(int32_t index) override;
    // Nothing.
    void SetSubIndex(int32_t index) override;
};

} // namespace Vantor::System::Event
