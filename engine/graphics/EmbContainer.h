#pragma once
// Reader of EMB containers: "#EMB" magic, an entry count at offset 12, the entry table offset at
// offset 24 and (when present) the name table offset at offset 28; each entry row holds the offset
// of its data counted from the row itself (0 = absent) and its byte size. All values little-endian.
// The reader only views the bytes it is given; it never copies them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

class EmbContainer {
public:
    struct Entry {
        const uint8_t* data = nullptr; // null for an absent entry
        uint32_t size = 0;
        std::string name; // empty when the container has no name table or the name is missing
    };

    // Parses the container. False (with *error) for a wrong magic or any count, offset or size that
    // lies outside the data; the container is then empty. `withNames` also reads the name table.
    // Readers of package images that do not test the magic pass requireMagic false.
    bool Parse(const uint8_t* data, size_t size, bool withNames, std::string* error, bool requireMagic = true);

    size_t Count() const { return m_entries.size(); }
    // The entry at index; an index at or past Count() reads as an absent entry.
    const Entry& At(size_t index) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace Vantor
