#pragma once
// Writes battle demo packages (".dem") in the stored form the game relocates
// (game/battle/demo/DemoPackage.h): the header and its demo offsets, the demo records with their entries in
// frame order and a closing "ＥＮＤ" entry, one command record per entry, then the parameter values (each
// 4-byte aligned, string parameters as an 8-byte offset of their text) and the texts. Every record and
// every string value is stored once; equal texts (command names, strings) are stored once and shared.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

// One parameter value of a command.
struct DemoValue {
    enum class Kind { Int, Float, Byte, String };
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    uint8_t byteValue = 0;
    std::string text;

    static DemoValue Int(int32_t value);
    static DemoValue Float(float value);
    static DemoValue Byte(uint8_t value);
    static DemoValue String(std::string value);
};

// One timeline entry: the frame it runs at and its command.
struct DemoEntry {
    int32_t frame = 0;
    std::string command;
    std::vector<DemoValue> values;
};

// A named demo: its length in frames and its entries (any order; the writer sorts them by frame, keeping
// the given order among equal frames, and closes the demo with "ＥＮＤ" at the later of the length and the
// last entry's frame).
struct DemoScript {
    std::string name;
    int32_t length = 0;
    std::vector<DemoEntry> entries;
};

class DemoPackageWriter {
public:
    void AddDemo(const DemoScript& demo);

    // The stored package; false with *error when a command has more than 32767 parameters, when
    // parameters k and k + 32 differ in being strings (they share a mask bit) or when a text holds a NUL.
    bool Build(std::vector<uint8_t>* package, std::string* error) const;
    // Builds the package and writes it to path (its folder created when missing).
    bool WriteFile(const std::filesystem::path& path, std::string* error) const;

private:
    std::vector<DemoScript> m_demos;
};

} // namespace Velk::Tools
