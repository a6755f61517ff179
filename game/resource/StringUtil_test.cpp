#include "game/resource/StringUtil.h"

#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "platform/archive/FileSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace Vantor::Velk {
namespace {

TEST(StringUtil, HexDigitValuesOfEitherCaseAndNothingElse) {
    const struct {
        char c;
        int32_t value;
    } cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'C', 12}, {'F', 15},
                 {'g', -1}, {'G', -1}, {'Z', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'\0', -1}};
    for (const auto& test : cases) {
        EXPECT_EQ(test.value, HexDigitValue(test.c)) << static_cast<int>(test.c);
    }
}

TEST(StringUtil, OwnedStringsAreReplacedAndDeleted) {
    std::string* holder = nullptr;
    ResetOwnedString(&holder, new std::string("first"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(*holder, "first");
    ResetOwnedString(&holder, new std::string("second"));
    EXPECT_EQ(*holder, "second");
    DeleteOwnedString(&holder);
    EXPECT_EQ(holder, nullptr);
    DeleteOwnedString(&holder); // nothing to delete
    EXPECT_EQ(holder, nullptr);
}

TEST(StringUtil, IntToStringPrintsDecimal) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {-17, "-17"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        std::string out = "previous";
        IntToString(&out, value);
        EXPECT_EQ(out, text);
    }
}

TEST(StringUtil, FormatToBufferCutsTerminatesAndReportsTheFullLength) {
    char buffer[16];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(FormatToBuffer(buffer, 4, "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "012");
    EXPECT_EQ(buffer[4], '#'); // nothing written past the size

    EXPECT_EQ(FormatToBuffer(buffer, sizeof(buffer), "%d-%s", 42, "x"), 4);
    EXPECT_STREQ(buffer, "42-x");

    EXPECT_EQ(FormatToBuffer(buffer, 1, "%d", 12345), 5);
    EXPECT_EQ(buffer[0], '\0');

    EXPECT_EQ(FormatToBuffer(nullptr, 0, "%d", 12345), 5); // measures only
}

TEST(StringUtil, MarkLoadedFileRunsOnceForAKnownName) {
    char data[] = "xAMK rest of the file";
    EXPECT_EQ(MarkLoadedFile(data), 1);
    EXPECT_EQ(data[0], '!');
    EXPECT_EQ(MarkLoadedFile(data), 0);
    EXPECT_EQ(data[0], '!');

    char unknown[] = "xZZZ data";
    EXPECT_EQ(MarkLoadedFile(unknown), 0);
    EXPECT_EQ(unknown[0], 'x');

    char shortName[] = "xAM"; // ends before the whole name
    EXPECT_EQ(MarkLoadedFile(shortName), 0);
    EXPECT_EQ(shortName[0], 'x');
}

class ResourceRequestTest : public TestSupport::ArchiveTest {};

TEST_F(ResourceRequestTest, OpenResourceSyncReadsBelowTheResourceFolder) {
    WriteArchive(1, {{"param/values.xml", TestSupport::Bytes("<values/>"), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    FileHandle* handle = OpenResourceSync("common/param/values.xml");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetState(), 6);
    EXPECT_STREQ(handle->GetPath(), "resource/common/param/values.xml");
    EXPECT_EQ(std::string(static_cast<const char*>(handle->GetData())), "<values/>");
    handle->Destroy();

    handle = OpenResourceSync("common/param/missing.xml");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetState(), -1);
    EXPECT_EQ(handle->GetError(), -7);
    handle->Destroy();
}

TEST_F(ResourceRequestTest, RequestResourceGoesThroughTheFileLoader) {
    WriteArchive(1, {{"param/values.xml", TestSupport::Bytes("<values/>"), false, ""}});
    Platform::Archive::Harness::SetManualServer(true);
    ASSERT_EQ(StartManager(), 1);
    FileHandle* handle = RequestResource("common/param/values.xml");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetState(), 4);
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(handle->GetState(), 6);
    EXPECT_STREQ(handle->GetPath(), "resource/common/param/values.xml");
    handle->Destroy();
}

} // namespace
} // namespace Vantor::Velk
