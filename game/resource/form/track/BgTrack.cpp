#include "game/resource/form/track/BgTrack.h"

#include "game/resource/model/BgResourceAdapter.h"
#include "game/resource/timeline/FormResource.h"

namespace Vantor::Velk {

BgResourceEntry::BgResourceEntry() = default;
BgResourceEntry::~BgResourceEntry() = default;

int32_t BgTrack::Bind(int32_t index, const std::shared_ptr<FormResource>& resource) {
    m_entries.clear();
    label.clear();
    if (!resource || resource->GetLineName(index, label) != 0) {
        return 1;
    }
    const int32_t keys = resource->GetKeyCount(index);
    for (int32_t key = 0; key < keys; ++key) {
        FrameTime start;
        FrameTime end;
        std::shared_ptr<KeyInfo> record;
        if (resource->GetKey(index, key, start, end) != 0 || resource->GetLineKeyInfo(index, start, record) != 0) {
            continue;
        }
        const auto* info = dynamic_cast<const BgInfo*>(record.get());
        if (info == nullptr || info->Path.empty()) {
            continue;
        }
        auto entry = std::make_shared<BgResourceEntry>();
        entry->document = std::make_unique<BgResourceAdapter>();
        entry->keyIndex = key;
        entry->info = *info;
        entry->document->RequestLoad(info->Path);
        m_entries.push_back(std::move(entry));
    }
    return 1;
}

void BgTrack::Unbind(const std::shared_ptr<FormResource>& /*resource*/) {
    m_entries.clear();
}

int32_t BgTrack::IsReady(int32_t /*index*/, int32_t soFar) {
    for (const std::shared_ptr<BgResourceEntry>& entry : m_entries) {
        if (entry->document->PollLoad() == 0) {
            return 0;
        }
    }
    return soFar;
}

} // namespace Vantor::Velk
