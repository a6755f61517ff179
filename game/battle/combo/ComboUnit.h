#pragma once
// The team combo unit a battle unit carries for its card, as far as its team asks it: whether it is
// ready to activate. The unit effect classes and their factory derive from it.

namespace Vantor::Velk {

class ComboUnit {
public:
    virtual ~ComboUnit() = default;
    virtual bool IsReady() const = 0;
};

} // namespace Vantor::Velk
