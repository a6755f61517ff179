#include "game/battle/PerfectRushController.h"

#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk {

PerfectRushController::~PerfectRushController() {
    ReleaseAnims();
}

void PerfectRushController::Setup() {
    ReleaseAnims();
    if (LayoutAnimManager* manager = LayoutAnimManager::GetInstance()) {
        for (int32_t scene = 0; scene < kAnimCount; ++scene) {
            const LayoutAnimHandle handle =
                manager->Create(0, static_cast<int32_t>(SpriteSheetId::Battle), kLayoutFile, scene);
            // Held at frame 0: paused, no play range.
            if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
                record->frame = 0.0f;
                record->flags |= LayoutAnimFlag::Paused;
                record->rangeStart = -1.0f;
                record->rangeEnd = -1.0f;
            }
            LayoutAnim::Hide(handle);
            if (scene >= kFirstCentredScene) {
                LayoutAnim::SetOffset(handle, kCentreOffsetX, kCentreOffsetY, 0.0f);
            }
            m_anims[static_cast<size_t>(scene)] = handle;
        }
    }
    phase = kPhaseIdle;
}

void PerfectRushController::ReleaseAnims() {
    for (int32_t scene = kAnimCount - 1; scene >= 0; --scene) {
        LayoutAnim::Release(&m_anims[static_cast<size_t>(scene)]);
        m_anims[static_cast<size_t>(scene)] = 0;
    }
}

} // namespace Vantor::Velk
