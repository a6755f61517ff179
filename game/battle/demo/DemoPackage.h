#pragma once
// Demo packages (".dem"): named battle demos, each a timeline of (frame, command record) entries, loaded as
// one block and made usable in place. Relocate checks the whole package against its size, turns every
// stored offset into an address, replaces each command record's mask word by the command id and marks the
// package '!'. All readers here expect a package marked '!' by Relocate. Every 64-bit field may be
// unaligned and is read with memcpy. Main thread only.
//
// Stored layout (little-endian, offsets from the first byte):
//   header:  0 marker '#' (1 byte), 4 int32 demo count N, 8 int64 offset of each demo record
//   demo:    0 int64 name offset, 8 int32 entry count E (>= 1, the closing "ＥＮＤ" included),
//            12 int32 length in frames, 16 entries of 16 bytes (0 int32 frame, 8 int64 record offset)
//   record:  0 int64 command name offset, 8 uint32 mask (bit k mod 32 set: parameter k is a string),
//            12 int16 parameter count P, 16 int64 offset of each parameter value
//   value:   int32, float or one byte (4 bytes reserved), or an int64 offset of a NUL-terminated string

#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

// Read-only view of a relocated command record.
class DemoCommandRecord {
public:
    explicit DemoCommandRecord(const uint8_t* record) : m_record(record) {}

    // Command id (-1: the name is not in the command table).
    int32_t GetId() const;
    // Parameter count.
    int32_t GetCount() const;
    // The command name.
    const char* GetName() const;
    // Address of the value of parameter k, or null for k outside 0..count-1.
    const uint8_t* GetValue(int32_t k) const;
    // Parameter k read as int32, float, byte or string (0, 0.0, 0 or "" for k outside the parameters).
    int32_t GetInt(int32_t k) const;
    float GetFloat(int32_t k) const;
    uint8_t GetByte(int32_t k) const;
    const char* GetString(int32_t k) const;

    const uint8_t* GetAddress() const { return m_record; }

private:
    const uint8_t* m_record;
};

class DemoPackage {
public:
    // Makes a loaded package usable: does nothing unless byte 0 is '#'. The whole package is checked
    // against `size` first (offsets, counts, terminated names and strings, every record and string value
    // reached once); a package that fails is logged and left untouched. True when this call relocated it.
    static bool Relocate(uint8_t* package, size_t size);
    // Replaces each command record's mask word by the id of its command name (-1 when unknown). Runs as
    // part of Relocate over a package whose offsets are addresses already.
    static void ResolveCommandIds(uint8_t* package);
    // True when the package is marked relocated.
    static bool IsRelocated(const uint8_t* package);

    // Index of the first demo named `name` (byte for byte), or -1 (also for a null or unrelocated package).
    static int32_t FindDemo(const uint8_t* package, const char* name);

    // Readers of a relocated package; demo and entry indices must be in range.
    static int32_t GetDemoCount(const uint8_t* package);
    static const char* GetDemoName(const uint8_t* package, int32_t demo);
    static int32_t GetDemoLength(const uint8_t* package, int32_t demo);
    static int32_t GetEntryCount(const uint8_t* package, int32_t demo);
    static int32_t GetEntryFrame(const uint8_t* package, int32_t demo, int32_t entry);
    static DemoCommandRecord GetEntryCommand(const uint8_t* package, int32_t demo, int32_t entry);
};

} // namespace Vantor::Velk
