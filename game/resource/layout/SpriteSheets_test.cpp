#include "game/resource/layout/SpriteSheets.h"

#include "engine/core/LogTestSupport.h"
#include "platform/os/TempFolder.h"
#include "engine/graphics/LayoutFile.h"
#include "game/menu/login/AvatarPartTextures.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/layout/LayoutTestSupport.h"

#include <cstring>

namespace Vantor::Velk {
namespace {

using LayoutTesting::LayoutModuleTest;

class SpriteSheetsTest : public LayoutModuleTest {};

std::string FirstSceneName(const uint8_t* layout) {
    return layout != nullptr ? LayoutFile::GetScene(layout, 0)->name : "(none)";
}

TEST_F(SpriteSheetsTest, LookupsBySheetAndFile) {
    CharacterResourceSlots characters;
    AvatarPartTextures avatars;
    int markers[3] = {};
    auto* techniqueSeven = reinterpret_cast<TexturePack*>(&markers[0]);
    auto* avatarTextures = reinterpret_cast<TexturePack*>(&markers[1]);
    auto* characterTextures = reinterpret_cast<TexturePack*>(&markers[2]);
    characters.GetSlot(7)->techniqueTextures = techniqueSeven;
    characters.GetSlot(63)->checkedLayout =
        std::make_unique<LayoutFileResource>(LayoutTesting::LayoutNamed({"Face"}), "character");
    characters.GetSlot(63)->spriteTextures = characterTextures;
    const std::vector<uint8_t> avatarLayout = LayoutTesting::LayoutNamed({"Hat"});
    avatars.GetSlot(0)->layoutData = avatarLayout.data();
    avatars.GetSlot(0)->textures = avatarTextures;

    // Marks cases whose texture set is the one the battle package made for that layout.
    auto* fromPackage = reinterpret_cast<TexturePack*>(&markers[2] + 1);
    struct LookupCase {
        int32_t sheet;
        int32_t file;
        const char* scene;
        TexturePack* textures;
    };
    const LookupCase cases[] = {
        {3, 64, "(none)", nullptr},         {3, 63, "Face", characterTextures}, {3, -1, "(none)", nullptr},
        {5, -1, "(none)", nullptr},         {5, 0, "Hat", avatarTextures},      {4, 7, "Waza", techniqueSeven},
        {4, 64, "Waza", nullptr},           {0, 0, "Root", fromPackage},        {0, 1, "A", fromPackage},
        {0, 23, "(none)", nullptr},         {0, -1, "(none)", nullptr},         {6, 1, "A", fromPackage},
        {1, 0, "(none)", nullptr},          {-3, 0, "(none)", nullptr},         {99, 0, "(none)", nullptr},
    };
    for (const LookupCase& c : cases) {
        const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
        TexturePack* textures = reinterpret_cast<TexturePack*>(1);
        GetSpriteLayout(&data, &textures, c.sheet, c.file);
        EXPECT_EQ(FirstSceneName(data), c.scene) << c.sheet << " " << c.file;
        TexturePack* expected = c.textures;
        if (expected == fromPackage) {
            expected = registry->GetPackage(registry->FixedId(NamedResourceRegistry::kBattleSprites))
                           ->GetLayout(static_cast<size_t>(c.file))
                           .textures;
            EXPECT_NE(expected, nullptr);
        }
        EXPECT_EQ(textures, expected) << c.sheet << " " << c.file;
    }

    // A package that is still loading yields nothing; a registry id yields its package once built.
    Platform::Archive::Harness::SetManualServer(true);
    const int32_t loading = LoadSpriteSheet("mox7/pack/later", true);
    const uint8_t* data = nullptr;
    TexturePack* textures = nullptr;
    EXPECT_FALSE(IsSpriteSheetReady(loading));
    GetSpriteLayout(&data, &textures, loading, 0);
    EXPECT_EQ(data, nullptr);
    // The markers are no packs: the slots must not free them.
    characters.GetSlot(7)->techniqueTextures = nullptr;
    characters.GetSlot(63)->spriteTextures = nullptr;
}

TEST_F(SpriteSheetsTest, FindsScenesByNameAndTheirPlacedPositions) {
    EXPECT_EQ(FindLayoutScene(0, 0, "Root"), 0); // the first of two
    EXPECT_EQ(FindLayoutScene(0, 0, "Child"), 1);
    EXPECT_EQ(FindLayoutScene(0, 0, "Roo"), -1);
    EXPECT_EQ(FindLayoutScene(0, 0, "Root "), -1);
    EXPECT_EQ(FindLayoutScene(0, 9, "Root"), -1);

    float position[4] = {};
    ASSERT_TRUE(GetLayoutScenePosition(0, 0, 2, position, false));
    EXPECT_EQ(position[0], 102.0f);
    EXPECT_EQ(position[1], 50.0f);
    EXPECT_EQ(position[2], 0.0f);
    EXPECT_EQ(position[3], 1.0f);
    ASSERT_TRUE(GetLayoutScenePosition(0, 0, 2, position, true));
    EXPECT_EQ(position[2], 7.0f);
    EXPECT_FALSE(GetLayoutScenePosition(0, 0, 3, position, true)); // no drawable
    EXPECT_FALSE(GetLayoutScenePosition(0, 0, 5, position, true)); // outside the layout
    EXPECT_FALSE(GetLayoutScenePosition(0, 0, -1, position, true));
    EXPECT_FALSE(GetLayoutScenePosition(1, 0, 0, position, true)); // no package
}

TEST_F(SpriteSheetsTest, ElementRectanglesByIndex) {
    float rect[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_TRUE(GetLayoutElementRect(0, 0, 3, rect));
    EXPECT_EQ(rect[0], -10.0f);
    EXPECT_EQ(rect[1], -5.0f);
    EXPECT_EQ(rect[2], 10.0f);
    EXPECT_EQ(rect[3], 5.0f);
    struct MissingCase {
        int32_t sheet;
        int32_t file;
        int32_t element;
    };
    const MissingCase cases[] = {{0, 0, 4}, {0, 0, -1}, {0, 23, 0}, {1, 0, 0}};
    for (const MissingCase& c : cases) {
        float untouched[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        EXPECT_FALSE(GetLayoutElementRect(c.sheet, c.file, c.element, untouched)) << c.sheet << c.file << c.element;
        EXPECT_EQ(untouched[0], 9.0f);
    }
}

TEST_F(SpriteSheetsTest, LoadAndReleaseByKind) {
    registry->Release(registry->FixedId(NamedResourceRegistry::kMenuCommonSprites));
    registry->FixedId(NamedResourceRegistry::kMenuCommonSprites) = NamedResourceRegistry::kNoPackage;
    const size_t before = registry->Count();
    LoadSpriteSheets(1);
    const int32_t menu = registry->FixedId(NamedResourceRegistry::kMenuSprites);
    const int32_t common = registry->FixedId(NamedResourceRegistry::kMenuCommonSprites);
    EXPECT_NE(menu, NamedResourceRegistry::kNoPackage);
    EXPECT_NE(common, NamedResourceRegistry::kNoPackage);
    EXPECT_EQ(registry->Count(), before + 2);
    LoadSpriteSheets(1); // slots already hold ids: nothing is acquired again
    EXPECT_EQ(registry->FixedId(NamedResourceRegistry::kMenuSprites), menu);
    ReleaseSpriteSheets(1);
    EXPECT_EQ(registry->Count(), before); // one reference each
    EXPECT_EQ(registry->FixedId(NamedResourceRegistry::kMenuSprites), NamedResourceRegistry::kNoPackage);

    EXPECT_TRUE(IsSpriteSheetReady(0));
    EXPECT_FALSE(IsSpriteSheetReady(1));
    EXPECT_FALSE(IsMenuSpriteSheetsReady());
    EXPECT_FALSE(IsSpriteSheetReady(7)); // not a kind: registry id 7 does not exist

    const int32_t named = LoadSpriteSheet("mox7/pack/battle", false); // shares the battle package's id
    EXPECT_EQ(named, registry->FixedId(NamedResourceRegistry::kBattleSprites));
    const int32_t other = LoadSpriteSheet("mox7/pack/other", false);
    ASSERT_GT(other, 9);
    ReleaseSpriteSheets(other);
    EXPECT_EQ(registry->FindId("mox7/pack/other"), NamedResourceRegistry::kNoPackage);
    ReleaseSpriteSheets(9); // registry id 9 (the technique package)
    EXPECT_EQ(registry->GetPackage(9), nullptr);
    ReleaseSpriteSheets(0);
    EXPECT_EQ(registry->FixedId(NamedResourceRegistry::kBattleSprites), NamedResourceRegistry::kNoPackage);
    EXPECT_EQ(registry->FixedId(NamedResourceRegistry::kTechniqueSprites), NamedResourceRegistry::kNoPackage);
}

TEST(LayoutFileResourceTest, BadLayoutsAreRefusedWithALogLine) {
    Platform::Os::TestSupport::TempFolder folder;
    LogChannelRegistry logs;
    std::vector<uint8_t> good = LayoutTesting::LayoutNamed({"A"});
    EXPECT_NE(LayoutFileResource(good, "good").GetLayoutData(), nullptr);

    std::vector<uint8_t> pastTheEnd = good;
    const uint32_t huge = 0x7FFFFFF0u;
    std::memcpy(pastTheEnd.data() + 0x14, &huge, 4); // scene table beyond the file
    EXPECT_EQ(LayoutFileResource(pastTheEnd, "past").GetLayoutData(), nullptr);
    EXPECT_TRUE(Testing::LogHas("Resource", "package past: layout 0 rejected: scene table outside the file"));

    ::Velk::Tools::LayoutFileSpec looping = LayoutTesting::TreeLayoutSpec();
    looping.scenes[1].children = {0}; // Root -> Child -> Root
    EXPECT_EQ(LayoutFileResource(::Velk::Tools::WriteLayoutFile(looping), "loop").GetLayoutData(), nullptr);
    EXPECT_TRUE(Testing::LogHas("Resource", "package loop: layout 0 rejected: scene reached twice in one tree"));
}

} // namespace
} // namespace Vantor::Velk
