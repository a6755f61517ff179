#pragma once
// How entry paths are compared, and which loose-file paths stay inside their root.

#include <string>
#include <string_view>

namespace Platform::Archive {

// The form in which entry paths are matched: "\" becomes "/", a run of separators becomes one and
// ASCII letters become lower case, so "Menu\\Title.XML" and "menu/title.xml" name one entry.
std::string NormalizeEntryPath(std::string_view path);

// True when the path is relative and cannot leave the folder it is resolved in: not empty, no
// leading separator, no drive or stream colon anywhere, no ".." component ("\" and "/" alike).
bool IsConfinedRelativePath(std::string_view path);

} // namespace Platform::Archive
