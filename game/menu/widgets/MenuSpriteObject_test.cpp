#include "game/menu/widgets/MenuSpriteObject.h"

#include "engine/graphics/TexturePack.h"
#include "game/menu/widgets/EditCardCanvas.h"
#include "game/menu/widgets/MenuEditCardImage.h"
#include "game/menu/widgets/MenuQuadSprite.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/resource/FileHandle.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/LayoutTestSupport.h"
#include "platform/archive/ArchiveHarness.h"
#include "tools/DdsImageWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

class MenuSpriteObjectTest : public LayoutTesting::LayoutModuleTest {
protected:
    void SetUp() override {
        LayoutTesting::LayoutModuleTest::SetUp();
        Platform::Archive::Harness::SetManualServer(true);
        cache = std::make_unique<SpriteSheetCache>();
    }
    void TearDown() override {
        cache.reset();
        LayoutTesting::LayoutModuleTest::TearDown();
    }
    // Loads and builds the object (bounded server steps).
    void LoadAndBuild(MenuSpriteObject& object) {
        object.StartLoad();
        for (int step = 0; step < 20 && !object.IsReady(); ++step) {
            Platform::Archive::ExecuteServer();
        }
        ASSERT_TRUE(object.IsReady());
        object.Build();
        ASSERT_TRUE(object.IsBuilt());
    }
    // Draw calls of the object per layer 0 to 8 (draws recorded in each).
    std::vector<int> DrawsPerLayer(MenuElement& element) {
        std::vector<int> draws;
        for (int32_t layer = 0; layer < 9; ++layer) {
            recorder.Clear();
            element.Draw(recorder.context, layer);
            draws.push_back(recorder.Count(PacketOpcode::DrawUser));
        }
        return draws;
    }

    std::unique_ptr<SpriteSheetCache> cache;
    LayoutTesting::RecordingDrawContext recorder;
};

TEST_F(MenuSpriteObjectTest, SheetKindsBuildAnAnimWithTheCommonStep) {
    const int32_t battle = registry->FixedId(NamedResourceRegistry::kBattleSprites);
    MenuSpriteObject byId(battle, 1, 0, true);
    byId.layer = 4;
    byId.SetPosition(5.0f, 6.0f, 0.0f);
    byId.SetScale(2.0f, 3.0f);
    byId.SetPatternFrame(1.0f);
    LoadAndBuild(byId);
    const LayoutAnim* record = LayoutAnim::FromHandle(byId.GetSlot()->handle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sheetId, battle);
    EXPECT_EQ(record->layer, 4);
    EXPECT_FLOAT_EQ(record->offset[0], 5.0f);
    EXPECT_FLOAT_EQ(record->scaleY, 3.0f);
    EXPECT_NE(record->flags & LayoutAnimFlag::Scale, 0u);
    EXPECT_FLOAT_EQ(record->patternFrame, 1.0f);
    EXPECT_TRUE(LayoutAnim::IsVisible(byId.GetSlot()->handle));
    // Layout kinds draw nothing themselves, on any layer.
    EXPECT_EQ(DrawsPerLayer(byId), std::vector<int>(9, 0));
    // Fields written directly take effect on the next update.
    byId.visible = false;
    byId.layer = 6;
    byId.Update();
    EXPECT_FALSE(LayoutAnim::IsVisible(byId.GetSlot()->handle));
    EXPECT_EQ(record->layer, 6);
    // A second build keeps the first anim.
    const LayoutAnimHandle first = byId.GetSlot()->handle;
    byId.Build();
    EXPECT_EQ(byId.GetSlot()->handle, first);

    MenuSpriteObject byName(0, 1, 1, true);
    byName.sheetName = "mox7/pack/battle";
    LoadAndBuild(byName);
    EXPECT_NE(byName.sheetHandle, 0u);
    EXPECT_EQ(byName.GetDrawnSheetId(), battle);
    ASSERT_NE(LayoutAnim::FromHandle(byName.GetSlot()->handle), nullptr);
    EXPECT_EQ(LayoutAnim::FromHandle(byName.GetSlot()->handle)->sceneIndex, 1);
    // The sheet kind never gives its handle back: the cache keeps the entry after the object is gone.
    const uint32_t handle = byName.sheetHandle;
    {
        MenuSpriteObject again(0, 1, 1, true);
        again.sheetName = "mox7/pack/battle";
        again.StartLoad();
    }
    EXPECT_EQ(cache->GetReferences(handle), 2);

    // An input-icon sprite keeps the pattern frame the binder gives it.
    MenuSpriteObject icon(battle, 1, 0, true);
    icon.inputIcon = true;
    LoadAndBuild(icon);
    EXPECT_TRUE(icon.GetSlot()->iconRegistered);
    const float frame = LayoutAnim::FromHandle(icon.GetSlot()->handle)->patternFrame;
    icon.SetPatternFrame(7.0f);
    EXPECT_FLOAT_EQ(LayoutAnim::FromHandle(icon.GetSlot()->handle)->patternFrame, frame);
}

TEST_F(MenuSpriteObjectTest, LayoutFilesBuildFromTheCacheAndABadLayoutGivesNoAnim) {
    MenuSpriteObject object("resource/mox7/pack/waza.ems", "resource/mox7/pack/window_tex.emb", 0);
    LoadAndBuild(object);
    ASSERT_NE(object.GetSlot()->handle, 0u);
    EXPECT_NE(object.texturePack, nullptr);
    EXPECT_TRUE(object.IsAnimFinished()); // held at its first frame
    object.SetColor(0xFF000000u);           // layout kinds ignore the colour
    EXPECT_EQ(object.GetQuad(), nullptr);

    MenuSpriteObject bad("resource/mox7/pack/window_tex.emb", "resource/mox7/pack/window_tex.emb", 0);
    LoadAndBuild(bad);
    EXPECT_EQ(bad.GetSlot()->handle, 0u);
    EXPECT_FALSE(bad.IsAnimFinished());
    bad.SetPosition(1.0f, 2.0f, 3.0f); // setters still work
    EXPECT_FLOAT_EQ(bad.position[2], 3.0f);

    // Released on destruction: the entries go.
    const size_t before = cache->Count();
    {
        MenuSpriteObject other("resource/mox7/pack/battle.emb", "resource/mox7/pack/battle_tex.emb", 0);
        other.StartLoad();
        EXPECT_EQ(cache->Count(), before + 2);
    }
    EXPECT_EQ(cache->Count(), before);
}

class MenuSpriteImageTest : public MenuSpriteObjectTest {
protected:
    void SetUp() override {
        MenuSpriteObjectTest::SetUp();
        render = std::make_unique<WidgetTesting::RenderFixture>();
        ASSERT_TRUE(render->deviceReady);
    }
    void TearDown() override {
        render.reset();
        MenuSpriteObjectTest::TearDown();
    }
    std::unique_ptr<WidgetTesting::RenderFixture> render;
};

TEST_F(MenuSpriteImageTest, AnImageFileBecomesAQuadDrawnOnItsLayerOnly) {
    StopManager();
    WriteArchive(3, {{"test/picture.dds", ::Velk::Tools::BuildDdsImage(4, 4, 0xFF00FF00u), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    MenuSpriteObject image("resource/Menu/test/picture.dds", 10.0f, 20.0f, 100.0f, 50.0f);
    image.layer = 3;
    image.SetColor(0x80FFFFFFu);
    LoadAndBuild(image);
    ASSERT_NE(cache->GetFile(image.imageHandle), nullptr);
    ASSERT_EQ(cache->GetFile(image.imageHandle)->GetState(), 6) << std::filesystem::current_path();
    ASSERT_NE(image.GetQuad(), nullptr);
    EXPECT_EQ(image.GetQuad()->colour[2], 0x80FFFFFFu);
    std::vector<int> expected(9, 0);
    expected[3] = 1;
    EXPECT_EQ(DrawsPerLayer(image), expected);
    image.SetScale(2.0f, 2.0f);
    EXPECT_FLOAT_EQ(image.GetQuad()->corner[0][0], -40.0f);
    EXPECT_FLOAT_EQ(image.GetQuad()->corner[3][1], 95.0f);
    MenuQuadSprite* first = image.GetQuad();
    image.Build();
    EXPECT_EQ(image.GetQuad(), first);
    image.SetVisible(false);
    EXPECT_EQ(DrawsPerLayer(image), std::vector<int>(9, 0));

    // A missing image: built without a quad, drawing nothing.
    MenuSpriteObject missing("resource/Menu/test/none.dds", 0.0f, 0.0f, 10.0f, 10.0f);
    LoadAndBuild(missing);
    EXPECT_EQ(missing.GetQuad(), nullptr);
    missing.SetColor(0xFF000000u);
    missing.SetPosition(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(DrawsPerLayer(missing), std::vector<int>(9, 0));

    // An outside texture pack: a 48 x 48 quad at (0, 0), the pack not owned.
    Vantor::TexturePack* pack = Vantor::TexturePack::Create();
    ASSERT_NE(pack, nullptr);
    {
        MenuSpriteObject packed(pack);
        LoadAndBuild(packed);
        ASSERT_NE(packed.GetQuad(), nullptr);
        EXPECT_FLOAT_EQ(packed.GetQuad()->corner[3][0], 48.0f);
        EXPECT_FLOAT_EQ(packed.GetQuad()->corner[3][1], 48.0f);
        EXPECT_EQ(DrawsPerLayer(packed)[2], 1);
    }
    Vantor::TexturePack::Destroy(pack);
}

// ---- edited card image ------------------------------------------------------------------------------

class CanvasDouble : public EditCardCanvas {
public:
    explicit CanvasDouble(std::vector<std::string>* log) : EditCardCanvas(0.5f, 0.5f), log(log) {}
    void StartLoad() override { log->push_back("StartLoad"); }
    bool IsReady() override { return true; }
    void Build(const EditCardRecord* card) override {
        log->push_back("Build");
        EditCardCanvas::Build(card);
    }
    void Update() override { log->push_back("Update"); }
    void Render() override {
        log->push_back("Render");
        EditCardCanvas::Render();
    }
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t a, int32_t b) override {
        log->push_back("Draw");
        EditCardCanvas::Draw(context, a, b);
    }
    std::vector<std::string>* log;
};

TEST_F(MenuSpriteImageTest, TheEditedCardWaitsForResourcesRendersThenDrawsOnItsLayer) {
    std::vector<std::string> log;
    EditCardResourceManager& resources = EditCardResourceManager::GetInstance();
    resources.entries = {{1}, {0}};
    MenuEditCardImage image(nullptr, 100.5f, 50.0f, 220.0f, 320.0f, new CanvasDouble(&log));
    EXPECT_EQ(image.rect[0], 100);
    EXPECT_EQ(image.rect[2], 320);
    image.StartLoad();
    ASSERT_TRUE(image.IsReady());
    image.Update(); // not started yet
    image.Build();
    image.Update(); // resources still loading
    EXPECT_EQ(log, std::vector<std::string>{"StartLoad"});
    EXPECT_EQ(DrawsPerLayer(image), std::vector<int>(9, 0));
    resources.entries[1].loaded = 1;
    image.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"StartLoad", "Build", "Update"}));
    EXPECT_TRUE(image.GetCanvas()->IsRenderRequested());
    image.PreDraw();
    EXPECT_TRUE(image.GetCanvas()->IsRendered());
    EXPECT_FALSE(image.GetCanvas()->IsRenderRequested());
    EXPECT_EQ(image.GetCanvas()->GetTargetWidth(), 220);
    EXPECT_EQ(image.GetCanvas()->GetTargetHeight(), 320);
    image.Update(); // rendered: nothing more
    EXPECT_EQ(log.back(), "Render");
    image.SetColor(0x80808080u);
    std::vector<int> expected(9, 0);
    expected[2] = 1;
    EXPECT_EQ(DrawsPerLayer(image), expected);
    EXPECT_EQ(image.GetCanvas()->GetQuad()->colour[0], 0x80808080u);
    // A new layout asks for a render again.
    image.scaleX = 2.0f;
    image.ApplyLayout();
    EXPECT_EQ(image.rect[0], -9); // 100.5 - 110, truncated
    EXPECT_TRUE(image.GetCanvas()->IsRenderRequested());
    resources.entries.clear();
}

} // namespace
} // namespace Vantor::Velk::Menu
