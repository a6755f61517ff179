#include "game/resource/timeline/TimelineData.h"

#include "game/resource/timeline/AnimClip.h"

#include "game/resource/timeline/LodInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantor::Velk {

namespace {

constexpr int32_t kTimelineFound = 0;
constexpr int32_t kTimelineNothing = -1;
constexpr int32_t kTimelineNoLine = -4;
constexpr int32_t kTimelineNoMemory = -5;

const std::string kTimelineEmptyName;

// True when the key covers frame under the node rule: an end of exactly -1.0 covers the start
// only, any other end covers [start, end).
bool CoversByNodeRule(float start, float end, float frame) {
    if (end == -1.0f) {
        return frame == start;
    }
    return start <= frame && frame < end;
}

// The index rule: a negative end covers the start only, any other end covers [start, end).
bool CoversByIndexRule(float start, float end, float frame) {
    if (end < 0.0f) {
        return frame == start;
    }
    return start <= frame && frame < end;
}

bool EndsOneAfterStart(TimelineLineType type) {
    return type == LineType::Lod || type == LineType::Sound || type == LineType::SoundTable;
}

} // namespace

bool TruncateKeyFrame(FrameTime frame, int32_t& out) {
    const float value = std::trunc(frame.frames);
    // 2^31 is exactly representable; every float below it and at least -2^31 fits.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// ---- TimelineKey ----

TimelineKey::~TimelineKey() = default;

TimelineKey::Slots& TimelineKey::EnsureSlots() {
    if (!m_slots) {
        m_slots = std::make_unique<Slots>();
    }
    return *m_slots;
}

std::shared_ptr<KeyInfo> TimelineKey::GetRecord(int32_t type) const {
    if (!m_slots || !LineType::IsSlot(type) || type == LineType::Lod) {
        return {};
    }
    return m_slots->single[static_cast<size_t>(type)];
}

const KeyInfo* TimelineKey::PeekRecord(int32_t type) const {
    if (!m_slots || !LineType::IsSlot(type) || type == LineType::Lod) {
        return nullptr;
    }
    return m_slots->single[static_cast<size_t>(type)].get();
}

void TimelineKey::SetRecord(int32_t type, std::shared_ptr<KeyInfo> record) {
    if (!LineType::IsSlot(type) || type == LineType::Lod) {
        return;
    }
    EnsureSlots().single[static_cast<size_t>(type)] = std::move(record);
}

const std::vector<std::shared_ptr<LodInfo>>& TimelineKey::GetLodList() const {
    static const std::vector<std::shared_ptr<LodInfo>> kNoLodEntries;
    return m_slots ? m_slots->lod : kNoLodEntries;
}

std::vector<std::shared_ptr<LodInfo>>& TimelineKey::LodList() {
    return EnsureSlots().lod;
}

void TimelineKey::CopyFrom(const TimelineKey& source) {
    if (&source == this) {
        return;
    }
    Slots& slots = EnsureSlots();
    for (int32_t type = 0; type < LineType::kSlotCount; ++type) {
        if (type == LineType::Lod) {
            continue;
        }
        std::shared_ptr<KeyInfo> copy = MakeDefaultKeyInfo(type);
        if (const KeyInfo* from = source.PeekRecord(type); copy && from != nullptr) {
            AssignKeyInfo(*copy, *from);
        }
        slots.single[static_cast<size_t>(type)] = std::move(copy);
    }
    std::vector<std::shared_ptr<LodInfo>> lod;
    for (const std::shared_ptr<LodInfo>& entry : source.GetLodList()) {
        std::shared_ptr<LodInfo> copy = MakeKeyRecord<LodInfo>();
        if (copy && entry) {
            *copy = *entry;
        }
        lod.push_back(std::move(copy));
    }
    slots.lod = std::move(lod);
    endFrame = source.endFrame;
}

// ---- TimelineLine ----

TimelineLine::~TimelineLine() = default;

namespace {
struct TimelineEntryStartLess {
    bool operator()(const TimelineLine::Entry& entry, int32_t start) const { return entry.start < start; }
};
} // namespace

TimelineKey* TimelineLine::FindKey(int32_t start) {
    auto found = std::lower_bound(m_keys.begin(), m_keys.end(), start, TimelineEntryStartLess{});
    return found != m_keys.end() && found->start == start ? &found->key : nullptr;
}

const TimelineKey* TimelineLine::FindKey(int32_t start) const {
    auto found = std::lower_bound(m_keys.begin(), m_keys.end(), start, TimelineEntryStartLess{});
    return found != m_keys.end() && found->start == start ? &found->key : nullptr;
}

TimelineKey& TimelineLine::FindOrAddKey(int32_t start) {
    auto found = std::lower_bound(m_keys.begin(), m_keys.end(), start, TimelineEntryStartLess{});
    if (found != m_keys.end() && found->start == start) {
        return found->key;
    }
    found = m_keys.insert(found, Entry{start, TimelineKey()});
    return found->key;
}

void TimelineLine::EraseKey(int32_t start) {
    auto found = std::lower_bound(m_keys.begin(), m_keys.end(), start, TimelineEntryStartLess{});
    if (found != m_keys.end() && found->start == start) {
        m_keys.erase(found);
    }
}

const TimelineLine::Entry* TimelineLine::FindCoveringNode(float frame) const {
    // Keys starting after the frame cannot cover it; the earliest covering start wins.
    for (const Entry& entry : m_keys) {
        const auto start = static_cast<float>(entry.start);
        if (!(start <= frame)) {
            break;
        }
        if (CoversByNodeRule(start, entry.key.endFrame.frames, frame)) {
            return &entry;
        }
    }
    return nullptr;
}

int32_t TimelineLine::FindCoveringIndex(float frame) const {
    int32_t index = 0;
    for (const Entry& entry : m_keys) {
        const auto start = static_cast<float>(entry.start);
        if (!(start <= frame)) {
            break;
        }
        if (CoversByIndexRule(start, entry.key.endFrame.frames, frame)) {
            return index;
        }
        ++index;
    }
    return kTimelineNothing;
}

int32_t TimelineLine::GetKey(int32_t n, FrameTime& start, FrameTime& end) const {
    if (static_cast<uint32_t>(n) >= KeyCount()) {
        return kTimelineNothing;
    }
    const Entry& entry = m_keys[static_cast<size_t>(n)];
    start = FrameTime(static_cast<float>(entry.start));
    end = EndsOneAfterStart(type) ? start + 1 : entry.key.endFrame;
    return kTimelineFound;
}

int32_t TimelineLine::FindKeyAt(FrameTime frame, FrameTime& start, FrameTime& end) const {
    const int32_t index = FindCoveringIndex(frame.frames);
    if (index < 0) {
        return kTimelineNothing;
    }
    const Entry& entry = m_keys[static_cast<size_t>(index)];
    start = FrameTime(static_cast<float>(entry.start));
    end = entry.key.endFrame.frames < 0.0f ? start + 1 : entry.key.endFrame;
    return kTimelineFound;
}

int32_t TimelineLine::GetKeyInfo(FrameTime frame, std::shared_ptr<KeyInfo>& out, int32_t listIndex) const {
    // FindKeyNode with the line's own type.
    const Entry* entry = KeyCount() != 0 ? FindCoveringNode(frame.frames) : nullptr;
    if (entry == nullptr || !LineType::IsSlot(type)) {
        return kTimelineNoLine;
    }
    if (type == LineType::Lod) {
        const std::vector<std::shared_ptr<LodInfo>>& list = entry->key.GetLodList();
        if (static_cast<uint32_t>(listIndex) < list.size()) {
            out = list[static_cast<size_t>(listIndex)];
        }
        return kTimelineFound;
    }
    out = entry->key.GetRecord(type);
    return kTimelineFound;
}

// ---- TimelineData ----

TimelineData::TimelineData() = default;
TimelineData::~TimelineData() = default;

const std::string& TimelineData::GetLineNameAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_names.size()) {
        return kTimelineEmptyName;
    }
    return m_names[static_cast<size_t>(index)];
}

TimelineLine* TimelineData::FindLine(std::string_view name) {
    auto found = m_lines.find(name);
    return found != m_lines.end() ? &found->second : nullptr;
}

const TimelineLine* TimelineData::FindLine(std::string_view name) const {
    auto found = m_lines.find(name);
    return found != m_lines.end() ? &found->second : nullptr;
}

TimelineLine& TimelineData::FindOrAddLine(std::string_view name) {
    auto found = m_lines.find(name);
    if (found != m_lines.end()) {
        return found->second;
    }
    return m_lines.emplace(std::string(name), TimelineLine()).first->second;
}

// Every listed name has its line and every line is listed (both are only ever made together),
// so the line map answers whether a name is listed.
int32_t TimelineData::AddLine(const std::string& name, TimelineLineType type) {
    if (FindLine(name) != nullptr) {
        return kTimelineNoLine;
    }
    m_names.push_back(name);
    FindOrAddLine(name).type = type;
    return kTimelineFound;
}

int32_t TimelineData::AddKey(std::string_view name, FrameTime start, FrameTime end) {
    TimelineLine* line = FindLine(name);
    int32_t startFrame = 0;
    if (line == nullptr || !TruncateKeyFrame(start, startFrame)) {
        return kTimelineNoLine;
    }
    if (line->FindKey(startFrame) == nullptr) {
        line->FindOrAddKey(startFrame).endFrame = end;
    }
    return kTimelineFound;
}

int32_t TimelineData::SetKeyInfo(std::string_view name, FrameTime start, const KeyInfo& record) {
    TimelineLine* line = FindLine(name);
    if (line == nullptr) {
        return kTimelineNoLine;
    }
    int32_t startFrame = 0;
    if (!(start.frames >= 0.0f) || !TruncateKeyFrame(start, startFrame)) {
        return kTimelineNoLine;
    }
    TimelineKey& key = line->FindOrAddKey(startFrame);

    if (record.type == LineType::Lod) {
        const auto* lod = dynamic_cast<const LodInfo*>(&record);
        if (lod == nullptr) {
            return kTimelineFound; // not a record of the Lod class: nothing to store
        }
        if (lod->Index < 0) {
            return kTimelineNoMemory;
        }
        std::vector<std::shared_ptr<LodInfo>>& list = key.LodList();
        const auto index = static_cast<size_t>(lod->Index);
        while (list.size() <= index) {
            std::shared_ptr<LodInfo> entry = MakeKeyRecord<LodInfo>();
            if (!entry) {
                return kTimelineNoMemory;
            }
            list.push_back(std::move(entry));
        }
        *list[index] = *lod;
        return kTimelineFound;
    }

    if (!LineType::IsSlot(record.type) || !HasKeyInfoClass(record.type)) {
        return kTimelineFound;
    }
    std::shared_ptr<KeyInfo> target = key.GetRecord(record.type);
    if (!target) {
        target = MakeDefaultKeyInfo(record.type);
        if (!target) {
            return kTimelineNoMemory;
        }
        key.SetRecord(record.type, target);
    }
    AssignKeyInfo(*target, record);
    return kTimelineFound;
}

int32_t TimelineData::MoveFirstKey(std::string_view name, FrameTime start, FrameTime end) {
    TimelineLine* line = FindLine(name);
    int32_t target = 0;
    if (line == nullptr || !TruncateKeyFrame(start, target)) {
        return kTimelineNoLine;
    }
    if (line->KeyCount() == 0) {
        return kTimelineFound;
    }
    const int32_t first = line->Keys().front().start;
    if (target != first) {
        TimelineKey copy;
        copy.CopyFrom(*line->FindKey(first));
        line->FindOrAddKey(target) = std::move(copy);
        line->EraseKey(first);
    }
    line->FindKey(target)->endFrame = end;
    return kTimelineFound;
}

int32_t TimelineData::GetKey(std::string_view name, int32_t n, FrameTime& start, FrameTime& end) const {
    const TimelineLine* line = FindLine(name);
    return line != nullptr ? line->GetKey(n, start, end) : kTimelineNoLine;
}

int32_t TimelineData::FindKeyAt(std::string_view name, FrameTime frame, FrameTime& start, FrameTime& end) const {
    const TimelineLine* line = FindLine(name);
    return line != nullptr ? line->FindKeyAt(frame, start, end) : kTimelineNoLine;
}

int32_t TimelineData::FindKeyIndex(std::string_view name, FrameTime frame) const {
    const TimelineLine* line = FindLine(name);
    return line != nullptr ? line->FindCoveringIndex(frame.frames) : kTimelineNothing;
}

int32_t TimelineData::FindKeyNode(const TimelineKey** out, TimelineLineType type, std::string_view name,
                                  FrameTime frame) const {
    if (out == nullptr) {
        return kTimelineNoLine;
    }
    const TimelineLine* line = FindLine(name);
    if (line == nullptr) {
        return kTimelineNothing;
    }
    if (line->type != type || line->KeyCount() == 0) {
        return kTimelineNoLine;
    }
    const TimelineLine::Entry* entry = line->FindCoveringNode(frame.frames);
    if (entry == nullptr) {
        return kTimelineNoLine;
    }
    *out = &entry->key;
    return kTimelineFound;
}

int32_t TimelineData::GetLineKeyInfo(std::string_view name, FrameTime frame, std::shared_ptr<KeyInfo>& out,
                                     int32_t listIndex) const {
    const TimelineLine* line = FindLine(name);
    return line != nullptr ? line->GetKeyInfo(frame, out, listIndex) : kTimelineNoLine;
}

int32_t TimelineData::GetLodCount(std::string_view name, FrameTime frame) const {
    const TimelineLine* line = FindLine(name);
    int32_t start = 0;
    if (line == nullptr || !TruncateKeyFrame(frame, start)) {
        return kTimelineNothing;
    }
    const TimelineKey* key = line->FindKey(start);
    return key != nullptr ? static_cast<int32_t>(key->GetLodList().size()) : kTimelineNothing;
}

float TimelineData::CurveValue(const std::vector<RateKey>& points, float t) {
    if (points.empty()) {
        return 0.0f;
    }
    if (points.size() == 1) {
        return points.front().Rate;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float from = points[i].Frame.frames;
        const float to = points[i + 1].Frame.frames;
        if (from <= t && t < to) {
            return points[i].Rate + (points[i + 1].Rate - points[i].Rate) * (t - from) / (to - from);
        }
    }
    return points.back().Rate;
}

float TimelineData::KeyProgress(FrameTime frame, std::string_view line) const {
    const int32_t key = FindKeyIndex(line, frame);
    FrameTime start;
    FrameTime end;
    if (key < 0 || GetKey(line, key, start, end) != 0) {
        return 0.0f;
    }
    const float length = end.frames - start.frames;
    if (length == 0.0f) {
        return 0.0f;
    }
    return (frame.frames - start.frames) / length;
}

} // namespace Vantor::Velk
