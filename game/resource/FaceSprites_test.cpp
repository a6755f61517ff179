#include "game/resource/FaceSprites.h"

#include "game/data/CardDatabaseFormat.h"

#include "engine/graphics/TexturePack.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextTestSupport.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

constexpr int32_t kFaceSpriteTestMenuArchive = 3;

TEST(FaceSpritesTest, PathsFromCodeVariantAndLanguage) {
    const FaceSpritePaths paths = MakeFaceSpritePaths("ABC", "B2", static_cast<int32_t>(Language::English));
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNABC_B2_FACE.emb", paths.face);
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNABC_B0_en.emb", paths.language);
    FaceSpritePaths derived;
    ASSERT_TRUE(DeriveFaceSpritePaths("resource/Menu/character/sprite/bcabc/MNABC_B3_fr.emb", &derived));
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNABC_B3_FACE.emb", derived.face);
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNABC_B0_fr.emb", derived.language);
    EXPECT_FALSE(DeriveFaceSpritePaths("B3_fr.emb", &derived));
    EXPECT_EQ("B2", PictureVariant("B27x"));
    EXPECT_EQ("", PictureVariant("B"));
    EXPECT_EQ("", PictureVariant(nullptr));
}

class FaceSpritesLoadTest : public TestSupport::ArchiveTest {};

TEST_F(FaceSpritesLoadTest, RequestsBothFilesAndLoadsPacks) {
    const std::vector<uint8_t> one =
        ::Velk::Tools::BuildEmbContainer({{"", ::Velk::Tools::BuildDdsImage(4, 4, 0xFFFFFFFFu)}}, false);
    const std::vector<uint8_t> two = ::Velk::Tools::BuildEmbContainer(
        {{"", ::Velk::Tools::BuildDdsImage(4, 4, 0xFFFFFFFFu)}, {"", ::Velk::Tools::BuildDdsImage(8, 8, 0)}}, false);
    WriteArchive(kFaceSpriteTestMenuArchive, {{"character/sprite/bcabc/MNABC_B2_FACE.emb", two, false, ""},
                                              {"character/sprite/bcabc/MNABC_B0_en.emb", one, false, ""},
                                              {"other/plain.emb", one, false, ""}});
    ASSERT_EQ(1, StartManager());
    TextTesting::TextGpu gpu;
    const int32_t savedLanguage = MessageTable::GetInstance().language;
    MessageTable::GetInstance().language = static_cast<int32_t>(Language::English);

    std::unique_ptr<FaceSpriteRequest> request =
        LoadFaceSprite("resource/Menu/character/sprite/bcabc/MNABC_B2_en.emb");
    ASSERT_NE(nullptr, request);
    ASSERT_NE(nullptr, request->GetFaceFile());
    ASSERT_NE(nullptr, request->GetLanguageFile());
    EXPECT_EQ("resource/Menu/character/sprite/bcabc/MNABC_B0_en.emb", request->GetPaths().language);
    EXPECT_EQ(nullptr, LoadFaceSprite("short.emb"));

    TexturePack* pack = LoadFaceTexturePack("resource/Menu/character/sprite/bcabc/MNABC_B2_en.emb");
    ASSERT_NE(nullptr, pack);
    EXPECT_EQ(3u, pack->GetCount()); // two face textures, then the language texture
    TexturePack::Destroy(pack);
    TexturePack* plain = LoadFaceTexturePack("resource/Menu/other/plain.emb");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(1u, plain->GetCount());
    TexturePack::Destroy(plain);
    request.reset();
    MessageTable::GetInstance().language = savedLanguage;
}

TEST(FaceSpritesTest, UnknownSpecialCardsJoinTheMapWithAnEmptyCode) {
    std::map<int32_t, std::string>& codes = SpecialCardCodes();
    EXPECT_EQ(1u, codes.count(220000));
    EXPECT_EQ(0u, codes.count(220040));
    CardData::CardRecord card{};
    card.id = 220040;
    card.variantCode = "B1";
    std::unique_ptr<FaceSpriteRequest> request = LoadCardFaceSprite(card);
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(1u, codes.count(220040));
    EXPECT_EQ("", codes[220040]);
    EXPECT_EQ("resource/Menu/character/sprite/bc/MN_B1_FACE.emb", request->GetPaths().face);
}

} // namespace
} // namespace Vantor::Velk
