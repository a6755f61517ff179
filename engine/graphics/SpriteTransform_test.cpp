#include "engine/graphics/SpriteTransform.h"

#include "engine/graphics/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(SpriteTransformTest, AccumulateTranslatesScalesAndSaturatesColours) {
    SpriteTransform parent;
    parent.x = 10.0f;
    parent.scaleX = 2.0f;
    parent.rotation = 90.0f;
    parent.SetPackedAddColour(200);
    SpriteTransform child;
    child.x = 1.0f;
    child.scaleY = 3.0f;
    child.rotation = 10.0f;
    child.SetPackedAddColour(100 | 7u << 8);
    child.colours[2][1] = 0.5f;
    child.flags = SpriteTransformFlag::kNoColours;
    parent.Accumulate(child);
    EXPECT_NEAR(parent.x, 10.0f, 1e-5f); // (2, 0) turned by 90 degrees
    EXPECT_NEAR(parent.y, 2.0f, 1e-5f);
    EXPECT_EQ(parent.scaleY, 3.0f);
    EXPECT_EQ(parent.rotation, 100.0f);
    EXPECT_EQ(parent.addColour[0], 255); // 200 + 100 saturates
    EXPECT_EQ(parent.addColour[1], 7);
    EXPECT_EQ(parent.colours[2][1], 0.5f);
    EXPECT_EQ(parent.flags, SpriteTransformFlag::kNoColours);

    SpriteTransform absolute;
    absolute.flags = SpriteTransformFlag::kAbsolutePosition | SpriteTransformFlag::kReplaceScale;
    absolute.Accumulate(child);
    EXPECT_EQ(absolute.x, 1.0f);
    EXPECT_EQ(absolute.rotation, 10.0f);
}

TEST(SpriteTransformTest, TransformPointAndColours) {
    SpriteTransform t;
    t.rotation = 90.0f;
    t.x = 5.0f;
    t.offsetY = 1.0f;
    float x = 1.0f, y = 0.0f, z = 0.0f;
    t.TransformPoint(x, y, z);
    EXPECT_NEAR(x, 5.0f, 1e-5f);
    EXPECT_NEAR(y, 2.0f, 1e-5f);
    t.flags = SpriteTransformFlag::kNoPointTransform;
    x = 1.0f;
    y = 0.0f;
    t.TransformPoint(x, y, z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);

    float c[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    uint32_t add = 250;
    t.colours[0][0] = 0.25f;
    t.SetPackedAddColour(10);
    t.ApplyColours(c[0], c[1], c[2], c[3], add);
    EXPECT_EQ(c[0][0], 0.25f);
    EXPECT_EQ(add, 255u);
}

TEST(SpriteTransformTest, HitAreasOfEachKind) {
    SpriteHitArea rect;
    rect.kind = 1;
    rect.left = -10.0f;
    rect.right = 10.0f;
    rect.top = -5.0f;
    rect.bottom = 5.0f;
    rect.originX = 100.0f;
    EXPECT_EQ(rect.Contains(109.0f, 4.0f), 1);
    EXPECT_EQ(rect.Contains(111.0f, 0.0f), 0);
    rect.rotation = 90.0f; // now 10 wide, 20 high
    EXPECT_EQ(rect.Contains(100.0f, 9.0f), 1);
    EXPECT_EQ(rect.Contains(109.0f, 0.0f), 0);
    SpriteHitArea circle;
    circle.kind = 2;
    circle.centreX = 3.0f;
    EXPECT_EQ(circle.Contains(3.0f, 0.0f), 1); // radius 0: only its centre
    EXPECT_EQ(circle.Contains(3.1f, 0.0f), 0);
    SpriteHitArea none;
    EXPECT_EQ(none.Contains(0.0f, 0.0f), 0);
}

TEST(SpriteTransformTest, TheStackCopiesTheTopAndDropsPushesWhenFull) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    SpritePoolSizes sizes;
    sizes.transformStack = 3;
    renderer.Initialize(&sizes);
    EXPECT_EQ(renderer.GetTransformCount(), 1); // the default record
    renderer.TopTransform()->x = 4.0f;
    PushSpriteTransform();
    EXPECT_EQ(CurrentSpriteTransform()->x, 4.0f);
    CurrentSpriteTransform()->x = 8.0f;
    PushSpriteTransform();
    PushSpriteTransform(); // full: dropped and counted, the lock is still taken
    EXPECT_EQ(renderer.GetTransformCount(), 3);
    EXPECT_EQ(renderer.GetDroppedPushes(), 1);
    EXPECT_EQ(renderer.GetSpriteLock().Depth(), 3);
    PopSpriteTransform(); // takes back the dropped push: the parent's record stays on top
    EXPECT_EQ(renderer.GetTransformCount(), 3);
    EXPECT_EQ(CurrentSpriteTransform()->x, 8.0f);
    PopSpriteTransform();
    EXPECT_EQ(CurrentSpriteTransform()->x, 8.0f);
    PopSpriteTransform();
    EXPECT_EQ(CurrentSpriteTransform()->x, 4.0f);
    EXPECT_EQ(renderer.GetSpriteLock().Depth(), 0);
    PopSpriteTransform(); // without the lock: nothing
    EXPECT_EQ(renderer.GetTransformCount(), 1);
    AcquireSpriteLock();
    PopSpriteTransform();
    EXPECT_EQ(renderer.GetTransformCount(), 0);
    EXPECT_EQ(CurrentSpriteTransform(), nullptr);
    PushSpriteTransform(); // an empty stack copies the default record
    EXPECT_EQ(CurrentSpriteTransform()->x, 0.0f);
    PopSpriteTransform();
    AcquireSpriteLock();
    PopSpriteTransform(); // an empty stack only releases the lock
    EXPECT_EQ(renderer.GetTransformCount(), 0);
    EXPECT_EQ(renderer.GetSpriteLock().Depth(), 0);
    renderer.Finalize();
}

TEST(SpriteTransformTest, ScreenProjectionAndMargins) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    const float screen[4] = {960.0f, 720.0f, 0.0f, 0.0f};
    renderer.SetScreen(screen);
    const Matrix44& p = renderer.GetProjection();
    // Rows dotted with (x, y, 0, 1): (0, 0) maps to (-1, 1) and (960, 720) to (1, -1).
    EXPECT_FLOAT_EQ(0.0f * p.m[0][0] + p.m[0][3], -1.0f);
    EXPECT_FLOAT_EQ(0.0f * p.m[1][1] + p.m[1][3], 1.0f);
    EXPECT_FLOAT_EQ(960.0f * p.m[0][0] + p.m[0][3], 1.0f);
    EXPECT_FLOAT_EQ(720.0f * p.m[1][1] + p.m[1][3], -1.0f);
    const float viewport[4] = {10.0f, 20.0f, 800.0f, 600.0f};
    renderer.SetViewportRect(viewport);
    const float* margins = renderer.GetMargins();
    EXPECT_EQ(margins[0], -10.0f);
    EXPECT_EQ(margins[2], 160.0f);
    EXPECT_EQ(margins[4], 75.0f);
    EXPECT_EQ(margins[5], 50.0f);
    renderer.SetScreen(nullptr);
    renderer.SetViewportRect(nullptr);
    float back[4];
    renderer.GetScreen(back);
    EXPECT_EQ(back[0], 1280.0f);
}

} // namespace
} // namespace Vantor
