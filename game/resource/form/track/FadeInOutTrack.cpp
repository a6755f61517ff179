#include "game/resource/form/track/FadeInOutTrack.h"

#include "game/resource/timeline/FadeInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/graphics/ColorPacking.h"
#include "engine/graphics/DrawContext.h"

namespace Vantor::Velk {

void FadeInOutTrack::Update(const FormResource* /*resource*/, FrameTime frame, const FormPlacement& /*placement*/) {
    m_frame = frame;
}

void FadeInOutTrack::Draw(Kestra::EmDrawContext& context, const FormResource* resource,
                          const FormPlacement& /*placement*/) {
    DrawFill(context, resource, false);
}

void BlackOutTrack::Draw(Kestra::EmDrawContext& context, const FormResource* resource,
                         const FormPlacement& /*placement*/) {
    DrawFill(context, resource, true);
}

void FadeInOutTrack::DrawFill(Kestra::EmDrawContext& context, const FormResource* resource, bool clearDepth) const {
    const TimelineData* data = resource != nullptr ? resource->GetData() : nullptr;
    const TimelineLine* line = data != nullptr ? data->FindLine(label) : nullptr;
    FrameTime start;
    FrameTime end;
    if (line == nullptr || line->FindKeyAt(m_frame, start, end) != 0 || !(start.frames <= m_frame.frames) ||
        !(m_frame.frames < end.frames)) {
        return;
    }
    std::shared_ptr<KeyInfo> record;
    if (line->GetKeyInfo(m_frame, record, 0) != 0 || !record ||
        (record->type != LineType::FadeInOut && record->type != LineType::BlackOut)) {
        return;
    }
    const auto& info = static_cast<const FadeOverlayInfo&>(*record);
    const float opacity = TimelineData::CurveValue(info.Fade, m_frame.frames - start.frames);
    const uint32_t colour = PackColorArgbComponents(info.Color[0], info.Color[1], info.Color[2], opacity);
    RenderCommandContext& commands = context.commandContext;
    commands.SetBlend(0, kFadeBlendWord);
    const RenderCommandContext::State saved = commands.GetState();
    if (clearDepth) {
        commands.ReapplyBlend();
        commands.SetDepthState(0, 0);
    }
    Kestra::EmDrawContext::DrawFullScreenQuad(&context, colour);
    commands.SetBlend(0, kFadeRestoredBlendWord);
    if (clearDepth) {
        commands.ReapplyBlend();
        commands.SetDepthState(saved.depthTest, saved.depthWrite);
    }
}

void FadeTargetTrack::Update(const FormResource* /*resource*/, FrameTime frame, const FormPlacement& /*placement*/) {
    m_frame = frame;
}

} // namespace Vantor::Velk
