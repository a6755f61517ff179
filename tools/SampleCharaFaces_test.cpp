#include "tools/SampleCharaFaces.h"

#include "game/resource/LayoutFileResource.h"
#include "tools/SampleCharaTables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Velk::Tools {
namespace {

TEST(SampleCharaFacesTest, FaceFilesAndLayoutHaveTheirPathsAndFormats) {
    const std::vector<SampleCharaFaceFile> files = MakeCharaFaceFiles({"N007", "B3"}, 2);
    ASSERT_EQ(10u, files.size()); // the face file and nine language files
    EXPECT_EQ("resource/Menu/character/sprite/bcn007/MNN007_B3_FACE.emb", files[0].path);
    EXPECT_EQ("resource/Menu/character/sprite/bcn007/MNN007_B0_ja.emb", files[1].path);
    EXPECT_EQ("resource/Menu/character/sprite/bcn007/MNN007_B0_ru.emb", files[9].path);
    for (const SampleCharaFaceFile& file : files) {
        ASSERT_GE(file.bytes.size(), 4u) << file.path;
        EXPECT_EQ(0, std::memcmp(file.bytes.data(), "#EMB", 4)) << file.path;
    }
    const std::vector<uint8_t> layout = MakeCharaCommonLayout();
    EXPECT_TRUE(Vantor::Velk::CheckLayoutData(layout.data(), layout.size(), "common layout", 0));
}

TEST(SampleCharaFacesTest, SampleFacesAreNonAvatarCharactersOfTheTables) {
    const SampleCharaData data = MakeSampleCharaData(SampleAvatarRaceLabels());
    const std::vector<SampleCharaFace> faces = SampleCharaFaces(data, 3);
    ASSERT_EQ(3u, faces.size());
    for (const SampleCharaFace& face : faces) {
        EXPECT_NE(0u, face.code.rfind("AV", 0)) << face.code;
        size_t row = 0;
        while (row < data.codes.size() && data.codes[row] != face.code) {
            ++row;
        }
        ASSERT_LT(row, data.names.size()) << face.code;
        const SampleCharaRow& main = data.readings[static_cast<size_t>(data.names[row].dictionaryIndex)];
        EXPECT_EQ("B" + std::to_string(main.variant), face.stem);
    }
}

} // namespace
} // namespace Velk::Tools
