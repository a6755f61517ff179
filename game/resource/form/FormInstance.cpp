#include "game/resource/form/FormInstance.h"

#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/core/Heap.h"
#include "engine/core/Matrix44.h"

namespace Vantor::Velk {

struct FormInstance::TrackSet : HeapObject {
    std::shared_ptr<FormResource> resource;
    std::vector<std::unique_ptr<TimelineTrack>> tracks; // by line index
    LineStates lineStates;
};

void FormInstance::TrackSetDeleter::operator()(TrackSet* set) const {
    delete set;
}

FormInstance::FormInstance() : m_set(new TrackSet) {}

FormInstance::~FormInstance() = default;

void FormInstance::SetResource(std::shared_ptr<FormResource> resource) {
    if (m_set) {
        m_set->resource = std::move(resource);
    }
}

const std::shared_ptr<FormResource>& FormInstance::GetResource() const {
    static const std::shared_ptr<FormResource> kNoFormResource;
    return m_set ? m_set->resource : kNoFormResource;
}

void FormInstance::AppendTrack(std::unique_ptr<TimelineTrack> track) {
    if (m_set) {
        m_set->tracks.push_back(std::move(track));
    }
}

size_t FormInstance::TrackCount() const {
    return m_set ? m_set->tracks.size() : 0;
}

FormInstance::LineStates* FormInstance::GetLineStates() {
    return m_set ? &m_set->lineStates : nullptr;
}

void FormInstance::InitActiveLines(const FormResource& resource) {
    if (!m_set || !m_set->lineStates.empty() || resource.GetData() == nullptr) {
        return;
    }
    for (const std::string& name : resource.GetData()->GetLineNames()) {
        m_set->lineStates[name].enabled = 1;
    }
}

int32_t FormInstance::IsLineActive(int32_t lineIndex) const {
    if (!m_set) {
        return 0;
    }
    std::string name;
    if (m_set->resource) {
        m_set->resource->GetLineName(lineIndex, name);
    }
    const auto found = m_set->lineStates.find(name);
    return found == m_set->lineStates.end() || found->second.enabled != 0 ? 1 : 0;
}

void FormInstance::SetColor(int32_t red, int32_t green, int32_t blue) {
    if (!m_set) {
        return;
    }
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (track) {
            track->SetColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
        }
    }
}

void FormInstance::FindAttachMatrix(Matrix44& matrix, int32_t key, const std::string& name) {
    if (!m_set) {
        return;
    }
    const Matrix44 identity = Matrix44::Identity();
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (!track) {
            continue;
        }
        track->GetAttachMatrix(matrix, key, 0, name);
        if (!(matrix == identity)) {
            return;
        }
    }
}

void FormInstance::GetValue(FrameTime& out, int32_t lineIndex) {
    out = FrameTime();
    if (!m_set || lineIndex < 0 || static_cast<size_t>(lineIndex) >= m_set->tracks.size()) {
        return;
    }
    if (TimelineTrack* track = m_set->tracks[static_cast<size_t>(lineIndex)].get()) {
        track->GetValue(out, 0, m_set->resource.get(), 0);
    }
}

void FormInstance::EnableRestartSync() {
    if (!m_set) {
        return;
    }
    for (const std::unique_ptr<TimelineTrack>& track : m_set->tracks) {
        if (track) {
            track->EnableRestartSync();
        }
    }
}

} // namespace Vantor::Velk
