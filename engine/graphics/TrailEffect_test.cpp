#include "engine/graphics/TrailEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// A resource with `count` track descriptors of 176 bytes at offset 32.
struct TrailEffectFixtureResource {
    std::vector<uint8_t> bytes;

    explicit TrailEffectFixtureResource(int16_t count) : bytes(32 + 176 * static_cast<size_t>(count), 0) {
        std::memcpy(bytes.data() + 12, &count, 2);
        const uint32_t offset = 32;
        std::memcpy(bytes.data() + 16, &offset, 4);
    }
    uint8_t* Descriptor(int32_t i) { return bytes.data() + 32 + 176 * static_cast<size_t>(i); }
    void SetName(int32_t i, const char* name) { std::strcpy(reinterpret_cast<char*>(Descriptor(i) + 32), name); }
    void SetLengths(int32_t i, int16_t a, int16_t b, int16_t c) {
        std::memcpy(Descriptor(i) + 160, &a, 2);
        std::memcpy(Descriptor(i) + 94, &b, 2);
        std::memcpy(Descriptor(i) + 90, &c, 2);
    }
};

class TrailEffectFixtureProvider final : public TrailProvider {
public:
    void GetMatrixA(float out[16], int32_t first, int32_t second) override { Fill(out, 16, 1.0f, first, second); }
    void GetMatrixB(float out[16], int32_t first, int32_t second) override { Fill(out, 16, 2.0f, first, second); }
    void GetRotation(float out[4], int32_t first, int32_t second) override { Fill(out, 4, 3.0f, first, second); }
    int32_t FindNode(const char* name) override {
        names.push_back(name);
        return std::string(name) == "missing" ? -1 : 7;
    }
    int32_t FindNodeFor(const uint8_t* descriptor) override {
        descriptors.push_back(descriptor);
        return 4;
    }
    std::vector<std::string> names;
    std::vector<const uint8_t*> descriptors;
    std::vector<int32_t> arguments;

private:
    void Fill(float* out, int n, float value, int32_t first, int32_t second) {
        arguments.insert(arguments.end(), {first, second});
        for (int i = 0; i < n; ++i) {
            out[i] = value;
        }
    }
};

struct TrailEffectFixture {
    TrailEffectFixtureResource resource{2};
    TrailTrack tracks[2];
    TrailPoint points[2][4];
    TrailEffect effect;

    TrailEffectFixture() {
        effect.resource = resource.bytes.data();
        effect.tracks = tracks;
        for (int t = 0; t < 2; ++t) {
            tracks[t].descriptor = resource.Descriptor(t);
            tracks[t].points = points[t];
            tracks[t].capacity = 4;
        }
    }
};

TEST(TrailEffectTest, FreshRecordsAndFixedPointSpeedAndTime) {
    TrailEffectFixture f;
    EXPECT_EQ(0x10000, f.effect.step);
    EXPECT_EQ(0x10000, f.effect.timeScale);
    EXPECT_EQ(1.0f, f.effect.inverseMatrix[15]);
    f.effect.SetSpeed(0.5f);
    EXPECT_EQ(0x8000, f.effect.step);
    f.tracks[1].time = 5;
    f.effect.Advance(1.0f / 60.0f);
    EXPECT_EQ(1092, f.tracks[0].time);
    EXPECT_EQ(1097, f.tracks[1].time);
}

TEST(TrailEffectTest, SetPositionKeepsThePointsInTheWorldOnlyWhenAsked) {
    TrailEffectFixture f;
    f.tracks[0].pointCount = 2;
    f.tracks[0].ringStart = 0; // newest at 0, the one before at 3
    f.points[0][0].centre[0] = 1.0f;
    f.points[0][3].centre[0] = 2.0f;
    f.points[0][1].centre[0] = 9.0f; // outside the ring's points
    const float moved[4] = {10.0f, 0.0f, 0.0f, 1.0f};
    f.effect.SetPosition(moved, 0);
    EXPECT_EQ(1.0f, f.points[0][0].centre[0]); // the points move with the instance
    EXPECT_EQ(10.0f, f.effect.GetTransform()[12]);
    EXPECT_FLOAT_EQ(-10.0f, f.effect.inverseMatrix[12]);

    const float again[4] = {15.0f, 0.0f, 0.0f, 1.0f};
    f.effect.SetPosition(again, 1);
    EXPECT_EQ(-4.0f, f.points[0][0].centre[0]);
    EXPECT_EQ(-3.0f, f.points[0][3].centre[0]);
    EXPECT_EQ(9.0f, f.points[0][1].centre[0]);
    EXPECT_EQ(1.0f, f.points[0][0].centre[3]);
    EXPECT_FLOAT_EQ(-15.0f, f.effect.inverseMatrix[12]);

    const float scale[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    f.effect.SetTransform(scale);
    EXPECT_FLOAT_EQ(0.5f, f.effect.inverseMatrix[0]);
    EXPECT_FLOAT_EQ(0.25f, f.effect.inverseMatrix[5]);
    EXPECT_FLOAT_EQ(-0.5f, f.effect.inverseMatrix[13]);
}

TEST(TrailEffectTest, FinishedOnlyWithoutActiveTracksAndWithoutPoints) {
    TrailEffectFixture f;
    EXPECT_EQ(1, f.effect.IsFinished());
    f.tracks[1].pointCount = 1;
    EXPECT_EQ(0, f.effect.IsFinished());
    f.tracks[1].pointCount = 0;
    f.tracks[0].active = 1;
    EXPECT_EQ(0, f.effect.IsFinished());
    TrailEffect none;
    EXPECT_EQ(1, none.IsFinished());
}

TEST(TrailEffectTest, LengthIsTheLongestTrack) {
    TrailEffectFixture f;
    f.resource.SetLengths(0, 10, 5, 1);
    f.resource.SetLengths(1, 30, -2, 0);
    EXPECT_EQ(28, f.effect.GetLength());
    TrailEffect none;
    EXPECT_EQ(0, none.GetLength());
}

TEST(TrailEffectTest, TrackEnabledFlagsOneOrEveryTrack) {
    TrailEffectFixture f;
    f.effect.SetTrackEnabled(-1, 0);
    EXPECT_NE(0u, f.tracks[0].flags & TrailTrack::kDisabled);
    EXPECT_NE(0u, f.tracks[1].flags & TrailTrack::kDisabled);
    f.effect.SetTrackEnabled(1, 1);
    EXPECT_EQ(0u, f.tracks[1].flags & TrailTrack::kDisabled);
    EXPECT_NE(0u, f.tracks[0].flags & TrailTrack::kDisabled);
    f.effect.SetTrackEnabled(2, 1); // beyond the count
    EXPECT_NE(0u, f.tracks[0].flags & TrailTrack::kDisabled);
}

TEST(TrailEffectTest, BindLooksNodesUpByNameOrByDescriptor) {
    TrailEffectFixture f;
    f.resource.SetName(0, "hand");
    f.resource.Descriptor(0)[88] = 0x5; // axes 0 and 2 free
    f.resource.SetName(1, "missing");
    f.tracks[0].active = 1;
    f.tracks[1].active = 1;
    TrailEffectFixtureProvider provider;

    f.effect.Bind(&provider); // not by name: both by descriptor
    EXPECT_EQ(2u, provider.descriptors.size());
    EXPECT_EQ(4, f.tracks[0].nodeIndex);
    EXPECT_EQ(0.0f, f.tracks[0].freeAxes[0]);

    f.effect.bindByName = 1;
    f.effect.Bind(&provider);
    EXPECT_EQ((std::vector<std::string>{"hand", "missing"}), provider.names);
    EXPECT_EQ(7, f.tracks[0].nodeIndex);
    EXPECT_EQ(-1.0f, f.tracks[0].freeAxes[0]);
    EXPECT_EQ(0.0f, f.tracks[0].freeAxes[1]);
    EXPECT_EQ(-1.0f, f.tracks[0].freeAxes[2]);
    EXPECT_NE(0u, f.tracks[0].flags & TrailTrack::kBoundByName);
    EXPECT_EQ(1, f.tracks[0].active);
    EXPECT_EQ(-1, f.tracks[1].nodeIndex);
    EXPECT_EQ(0, f.tracks[1].active); // no node: deactivated

    float matrix[16];
    float rotation[4];
    f.effect.GetProviderMatrixB(matrix, 3, 4);
    f.effect.GetProviderRotation(rotation, 5, 6);
    EXPECT_EQ(2.0f, matrix[9]);
    EXPECT_EQ(3.0f, rotation[3]);
    EXPECT_EQ((std::vector<int32_t>{3, 4, 5, 6}), provider.arguments);
    TrailEffect unbound;
    unbound.GetProviderMatrixA(matrix, 0, 0);
    unbound.GetProviderRotation(rotation, 0, 0);
    EXPECT_EQ(1.0f, matrix[0]);
    EXPECT_EQ(0.0f, matrix[1]);
    EXPECT_EQ(1.0f, rotation[3]);
    EXPECT_EQ(0.0f, rotation[0]);
}

TEST(TrailEffectTest, CopyingAPointKeepsTheDestinationsOwnEntries) {
    TrailPoint source;
    source.centre[1] = 4.0f;
    source.totalTime = 9;
    source.links = reinterpret_cast<TrailForceLink*>(0x10);
    TrailPoint destination;
    destination.links = reinterpret_cast<TrailForceLink*>(0x20);
    CopyTrailPoint(destination, source);
    EXPECT_EQ(4.0f, destination.centre[1]);
    EXPECT_EQ(9, destination.totalTime);
    EXPECT_EQ(reinterpret_cast<TrailForceLink*>(0x20), destination.links);
}

} // namespace
} // namespace Vantor
