#include "game/resource/form/track/FlagTrack.h"

#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormInstance.h"
#include "game/resource/form/track/AnimationTrack.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "game/resource/FormBinding.h"

namespace Vantor::Velk {

namespace {

// The Flag record of the line's key covering frame, or null.
std::shared_ptr<FlagInfo> FlagInfoAt(const FormResource& resource, const std::string& line, FrameTime frame) {
    const TimelineData* data = resource.GetData();
    std::shared_ptr<KeyInfo> record;
    if (data == nullptr || data->GetLineKeyInfo(line, frame, record, 0) != 0 || !record ||
        record->type != LineType::Flag) {
        return nullptr;
    }
    return std::static_pointer_cast<FlagInfo>(record);
}

} // namespace

int32_t FlagTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    BindLine(index, resource.get());
    const TimelineData* data = resource ? resource->GetData() : nullptr;
    if (data == nullptr) {
        return 1;
    }
    for (int32_t key = 0; key < keyCount; ++key) {
        FrameTime start;
        FrameTime end;
        if (data->GetKey(label, key, start, end) != 0) {
            continue;
        }
        const std::shared_ptr<FlagInfo> info = FlagInfoAt(*resource, label, start);
        if (!info) {
            continue;
        }
        m_entries.push_back(Entry{true, key, start});
        DispatchBind(*info);
        FormFlagRegistry* registry = FormFlagRegistry::GetInstance();
        FormFlagHandler* handler = registry != nullptr ? registry->Find(info->Type) : nullptr;
        if (handler != nullptr && GetBindings() != nullptr) {
            handler->SetBindings(*GetBindings());
        }
    }
    return 1;
}

void FlagTrack::Unbind(const std::shared_ptr<FormResource>& resource) {
    for (Entry& entry : m_entries) {
        if (!entry.bound) {
            continue;
        }
        if (resource) {
            if (const std::shared_ptr<FlagInfo> info = FlagInfoAt(*resource, label, entry.keyStart)) {
                DispatchUnbind(*info);
            }
        }
        entry.bound = false;
    }
    m_entries.clear();
}

void FlagTrack::Update(const FormResource* resource, FrameTime frame, const FormPlacement& /*placement*/) {
    m_frame = frame;
    if (resource == nullptr || resource->GetData() == nullptr) {
        return;
    }
    FindCurrentKey(*resource);
    if (currentKey < 0 || static_cast<size_t>(currentKey) >= m_entries.size() ||
        !m_entries[static_cast<size_t>(currentKey)].bound) {
        return;
    }
    const std::shared_ptr<FlagInfo> current = FlagInfoAt(*resource, label, keyStart);
    if (!current) {
        return;
    }
    const FlagInfo info = *current;
    const TimelineData& data = *resource->GetData();
    FrameTime start;
    FrameTime end;
    if (data.GetKey(label, data.FindKeyIndex(label, frame), start, end) != 0) {
        return;
    }
    if (start.frames == frame.frames) {
        Merge(*resource, info, start);
    }
    if (start.frames <= m_frame.frames && m_frame.frames < end.frames) {
        if (const std::shared_ptr<FlagInfo> covering = FlagInfoAt(*resource, label, start)) {
            DispatchUpdate(*covering, frame);
            DispatchFire(*covering);
        }
    }
}

void FlagTrack::Merge(const FormResource& resource, const FlagInfo& info, FrameTime keyStart) {
    FormFlagRegistry* registry = FormFlagRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    const std::string key = registry->GetMergeKey(info);
    if (key.empty() || GetOwner() == nullptr) {
        return;
    }
    TimelineTrack* target = GetOwner()->FindTrackByLabel(key);
    const TimelineLine* line = resource.GetData()->FindLine(key);
    auto* animation = dynamic_cast<AnimationTrack*>(target);
    if (animation == nullptr || line == nullptr || line->type != LineType::Animation) {
        return;
    }
    animation->mergeRecord.keyIndex = resource.GetData()->FindKeyIndex(key, keyStart);
    if (FormFlagHandler* handler = registry->Find(info.Type)) {
        handler->SaveMerge(info, animation->mergeRecord);
    }
}

void FlagTrack::Draw(Kestra::EmDrawContext& context, const FormResource* resource, const FormPlacement& /*placement*/) {
    if (resource == nullptr || resource->GetData() == nullptr) {
        return;
    }
    for (const Entry& entry : m_entries) {
        FrameTime start;
        FrameTime end;
        if (!entry.bound || resource->GetData()->GetKey(label, entry.keyIndex, start, end) != 0) {
            continue;
        }
        if (start.frames <= m_frame.frames && m_frame.frames < end.frames) {
            if (const std::shared_ptr<FlagInfo> info = FlagInfoAt(*resource, label, start)) {
                DispatchDraw(context, *info);
            }
        }
    }
}

} // namespace Vantor::Velk
