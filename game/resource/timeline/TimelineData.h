#pragma once
// The in-memory form of one timeline: named lines in read order, each line's keys by start frame,
// and in every key the typed records of that key. Filled by the timeline file reader or built in
// code, read by the playing side every frame. No locks: one thread at a time fills and reads it.
//
// Results: 0 success, -1 nothing found, -4 no such line or key (or a bad frame), -5 no memory for
// a record.

#include "game/resource/layout/FrameTime.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantor::Velk {

class LodInfo;
class RateKey;

// One key: a record slot per line type (0..24) and, for slot 5, a list of LodInfo records. The end
// frame is -1.0 in a new key. Moving a key keeps its records; CopyFrom makes a deep copy.
class TimelineKey {
public:
    TimelineKey() = default;
    TimelineKey(TimelineKey&&) noexcept = default;
    TimelineKey& operator=(TimelineKey&&) noexcept = default;
    TimelineKey(const TimelineKey&) = delete;
    TimelineKey& operator=(const TimelineKey&) = delete;
    virtual ~TimelineKey();

    // The record of a single slot (0..24 except 5); empty for an empty slot or another type.
    std::shared_ptr<KeyInfo> GetRecord(int32_t type) const;
    const KeyInfo* PeekRecord(int32_t type) const;
    // Stores record in the slot of type (0..24 except 5), releasing the record that was there.
    void SetRecord(int32_t type, std::shared_ptr<KeyInfo> record);

    // The level-of-detail list (slot 5).
    const std::vector<std::shared_ptr<LodInfo>>& GetLodList() const;
    std::vector<std::shared_ptr<LodInfo>>& LodList();

    // Replaces this key's content with a deep copy of source: every single slot gets a new
    // record, a copy of source's record or a default one where source's slot is empty (a slot
    // stays empty only where no record can be made); the Lod list is rebuilt from copies of
    // source's entries; the end frame is copied.
    void CopyFrom(const TimelineKey& source);

    FrameTime endFrame{-1.0f};

private:
    struct Slots {
        std::array<std::shared_ptr<KeyInfo>, LineType::kSlotCount> single;
        std::vector<std::shared_ptr<LodInfo>> lod;
    };
    Slots& EnsureSlots();

    std::unique_ptr<Slots> m_slots; // made when the first record is stored
};

// One line: its type (26 for none) and its keys in ascending start order, at most one per start.
// References to keys stay valid until a key of the line is added or removed.
class TimelineLine {
public:
    struct Entry {
        int32_t start = 0;
        TimelineKey key;
    };

    TimelineLine() = default;
    TimelineLine(TimelineLine&&) noexcept = default;
    TimelineLine& operator=(TimelineLine&&) noexcept = default;
    virtual ~TimelineLine();

    TimelineKey* FindKey(int32_t start);
    const TimelineKey* FindKey(int32_t start) const;
    // The key at start, made empty (end -1.0) when there is none.
    TimelineKey& FindOrAddKey(int32_t start);
    void EraseKey(int32_t start);

    size_t KeyCount() const { return m_keys.size(); }
    // The keys in ascending start order.
    const std::vector<Entry>& Keys() const { return m_keys; }

    // The first key in ascending order that covers frame, or null. Node rule: an end of exactly
    // -1.0 covers only the start, any other end e covers start <= frame < e.
    const Entry* FindCoveringNode(float frame) const;
    // Index of the first key in ascending order that covers frame, or -1. Index rule: an end
    // below 0 covers only the start, an end e >= 0 covers start <= frame < e.
    int32_t FindCoveringIndex(float frame) const;

    // What TimelineData's operations of the same names answer, on a line already found (no name
    // lookup): start and end of key n, the key covering frame by the index rule, and the record of
    // the line's own type in the key covering frame by the node rule.
    int32_t GetKey(int32_t n, FrameTime& start, FrameTime& end) const;
    int32_t FindKeyAt(FrameTime frame, FrameTime& start, FrameTime& end) const;
    int32_t GetKeyInfo(FrameTime frame, std::shared_ptr<KeyInfo>& out, int32_t listIndex) const;

    TimelineLineType type = LineType::None;

private:
    std::vector<Entry> m_keys;
};

class TimelineData : public HeapObject {
public:
    TimelineData();
    TimelineData(const TimelineData&) = delete;
    TimelineData& operator=(const TimelineData&) = delete;
    virtual ~TimelineData();

    // -4 when the name is listed; else lists it, makes the line with no keys and the type, 0.
    int32_t AddLine(const std::string& name, TimelineLineType type);
    // -4 for an unknown line or a start outside the integer range; makes an empty key at the
    // truncated start with the end frame when the line has none there (an existing key is left
    // as it is); 0.
    int32_t AddKey(std::string_view name, FrameTime start, FrameTime end);
    // Finds or makes the key at the truncated start and copies record into the slot of the
    // record's type (a Lod record into its list entry Index, extending the list with default
    // entries). -4 for an unknown line or a start that is negative, not a number or too large;
    // -5 when a record cannot be made or a Lod index is negative. A record type without a record
    // class leaves the key empty and returns 0.
    int32_t SetKeyInfo(std::string_view name, FrameTime start, const KeyInfo& record);
    // Moves the first key to the truncated new start (a deep copy that overwrites a key there) and
    // sets its end frame. -4 for an unknown line or a bad start; 0 (and nothing done) without keys.
    int32_t MoveFirstKey(std::string_view name, FrameTime start, FrameTime end);
    // Start and end of key n in ascending order; the end is start + 1 on Lod, Sound and SoundTable
    // lines. -4 for an unknown line, -1 when n is not a key index (negative included).
    int32_t GetKey(std::string_view name, int32_t n, FrameTime& start, FrameTime& end) const;
    // Start and end of the first key covering frame by the index rule (a key with a negative end
    // reports start + 1). -4 for an unknown line, -1 when no key covers the frame.
    int32_t FindKeyAt(std::string_view name, FrameTime frame, FrameTime& start, FrameTime& end) const;
    // Index of the first key covering frame by the index rule; -1 when none or no such line.
    int32_t FindKeyIndex(std::string_view name, FrameTime frame) const;
    // The first key covering frame by the node rule. -4 without out, -1 for an unknown line, -4
    // when the line's type is not type, it has no keys or none covers the frame.
    int32_t FindKeyNode(const TimelineKey** out, TimelineLineType type, std::string_view name, FrameTime frame) const;
    // Shares out the record of the line's own type in the key covering frame (node rule); an
    // empty slot gives an empty pointer and 0. On a Lod line the entry listIndex of the key's list,
    // leaving out unchanged past the list. -4 for an unknown line or a line without a record type;
    // FindKeyNode's code when no key covers the frame.
    int32_t GetLineKeyInfo(std::string_view name, FrameTime frame, std::shared_ptr<KeyInfo>& out,
                           int32_t listIndex) const;
    // The value of a point curve at offset t: 0 without points, the rate of a single point, else
    // the straight line between the first pair of points with frame(i) <= t < frame(i + 1); before
    // the first point and from the last one on, the last point's rate.
    static float CurveValue(const std::vector<RateKey>& points, float t);
    // (frame - start) / (end - start) of the line's key covering the frame (index rule); 0 without
    // such a key or for a key of zero length.
    float KeyProgress(FrameTime frame, std::string_view line) const;

    // Number of Lod entries of the key starting at the truncated frame; -1 when there is no such
    // line or key or the frame is outside the integer range.
    int32_t GetLodCount(std::string_view name, FrameTime frame) const;

    // The names in the order they were read or added, duplicates kept.
    const std::vector<std::string>& GetLineNames() const { return m_names; }
    // The name at index, or the empty name outside the list.
    const std::string& GetLineNameAt(int32_t index) const;
    void AppendLineName(const std::string& name) { m_names.push_back(name); }
    TimelineLine* FindLine(std::string_view name);
    const TimelineLine* FindLine(std::string_view name) const;
    // The line of that name, made (no keys, type none) when there is none.
    TimelineLine& FindOrAddLine(std::string_view name);
    size_t LineCount() const { return m_lines.size(); }

    // Set by the form resource's load hook; the timeline code stores them and reads neither.
    int32_t loadParam0 = 0;
    int32_t loadParam1 = -1;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using LineMap = std::unordered_map<std::string, TimelineLine, NameHash, std::equal_to<>>;

    std::vector<std::string> m_names;
    LineMap m_lines;
};

// The start frame of a key for a frame: the frame truncated to an integer. False for a frame that
// is not a number or outside the 32-bit range.
bool TruncateKeyFrame(FrameTime frame, int32_t& out);

} // namespace Vantor::Velk
