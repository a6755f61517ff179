#include "game/resource/form/FormDrawLayer.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Matrix44.h"
#include "engine/graphics/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {
constexpr uint32_t kDrawLayerDepthRange = 0xffffd;

// The layer of a line type above a base layer.
int32_t DrawLayerOfType(int32_t base, int32_t lineType) {
    switch (lineType) {
    case 0:
    case 1:
    case 3:
    case 7:
        return base;
    case 24:
        return base + 1;
    case 8:
    case 15:
        return base + 3;
    default:
        return base + 2;
    }
}

// Pushes the context's packed state (dropped when the stack is full), then sets the layer and the
// line type's depth mode, applying the state after each.
void PushDrawLayerState(Kestra::EmDrawContext* context, int32_t layer, int32_t lineType) {
    if (context == nullptr) {
        return;
    }
    RenderCommandContext& commands = context->commandContext;
    commands.PushState();
    commands.SetLayer(static_cast<uint32_t>(layer));
    commands.ApplyState();
    const int32_t mode = FormDrawLayer::DepthModeOf(lineType);
    if (mode >= 0) {
        commands.SetGroup(static_cast<uint32_t>(mode));
    }
    commands.ApplyState();
}
} // namespace

FormDrawLayer::FormDrawLayer() {
    InstanceSlot<FormDrawLayer>::SetInstance(this);
}

FormDrawLayer::~FormDrawLayer() {
    InstanceSlot<FormDrawLayer>::ClearInstance(this);
}

FormDrawLayer* FormDrawLayer::GetInstance() {
    return InstanceSlot<FormDrawLayer>::GetInstance();
}

int32_t FormDrawLayer::LayerOf(int32_t lineType) const {
    if ((m_flags & kUseFixedLayer) != 0) {
        return m_fixedLayer;
    }
    if ((m_flags & kUseBaseLayer) != 0) {
        return m_state;
    }
    return DrawLayerOfType(m_state, lineType);
}

int32_t FormDrawLayer::DefaultLayerOf(int32_t lineType) {
    FormDrawLayer* layer = GetInstance();
    if (layer != nullptr) {
        return layer->LayerOf(lineType);
    }
    // The defaults of a new instance after the frame's reset.
    return DrawLayerOfType(kFrameState, lineType);
}

int32_t FormDrawLayer::DepthModeOf(int32_t lineType) {
    switch (lineType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 16:
    case 22:
    case 24:
        return 0;
    case 4:
    case 5:
        return 5;
    case 8:
        return 6;
    case 9:
    case 14:
    case 15:
    case 20:
        return 13;
    default:
        return -1;
    }
}

void FormDrawLayer::Push(Kestra::EmDrawContext* context, int32_t lineType) {
    m_lastType = lineType;
    PushDrawLayerState(context, LayerOf(lineType), lineType);
}

void FormDrawLayer::PushLine(Kestra::EmDrawContext* context, int32_t lineType) {
    if (FormDrawLayer* layer = GetInstance()) {
        layer->Push(context, lineType);
    } else {
        PushDrawLayerState(context, DefaultLayerOf(lineType), lineType);
    }
}

uint32_t FormDrawLayer::DepthKeyOf(float viewDepth, float scale, float offset) {
    if (scale == 0.0f || scale == 1.0f) {
        return 1;
    }
    const float nearDepth = -(offset / scale);
    const float farDepth = -(nearDepth * scale / (1.0f - scale));
    if (!(farDepth > nearDepth) || std::isnan(viewDepth)) {
        return 1;
    }
    const float depth = std::clamp(viewDepth, nearDepth, farDepth);
    const double fraction = static_cast<double>(farDepth - depth) / static_cast<double>(farDepth - nearDepth);
    return static_cast<uint32_t>(std::floor(fraction * kDrawLayerDepthRange)) + 1;
}

void FormDrawLayer::SetDepthKey(Kestra::EmDrawContext* context, const Matrix44& matrix, const Vector4& position) {
    if (context == nullptr) {
        return;
    }
    Vector4 point = position;
    point.Transform(matrix);
    point.Transform(context->viewState.view);
    const Matrix44& projection = context->viewState.projection;
    context->commandContext.SetOrder(DepthKeyOf(point.z, projection.m[2][2], projection.m[3][2]));
    context->commandContext.ApplyState();
}

int32_t FormDrawLayer::AdvanceLayer() {
    m_state = m_state + kLayerStep < kTopLayer ? m_state + kLayerStep : kTopLayer;
    return m_state;
}

} // namespace Vantor::Velk
