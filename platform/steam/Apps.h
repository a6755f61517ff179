#pragma once
// The application interface of the platform: the name of the installed beta branch. No branch is
// installed unless the harness face names one.

#include <cstdint>
#include <string>

namespace Platform::Steam {

// Copies the name of the installed beta branch, cut to fit with its terminator, into buffer; false
// (buffer untouched) when no branch is installed or the buffer is empty. Thread-safe.
bool GetCurrentBetaName(char* buffer, int32_t bufferSize);

namespace Harness {

// The branch that GetCurrentBetaName reports; empty: none. Thread-safe.
void SetCurrentBetaName(const std::string& name);

} // namespace Harness

} // namespace Platform::Steam
