#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor::System::Event {

class Event;

// The inventory of the game's events: event name -> the only owning reference to the event. Screens keep weak
// references to their children, so emptying the map destroys every event. Main thread only.
using EventRegistry = std::unordered_map<std::string, std::shared_ptr<Event>>;

// Empties the registry, creates the game's 75 events under their names and links them into the event tree
// ("EventRoot" -> its four screens -> their leaves; "EventMenuTestMenu" is stored but linked nowhere).
// Does nothing when the registry no longer exists. An event that cannot be created is logged and left out,
// together with the links that need it.
void BuildEventRegistry(const std::weak_ptr<EventRegistry>& registry);

} // namespace Vantor::System::Event
