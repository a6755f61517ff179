#include "game/resource/form/TimelineTrack.h"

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

} // namespace Vantor::Velk
