#include "game/resource/GlyphBatch.h"

#include "game/resource/TextTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

using TextTesting::GlyphVertices;
using TextTesting::PacketsOf;
using TextTesting::ReadPackets;

void AddQuadAt(GlyphBatch& batch, float x) {
    batch.AddVertex(x + 1, 0, 0);
    batch.AddVertex(x + 1, 1, 0);
    batch.AddVertex(x, 1, 0);
    batch.AddVertex(x, 0, 0);
}

TEST(GlyphBatchTest, AQuadBecomesTwoTrianglesWithTheCurrentAttributes) {
    RecordingDrawContext recording(256);
    GlyphBatch batch;
    batch.Reset(&recording.draw);
    batch.colour = 0x80112233u;
    batch.channelMask = 0x0000FF00u;
    batch.u = 0.25f;
    batch.v = 0.5f;
    AddQuadAt(batch, 10.0f);
    EXPECT_EQ(6u, batch.GetCount());
    ASSERT_EQ(0, batch.Flush());
    const auto packets = ReadPackets(recording);
    const auto draws = PacketsOf(packets, PacketOpcode::DrawUser);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(4u, draws[0].Field(0)); // triangle list
    EXPECT_EQ(2u, draws[0].Field(1));
    EXPECT_EQ(28u, draws[0].Field(3));
    const auto vertices = GlyphVertices(packets);
    ASSERT_EQ(6u, vertices.size());
    // A, B, C, D, A, C
    const float xs[6] = {11, 11, 10, 10, 11, 10};
    const float ys[6] = {0, 1, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(xs[i], vertices[i].x) << i;
        EXPECT_FLOAT_EQ(ys[i], vertices[i].y) << i;
        EXPECT_EQ(0x80112233u, vertices[i].colour);
        EXPECT_EQ(0x0000FF00u, vertices[i].channelMask);
        EXPECT_FLOAT_EQ(0.25f, vertices[i].u);
        EXPECT_FLOAT_EQ(0.5f, vertices[i].v);
    }
}

TEST(GlyphBatchTest, FiftyQuadsFillTheBufferAndTheFiftyFirstFlushesFirst) {
    RecordingDrawContext recording(4096);
    GlyphBatch batch;
    batch.Reset(&recording.draw);
    for (int i = 0; i < 50; ++i) {
        AddQuadAt(batch, static_cast<float>(i));
    }
    EXPECT_EQ(300u, batch.GetCount());
    EXPECT_TRUE(PacketsOf(ReadPackets(recording), PacketOpcode::DrawUser).empty());
    batch.AddVertex(99, 0, 0);
    const auto draws = PacketsOf(ReadPackets(recording), PacketOpcode::DrawUser);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(100u, draws[0].Field(1));
    EXPECT_EQ(1u, batch.GetCount());
}

TEST(GlyphBatchTest, AQuadThatWouldSplitFlushesBeforeItsFirstCorner) {
    RecordingDrawContext recording(4096);
    GlyphBatch batch;
    batch.Reset(&recording.draw);
    batch.mode = 3; // plain triangle list: single vertices
    for (int i = 0; i < 297; ++i) {
        batch.AddVertex(static_cast<float>(i), 0, 0);
    }
    batch.mode = GlyphBatch::kModeQuads;
    AddQuadAt(batch, 500.0f);
    const auto draws = PacketsOf(ReadPackets(recording), PacketOpcode::DrawUser);
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(99u, draws[0].Field(1));
    EXPECT_EQ(6u, batch.GetCount());
}

TEST(GlyphBatchTest, FlushEdgeCases) {
    RecordingDrawContext recording(512);
    GlyphBatch batch;
    EXPECT_EQ(-1, batch.Flush()); // no draw context

    // An empty flush draws nothing and closes the batch; later vertices are ignored.
    batch.Reset(&recording.draw);
    EXPECT_EQ(0, batch.Flush());
    EXPECT_FALSE(batch.IsOpen());
    batch.AddVertex(1, 2, 3);
    EXPECT_EQ(0u, batch.GetCount());
    EXPECT_TRUE(ReadPackets(recording).empty());

    // Mode 2 closes without drawing.
    batch.Reset(&recording.draw);
    batch.mode = GlyphBatch::kModeSuppressed;
    batch.AddVertex(1, 2, 3);
    EXPECT_EQ(0, batch.Flush());
    EXPECT_TRUE(ReadPackets(recording).empty());

    // A second flush without a reset draws the same vertices again.
    batch.Reset(&recording.draw);
    AddQuadAt(batch, 0.0f);
    batch.Flush();
    batch.Flush();
    const auto draws = PacketsOf(ReadPackets(recording), PacketOpcode::DrawUser);
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(2u, draws[1].Field(1));
}

} // namespace
} // namespace Vantor::Velk
