#include "game/spine/event/LeafEvent.h"

#include <utility>

namespace Vantor::System::Event {

LeafEvent::LeafEvent(std::string name) : Event(std::move(name)) {}

LeafEvent::~LeafEvent() = default;

void LeafEvent::AddChild(std::weak_ptr<Event> child) {
    child.reset();
}

int64_t LeafEvent::ChildCount() const {
    return 0;
}

int32_t LeafEvent::FindChild(const std::string& childName) {
    return -1;
}

std::shared_ptr<Event> LeafEvent::GetChild(int32_t index) {
    return {};
}

void LeafEvent::SetSubIndex(int32_t index) {}

} // namespace Vantor::System::Event
