#include "platform/archive/ArchivePath.h"

#include <gtest/gtest.h>

namespace Platform::Archive {
namespace {

TEST(ArchivePath, NormalizesSeparatorsAndCase) {
    const struct {
        const char* path;
        const char* normalized;
    } cases[] = {
        {"sprite/Title.ems", "sprite/title.ems"},
        {"SPRITE\\Title.EMS", "sprite/title.ems"},
        {"a\\\\b//c", "a/b/c"},
        {"/Lead", "/lead"},
        {"", ""},
        {"\xC3\x84rger.txt", "\xC3\x84rger.txt"}, // only ASCII letters change case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeEntryPath(c.path), c.normalized) << c.path;
    }
}

TEST(ArchivePath, ConfinesRelativePaths) {
    const struct {
        const char* path;
        bool confined;
    } cases[] = {
        {"message/title.msg", true},
        {"a\\b.txt", true},
        {"..file", true},
        {"a/..b/c", true},
        {"", false},
        {"..", false},
        {"../x", false},
        {"a/../../x", false},
        {"a\\..\\x", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"\\share\\x", false},
        {"C:\\x", false},
        {"C:x", false},
        {"file.txt:stream", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsConfinedRelativePath(c.path), c.confined) << c.path;
    }
}

} // namespace
} // namespace Platform::Archive
