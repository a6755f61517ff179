#include "game/resource/model/CharacterResourceRequest.h"

#include "engine/core/LogTestSupport.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/model/CharacterResourceAdapter.h"
#include "tools/CharacterDescriptionWriter.h"

#include <gtest/gtest.h>

#include <regex>

namespace Vantor::Velk {
namespace {

constexpr int32_t kCharacterRequestTestArchive = 8;

std::string CharacterRequestDocument(const char* skeleton) {
    ::Velk::Tools::CharacterDescription description;
    description.name = "Hero";
    description.skeleton = skeleton;
    return ::Velk::Tools::BuildCharacterDescription(description);
}

class CharacterResourceRequestTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        std::string bgRoot = CharacterRequestDocument("bg_skeleton.skl");
        bgRoot = std::regex_replace(bgRoot, std::regex("<CharacterResourceAdapter>"), "<BgResourceAdapter>");
        WriteArchive(kCharacterRequestTestArchive,
                     {{"chara/hero.xml", TestSupport::Bytes(CharacterRequestDocument("hero.skl")), false, ""},
                      {"chara/bg.xml", TestSupport::Bytes(bgRoot), false, ""},
                      {"chara/none.xml", TestSupport::Bytes("<Other/>"), false, ""}});
        Platform::Archive::Harness::SetManualServer(true);
        ASSERT_EQ(1, StartManager());
    }
    int32_t PollToEnd(CharacterResourceRequest& request) {
        int32_t result = 0;
        for (int i = 0; i < 50 && (result = request.Poll()) == 0; ++i) {
            Platform::Archive::ExecuteServer();
        }
        return result;
    }
};

TEST_F(CharacterResourceRequestTest, DescriptionsLoadUnderEitherRoot) {
    const struct {
        const char* path;
        const char* skeleton;
    } cases[] = {{"resource/mox7/chara/hero.xml", "hero.skl"}, {"resource/mox7/chara/bg.xml", "bg_skeleton.skl"}};
    for (const auto& c : cases) {
        CharacterResourceRequestHolder holder;
        ASSERT_TRUE(holder.request->Request(c.path));
        EXPECT_EQ(0, holder.request->Poll());
        ASSERT_EQ(1, PollToEnd(*holder.request)) << c.path;
        ASSERT_NE(nullptr, holder.request->GetAdapter());
        EXPECT_EQ(c.skeleton, holder.request->GetAdapter()->GetData()->skeleton);
        EXPECT_EQ(nullptr, holder.request->file); // released
        EXPECT_EQ(1, holder.request->Poll());     // at once, without the file
    }
    EXPECT_EQ("<CharacterResourceAdapter><a/></BgResourceAdapter>",
              RenameBgResourceRoot("<BgResourceAdapter><a/></BgResourceAdapter>"));
}

TEST_F(CharacterResourceRequestTest, MissingFilesFinishWithMinusOneAndEmptyDescriptionsAreLogged) {
    CharacterResourceRequest missing;
    ASSERT_TRUE(missing.Request("resource/mox7/chara/absent.xml"));
    EXPECT_EQ(-1, PollToEnd(missing));
    EXPECT_EQ(nullptr, missing.file);
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "absent.xml could not be loaded"));
    CharacterResourceRequest never;
    EXPECT_EQ(-1, never.Poll());

    CharacterResourceRequest none;
    ASSERT_TRUE(none.Request("resource/mox7/chara/none.xml"));
    EXPECT_EQ(1, PollToEnd(none));
    EXPECT_TRUE(Vantor::Testing::LogHas("Resource", "none.xml names no skeleton"));
}

} // namespace
} // namespace Vantor::Velk
