#pragma once
// The plate of one battle unit: the row mark animation that shows which units take part in the
// attack being played, and its place in the column of plates that lists the units in attack order
// with the brackets of their groups. Main thread only.

#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <cstdint>

namespace Vantor::Velk {

struct UnitPlate {
    // The bracket layouts on layout file 2 of the battle sheet.
    static constexpr int32_t kBracketLayoutFile = 2;

    LayoutAnimHandle rowAnimA = 0;
    // 0 for the plate column of the other layout; the y of the column and the plate's place in it.
    int32_t positionIndex = 1;
    int32_t orderPosition = -1;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t flags = 0;
    // The bracket shown beside the plate (0 none) and its layout scene (-1 none).
    LayoutAnimHandle bracket = 0;
    int32_t bracketScene = -1;
    // 1 while the plate moves to its place.
    int32_t moving = 0;

    // Places the plate at order position p of its column, keeping its x: y = 62 p + 158 in the column
    // of position index 1, else 62 p + 168.
    void SetOrderRow(int32_t p) {
        orderPosition = p;
        y = 62.0f * static_cast<float>(p) + (positionIndex == 1 ? 158.0f : 168.0f);
    }
    // The plate's bracket: scene n + 43 (n + 35 for position index 0), hidden at the plate; a single
    // plate takes the one-unit bracket. Any former bracket is released.
    void ShowGroupBracket(int32_t n) {
        LayoutAnim::Release(&bracket);
        bracketScene = n + (positionIndex == 0 ? 35 : 43);
        if (LayoutAnimManager* layouts = LayoutAnimManager::GetInstance()) {
            bracket = layouts->Create(0, 0, kBracketLayoutFile, bracketScene);
            LayoutAnim::SetVisible(bracket, false);
            LayoutAnim::SetOffset(bracket, x, y, 0.0f);
        }
    }
    void HideBracket() {
        LayoutAnim::SetVisible(bracket, false);
        bracketScene = -1;
    }
};

} // namespace Vantor::Velk
