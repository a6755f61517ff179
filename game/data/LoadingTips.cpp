#include "game/data/LoadingTips.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/DrawContext.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/TipsTables.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/resource/MessageTable.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/PlayerViewportHolder.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kTipWindowSheet = 7;
constexpr int32_t kTipWindowLayout = 5;
constexpr int32_t kTipIndicatorKind = 2;
// The tip window layout's elements that frame the texts.
constexpr int32_t kTipTitleBoxElement = 0;
constexpr int32_t kTipDescriptionBoxElement = 1;
constexpr float kTipTextSize = 31.0f;
constexpr float kTipTextSpacing = 8.0f;
constexpr float kTipTitleRaise = 32.0f;
constexpr float kTipDescriptionShiftLeft = 20.0f;
constexpr float kTipDescriptionRaise = 32.0f;
constexpr float kTipDescriptionRaiseTranslated = 50.0f;

// Sets a label on a box of the tip window (left, top, right, bottom), moved by (dx, dy): the position
// holds the moved corner and the box's width and height; glyphs of the tip size, the spacing as the
// advance, half-size ruby room, white. A box the layout does not hold places the label at the window's
// origin (logged).
void SetLoadingTipsLabel(Menu::TextLabelRegistry& labels, const char* name, int32_t alignment, int32_t element,
                         float dx, float dy) {
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!GetLayoutElementRect(kTipWindowSheet, kTipWindowLayout, element, box)) {
        LogPrint("GameData", "loading tips: the tip window has no element %d; its label sits at the origin", element);
    }
    const float position[4] = {box[0] + dx, box[1] + dy, box[2] - box[0], box[3] - box[1]};
    const float glyph[4] = {kTipTextSize, kTipTextSize, 0.0f, 1.0f};
    const float ruby[4] = {kTipTextSize * 0.5f, kTipTextSize * 0.5f, 0.0f, 1.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    labels.SetLabel(name, std::string_view(), 0, alignment, position, glyph, kTipTextSpacing, ruby, -1.0f, -1.0f,
                    white);
}

} // namespace

LoadingTips::LoadingTips() {
    InstanceSlot<LoadingTips>::SetInstance(this);
}

LoadingTips::~LoadingTips() {
    m_window.Release();
    InstanceSlot<LoadingTips>::ClearInstance(this);
}

LoadingTips* LoadingTips::GetInstance() {
    return InstanceSlot<LoadingTips>::GetInstance();
}

bool LoadingTips::Load() {
    auto table = std::make_unique<LoadingTipsDataTable>();
    if (!LoadDataTableFile(*table, kLoadingTipsDataTablePath)) {
        LogPrint("GameData", "loading tips: %s could not be read; no tip is shown", kLoadingTipsDataTablePath);
        m_table.reset();
        return false;
    }
    m_table = std::move(table);
    return true;
}

void LoadingTips::Show(int32_t kind) {
    m_candidates.clear();
    if (m_table != nullptr) {
        const auto& rows = m_table->Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->viewType == kind || rows[i]->viewType == kViewTypeBoth) {
                m_candidates.push_back(static_cast<int32_t>(i));
            }
        }
    }
    m_position = 0;
    if (m_candidates.empty()) {
        LogPrint("GameData", "loading tips: no tip fits loading screen kind %d; the window shows without text", kind);
    } else {
        uint32_t draw = 0;
        MasterDataRandom::Next(draw, "loading tips start");
        m_position = static_cast<int32_t>(draw % static_cast<uint32_t>(m_candidates.size()));
    }

    // The labels sit on the window's title and description boxes.
    const bool japanese = MessageTable::GetInstance().language == static_cast<int32_t>(Language::Japanese);
    SetLoadingTipsLabel(m_labels, kTitleLabel, 1, kTipTitleBoxElement, 0.0f, -kTipTitleRaise);
    m_labels.SetMarkupFlag(kTitleLabel, true); // the title style
    SetLoadingTipsLabel(m_labels, kDescriptionLabel, 0, kTipDescriptionBoxElement, -kTipDescriptionShiftLeft,
                        -(japanese ? kTipDescriptionRaise : kTipDescriptionRaiseTranslated));

    // The window plays from frame 0 once; its text shows after frame 13.
    m_window.Create(0, kTipWindowSheet, kTipWindowLayout, 0, true);
    LayoutAnim::SetLayer(m_window.handle, m_layer);
    m_window.PlayFrom(0.0f);

    m_currentRow = -1;
    if (!m_candidates.empty()) {
        SetTip(m_candidates[static_cast<size_t>(m_position)]);
    }
    m_timer = -1;
    m_shown = true;
    if (Menu::AccessIndicator* indicator = Menu::AccessIndicator::GetInstance()) {
        indicator->layer = m_layer;
        indicator->Show(kTipIndicatorKind);
    }
}

void LoadingTips::Draw() {
    if (!m_shown) {
        return;
    }
    const PlayerViewportHolder* holder = PlayerViewportHolder::GetInstance();
    PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport == nullptr || !viewport->Begin(0, &context, -1) || context == nullptr) {
        return;
    }
    context->commandContext.ClearTarget(16, 0xFF000000u, 1.0f, 0);
    const LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    if (layouts != nullptr && layouts->GetPool() != nullptr) {
        layouts->GetPool()->Draw(*context, 0, m_layer, 0);
    }
    if (AreLabelsShown()) {
        m_labels.Draw(*context, 0);
    }
    ++m_drawCount;
    viewport->End();
}

void LoadingTips::SetTip(int32_t rowIndex) {
    if (m_table == nullptr || rowIndex < 0 || static_cast<size_t>(rowIndex) >= m_table->Rows().size()) {
        return;
    }
    const LoadingTipsRow& row = *m_table->Rows()[static_cast<size_t>(rowIndex)];
    MessageTable& messages = MessageTable::GetInstance();
    m_labels.SetText(kTitleLabel, messages.GetTextByLabel(row.titleMsgId, kMessageFile));
    m_labels.SetText(kDescriptionLabel, messages.GetTextByLabel(row.descMsgId, kMessageFile));
    m_labels.SetFontParams(kDescriptionLabel, kDescriptionWrap, false);
    m_currentRow = rowIndex;
}

void LoadingTips::Update() {
    if (!m_shown) {
        return;
    }
    if (m_timer < 0) {
        // A window that could not be made has nothing to wait for; one that ended before frame 13 neither.
        const bool made = m_window.handle != 0;
        if (!made || m_window.GetFrame() > static_cast<float>(kOpenFrame) || m_window.IsFinished()) {
            m_timer = 0;
        }
        return;
    }
    ++m_timer;
    if (m_timer > kTipFrames) {
        if (!m_candidates.empty()) {
            m_position = (m_position + 1) % static_cast<int32_t>(m_candidates.size());
            SetTip(m_candidates[static_cast<size_t>(m_position)]);
        }
        m_timer = 0;
    }
}

void LoadingTips::Hide() {
    m_shown = false;
    m_window.Release();
    m_labels.Clear();
    m_currentRow = -1;
    if (Menu::AccessIndicator* indicator = Menu::AccessIndicator::GetInstance()) {
        indicator->Hide(false);
    }
}

} // namespace Vantor::Velk
