#include "platform/archive/ArchivePath.h"

namespace Platform::Archive {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

std::string NormalizeEntryPath(std::string_view path) {
    std::string normalized;
    normalized.reserve(path.size());
    for (char c : path) {
        if (IsSeparator(c)) {
            if (!normalized.empty() && normalized.back() == '/') {
                continue;
            }
            normalized.push_back('/');
        } else if (c >= 'A' && c <= 'Z') {
            normalized.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            normalized.push_back(c);
        }
    }
    return normalized;
}

bool IsConfinedRelativePath(std::string_view path) {
    if (path.empty() || IsSeparator(path.front()) || path.find(':') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace Platform::Archive
