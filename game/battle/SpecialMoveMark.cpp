#include "game/battle/SpecialMoveMark.h"

#include "game/battle/BattleUnit.h"
#include "game/resource/layout/LayoutAnimManager.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kMarkLayoutFile = 1;
constexpr int32_t kMarkIdleScene = 14;

void MarkRecreate(LayoutAnimHandle& handle, int32_t view, int32_t scene) {
    LayoutAnim::Release(&handle);
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    handle = manager != nullptr ? manager->Create(view, 0, kMarkLayoutFile, scene) : 0;
}

bool SpecialBodied(const BattleUnit* unit) {
    return unit != nullptr && (unit->chara.specialKind == 3 || unit->chara.specialKind == 4);
}

} // namespace

SpecialMoveMark::~SpecialMoveMark() {
    LayoutAnim::Release(&cardAreaAnim);
    LayoutAnim::Release(&screenAnim);
}

int32_t SpecialMoveMark::SceneOf(int32_t state) {
    switch (state) {
    case 1:
        return 12;
    case 2:
        return 16;
    case 3:
        return 15;
    default:
        return kMarkIdleScene;
    }
}

bool SpecialMoveMark::UnitCanUseSpecial() const {
    return unit != nullptr && unit->CanUseSpecial(1) != 0;
}

void SpecialMoveMark::Place() {
    if (unit == nullptr || (flags & kShown) == 0) {
        return;
    }
    const int32_t slot = unit->slotIndex;
    if (unit->teamIndex == 0) {
        LayoutAnim::SetOffset(screenAnim, static_cast<float>(unit->GetLayoutX(slot)) * 1280.0f / 1110.0f,
                              static_cast<float>(unit->GetLayoutY(slot)) * 720.0f / 636.0f + 100.0f, 0.0f);
    }
    LayoutAnim::SetOffset(cardAreaAnim, unit->GetScreenX(slot), unit->GetScreenY(slot), 0.0f);
}

void SpecialMoveMark::Refresh() {
    // The unit plate's target mark comes with the unit plates.
    if ((flags & kReleaseRequested) != 0) {
        flags &= ~kReleaseRequested;
        LayoutAnim::Release(&cardAreaAnim);
        LayoutAnim::Release(&screenAnim);
        return;
    }
    if (unit != nullptr && unit->teamIndex == 0) {
        MarkRecreate(screenAnim, 1, SceneOf(markState));
        if ((flags & kOnPlate) == 0) {
            if (SpecialBodied(unit)) {
                LayoutAnim::Release(&cardAreaAnim);
            } else {
                MarkRecreate(cardAreaAnim, 0, SceneOf(markState));
            }
        }
    }
    if ((flags & kShown) == 0) {
        LayoutAnim::Hide(cardAreaAnim);
        LayoutAnim::Hide(screenAnim);
    }
}

void SpecialMoveMark::SetVisible(int32_t on) {
    if (on != 0) {
        if ((flags & kShown) == 0) {
            flags |= kShown;
            LayoutAnim::SetVisible(cardAreaAnim, true);
            LayoutAnim::SetVisible(screenAnim, true);
            Place();
        }
    } else {
        flags &= ~kShown;
        LayoutAnim::Hide(cardAreaAnim);
        LayoutAnim::Hide(screenAnim);
    }
}

void SpecialMoveMark::SetState(int32_t kind) {
    if (!UnitCanUseSpecial()) {
        return;
    }
    if (kind >= 0 && kind <= 2) {
        markState = kind + 1;
    } else if (kind == 3) {
        flags |= kReleaseRequested;
        markState = 4;
    }
    Refresh();
    Place();
}

void SpecialMoveMark::Update() {
    if (displayMode == 0) {
        return;
    }
    int32_t state = 0;
    if (UnitCanUseSpecial()) {
        state = markState != 0 ? markState : 1;
    }
    if (state != markState && locked == 0) {
        markState = state;
        Refresh();
    }
    Place();
}

void SpecialMoveMark::SetDisplayMode(int32_t mode) {
    if (mode == displayMode) {
        return;
    }
    displayMode = mode;
    if (mode == 0) {
        markState = 0;
        flags &= ~kOnPlate;
        flags |= kReleaseRequested;
        if ((flags & kShown) != 0) {
            flags &= ~(kShown | kOnPlate);
            LayoutAnim::Hide(cardAreaAnim);
            LayoutAnim::Hide(screenAnim);
        }
        Refresh();
    } else if (mode == 1) {
        flags |= kOnPlate;
        if ((flags & kShown) != 0) {
            flags &= ~kShown;
            LayoutAnim::Hide(cardAreaAnim);
            LayoutAnim::Hide(screenAnim);
        }
        if (markState != 0) {
            if (!SpecialBodied(unit)) {
                MarkRecreate(cardAreaAnim, 0, kMarkIdleScene);
            }
            MarkRecreate(screenAnim, 1, kMarkIdleScene);
            Place();
        }
    } else if (mode == 2) {
        markState = 0;
        flags &= ~kOnPlate;
        flags |= kReleaseRequested;
        SetVisible(1);
        Refresh();
    }
}

} // namespace Vantor::Velk
