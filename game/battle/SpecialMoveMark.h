#pragma once
// The special-move mark of one battle unit on the card area: whether the unit can use its special
// move, in four states (scene 12 usable, 16 and 15 the two states the battle sets, 14 otherwise) of
// layout file 1 of the battle sheet, drawn in view 0 (card-area screen) and, for player 1's units,
// view 1 (the main screen's card area). Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

class SpecialMoveMark {
public:
    static constexpr uint32_t kShown = 0x2;
    static constexpr uint32_t kOnPlate = 0x4;
    static constexpr uint32_t kReleaseRequested = 0x8;

    explicit SpecialMoveMark(BattleUnit* owner = nullptr) : unit(owner) {}
    // Releases both anims.
    virtual ~SpecialMoveMark();
    SpecialMoveMark(const SpecialMoveMark&) = delete;
    SpecialMoveMark& operator=(const SpecialMoveMark&) = delete;

    // The scene of a mark state.
    static int32_t SceneOf(int32_t state);

    // The card-area mode 0, 1 or 2.
    void SetDisplayMode(int32_t mode);
    void SetVisible(int32_t on);
    // Kinds 0, 1, 2 set states 1, 2, 3; kind 3 asks for the release (state 4). Only while the unit can
    // use its special move.
    void SetState(int32_t kind);
    // Per frame: the state follows whether the unit can use its special move (unless locked).
    void Update();
    // Re-creates (or releases) the anims for the state.
    void Refresh();

    int32_t displayMode = 0;
    int32_t markState = 0;
    uint32_t flags = 0;
    BattleUnit* unit = nullptr;
    LayoutAnimHandle cardAreaAnim = 0;
    LayoutAnimHandle screenAnim = 0;
    int32_t locked = 0;

private:
    void Place();
    bool UnitCanUseSpecial() const;
};

} // namespace Vantor::Velk
