#pragma once
// Whether a file can be found.

#include <string_view>

namespace Vantor::Velk {

// True when the file can be found: through the path's archive when one is bound, otherwise as a
// loose file below the working folder. Loose look-ups accept only relative paths that cannot leave
// that folder (no "..", no absolute path, no drive). Loading never falls back to loose files, so
// this can be true for a path that a request fails with -7. Thread-safe.
bool FileExists(std::string_view path);

} // namespace Vantor::Velk
