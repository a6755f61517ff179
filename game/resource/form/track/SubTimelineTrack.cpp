#include "game/resource/form/track/SubTimelineTrack.h"

#include "game/resource/form/FormDrawLayer.h"
#include "game/resource/form/FormInstance.h"
#include "game/resource/form/FormSet.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "game/resource/FormBinding.h"

#include "engine/core/Log.h"

namespace Vantor::Velk {

SubTimelineTrack::Entry::Entry() = default;
SubTimelineTrack::Entry::Entry(Entry&&) noexcept = default;
SubTimelineTrack::Entry& SubTimelineTrack::Entry::operator=(Entry&&) noexcept = default;
SubTimelineTrack::Entry::~Entry() = default;

SubTimelineTrack::SubTimelineTrack() = default;

SubTimelineTrack::~SubTimelineTrack() {
    Unbind(m_resource);
}

int32_t SubTimelineTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    BindLabel(index, resource.get());
    m_resource = resource;
    const TimelineData* data = resource ? resource->GetData() : nullptr;
    if (data == nullptr) {
        return 1;
    }
    const int32_t keys = resource->GetKeyCountByName(label);
    for (int32_t key = 0; key < keys; ++key) {
        FrameTime start;
        FrameTime end;
        std::shared_ptr<KeyInfo> record;
        if (data->GetKey(label, key, start, end) != 0 || data->GetLineKeyInfo(label, start, record, 0) != 0 ||
            !record || record->type != LineType::Timeline) {
            continue;
        }
        const std::string& name = static_cast<const TimelineInfo&>(*record).Name;
        if (name.empty()) {
            continue;
        }
        if (GetOwner() != nullptr && GetOwner()->IsOnEmbeddingChain(name)) {
            LogPrint("Form", "Timeline line %s: %s already embeds this form; key %d skipped", label.c_str(),
                     name.c_str(), key);
            continue;
        }
        Entry entry;
        entry.resource = std::make_shared<FormResource>();
        entry.instance = std::make_unique<FormInstance>();
        entry.keyIndex = key;
        FormSet::GetLoader().Request(*entry.resource, name);
        entry.instance->SetSource(name, GetOwner());
        if (GetBindings() != nullptr) {
            entry.instance->SetBindings(*GetBindings());
        }
        entry.instance->SetResource(entry.resource);
        entry.instance->InitActiveLines(*entry.resource);
        if (FormSet::GetLoader().Poll(*entry.resource) == 1) {
            entry.instance->BuildTracks();
            entry.resource->tracksBuilt = 1;
        }
        m_entries.push_back(std::move(entry));
    }
    return 1;
}

void SubTimelineTrack::Unbind(const std::shared_ptr<FormResource>& /*resource*/) {
    for (Entry& entry : m_entries) {
        if (entry.instance) {
            entry.instance->ClearTracks();
        }
        entry.instance.reset();
        entry.resource.reset();
    }
    m_entries.clear();
}

int32_t SubTimelineTrack::IsReady(int32_t /*index*/, int32_t /*soFar*/) {
    for (Entry& entry : m_entries) {
        if (!entry.instance || !entry.resource) {
            return 0;
        }
        if (entry.resource->tracksBuilt != 0) {
            if (entry.instance->IsReady() == 0) {
                return 0;
            }
            continue;
        }
        if (FormSet::GetLoader().Poll(*entry.resource) == 1) {
            entry.instance->BuildTracks();
            entry.resource->tracksBuilt = 1;
        }
        return 0;
    }
    prepared = 1;
    return 1;
}

bool SubTimelineTrack::Covers(const FormResource* resource, const Entry& entry, FrameTime& start) const {
    FrameTime end;
    if (resource == nullptr || resource->GetData() == nullptr ||
        resource->GetData()->GetKey(label, entry.keyIndex, start, end) != 0) {
        return false;
    }
    return start.frames <= m_frame.frames && m_frame.frames < end.frames;
}

void SubTimelineTrack::Update(const FormResource* resource, FrameTime frame, const FormPlacement& /*placement*/) {
    m_frame = frame;
    for (Entry& entry : m_entries) {
        FrameTime start;
        if (entry.instance && Covers(resource, entry, start)) {
            entry.instance->SetFrame(frame - start);
        }
    }
}

void SubTimelineTrack::Draw(Kestra::EmDrawContext& context, const FormResource* resource,
                            const FormPlacement& /*placement*/) {
    for (Entry& entry : m_entries) {
        FrameTime start;
        if (entry.instance && Covers(resource, entry, start)) {
            entry.instance->Draw(context);
        }
    }
}

int32_t PriorityTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    return BindLabel(index, resource.get());
}

void PriorityTrack::Draw(Kestra::EmDrawContext& /*context*/, const FormResource* /*resource*/,
                         const FormPlacement& /*placement*/) {
    if (FormDrawLayer* layers = FormDrawLayer::GetInstance()) {
        layers->AdvanceLayer();
    }
}

int32_t TransformTargetTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    return BindLabel(index, resource.get());
}

void TransformTargetTrack::Unbind(const std::shared_ptr<FormResource>& /*resource*/) {
    m_values.clear();
}

} // namespace Vantor::Velk
