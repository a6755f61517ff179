#include "tools/SampleEffects.h"

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Velk::Tools {
namespace {

TEST(SampleEffectsTest, WritesEveryImageBelowTheBattleEffectFolder) {
    const Platform::Os::TestSupport::TempFolder temp("velk-sample-effects");
    std::string error;
    ASSERT_TRUE(WriteSampleEffects(temp.Path(), &error)) << error;
    const auto images = SampleEffectImages();
    EXPECT_EQ(images.size(), 5u);
    for (const auto& [name, writer] : images) {
        std::ifstream in(temp.Path() / "resource" / "Battle" / "effect" / name, std::ios::binary);
        ASSERT_TRUE(in.good()) << name;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, writer.Build()) << name;
        // Header bytes 0-7 and 12-15 are zero; the first root follows the 20-byte header.
        for (size_t i : {0u, 7u, 12u, 15u}) {
            EXPECT_EQ(bytes[i], 0) << name;
        }
        EXPECT_EQ(bytes[16], 20) << name;
    }
    std::ifstream package(temp.Path() / "resource" / "Battle" / "effect" / "sample.eepk", std::ios::binary);
    const std::vector<uint8_t> packageBytes((std::istreambuf_iterator<char>(package)), std::istreambuf_iterator<char>());
    EXPECT_EQ(packageBytes, BuildEffectPackage(SampleEffectPackage()));
}

TEST(SampleEffectsTest, ReportsAnUnwritableRoot) {
    const Platform::Os::TestSupport::TempFolder temp("velk-sample-effects-unwritable");
    std::ofstream(temp.Path() / "resource").put('x'); // a file where the folder should be
    std::string error;
    EXPECT_FALSE(WriteSampleEffects(temp.Path(), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace Velk::Tools
