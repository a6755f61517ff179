#include "game/resource/timeline/FormResource.h"

#include "game/resource/timeline/TimelineData.h"
#include "game/resource/timeline/TimelineFile.h"

#include "engine/core/Log.h"

namespace Vantor::Velk {

namespace {
constexpr int32_t kFormNoData = -5;
constexpr int32_t kFormNothing = -1;
constexpr int32_t kFormNoLine = -4;
} // namespace

void FormResource::DataDeleter::operator()(TimelineData* data) const {
    delete data;
}

FormResource::FormResource() : m_data(new TimelineData) {}

FormResource::~FormResource() = default;

void FormResource::SetLoadParams(int32_t first, int32_t second) {
    if (m_data) {
        m_data->loadParam0 = first;
        m_data->loadParam1 = second;
    }
}

int32_t FormResource::ReadDocument(XmlDocument& document) {
    if (!m_data) {
        LogPrint("Resource", "Form file %s: no timeline data to read into", GetPath().c_str());
        return kFormNoData;
    }
    const int32_t result = ReadTimelineFile(*m_data, document);
    if (result != 0) {
        LogPrint("Resource", "Form file %s: timeline not fully read (%d)", GetPath().c_str(), result);
    }
    return result;
}

int32_t FormResource::GetStatus() {
    return m_data ? kFormNothing : kFormNoData;
}

int32_t FormResource::MoveFirstKey(int32_t lineIndex, FrameTime start, FrameTime end) {
    if (!m_data) {
        return kFormNoData;
    }
    if (lineIndex < 0 || static_cast<size_t>(lineIndex) >= m_data->GetLineNames().size()) {
        return kFormNothing;
    }
    return m_data->MoveFirstKey(m_data->GetLineNameAt(lineIndex), start, end);
}

int32_t FormResource::GetLineType(int32_t lineIndex) const {
    if (!m_data) {
        return LineType::None;
    }
    const TimelineLine* line = m_data->FindLine(m_data->GetLineNameAt(lineIndex));
    return line != nullptr ? line->type : LineType::None;
}

int32_t FormResource::GetLineName(int32_t lineIndex, std::string& out) const {
    if (!m_data) {
        return kFormNoData;
    }
    if (lineIndex < 0 || static_cast<size_t>(lineIndex) >= m_data->GetLineNames().size()) {
        return kFormNoLine;
    }
    out = m_data->GetLineNameAt(lineIndex);
    return 0;
}

int32_t FormResource::GetKeyCountByName(const std::string& name) const {
    if (!m_data) {
        return kFormNothing;
    }
    const TimelineLine* line = m_data->FindLine(name);
    return line != nullptr ? static_cast<int32_t>(line->KeyCount()) : kFormNothing;
}

int32_t FormResource::GetKeyCount(int32_t lineIndex) const {
    if (!m_data) {
        return kFormNothing;
    }
    return GetKeyCountByName(m_data->GetLineNameAt(lineIndex));
}

int32_t FormResource::GetKey(int32_t lineIndex, int32_t keyIndex, FrameTime& start, FrameTime& end) const {
    if (!m_data) {
        return kFormNoData;
    }
    return m_data->GetKey(m_data->GetLineNameAt(lineIndex), keyIndex, start, end);
}

int32_t FormResource::FindKeyIndex(int32_t lineIndex, FrameTime frame) const {
    if (!m_data) {
        return kFormNothing;
    }
    return m_data->FindKeyIndex(m_data->GetLineNameAt(lineIndex), frame);
}

int32_t FormResource::GetLineEnd(FrameTime& out, int32_t lineIndex) const {
    if (!m_data) {
        return kFormNoData;
    }
    const std::string& name = m_data->GetLineNameAt(lineIndex);
    const TimelineLine* line = m_data->FindLine(name);
    if (line == nullptr || line->KeyCount() == 0) {
        return kFormNothing;
    }
    FrameTime start;
    return m_data->GetKey(name, static_cast<int32_t>(line->KeyCount()) - 1, start, out);
}

int32_t FormResource::GetLineKeyInfo(int32_t lineIndex, FrameTime frame, std::shared_ptr<KeyInfo>& out) const {
    if (!m_data) {
        return kFormNoData;
    }
    return m_data->GetLineKeyInfo(m_data->GetLineNameAt(lineIndex), frame, out, 0);
}

} // namespace Vantor::Velk
