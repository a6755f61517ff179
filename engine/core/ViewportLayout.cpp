#include "engine/core/ViewportLayout.h"

namespace Vantor {
namespace {

constexpr int32_t kAspectModeCount = 4;
constexpr int32_t kScalingModeCount = 3;

const Viewport kUnsetViewport{};

int32_t CountViewports(int32_t displayCount, int32_t splitMode) {
    if (displayCount >= 2) {
        return displayCount < kMaxViewports ? displayCount : kMaxViewports;
    }
    if (splitMode <= 0) {
        return 1;
    }
    switch (static_cast<SplitMode>(splitMode)) {
    case SplitMode::Vertical2:
    case SplitMode::Horizontal2:
        return 2;
    case SplitMode::Left3:
    case SplitMode::Right3:
    case SplitMode::Top3:
    case SplitMode::Bottom3:
        return 3;
    case SplitMode::Tiled4:
        return 4;
    default:
        return 1;
    }
}

void SetPane(Viewport& viewport, int32_t x, int32_t y, int32_t width, int32_t height) {
    viewport.paneX = x;
    viewport.paneY = y;
    viewport.paneWidth = width;
    viewport.paneHeight = height;
}

// Divides the screen area among the panes. o and t are the left and top parts' sizes computed from
// the split ratios; g and k are what remains of the width and height.
void SplitPanes(const ScreenLayout& layout, Viewport (&v)[kMaxViewports]) {
    const int32_t x = layout.x;
    const int32_t y = layout.y;
    const int32_t w = layout.width;
    const int32_t h = layout.height;
    const int32_t o = static_cast<int32_t>((layout.splitRatioX - 1.0f) * static_cast<float>(w) * -0.5f);
    const int32_t t = static_cast<int32_t>((layout.splitRatioY - 1.0f) * static_cast<float>(h) * -0.5f);
    const int32_t g = w - o;
    const int32_t k = h - t;

    switch (static_cast<SplitMode>(layout.splitMode)) {
    case SplitMode::Vertical2:
        SetPane(v[0], x, y, w - o, h);
        SetPane(v[1], x + o, y, w - o, h);
        break;
    case SplitMode::Horizontal2:
        SetPane(v[0], x, y, w, h - t);
        SetPane(v[1], x, y + t, w, h - t);
        break;
    case SplitMode::Left3:
        SetPane(v[0], x, y, w - o, h);
        SetPane(v[1], x + g, y, w - g, h - t);
        SetPane(v[2], x + g, y + k, w - g, h - k);
        break;
    case SplitMode::Right3:
        SetPane(v[0], x + g, y, w - o, h);
        SetPane(v[1], x, y, w - g, h - t);
        SetPane(v[2], x, y + k, w - g, h - k);
        break;
    case SplitMode::Top3:
        SetPane(v[0], x, y, w, h - t);
        SetPane(v[1], x, y + k, w - o, h - k);
        SetPane(v[2], x + g, y + k, w - g, h - k);
        break;
    case SplitMode::Bottom3:
        SetPane(v[0], x, y + t, w, h - t);
        SetPane(v[1], x, y, w - o, h - t);
        SetPane(v[2], x + g, y, w - g, h - t);
        break;
    case SplitMode::Tiled4:
        SetPane(v[0], x, y, w - o, h - t);
        SetPane(v[1], x + g, y, w - g, h - t);
        SetPane(v[2], x, y + k, w - o, h - k);
        SetPane(v[3], x + g, y + k, w - g, h - k);
        break;
    default:
        break;
    }
}

float FixedAspectRatio(AspectMode mode) {
    switch (mode) {
    case AspectMode::Ratio4x3:
        return 1.3333334f;
    case AspectMode::Ratio16x9:
        return 1.7777778f;
    case AspectMode::Ratio16x10:
        return 1.6f;
    default:
        return 0.0f;
    }
}

void PlaceInPane(Viewport& viewport) {
    if (viewport.scalingMode != static_cast<int32_t>(ScalingMode::Fixed)) {
        viewport.x = viewport.paneX;
        viewport.y = viewport.paneY;
        viewport.width = viewport.paneWidth;
        viewport.height = viewport.paneHeight;
    } else {
        viewport.x = viewport.paneX + (viewport.paneWidth - viewport.width) / 2;
        viewport.y = viewport.paneY + (viewport.paneHeight - viewport.height) / 2;
    }

    if (viewport.aspectMode == static_cast<int32_t>(AspectMode::Screen)) {
        viewport.aspectRatio = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
        return;
    }
    const float ratio = FixedAspectRatio(static_cast<AspectMode>(viewport.aspectMode));
    viewport.aspectRatio = ratio;
    if (viewport.scalingMode != static_cast<int32_t>(ScalingMode::LetterBox)) {
        return;
    }
    const float inverse = 1.0f / ratio;
    if (static_cast<float>(viewport.width) * inverse > static_cast<float>(viewport.height)) {
        viewport.width = static_cast<int32_t>(static_cast<float>(viewport.height) * ratio);
    }
    viewport.x = viewport.paneX + (viewport.paneWidth - viewport.width) / 2;
    viewport.height = static_cast<int32_t>(static_cast<float>(viewport.width) * inverse);
    viewport.y = viewport.paneY + (viewport.paneHeight - viewport.height) / 2;
}

} // namespace

ViewportLayout::ViewportLayout(const DisplaySettings& displaySettings) : m_displaySettings(displaySettings) {}

void ViewportLayout::SetScreenLayout(const ScreenLayout& layout) {
    m_layout = layout;
    Relayout();
}

const Viewport& ViewportLayout::GetViewport(int32_t index) const {
    return IsViewportIndex(index) ? m_viewports[index] : kUnsetViewport;
}

void ViewportLayout::SetViewportSize(int32_t index, int32_t width, int32_t height) {
    if (!IsViewportIndex(index) || width < 0 || height < 0) {
        return;
    }
    m_viewports[index].width = width;
    m_viewports[index].height = height;
    Relayout();
}

void ViewportLayout::SetAspectMode(int32_t index, int32_t mode) {
    if (mode < 0 || mode >= kAspectModeCount || index >= kMaxViewports) {
        return;
    }
    if (index < 0) {
        for (Viewport& viewport : m_viewports) {
            viewport.aspectMode = mode;
        }
    } else {
        m_viewports[index].aspectMode = mode;
    }
    Relayout();
}

void ViewportLayout::SetScalingMode(int32_t index, int32_t mode) {
    if (mode < 0 || mode >= kScalingModeCount || index >= kMaxViewports) {
        return;
    }
    if (index < 0) {
        for (Viewport& viewport : m_viewports) {
            viewport.scalingMode = mode;
        }
    } else {
        m_viewports[index].scalingMode = mode;
    }
    Relayout();
}

void ViewportLayout::SetClearColour(int32_t index, uint32_t colour) {
    if (index >= kMaxViewports) {
        return;
    }
    if (index < 0) {
        for (Viewport& viewport : m_viewports) {
            viewport.clearColour = colour;
        }
    } else {
        m_viewports[index].clearColour = colour;
    }
}

int32_t ViewportLayout::GetDisplayIndex(int32_t index) const {
    return m_displaySettings.displayCount >= 2 ? index : 0;
}

void ViewportLayout::SetTargets(int32_t index, void* colourTarget, void* depthTarget) {
    if (!IsViewportIndex(index)) {
        return;
    }
    m_viewports[index].colourTarget = colourTarget;
    m_viewports[index].depthTarget = depthTarget;
}

void ViewportLayout::Relayout() {
    const DisplayMode& firstDisplay = m_displaySettings.displays[0];
    m_viewportCount = CountViewports(m_displaySettings.displayCount, m_layout.splitMode);

    for (Viewport& viewport : m_viewports) {
        viewport.displayWidth = firstDisplay.width;
        viewport.displayHeight = firstDisplay.height;
        SetPane(viewport, m_layout.x, m_layout.y, m_layout.width, m_layout.height);
    }
    SplitPanes(m_layout, m_viewports);
    for (Viewport& viewport : m_viewports) {
        PlaceInPane(viewport);
    }
}

void ViewportLayout::WriteDefaultSceneClear(ViewportClearWriter& writer) const {
    constexpr float kNearDepth = 0.0f;
    constexpr float kFarDepth = 1.0f;
    for (int32_t index = 0; index < m_viewportCount; ++index) {
        const Viewport& viewport = m_viewports[index];
        writer.SelectDisplay(GetDisplayIndex(index));
        if (viewport.width != viewport.displayWidth || viewport.height != viewport.displayHeight) {
            writer.SetViewport(PackPair(0, 0), PackPair(viewport.displayWidth, viewport.displayHeight), kNearDepth,
                               kFarDepth);
            writer.Clear(kClearAll, kOpaqueBlack, kFarDepth, 0);
        }
        writer.SetViewport(PackPair(viewport.x, viewport.y), PackPair(viewport.width, viewport.height), kNearDepth,
                           kFarDepth);
        writer.Clear(kClearAll, viewport.clearColour, kFarDepth, 0);
    }
    writer.End();
}

} // namespace Vantor
