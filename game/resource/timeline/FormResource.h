#pragma once
// A loaded form file: the XML resource whose parsed document fills the timeline data it owns, and
// the operations the form side uses on that data by line index (an index outside the line-name
// list selects the empty name). The data is made on the engine heap at construction; without it
// every operation answers its code for missing data. Main thread only.

#include "game/resource/XmlResource.h"
#include "game/resource/layout/FrameTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

class KeyInfo;
class TimelineData;

class FormResource : public XmlResource {
public:
    FormResource();
    ~FormResource() override;

    // The load hook: stores the two values into the timeline data (nothing without data).
    void OnReserved(int32_t first, int32_t second) override { SetLoadParams(first, second); }
    void SetLoadParams(int32_t first, int32_t second);
    // Reads the timeline file into the data (which is not cleared first); -5 without data. A
    // result other than 0 is logged.
    int32_t ReadDocument(XmlDocument& document) override;
    // -1 with data, -5 without.
    int32_t CheckData() override;

    // 1 once a form instance has built its tracks over this resource (they are built once).
    int32_t tracksBuilt = 0;

    // Null when the data could not be made.
    TimelineData* GetData() { return m_data.get(); }
    const TimelineData* GetData() const { return m_data.get(); }

    // Without data: -5. -1 for an index outside the list; else TimelineData::MoveFirstKey.
    int32_t MoveFirstKey(int32_t lineIndex, FrameTime start, FrameTime end);
    // Without data: 26. The line's type; 26 when no line has the selected name.
    int32_t GetLineType(int32_t lineIndex) const;
    // Without data: -5. -4 for an index outside the list; else copies the name, 0.
    int32_t GetLineName(int32_t lineIndex, std::string& out) const;
    // Without data: -1. The number of keys of the line; -1 when there is no such line.
    int32_t GetKeyCountByName(const std::string& name) const;
    int32_t GetKeyCount(int32_t lineIndex) const;
    // Without data: -5. TimelineData::GetKey.
    int32_t GetKey(int32_t lineIndex, int32_t keyIndex, FrameTime& start, FrameTime& end) const;
    // Without data: -1. TimelineData::FindKeyIndex.
    int32_t FindKeyIndex(int32_t lineIndex, FrameTime frame) const;
    // Without data: -5. The end frame of the key with the greatest start; -1 and out untouched when
    // the line has no keys or does not exist.
    int32_t GetLineEnd(FrameTime& out, int32_t lineIndex) const;
    // Without data: -5. TimelineData::GetLineKeyInfo with list index 0.
    int32_t GetLineKeyInfo(int32_t lineIndex, FrameTime frame, std::shared_ptr<KeyInfo>& out) const;

private:
    struct DataDeleter {
        void operator()(TimelineData* data) const;
    };
    std::unique_ptr<TimelineData, DataDeleter> m_data;
};

} // namespace Vantor::Velk
