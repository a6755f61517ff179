#include "engine/graphics/PoseBuffer.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

struct PoseBufferDeleter {
    void operator()(PoseBuffer* buffer) const { PoseBuffer::Destroy(buffer); }
};
using PoseBufferPtr = std::unique_ptr<PoseBuffer, PoseBufferDeleter>;

TEST(PoseBufferTest, SizesAndOffsetsFollowTheLayout) {
    struct Case {
        uint32_t bones, groups, materials;
        uint64_t size;
        uint32_t offsets[6];
    };
    const Case cases[] = {
        {40, 3, 2, 5760, {48, 112, 240, 240 + 64 * 40, 240 + 128 * 40, 240 + 128 * 40 + 16}},
        {0, 0, 0, 256, {48, 112, 0, 0, 0, 0}},
        {0, 5, 1, 512, {48, 112, 0, 0, 176, 208}},
        {1, 0, 0, 384, {48, 112, 240, 304, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.size, PoseBuffer::ComputeSize(c.bones, c.groups, c.materials)) << c.bones;
        PoseBufferPtr buffer(PoseBuffer::Create(c.bones, c.groups, c.materials, nullptr));
        ASSERT_NE(nullptr, buffer);
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(c.offsets[i], buffer->GetOffset(i)) << c.bones << " field " << i;
        }
        // Everything the buffer holds lies inside it.
        uint64_t end = 176;
        if (c.bones != 0) {
            end = 240 + 128 * uint64_t{c.bones};
        }
        if (c.materials != 0) {
            end = buffer->GetOffset(5) + 144 * uint64_t{c.materials};
        } else if (c.groups != 0) {
            end = buffer->GetOffset(4) + 4 * uint64_t{c.groups};
        }
        EXPECT_LE(end, c.size) << c.bones;
        EXPECT_EQ(1, buffer->IsOwned());
        EXPECT_EQ(0, buffer->IsSkinned());
        EXPECT_EQ(c.bones, buffer->GetBoneCount());
    }
    PoseBufferPtr withBones(PoseBuffer::Create(2, 1, 1, nullptr));
    ASSERT_NE(nullptr, withBones->Identity());
    EXPECT_EQ(Matrix44::Identity(), *withBones->Identity());
    EXPECT_EQ(0, withBones->Selection()[0]);
    EXPECT_EQ(0u, withBones->Materials()[0].overrideMask);
}

TEST(PoseBufferTest, APlacedBufferIsNotOwnedAndAFailedAllocationGivesNull) {
    alignas(16) static uint8_t place[512];
    std::fill(std::begin(place), std::end(place), 0xEE);
    PoseBuffer* placed = PoseBuffer::Create(0, 5, 1, place);
    ASSERT_EQ(reinterpret_cast<PoseBuffer*>(place), placed);
    EXPECT_EQ(0, placed->IsOwned());
    EXPECT_EQ(0, placed->Selection()[4]);
    PoseBuffer::Destroy(placed); // left to the caller
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(nullptr, PoseBuffer::Create(1, 1, 1, nullptr));
}

TEST(PoseBufferTest, CopyFromTakesTheMaskedPartsUpToTheSmallerCounts) {
    PoseBufferPtr source(PoseBuffer::Create(40, 4, 3, nullptr));
    PoseBufferPtr target(PoseBuffer::Create(30, 2, 5, nullptr));
    for (uint32_t i = 0; i < 40; ++i) {
        source->BoneMatrices()[i].m[3][0] = static_cast<float>(i + 1);
        source->SkinningMatrices()[i].m[3][1] = static_cast<float>(i + 100);
    }
    source->SetSkinned(1);
    source->InstanceTransform().m[3][2] = 7.0f;
    source->Selection()[1] = 3;
    source->Materials()[2].overrideMask = 0x81;

    target->CopyFrom(*source, PoseBuffer::kCopyBones | PoseBuffer::kCopySkinning);
    EXPECT_EQ(30.0f, target->BoneMatrices()[29].m[3][0]);
    EXPECT_EQ(129.0f, target->SkinningMatrices()[29].m[3][1]);
    EXPECT_EQ(1, target->IsSkinned());
    EXPECT_EQ(0.0f, target->InstanceTransform().m[3][2]); // not in the mask
    EXPECT_EQ(0, target->Selection()[1]);

    target->CopyFrom(*source,
                     PoseBuffer::kCopyInstanceTransform | PoseBuffer::kCopySelection | PoseBuffer::kCopyMaterials);
    EXPECT_EQ(7.0f, target->InstanceTransform().m[3][2]);
    EXPECT_EQ(3, target->Selection()[1]);
    EXPECT_EQ(0x81u, target->Materials()[2].overrideMask);
    EXPECT_EQ(0u, target->Materials()[3].overrideMask);
}

} // namespace
} // namespace Vantor
