#pragma once
// Small shared services: text conversions between the engine's encodings, the three well-known
// folders the configuration file can be rooted in, and file-time to calendar conversion. None of
// them keeps state; all may run on any thread.

#include <cstdint>
#include <string>

namespace Vantor {

// Conversions of a whole text (embedded nulls included). A text the platform cannot convert
// yields an empty result; invalid input is handled by the platform's default rule.
// System ANSI code page -> UTF-16.
std::u16string AnsiToWide(const std::string& text);
// UTF-16 -> UTF-8.
std::string WideToUtf8(const std::u16string& text);
// UTF-8 -> UTF-16.
std::u16string Utf8ToWide(const std::string& text);

// Drive and folder of the program file, in UTF-8, ending with its separator ("C:\Game\bin\" for
// "C:\Game\bin\app.exe"). Empty when the platform cannot name the program file.
std::string GetProgramFolder();
// The process's current folder with a backslash appended (without looking at the last
// character). Empty when the platform cannot supply it.
std::string GetCurrentFolder();
// The user's local application-data folder as the platform reports it now, with a backslash
// appended. Empty when the platform cannot supply it.
std::string GetLocalAppDataFolder();

// The parts of a path as the runtime's path splitter gives them: drive ("C:" or empty), folder
// (up to and including the last "\" or "/"), base name, and extension (from the last "." of the
// file part, with the dot).
struct SplitPathParts {
    std::u16string drive;
    std::u16string folder;
    std::u16string name;
    std::u16string extension;
};
SplitPathParts SplitPath(const std::u16string& path);

// Calendar fields of a moment; there is no day-of-week field.
struct DateTime {
    uint16_t year = 0;
    uint16_t month = 0; // 1..12
    uint16_t day = 0;   // 1..31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t millisecond = 0;
};

// Splits a file time (100-ns units since 1601) into calendar fields without any time-zone
// conversion. Returns false, with every field 0, when the platform cannot convert the time.
bool FileTimeToDateTime(uint64_t fileTime, DateTime* out);

} // namespace Vantor
