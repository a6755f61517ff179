#pragma once
// Process environment and machine facts.

#include <cstdint>
#include <optional>
#include <string>

namespace Platform::Os {

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> GetEnvironmentVariable(const char* name);

// The number of processors the system has.
uint32_t GetProcessorCount();

// True while a debugger is attached to the process (never on this stand-in unless the harness
// says so).
bool IsDebuggerPresent();

// Writes a line to the process's error output (diagnostics of the engine log and message boxes).
void WriteErrorLine(const char* text);

} // namespace Platform::Os
