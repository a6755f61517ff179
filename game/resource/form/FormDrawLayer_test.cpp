#include "game/resource/form/FormDrawLayer.h"

#include "engine/core/Matrix44.h"
#include "engine/graphics/DrawContext.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(FormDrawLayerTest, LayersAndDepthModesByLineType) {
    FormDrawLayer layer;
    layer.ResetState();
    struct Case {
        int32_t type;
        int32_t layer;
        int32_t mode;
    };
    const Case cases[] = {{0, 12, 0},   {1, 12, 0},   {3, 12, 0},  {7, 12, 0},   {24, 13, 0}, {9, 14, 13},
                          {8, 15, 6},   {15, 15, 13}, {4, 14, 5},  {5, 14, 5},   {2, 14, 0},  {16, 14, 0},
                          {10, 14, -1}, {23, 14, -1}, {30, 14, -1}, {20, 14, 13}, {22, 14, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.layer, layer.LayerOf(c.type)) << c.type;
        EXPECT_EQ(c.mode, FormDrawLayer::DepthModeOf(c.type)) << c.type;
    }
    layer.SetFlags(FormDrawLayer::kUseBaseLayer);
    EXPECT_EQ(12, layer.LayerOf(8));
    layer.SetFlags(FormDrawLayer::kUseFixedLayer | FormDrawLayer::kUseBaseLayer);
    layer.SetFixedLayer(2);
    EXPECT_EQ(2, layer.LayerOf(8)); // Effect lines too
    EXPECT_EQ(2, FormDrawLayer::DefaultLayerOf(0));
}

TEST(FormDrawLayerTest, WithoutAnInstanceTheDefaultsHold) {
    ASSERT_EQ(nullptr, FormDrawLayer::GetInstance());
    EXPECT_EQ(15, FormDrawLayer::DefaultLayerOf(8));
    EXPECT_EQ(12, FormDrawLayer::DefaultLayerOf(0));
}

TEST(FormDrawLayerTest, PushSetsLayerAndModeAndAFullStackDropsThePush) {
    FormDrawLayer layer;
    layer.ResetState();
    Kestra::EmDrawContext context;
    context.commandContext.SetLayer(3);
    layer.Push(&context, 8);
    EXPECT_EQ(15u, context.commandContext.GetState().layer);
    EXPECT_EQ(6u, context.commandContext.GetState().group);
    EXPECT_EQ(1u, context.commandContext.GetStackDepth());
    EXPECT_EQ(8, layer.GetLastType());
    layer.Push(&context, 10); // mode unchanged
    EXPECT_EQ(14u, context.commandContext.GetState().layer);
    EXPECT_EQ(6u, context.commandContext.GetState().group);
    for (int i = 0; i < 40; ++i) {
        layer.Push(&context, 9);
    }
    EXPECT_EQ(31u, context.commandContext.GetStackDepth());
    EXPECT_EQ(13u, context.commandContext.GetState().group);
    layer.Push(nullptr, 3); // no context: only the type is recorded
    EXPECT_EQ(3, layer.GetLastType());
}

TEST(FormDrawLayerTest, DepthKeysRunFromTheFarEndToTheNearEnd) {
    const Matrix44 projection = Matrix44::Perspective(0.8f, 16.0f / 9.0f, 1.0f, 101.0f);
    const float a = projection.m[2][2];
    const float b = projection.m[3][2];
    EXPECT_NEAR(1, FormDrawLayer::DepthKeyOf(101.0f, a, b), 2); // the far end (float rounding of the range)
    EXPECT_EQ(1u, FormDrawLayer::DepthKeyOf(500.0f, a, b)); // clamped to far
    EXPECT_NEAR(0xffffe, FormDrawLayer::DepthKeyOf(1.0f, a, b), 2);
    EXPECT_NEAR(0xffffe, FormDrawLayer::DepthKeyOf(-3.0f, a, b), 2); // clamped to near
    EXPECT_NEAR(0x7ffff, FormDrawLayer::DepthKeyOf(51.0f, a, b), 4);
    EXPECT_EQ(1u, FormDrawLayer::DepthKeyOf(5.0f, 0.0f, 0.0f)); // no projection

    Kestra::EmDrawContext context;
    context.viewState.projection = projection;
    context.viewState.view = Matrix44::Identity();
    Matrix44 world = Matrix44::Identity();
    world.m[3][2] = 51.0f;
    FormDrawLayer::SetDepthKey(&context, world, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(FormDrawLayer::DepthKeyOf(51.0f, a, b), context.commandContext.GetState().order);
    FormDrawLayer::SetDepthKey(nullptr, world, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
}

} // namespace
} // namespace Vantor::Velk
