#pragma once
// Test support for the key records: timelines written by the timeline writer and read back, the
// record after the copies the timeline data makes, and field comparisons of the shared parts.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineFile.h"
#include "game/resource/timeline/TimelineTestSupport.h"
#include "tools/TimelineWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk::TestSupport {

using ::Velk::Tools::TimelineChild;
using ::Velk::Tools::TimelineFileLine;
using ::Velk::Tools::TimelineKeyElement;

// A timeline document written by the timeline writer and read into data.
class WrittenTimeline {
public:
    explicit WrittenTimeline(const std::vector<TimelineFileLine>& lines)
        : m_xml(::Velk::Tools::MakeTimelineXml(lines)) {
        result = ReadTimelineFile(data, m_xml.Document());
    }
    // One line "L" of the type holding the key elements.
    WrittenTimeline(const std::string& type, const std::vector<TimelineKeyElement>& keys)
        : WrittenTimeline(std::vector<TimelineFileLine>{{"L", type, keys}}) {}

    const TimelineLine& Line(std::string_view name = "L") const { return *data.FindLine(name); }
    // The record of class Record in the key at start of the line, or null.
    template <class Record> const Record* At(int32_t start, std::string_view name = "L") const {
        const TimelineLine* line = data.FindLine(name);
        const TimelineKey* key = line != nullptr ? line->FindKey(start) : nullptr;
        return key != nullptr ? dynamic_cast<const Record*>(key->PeekRecord(Record().type)) : nullptr;
    }

    TimelineData data;
    int32_t result = 0;

private:
    ParsedTimelineXml m_xml;
};

// The record after two copies: stored by SetKeyInfo at frame 5 of a fresh line, then that key moved
// to frame 9 (a deep copy of every slot). Null when a step fails.
template <class Record> std::shared_ptr<const Record> CopiedThroughKeys(const Record& record) {
    TimelineData data;
    if (data.AddLine("C", record.type) != 0 || data.SetKeyInfo("C", FrameTime(5.0f), record) != 0 ||
        data.MoveFirstKey("C", FrameTime(9.0f), FrameTime(10.0f)) != 0) {
        return nullptr;
    }
    const TimelineKey* key = data.FindLine("C")->FindKey(9);
    if (key == nullptr) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<const Record>(key->GetRecord(record.type));
}

inline void ExpectSameCurve(const RateCurve& expected, const RateCurve& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].Frame.frames, actual[i].Frame.frames) << i;
        EXPECT_EQ(expected[i].Rate, actual[i].Rate) << i;
    }
}

inline void ExpectSameClip(const AnimClip& expected, const AnimClip& actual) {
    EXPECT_EQ(expected.Ean, actual.Ean);
    EXPECT_EQ(expected.EanAnimId, actual.EanAnimId);
    EXPECT_EQ(expected.EmbAnimName, actual.EmbAnimName);
    EXPECT_EQ(expected.StartAnim.frames, actual.StartAnim.frames);
    EXPECT_EQ(expected.EndAnim.frames, actual.EndAnim.frames);
    EXPECT_EQ(expected.RewindAnim.frames, actual.RewindAnim.frames);
    EXPECT_EQ(expected.FingerEmb, actual.FingerEmb);
    EXPECT_EQ(expected.TailAnimName, actual.TailAnimName);
    EXPECT_EQ(expected.TailFrame.frames, actual.TailFrame.frames);
    EXPECT_EQ(expected.WingAnimName, actual.WingAnimName);
    EXPECT_EQ(expected.WingFrame.frames, actual.WingFrame.frames);
}

// A rate curve element of the name with one "Key" per (frame, rate) pair.
inline TimelineChild CurveChild(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
    std::vector<TimelineChild> points;
    for (const auto& [frame, rate] : keys) {
        points.push_back(TimelineChild::Group("Key", {{"Frame", frame}, {"Rate", rate}}));
    }
    return TimelineChild::Group(name, points);
}

} // namespace Vantor::Velk::TestSupport
