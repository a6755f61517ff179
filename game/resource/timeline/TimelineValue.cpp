#include "game/resource/timeline/TimelineValue.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineData.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Vantor::Velk {

namespace {

bool IsTimelineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsTimelineDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int32_t ScanTimelineInt(std::string_view text, int32_t preset) {
    size_t at = 0;
    while (at < text.size() && IsTimelineSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() || !IsTimelineDigit(text[at])) {
        return preset;
    }
    // Accumulate the magnitude, stopping at one past the 32-bit limit.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && IsTimelineDigit(text[at]); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > kLimit) {
            magnitude = kLimit;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

float ScanTimelineFloat(std::string_view text, float preset) {
    size_t at = 0;
    while (at < text.size() && IsTimelineSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t numberStart = at;
    while (at < text.size() && IsTimelineDigit(text[at])) {
        ++at;
    }
    const size_t integerEnd = at;
    size_t fractionStart = at;
    size_t fractionEnd = at;
    if (at < text.size() && text[at] == '.') {
        fractionStart = ++at;
        while (at < text.size() && IsTimelineDigit(text[at])) {
            ++at;
        }
        fractionEnd = at;
    }
    const size_t digits = (integerEnd - numberStart) + (fractionEnd - fractionStart);
    // Decimal position of the first non-zero digit: 1 for the ones, 0 for the tenths, and so on.
    bool seenNonZero = false;
    int64_t leadingPosition = 0;
    for (size_t i = numberStart; i < integerEnd && !seenNonZero; ++i) {
        if (text[i] != '0') {
            seenNonZero = true;
            leadingPosition = static_cast<int64_t>(integerEnd - i);
        }
    }
    for (size_t i = fractionStart; i < fractionEnd && !seenNonZero; ++i) {
        if (text[i] != '0') {
            seenNonZero = true;
            leadingPosition = -static_cast<int64_t>(i - fractionStart);
        }
    }
    if (digits == 0) {
        return preset;
    }
    size_t numberEnd = at;
    int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponentAt = at + 1;
        bool exponentNegative = false;
        if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
            exponentNegative = text[exponentAt] == '-';
            ++exponentAt;
        }
        if (exponentAt < text.size() && IsTimelineDigit(text[exponentAt])) {
            for (; exponentAt < text.size() && IsTimelineDigit(text[exponentAt]); ++exponentAt) {
                if (exponent < 1000000000) {
                    exponent = exponent * 10 + (text[exponentAt] - '0');
                }
            }
            if (exponentNegative) {
                exponent = -exponent;
            }
            numberEnd = exponentAt;
        }
    }
    if (!seenNonZero) {
        return negative ? -0.0f : 0.0f;
    }

    double value = 0.0;
    const std::string number(text.substr(numberStart, numberEnd - numberStart));
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range || end != number.data() + number.size()) {
        // Too large or too small for a double: the decimal magnitude decides.
        value = leadingPosition + exponent > 0 ? static_cast<double>(FLT_MAX) : 0.0;
    }
    if (value > static_cast<double>(FLT_MAX)) {
        value = static_cast<double>(FLT_MAX);
    }
    const auto result = static_cast<float>(value);
    return negative ? -result : result;
}

std::string_view TimelineText(const XmlNode& node) {
    return std::string_view(node.value(), node.value_size());
}

bool ReadTimelineInt(const XmlNode& parent, std::string_view name, int32_t& out) {
    const XmlNode* child = FindXmlChild(parent, name);
    if (child == nullptr) {
        return false;
    }
    out = ScanTimelineInt(TimelineText(*child), -1);
    return true;
}

bool ReadTimelineFloat(const XmlNode& parent, std::string_view name, float& out) {
    const XmlNode* child = FindXmlChild(parent, name);
    if (child == nullptr) {
        return false;
    }
    out = ScanTimelineFloat(TimelineText(*child), -1.0f);
    return true;
}

bool ReadTimelineIntFrame(const XmlNode& parent, std::string_view name, FrameTime& out) {
    int32_t value = -1;
    if (!ReadTimelineInt(parent, name, value)) {
        return false;
    }
    out = FrameTime(static_cast<float>(value));
    return true;
}

bool ReadTimelineFloatFrame(const XmlNode& parent, std::string_view name, FrameTime& out) {
    return ReadTimelineFloat(parent, name, out.frames);
}

bool ReadTimelineString(const XmlNode& parent, std::string_view name, std::string& out) {
    const XmlNode* child = FindXmlChild(parent, name);
    if (child == nullptr) {
        return false;
    }
    out.assign(TimelineText(*child));
    return true;
}

const XmlNode* ReadTimelineFloatGroup(const XmlNode& parent, std::string_view group,
                                      std::initializer_list<std::string_view> components, float* values) {
    const XmlNode* element = FindXmlChild(parent, group);
    if (element == nullptr) {
        return nullptr;
    }
    for (std::string_view component : components) {
        ReadTimelineFloat(*element, component, *values);
        ++values;
    }
    return element;
}

void ForEachTimelineChild(const XmlNode& parent, std::string_view name, void (*visit)(const XmlNode&, void*),
                          void* context) {
    for (const XmlNode* child = parent.first_node(name.data(), name.size()); child != nullptr;
         child = child->next_sibling(name.data(), name.size())) {
        visit(*child, context);
    }
}

void ReadKeyElements(const XmlNode& line, TimelineLine& target, const KeyElementKind& kind) {
    for (const XmlNode* element = line.first_node(kind.element.data(), kind.element.size()); element != nullptr;
         element = kind.firstOnly ? nullptr : element->next_sibling(kind.element.data(), kind.element.size())) {
        int32_t start = -1;
        if (!ReadTimelineInt(*element, "Start", start)) {
            continue;
        }
        std::shared_ptr<KeyInfo> record = kind.make();
        TimelineKey& key = target.FindOrAddKey(start);
        key.SetRecord(kind.slot, record);
        if (!record) {
            continue;
        }
        switch (kind.endRule) {
        case KeyEndRule::ReadEnd:
            ReadTimelineIntFrame(*element, "End", key.endFrame);
            break;
        case KeyEndRule::IgnoreEnd:
            break;
        case KeyEndRule::StartPlusOne:
            key.endFrame = FrameTime(static_cast<float>(start)) + 1;
            break;
        }
        if (kind.fill != nullptr) {
            kind.fill(*element, *record);
        }
    }
}

} // namespace Vantor::Velk
