#include "game/resource/form/TimelineTrack.h"

#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "game/resource/FormBinding.h"

#include "engine/core/SaturatingCast.h"

#include <vector>

namespace Vantor::Velk {

namespace {

constexpr size_t kLocalTimeBuckets = 8;

// True when the line has a key record at the frame.
bool HasKeyInfo(const TimelineData& data, const std::string& line, FrameTime frame) {
    std::shared_ptr<KeyInfo> record;
    return data.GetLineKeyInfo(line, frame, record, 0) == 0;
}

} // namespace

TimelineTrack::TimelineTrack() {
    m_localTimes.max_load_factor(1.0f);
    m_localTimes.reserve(kLocalTimeBuckets);
}

TimelineTrack::~TimelineTrack() = default;

int32_t TimelineTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    return BindLabel(index, resource.get());
}

void TimelineTrack::Unbind(const std::shared_ptr<FormResource>& /*resource*/) {}

int32_t TimelineTrack::IsReady(int32_t /*index*/, int32_t soFar) {
    return soFar;
}

void TimelineTrack::Reset(int32_t /*index*/) {}

void TimelineTrack::Rebind(int32_t /*index*/, const std::shared_ptr<FormResource>& /*resource*/) {}

void TimelineTrack::ClearCarriedState() {}

void TimelineTrack::Stop() {}

void TimelineTrack::Update(const FormResource* resource, FrameTime frame, const FormPlacement& placement) {
    m_frame = frame;
    Evaluate(resource, frame, placement);
}

void TimelineTrack::Evaluate(const FormResource* /*resource*/, FrameTime /*frame*/,
                             const FormPlacement& /*placement*/) {}

void TimelineTrack::Draw(Kestra::EmDrawContext& /*context*/, const FormResource* /*resource*/,
                         const FormPlacement& /*placement*/) {}

void TimelineTrack::GetValue(FrameTime& out, int32_t /*index*/, const FormResource* /*resource*/,
                             int32_t /*subIndex*/) {
    out = FrameTime();
}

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

void TimelineTrack::SetAlternateDraw(int32_t /*flag*/) {}

void TimelineTrack::SetDrawOption(int32_t /*flag*/) {}

void TimelineTrack::SetColor(uint8_t /*red*/, uint8_t /*green*/, uint8_t /*blue*/) {}

void TimelineTrack::SetAlpha(uint8_t /*alpha*/) {}

void TimelineTrack::SetDefaultColor(uint32_t /*rgba*/) {}

void TimelineTrack::SetPart(const std::string& /*part*/, const std::string& /*variant*/) {}

void TimelineTrack::GetAttachMatrix(Matrix44& /*matrix*/, int32_t /*key*/, int32_t /*subKey*/,
                                    const std::string& /*name*/) {}

void TimelineTrack::EnableRestartSync() {}

void TimelineTrack::StartGroup(int32_t /*value*/, FormSet* /*set*/, int32_t /*group*/) {}

int32_t TimelineTrack::BindLabel(int32_t index, const FormResource* resource) {
    const TimelineData* data = resource != nullptr ? resource->GetData() : nullptr;
    if (data != nullptr && index >= 0 && static_cast<size_t>(index) < data->GetLineNames().size()) {
        label = data->GetLineNameAt(index);
    }
    return 1;
}

void TimelineTrack::BindLine(int32_t index, const FormResource* resource) {
    const TimelineData* data = resource != nullptr ? resource->GetData() : nullptr;
    label = data != nullptr ? data->GetLineNameAt(index) : std::string();
    lineIndex = index;
    keyCount = resource != nullptr ? resource->GetKeyCountByName(label) : -1;
}

int32_t TimelineTrack::FindCurrentKey(const FormResource& resource) {
    if (HoldsCurrentKey()) {
        return 0;
    }
    const TimelineData* data = resource.GetData();
    return FindCurrentKey(data != nullptr ? data->FindLine(label) : nullptr);
}

int32_t TimelineTrack::FindCurrentKey(const TimelineLine* line) {
    if (HoldsCurrentKey()) {
        return 0;
    }
    currentKey = -1;
    keyStart = FrameTime();
    keyEnd = FrameTime();
    if (line == nullptr) {
        return 0;
    }
    const float frame = m_frame.frames;
    for (int32_t key = 0; key < keyCount; ++key) {
        FrameTime start;
        FrameTime end;
        if (line->GetKey(key, start, end) != 0) {
            continue;
        }
        if (start.frames <= frame && frame <= end.frames - 1.0f) {
            currentKey = key;
            keyStart = start;
            keyEnd = end;
            return 1;
        }
    }
    return 0;
}

bool TimelineTrack::HoldsCurrentKey() const {
    const float frame = m_frame.frames;
    return currentKey >= 0 && keyStart.frames <= frame && frame <= keyEnd.frames - 1.0f;
}

float TimelineTrack::ComputeLocalTime(const FormResource& resource, const std::string& line,
                                      const std::string& speedLine, FrameTime frame) {
    const TimelineData* data = resource.GetData();
    struct Step {
        int32_t at;
        float rate;
    };
    std::vector<Step> steps;
    float current = frame.frames;
    int32_t at = SaturatingTruncateToInt32(current);
    while (m_localTimes.find(at) == m_localTimes.end()) {
        // Frames below 1 (and not-a-number) have local time 0.
        if (!(current >= 1.0f) || data == nullptr) {
            m_localTimes[at] = 0.0f;
            break;
        }
        float rate = 1.0f;
        if (!HasKeyInfo(*data, line, FrameTime(current))) {
            rate = 0.0f;
        } else {
            std::shared_ptr<KeyInfo> speed;
            if (data->GetLineKeyInfo(speedLine, FrameTime(current), speed, 0) == 0 && speed &&
                (speed->type == LineType::Speed || speed->type == LineType::LineSpeed)) {
                rate = speed->type == LineType::Speed ? static_cast<const SpeedInfo&>(*speed).Speed.frames
                                                      : static_cast<const LineSpeedInfo&>(*speed).Speed.frames;
            }
        }
        // A frame too large to step back from counts as a key boundary.
        if (current - 1.0f == current ||
            data->FindKeyIndex(line, FrameTime(current - 1.0f)) != data->FindKeyIndex(line, FrameTime(current))) {
            m_localTimes[at] = current;
            break;
        }
        steps.push_back(Step{at, rate});
        current -= 1.0f;
        at = SaturatingTruncateToInt32(current);
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const auto previous = m_localTimes.find(step->at - 1);
        const float before = previous != m_localTimes.end() ? previous->second : 0.0f;
        m_localTimes[step->at] = before + step->rate;
    }
    return m_localTimes[SaturatingTruncateToInt32(frame.frames)];
}

void TimelineTrack::SetBindings(const FormBindingSet& bindings) {
    m_bindings = std::make_shared<FormBindingSet>(bindings);
}

} // namespace Vantor::Velk
