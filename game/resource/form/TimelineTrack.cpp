#include "game/resource/form/TimelineTrack.h"

#include "game/resource/FormBinding.h"

namespace Vantor::Velk {

TimelineTrack::~TimelineTrack() = default;

void TimelineTrack::GetValue(FrameTime& out, int32_t /*index*/, const FormResource* /*resource*/,
                             int32_t /*subIndex*/) {
    out = FrameTime();
}

void TimelineTrack::SetColor(uint8_t /*red*/, uint8_t /*green*/, uint8_t /*blue*/) {}

void TimelineTrack::GetAttachMatrix(Matrix44& /*matrix*/, int32_t /*key*/, int32_t /*subKey*/,
                                    const std::string& /*name*/) {}

void TimelineTrack::EnableRestartSync() {}

void TimelineTrack::ClearCarriedState() {}

int32_t TimelineTrack::SaveCameraState(FormCameraState& /*out*/, const FormInstance* /*entry*/, int32_t /*group*/) {
    return 0;
}

int32_t TimelineTrack::LoadCameraState(const FormCameraState& /*state*/) {
    return 0;
}

int32_t TimelineTrack::SaveMotionState(FormMotionState& /*out*/, const FormResource* /*resource*/) {
    return 0;
}

int32_t TimelineTrack::LoadMotionState(const FormMotionState& /*state*/) {
    return 0;
}

void TimelineTrack::UseCarriedTransform(int32_t /*flag*/) {}

void TimelineTrack::Bind(int32_t /*index*/, const std::shared_ptr<FormResource>& /*resource*/) {}

void TimelineTrack::Unbind(const std::shared_ptr<FormResource>& /*resource*/) {}

int32_t TimelineTrack::IsReady(int32_t /*index*/, int32_t soFar) {
    return soFar;
}

void TimelineTrack::Reset(int32_t /*index*/) {}

void TimelineTrack::Rebind(int32_t /*index*/, const std::shared_ptr<FormResource>& /*resource*/) {}

void TimelineTrack::Update(const FormResource* /*resource*/, FrameTime frame, const FormPlacement& /*placement*/) {
    m_frame = frame;
}

void TimelineTrack::Draw(Kestra::EmDrawContext& /*context*/, const FormResource* /*resource*/,
                         const FormPlacement& /*placement*/) {}

void TimelineTrack::StartGroup(int32_t /*value*/, FormSet* /*set*/, int32_t /*group*/) {}

void TimelineTrack::SetAlpha(uint8_t /*alpha*/) {}

void TimelineTrack::SetPart(const std::string& /*part*/, const std::string& /*variant*/) {}

void TimelineTrack::SetBindings(const FormBindingSet& bindings) {
    m_bindings = std::make_shared<FormBindingSet>(bindings);
}

} // namespace Vantor::Velk
