#include "tools/CharacterDescriptionWriter.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Velk::Tools {
namespace {

TEST(CharacterDescriptionWriterTest, WritesOnlyTheSetElementsWithEscapedTexts) {
    CharacterDescription description;
    description.name = "A&B";
    description.sound = "<voice>";
    description.translate = std::array<float, 3>{0.1f, 0.0f, -3.0f};
    description.infos.push_back({"hand", "", "open", std::nullopt, std::nullopt, std::nullopt});
    description.effectInfos.push_back({"AURA", std::nullopt, "spine"});
    const std::string text = BuildCharacterDescription(description);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<CharacterResourceAdapter>\n"
                    "  <Name>A&amp;B</Name>\n"
                    "  <Sound>&lt;voice&gt;</Sound>\n"
                    "  <Translate>\n"
                    "    <X>0.100000001</X>\n"
                    "    <Y>0</Y>\n"
                    "    <Z>-3</Z>\n"
                    "  </Translate>\n"
                    "  <Info>\n"
                    "    <Group>hand</Group>\n"
                    "    <Connect></Connect>\n"
                    "    <Pattern>open</Pattern>\n"
                    "  </Info>\n"
                    "  <EffectInfo>\n"
                    "    <Group>AURA</Group>\n"
                    "    <Middle>spine</Middle>\n"
                    "  </EffectInfo>\n"
                    "</CharacterResourceAdapter>\n");
}

TEST(CharacterDescriptionWriterTest, WritesTheFileAndReportsAnUnwritablePath) {
    Platform::Os::TestSupport::TempFolder folder;
    CharacterDescription description;
    description.skeleton = "a.skl";
    std::string error;
    const std::filesystem::path path = folder.Path() / "form/character/ABC/ABC.xml";
    ASSERT_TRUE(WriteCharacterDescription(path, description, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), BuildCharacterDescription(description));
    EXPECT_FALSE(WriteCharacterDescription(path / "below_a_file.xml", description, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Velk::Tools
