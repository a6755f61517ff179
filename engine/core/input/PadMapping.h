#pragma once
// Pad mappings: how one controller's raw axes and raw button bits become the common pad layout,
// and the registry of mappings by controller uid that the input manager owns. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Vantor {

constexpr int32_t kPadAxisCount = 6;
constexpr int32_t kPadButtonBits = 32;

// One raw axis: logical value = (raw + offset) / range on logical axis target; logical dead zone =
// deadZone / range.
struct PadAxisMapping {
    int32_t target = 0;
    int32_t offset = 0;
    int32_t range = 32767;
    int32_t deadZone = 0;
};
static_assert(sizeof(PadAxisMapping) == 16);

struct PadMapping {
    // Raw axes 0 to 5 in order.
    std::array<PadAxisMapping, kPadAxisCount> axes{};
    // Byte b = the logical bit that raw button bit b sets (taken modulo 32).
    std::array<uint8_t, kPadButtonBits> buttonMap{};

    // Axis j = {j, 0, 32767, 0}; button byte b = b.
    static PadMapping Identity();
};
static_assert(sizeof(PadMapping) == 128);

bool operator==(const PadMapping& a, const PadMapping& b);

// Mappings by uid ("XInput Device", or a DirectInput product GUID text), in byte-wise uid order,
// held by value.
class PadMappingRegistry {
public:
    // Inserts the uid when absent, then copies the whole mapping over the stored one.
    void Set(const std::string& uid, const PadMapping& mapping);
    // The stored mapping, or null. Valid until the entry is replaced or the registry cleared.
    const PadMapping* Find(const std::string& uid) const;
    // Removes every entry.
    void Clear();
    // Sets every row of the built-in table, in table order (see PadMappingBuiltIns.cpp).
    void RegisterBuiltIns();

    size_t Size() const { return m_mappings.size(); }
    const std::map<std::string, PadMapping>& Entries() const { return m_mappings; }

private:
    std::map<std::string, PadMapping> m_mappings;
};

// One row of the built-in table.
struct PadMappingRow {
    const char* uid;
    PadMapping mapping;
};

// The built-in rows, in table order; *count receives their number.
const PadMappingRow* GetBuiltInPadMappings(size_t* count);

// Reads the controller sections "PAD0", "PAD1", ... of an ini file (stopping at the first section
// without a "UID" key) and merges each over the mapping registered for its uid: a uid the registry
// does not know is skipped; otherwise every axis and named button key is read (a missing key reads
// as empty: 0 for numbers and names) and the result replaces the registered mapping. A missing file
// or a null name changes nothing. Returns the number of sections applied.
int32_t ApplyPadMappingSections(PadMappingRegistry& registry, const char16_t* fileName);

} // namespace Vantor
