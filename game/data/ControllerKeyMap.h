#pragma once
// The controller's key map: whether a button bound to an action went down on the assigned
// controller in this update, for screens that take the controller only (the message window inside
// the gamepad text input). The game root installs the query. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class ControllerKeyMap {
public:
    // What the key map asks of the input layer.
    class Query {
    public:
        virtual ~Query() = default;
        // A controller is assigned (not 0xFFFF) and enabled.
        virtual bool IsControllerAvailable() const = 0;
        // A pad button bound to an action of the mask went down in this update.
        virtual bool IsPadTriggered(uint64_t mask) const = 0;
    };

    // Installs the query (used, not owned; null: no controller).
    static void SetQuery(const Query* query);
    static bool IsControllerAvailable();
    // False without an available controller.
    static bool IsTriggered(uint64_t mask);

    // The second input lock: while non-zero, controller-only screens take no input.
    static int32_t secondInputLock;
};

} // namespace Vantor::Velk
