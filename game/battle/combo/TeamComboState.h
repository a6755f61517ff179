#pragma once

namespace Vantor::Velk {

// The battle's team combo activation state; the team combo units that fill it come with their own
// code, until then it holds nothing.
class TeamComboState {
public:
    virtual ~TeamComboState() = default;
};

} // namespace Vantor::Velk
