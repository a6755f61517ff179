#include "game/battle/ability/AbilityBanner.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/resource/layout/LayoutAnim.h"

namespace Vantor::Velk {

AbilityBanner::~AbilityBanner() {
    LayoutAnim::Release(&m_handle);
}

uint64_t AbilityBanner::Show(int32_t kind) {
    if (m_handle != 0) {
        const bool finished = LayoutAnim::IsFinished(m_handle) != 0;
        if (!finished && !m_closing) {
            return m_handle;
        }
        m_closing = false;
        LayoutAnim::Release(&m_handle);
    }
    int32_t sheet = 0;
    int32_t file = kSharedLayoutFile;
    int32_t scene = kSharedScene;
    if (kind == 1 || kind == 2) {
        BattleManager* manager = GetBattleManager();
        sheet = manager != nullptr ? manager->GetState().settings.bannerSheetIds[kind - 1] : 0;
        file = 0;
        scene = 0;
    }
    m_handle = GetAbilityServices().CreateLayoutAnim(0, sheet, file, scene);
    if (kind == 0 && m_handle != 0) {
        const BattleRootValues& root = GetBattleRootValues();
        float pattern = 0.0f;
        if (root.cabinetFlag != 0 && root.hardwareSeries == 9) {
            pattern = 1.0f;
        } else if (root.cabinetFlag != 0 && root.hardwareSeries == 10) {
            pattern = 2.0f;
        }
        LayoutAnim::SetPatternFrame(m_handle, pattern);
    }
    return m_handle;
}

void AbilityBanner::Close() {
    LayoutAnim* record = LayoutAnim::FromHandle(m_handle);
    if (record == nullptr) {
        return;
    }
    m_closing = true;
    record->flags |= LayoutAnimFlag::Reverse;
    record->flags &= ~(LayoutAnimFlag::Paused | LayoutAnimFlag::Loop);
    record->frame = kCloseStartFrame;
    record->rangeStart = -1.0f;
    record->rangeEnd = -1.0f;
    m_closeTimer = kCloseTimer;
}

void AbilityBanner::Step() {
    if (!m_closing) {
        return;
    }
    m_closeTimer -= 1.0f;
    if (m_closeTimer <= 0.0f) {
        m_closing = false;
        LayoutAnim::Release(&m_handle);
    }
}

} // namespace Vantor::Velk
