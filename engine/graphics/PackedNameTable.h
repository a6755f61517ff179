#pragma once
// Look-up in a packed name table of a loaded model image (the node names of a skeleton), read in
// place. Layout, offsets from the start of the table, little-endian:
//   0   signed 16-bit name count
//   2   10 bytes of the owning format's header (not read here)
//   12  unsigned 32-bit offset of the name-offset array
// The array holds one unsigned 32-bit offset per name, each to a zero-terminated 8-bit name; the
// position in the array is the node index.

#include <cstddef>
#include <cstdint>

namespace Vantor {

class NameTable {
public:
    static constexpr size_t kHeaderSize = 16;

    // The index of the first entry whose name equals the argument ignoring the case of the letters
    // A to Z, or -1 when none does, the count is 0 or below, or table or name is null. The table
    // is the tableSize bytes at table (to the end of the loaded image): a header, offset array or
    // name that does not lie wholly inside them makes the table bad, and the look-up then returns
    // -1 with a line on the "Graphics" log channel (entries before the bad one are still found).
    // Thread-safe (reads only).
    static int32_t Find(const void* table, size_t tableSize, const char* name);
};

} // namespace Vantor
