#pragma once
// The battle floor as seen from the card reader: near and far width and near and far depth (z values
// on the plane y = 0). The card panel, the unit placement tool and other readers map reader coordinates
// onto the floor with the current values; some ability cinematics switch to the close-up floor and the round-end scene
// restores the standard one. Game thread only.

namespace Vantor::Velk {

struct BattleFieldExtents {
    float nearWidth = 12.0f;
    float farWidth = 12.0f;
    float nearDepth = -1.0f;
    float farDepth = -7.75f;

    // The larger width, the depth nearer the reader (the larger z) and the floor's depth span.
    float Width() const { return nearWidth > farWidth ? nearWidth : farWidth; }
    float Top() const { return nearDepth > farDepth ? nearDepth : farDepth; }
    float Height() const { return Top() - (nearDepth < farDepth ? nearDepth : farDepth); }

    static constexpr BattleFieldExtents Standard() { return {}; }
    static constexpr BattleFieldExtents CloseUp() { return {9.5f, 9.5f, -2.0f, -8.6f}; }

    // The extents in force (the standard floor at load).
    static BattleFieldExtents& Current();
};

} // namespace Vantor::Velk
