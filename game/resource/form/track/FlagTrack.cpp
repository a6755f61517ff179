#include "game/resource/form/track/FlagTrack.h"

#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormInstance.h"
#include "game/resource/form/track/AnimationTrack.h"
#include "game/resource/timeline/ControlInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "game/resource/FormBinding.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// The Flag record of the line's key covering frame, or null.
std::shared_ptr<FlagInfo> FlagInfoAt(const TimelineLine& line, FrameTime frame) {
    std::shared_ptr<KeyInfo> record;
    if (line.GetKeyInfo(frame, record, 0) != 0 || !record || record->type != LineType::Flag) {
        return nullptr;
    }
    return std::static_pointer_cast<FlagInfo>(record);
}

// The track's line in the resource, or null.
const TimelineLine* LineOf(const FormResource* resource, const std::string& label) {
    const TimelineData* data = resource != nullptr ? resource->GetData() : nullptr;
    return data != nullptr ? data->FindLine(label) : nullptr;
}

} // namespace

int32_t FlagTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    BindLine(index, resource.get());
    const TimelineLine* line = LineOf(resource.get(), label);
    if (line == nullptr) {
        return 1;
    }
    for (int32_t key = 0; key < keyCount; ++key) {
        FrameTime start;
        FrameTime end;
        if (line->GetKey(key, start, end) != 0) {
            continue;
        }
        const std::shared_ptr<FlagInfo> info = FlagInfoAt(*line, start);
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
    const TimelineLine* line = LineOf(resource.get(), label);
    for (Entry& entry : m_entries) {
        if (!entry.bound) {
            continue;
        }
        if (line != nullptr) {
            if (const std::shared_ptr<FlagInfo> info = FlagInfoAt(*line, entry.keyStart)) {
                DispatchUnbind(*info);
            }
        }
        entry.bound = false;
    }
    m_entries.clear();
}

void FlagTrack::Update(const FormResource* resource, FrameTime frame, const FormPlacement& /*placement*/) {
    m_frame = frame;
    const TimelineLine* line = LineOf(resource, label);
    if (line == nullptr) {
        return;
    }
    FindCurrentKey(line);
    const Entry* entry = EntryOfKey(currentKey);
    if (entry == nullptr || !entry->bound) {
        return;
    }
    const std::shared_ptr<FlagInfo> current = FlagInfoAt(*line, keyStart);
    if (!current) {
        return;
    }
    FrameTime start;
    FrameTime end;
    if (line->GetKey(line->FindCoveringIndex(frame.frames), start, end) != 0) {
        return;
    }
    if (start.frames == frame.frames) {
        Merge(*resource, *current, start);
    }
    if (start.frames <= m_frame.frames && m_frame.frames < end.frames) {
        // The covering key is nearly always the current one, whose record is at hand.
        const std::shared_ptr<FlagInfo> covering = start.frames == keyStart.frames ? current : FlagInfoAt(*line, start);
        if (covering) {
            DispatchUpdate(*covering, frame);
            DispatchFire(*covering);
        }
    }
}

const FlagTrack::Entry* FlagTrack::EntryOfKey(int32_t key) const {
    // Entries are made in key order, so the entry of a key is never past its index.
    if (key < 0) {
        return nullptr;
    }
    const size_t last = std::min(m_entries.size(), static_cast<size_t>(key) + 1);
    for (size_t index = last; index-- > 0;) {
        if (m_entries[index].keyIndex == key) {
            return &m_entries[index];
        }
        if (m_entries[index].keyIndex < key) {
            break;
        }
    }
    return nullptr;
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
    const TimelineLine* line = LineOf(resource, label);
    if (line == nullptr) {
        return;
    }
    for (const Entry& entry : m_entries) {
        FrameTime start;
        FrameTime end;
        if (!entry.bound || line->GetKey(entry.keyIndex, start, end) != 0) {
            continue;
        }
        // Entries follow the keys' ascending starts: none after this one covers the frame.
        if (start.frames > m_frame.frames) {
            break;
        }
        if (m_frame.frames < end.frames) {
            if (const std::shared_ptr<FlagInfo> info = FlagInfoAt(*line, start)) {
                DispatchDraw(context, *info);
            }
        }
    }
}

} // namespace Vantor::Velk
