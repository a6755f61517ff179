#pragma once
// Value rules of timeline files: every value is the text of the first child element of a name
// (attributes are never read); numbers are scanned from the start of the text as an integer or a
// real, with a preset that stays when the text does not scan. And the common pattern of the
// key-element readers. Main thread only.

#include "game/resource/layout/FrameTime.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;
class KeyInfo;
class TimelineLine;

// Integer scan: leading white space skipped, an optional sign, decimal digits up to the first
// other character ("12ab" gives 12, "1.5" gives 1); preset when no digit follows. Values beyond
// the 32-bit range saturate at its limits.
int32_t ScanTimelineInt(std::string_view text, int32_t preset);
// Real scan with "." as the decimal point: leading white space, an optional sign, digits with an
// optional fraction, an optional exponent; nothing else ("inf", hexadecimal) scans. Preset when
// no digit is found; values beyond the float range saturate at the largest float.
float ScanTimelineFloat(std::string_view text, float preset);

// The element's text; "" for an element without text.
std::string_view TimelineText(const XmlNode& node);

// Each reads the first child named name: when there is one, sets out (scans with preset -1 or
// -1.0) and returns true; otherwise leaves out alone and returns false.
bool ReadTimelineInt(const XmlNode& parent, std::string_view name, int32_t& out);
bool ReadTimelineFloat(const XmlNode& parent, std::string_view name, float& out);
// An integer scan stored as a frame count.
bool ReadTimelineIntFrame(const XmlNode& parent, std::string_view name, FrameTime& out);
// A real scan stored as a frame count.
bool ReadTimelineFloatFrame(const XmlNode& parent, std::string_view name, FrameTime& out);
bool ReadTimelineString(const XmlNode& parent, std::string_view name, std::string& out);
// Finds the first child named group; when there is one, scans each of its first children named by
// components (real scan) into the value of the same position, leaving values whose child is missing,
// and returns it. Null (nothing read) without the group.
const XmlNode* ReadTimelineFloatGroup(const XmlNode& parent, std::string_view group,
                                      std::initializer_list<std::string_view> components, float* values);

// How a key-element reader treats the key's end frame.
enum class KeyEndRule {
    ReadEnd,      // "End", when present, sets the end frame
    IgnoreEnd,    // "End" is not read
    StartPlusOne, // the end frame becomes start + 1 whatever the element holds
};

// One kind of key element: its element name, the slot its record goes to, the end rule, the
// record maker (empty when the heap is exhausted) and the reader of the element's own children.
struct KeyElementKind {
    std::string_view element;
    int32_t slot;
    KeyEndRule endRule;
    std::shared_ptr<KeyInfo> (*make)();
    void (*fill)(const XmlNode& element, KeyInfo& record);
    bool firstOnly; // only the first element of the name is looked at
};

// The common reader: for every child of line named kind.element, in document order (only the
// first when firstOnly): skipped without "Start"; otherwise a new record goes into the slot of the
// key at that start (made when missing), replacing the record there; then the end rule; then the
// element's own children fill the record. When no record can be made the slot is left empty and
// the element is read no further.
void ReadKeyElements(const XmlNode& line, TimelineLine& target, const KeyElementKind& kind);

// Calls visit for every child of parent named name, in document order.
void ForEachTimelineChild(const XmlNode& parent, std::string_view name, void (*visit)(const XmlNode&, void*),
                          void* context);

} // namespace Vantor::Velk
