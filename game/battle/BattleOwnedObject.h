#pragma once

namespace Vantor::Velk {

// An object the battle state owns for a scene (its object lists and its one empty presentation
// object): polymorphic, deleted with its list.
class BattleOwnedObject {
public:
    virtual ~BattleOwnedObject() = default;
};

} // namespace Vantor::Velk
