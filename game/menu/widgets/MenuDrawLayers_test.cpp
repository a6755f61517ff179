#include "game/menu/widgets/MenuDrawLayers.h"

#include "game/menu/widgets/MenuScene.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "engine/core/SystemHelpers.h"
#include "game/resource/layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

using WidgetTesting::RecordingElement;

class MenuDrawLayersTest : public ::testing::Test {
protected:
    void SetUp() override { MenuDrawLayers::Instance().ResetLayers(); }
    void TearDown() override { MenuDrawLayers::Instance().ResetLayers(); }
    LayoutTesting::RecordingDrawContext recorder;
};

TEST_F(MenuDrawLayersTest, TheInstanceIsOneObjectWithTwelveLayers) {
    EXPECT_EQ(&MenuDrawLayers::Instance(), &MenuDrawLayers::Instance());
    for (int32_t layer : MenuDrawLayers::kLayers) {
        EXPECT_NE(MenuDrawLayers::Instance().GetRegistry(layer), nullptr) << layer;
    }
    EXPECT_EQ(MenuDrawLayers::Instance().GetRegistry(9), nullptr);
    EXPECT_EQ(MenuDrawLayers::Instance().GetRegistry(0x10003), nullptr);
}

TEST_F(MenuDrawLayersTest, DrawTextAddsTheStyleAdjustment) {
    struct Case {
        int32_t style;
        float y;
    };
    const Case cases[] = {{85, 106.0f}, {80, 100.0f}, {89, 100.0f}, {26, 106.0f}, {34, 104.0f}, {47, 104.0f}, {81, 100.0f}};
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    for (const Case& c : cases) {
        layers.ResetLayers();
        MenuDrawLayers::DrawText(10.0f, 100.0f, c.style, "text", 4, 0xFFFFFFFFu, 0.0f, 0.0f, false);
        layers.DrawLayer(recorder.context, 4);
        TextLabelRegistry* registry = layers.GetRegistry(4);
        ASSERT_EQ(registry->GetCount(), 1u) << c.style;
        const TextLabelEntry* label = nullptr;
        for (int i = 0; label == nullptr && i < 1 << 20; ++i) {
            label = registry->Find(std::to_string(i));
        }
        ASSERT_NE(label, nullptr);
        const float given[4] = {10.0f, c.y, 0.0f, 0.0f};
        float placed[4];
        ApplyTextStyleAlignment(given, c.style, placed);
        EXPECT_FLOAT_EQ(label->position[1], placed[1]) << c.style;
        EXPECT_FLOAT_EQ(label->position[0], placed[0]);
        EXPECT_EQ(label->styleIndex, c.style);
    }
}

TEST_F(MenuDrawLayersTest, LabelsGetFreshNamesColourComponentsAndFontParameters) {
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    layers.QueueText(0.0f, 0.0f, 4, "first", 2, 0xFF804020u, 0.0f, -1.0f, false);
    layers.QueueText(0.0f, 0.0f, 4, "second", 2, 0xFFFFFFFFu, 300.5f, 24.9f, true);
    layers.DrawLayer(recorder.context, 2);
    TextLabelRegistry* registry = layers.GetRegistry(2);
    ASSERT_EQ(registry->GetCount(), 2u);
    // Consecutive counter names: find the first and take the next.
    const TextLabelEntry* first = nullptr;
    int firstName = 0;
    for (int i = 0; first == nullptr && i < 1 << 20; ++i) {
        first = registry->Find(std::to_string(i));
        firstName = i;
    }
    ASSERT_NE(first, nullptr);
    const TextLabelEntry* second = registry->Find(std::to_string(firstName + 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text, "first");
    EXPECT_EQ(second->text, "second");
    EXPECT_FLOAT_EQ(first->colour[3], 1.0f); // red, green, blue, alpha
    EXPECT_NEAR(first->colour[0], 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(first->colour[1], 64.0f / 255.0f, 1e-6);
    EXPECT_NEAR(first->colour[2], 32.0f / 255.0f, 1e-6);
    EXPECT_EQ(first->wrapWidth, 0);
    EXPECT_EQ(first->maxWidth, 0);
    EXPECT_EQ(first->plainFlag, 0);
    EXPECT_EQ(second->wrapWidth, 24);
    EXPECT_EQ(second->maxWidth, 300);
    EXPECT_EQ(second->plainFlag, 1);
    for (float component : second->colour) {
        EXPECT_FLOAT_EQ(component, 1.0f);
    }
    // Drawn twice without a reset: every item adds its label again.
    layers.DrawLayer(recorder.context, 2);
    EXPECT_EQ(registry->GetCount(), 4u);
    layers.ResetLayers();
    EXPECT_EQ(registry->GetCount(), 0u);
    EXPECT_EQ(layers.QueuedCount(2), 0u);
    layers.DrawLayer(recorder.context, 2);
    EXPECT_EQ(registry->GetCount(), 0u);
}

// The labels of a registry in name order (names are consecutive counter values).
std::vector<const TextLabelEntry*> LabelsInOrder(const TextLabelRegistry& registry) {
    std::vector<const TextLabelEntry*> labels;
    int first = 0;
    while (first < 1 << 20 && registry.Find(std::to_string(first)) == nullptr) {
        ++first;
    }
    for (int name = first; labels.size() < registry.GetCount(); ++name) {
        const TextLabelEntry* label = registry.Find(std::to_string(name));
        if (label == nullptr) {
            break;
        }
        labels.push_back(label);
    }
    return labels;
}

TEST_F(MenuDrawLayersTest, LabelNamesStayConsecutiveAcrossDigitCarries) {
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    // Over a thousand consecutive names: carries through at least three digits.
    constexpr int kTexts = 1200;
    for (int i = 0; i < kTexts; ++i) {
        layers.QueueText(0.0f, 0.0f, 22, std::to_string(i), 5, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    }
    layers.DrawLayer(recorder.context, 5);
    const std::vector<const TextLabelEntry*> labels = LabelsInOrder(*layers.GetRegistry(5));
    ASSERT_EQ(labels.size(), static_cast<size_t>(kTexts));
    for (int i = 0; i < kTexts; ++i) {
        EXPECT_EQ(labels[static_cast<size_t>(i)]->text, std::to_string(i));
    }
    layers.ResetLayers();
}

TEST_F(MenuDrawLayersTest, TextsQueuedInLaterFramesCarryTheirOwnContents) {
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    struct Frame {
        std::vector<std::string> texts;
        float parameterB;
        bool flag;
    };
    const Frame frames[] = {
        {{"one", "two", "\xE3\x81\x82"}, 0.0f, true},
        {{"two", "one"}, 12.0f, false},                 // fewer texts, swapped
        {{"one", "two", "three", "four"}, 0.0f, false}, // more than ever before
        {{"", "b\xE3\x81\x82"}, 0.0f, true},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.texts.size());
        layers.ResetLayers();
        float x = 0.0f;
        for (const std::string& text : frame.texts) {
            layers.QueueText(x, 2.0f * x, 80, text, 6, 0xFF000000u, 0.0f, frame.parameterB, frame.flag);
            x += 1.0f;
        }
        EXPECT_EQ(layers.QueuedCount(6), frame.texts.size());
        layers.DrawLayer(recorder.context, 6);
        const std::vector<const TextLabelEntry*> labels = LabelsInOrder(*layers.GetRegistry(6));
        ASSERT_EQ(labels.size(), frame.texts.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->text, frame.texts[i]) << i;
            const float given[4] = {static_cast<float>(i), 2.0f * static_cast<float>(i), 0.0f, 0.0f};
            float placed[4];
            ApplyTextStyleAlignment(given, 80, placed);
            EXPECT_FLOAT_EQ(labels[i]->position[0], placed[0]);
            EXPECT_FLOAT_EQ(labels[i]->position[1], placed[1]);
            EXPECT_EQ(labels[i]->wrapWidth, static_cast<int16_t>(frame.parameterB));
            EXPECT_EQ(labels[i]->plainFlag, frame.flag ? 1 : 0);
        }
    }
}

// A queued item of the caller's is owned by the queue: deleted by the reset, drawn in queue order
// among the texts.
TEST_F(MenuDrawLayersTest, ItemsOfTheCallerAreDeletedByTheResetAndDrawnInQueueOrder) {
    struct CountingItem : DrawItem {
        CountingItem(std::vector<std::string>& log, int& deleted) : log(log), deleted(deleted) {}
        ~CountingItem() override { ++deleted; }
        void Draw(Vantor::Kestra::EmDrawContext&, int32_t layer, int32_t) override {
            log.push_back("item " + std::to_string(layer) + " labels " +
                          std::to_string(MenuDrawLayers::Instance().GetRegistry(layer)->GetCount()));
        }
        std::vector<std::string>& log;
        int& deleted;
    };
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    std::vector<std::string> log;
    int deleted = 0;
    layers.QueueText(0.0f, 0.0f, 80, "before", 0x10004, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    layers.QueueItem(0x10004, new CountingItem(log, deleted));
    layers.QueueText(0.0f, 0.0f, 80, "after", 0x10004, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    layers.QueueItem(9, new CountingItem(log, deleted)); // no such layer: deleted at once
    EXPECT_EQ(deleted, 1);
    layers.DrawLayer(recorder.context, 0x10004);
    EXPECT_EQ(log, std::vector<std::string>{"item 65540 labels 1"});
    EXPECT_EQ(layers.GetRegistry(0x10004)->GetCount(), 2u);
    layers.ResetLayers();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(layers.QueuedCount(0x10004), 0u);
}

TEST_F(MenuDrawLayersTest, ATextForAMissingLayerIsDropped) {
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    layers.QueueText(0.0f, 0.0f, 4, "lost", 9, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    EXPECT_EQ(layers.QueuedCount(9), 0u);
    layers.QueueText(0.0f, 0.0f, 4, "overlay", 0x10005, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    EXPECT_EQ(layers.QueuedCount(0x10005), 1u);
}

TEST_F(MenuDrawLayersTest, ASinglePassDropsTextsForLayersAlreadyDrawn) {
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    layers.BeginSinglePass();
    layers.QueueText(0.0f, 0.0f, 80, "early", 3, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    EXPECT_TRUE(layers.AcceptsText(3));
    layers.DrawLayer(recorder.context, 3);
    EXPECT_EQ(layers.GetRegistry(3)->GetCount(), 1u);
    EXPECT_FALSE(layers.AcceptsText(3));
    EXPECT_TRUE(layers.AcceptsText(4));
    EXPECT_TRUE(layers.AcceptsText(9)); // unknown layers keep their logged drop
    layers.QueueText(0.0f, 0.0f, 80, "late", 3, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    EXPECT_EQ(layers.QueuedCount(3), 1u);
    layers.QueueText(0.0f, 0.0f, 80, "next", 4, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    layers.DrawLayer(recorder.context, 4);
    EXPECT_EQ(layers.GetRegistry(4)->GetCount(), 1u);

    // The reset ends the pass: outside one, a drawn layer still takes texts.
    layers.ResetLayers();
    layers.DrawLayer(recorder.context, 3);
    EXPECT_TRUE(layers.AcceptsText(3));
    layers.QueueText(0.0f, 0.0f, 80, "kept", 3, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    EXPECT_EQ(layers.QueuedCount(3), 1u);
}

// A scene with recording elements over the render fixture and a layout pool.
class MenuSceneDrawTest : public LayoutTesting::LayoutModuleTest {
protected:
    void SetUp() override {
        LayoutTesting::LayoutModuleTest::SetUp();
        render = std::make_unique<WidgetTesting::RenderFixture>();
        ASSERT_TRUE(render->deviceReady);
        MenuDrawLayers::Instance().ResetLayers();
    }
    void TearDown() override {
        MenuDrawLayers::Instance().ResetLayers();
        render.reset();
        LayoutTesting::LayoutModuleTest::TearDown();
    }
    std::unique_ptr<WidgetTesting::RenderFixture> render;
    std::vector<std::string> log;
};

class DrawingScene : public MenuScene {
public:
    using MenuScene::DrawScene;
};

TEST_F(MenuSceneDrawTest, ElementsDrawOnTheirLayerAfterThePoolAndBeforeTheTexts) {
    // An anim on layer 3: its draw must precede the element draws of layer 3.
    const LayoutAnimHandle anim = manager->Create(0, 0, 1, 0);
    ASSERT_NE(anim, 0u);
    LayoutAnim::SetLayer(anim, 3);
    Pool().Update();

    DrawingScene scene;
    auto* two = new RecordingElement(&log, "two", 2);
    auto* three = new RecordingElement(&log, "three", 3);
    auto* four = new RecordingElement(&log, "four", 4);
    two->text = "on three";
    two->textLayer = 3;
    three->text = "late";
    three->textLayer = 3;
    std::vector<int> drawsSeenAtLayer3;
    std::vector<size_t> labelsOfLayer3;
    three->onDraw = [&](Vantor::Kestra::EmDrawContext&, int32_t layer) {
        if (layer == 3) {
            drawsSeenAtLayer3.push_back(render->Count(PacketOpcode::DrawUser));
        }
        labelsOfLayer3.push_back(MenuDrawLayers::Instance().GetRegistry(3)->GetCount());
    };
    // A text for layer 3 queued while layer 5 draws: never drawn, deleted by the reset.
    four->onDraw = [&](Vantor::Kestra::EmDrawContext&, int32_t layer) {
        if (layer == 5) {
            MenuDrawLayers::DrawText(0.0f, 0.0f, 80, "too late", 3, 0xFFFFFFFFu, 0.0f, 0.0f, false);
        }
    };
    scene.AddElement(two);
    scene.AddElement(three);
    scene.AddElement(four);
    scene.AddElement(nullptr);
    EXPECT_EQ(scene.GetElements().size(), 3u);

    scene.Update();
    scene.Draw();

    EXPECT_EQ(two->drawCalls, 9);
    const std::vector<std::string> expected = {"two update",  "three update", "four update", "two predraw",
                                               "three predraw", "four predraw", "two draw 2", "three draw 3",
                                               "four draw 4"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(drawsSeenAtLayer3.size(), 1u);
    EXPECT_EQ(drawsSeenAtLayer3[0], 1); // the pool drew the layer-3 anim first
    // Layers 0-3: no label of layer 3 yet; after layer 3 was drawn, the queued texts were labels.
    ASSERT_EQ(labelsOfLayer3.size(), 9u);
    EXPECT_EQ(labelsOfLayer3[3], 0u);
    EXPECT_GE(labelsOfLayer3[4], 2u);
    // Reset after the frame.
    EXPECT_EQ(MenuDrawLayers::Instance().QueuedCount(3), 0u);
    EXPECT_EQ(MenuDrawLayers::Instance().GetRegistry(3)->GetCount(), 0u);
}

TEST_F(MenuSceneDrawTest, PreDrawRunsBeforeTheViewportIsTakenAndARefusedViewportStillResets) {
    DrawingScene scene;
    auto* element = new RecordingElement(&log, "e", 2);
    element->text = "kept";
    element->textLayer = 2;
    bool viewportFreeAtPreDraw = false;
    struct PreDrawProbe : RecordingElement {
        using RecordingElement::RecordingElement;
        void PreDraw() override {
            Vantor::Kestra::EmDrawContext* context = nullptr;
            PlayerViewport* viewport = PlayerViewportHolder::GetInstance()->GetViewport();
            *free = viewport->Begin(0, &context, -1);
            if (*free) {
                viewport->End();
            }
        }
        bool* free = nullptr;
    };
    auto* probe = new PreDrawProbe(&log, "probe", 1);
    probe->free = &viewportFreeAtPreDraw;
    scene.AddElement(probe);
    scene.AddElement(element);
    scene.Draw();
    EXPECT_TRUE(viewportFreeAtPreDraw);
    EXPECT_EQ(element->drawCalls, 9);

    // Player 0 already begun elsewhere: nothing is drawn, the queued texts are still thrown away.
    Vantor::Kestra::EmDrawContext* held = nullptr;
    PlayerViewport* viewport = PlayerViewportHolder::GetInstance()->GetViewport();
    ASSERT_TRUE(viewport->Begin(0, &held, -1));
    MenuDrawLayers::DrawText(0.0f, 0.0f, 80, "queued in update", 2, 0xFFFFFFFFu, 0.0f, 0.0f, false);
    scene.Draw();
    EXPECT_EQ(element->drawCalls, 9);
    EXPECT_EQ(MenuDrawLayers::Instance().QueuedCount(2), 0u);
    EXPECT_EQ(viewport->GetCurrentPlayer(), 0); // still the other pass's
    viewport->End();
}

TEST_F(MenuSceneDrawTest, OverlayLayersOnlyForScenesWithOverlays) {
    DrawingScene scene;
    auto* element = new RecordingElement(&log, "e", 0x10005);
    scene.AddElement(element);
    scene.Draw();
    EXPECT_EQ(element->drawCalls, 9);
    scene.overlays = true;
    scene.Draw();
    EXPECT_EQ(element->drawCalls, 9 + 12);
    EXPECT_EQ(log.back(), "e draw 65541");
}

TEST_F(MenuSceneDrawTest, SingleLayerElementsAreCalledForTheirLayerAndEveryCallTextStillBecomesLabels) {
    struct SoleLayerElement : RecordingElement {
        using RecordingElement::RecordingElement;
        int32_t GetSoleDrawLayer() const override { return layer; }
    };
    DrawingScene scene;
    auto* sole = new SoleLayerElement(&log, "sole", 6);
    // Queues its text for layer 2 on every call: the calls of layers 0-2 give labels, the later ones none.
    auto* every = new RecordingElement(&log, "every", 2);
    every->text = "each call";
    every->textLayer = 2;
    std::vector<size_t> labelsOfLayer2;
    every->onDraw = [&](Vantor::Kestra::EmDrawContext&, int32_t) {
        labelsOfLayer2.push_back(MenuDrawLayers::Instance().GetRegistry(2)->GetCount());
    };
    scene.AddElement(sole);
    scene.AddElement(every);
    scene.Draw();
    EXPECT_EQ(sole->drawCalls, 1);
    EXPECT_EQ(every->drawCalls, 9);
    const std::vector<std::string> draws(log.end() - 2, log.end());
    EXPECT_EQ(draws, (std::vector<std::string>{"every draw 2", "sole draw 6"}));
    ASSERT_EQ(labelsOfLayer2.size(), 9u);
    EXPECT_EQ(labelsOfLayer2[2], 0u);
    EXPECT_EQ(labelsOfLayer2[3], 3u);
    EXPECT_EQ(labelsOfLayer2[8], 3u);
}

} // namespace
} // namespace Vantor::Velk::Menu
