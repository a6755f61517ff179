#include "engine/graphics/ModelGeometry.h"

#include "engine/core/NameLookup.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/MeshSetInstance.h"
#include "engine/graphics/NameTableInstance.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/VertexFormatList.h"
#include "tools/ModelGeometryWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

using ::Velk::Tools::GeometrySpec;

class ModelGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Create()); }
    void TearDown() override {
        vertices.reset();
        indices.reset();
        owner.FlushReleases();
        manager.Shutdown();
        device.Destroy();
    }

    GeometryBuffers Buffers() { return GeometryBuffers{vertices.get(), indices.get()}; }

    PublishedTestDevice device;
    GpuObjectManager manager;
    RenderManager owner;
    std::unique_ptr<VertexBufferTable> vertices = std::make_unique<VertexBufferTable>(4, &owner);
    std::unique_ptr<IndexBufferTable> indices = std::make_unique<IndexBufferTable>(4, &owner);
};

// Group "body": mesh "torso" with a part of 3 vertices and two index lists, a part without
// vertices, and a part with vertices and no index lists.
GeometrySpec ModelGeometryTestSpec(uint16_t major, uint16_t minor) {
    GeometrySpec spec;
    spec.major = major;
    spec.minor = minor;
    ::Velk::Tools::GeometryPartSpec drawn;
    drawn.formatId = 2;
    drawn.stride = 20;
    drawn.vertexCount = 3;
    drawn.vertices.assign(60, 1);
    drawn.name = "skin";
    drawn.byteA = 9;
    drawn.entries = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    drawn.indexLists = {{{0, 1, 2}, {"a", "b"}}, {{}, {}}};
    drawn.data[0] = 0xAB;
    ::Velk::Tools::GeometryPartSpec empty;
    empty.formatId = 999; // not in the vertex format list
    empty.name = "marker";
    ::Velk::Tools::GeometryPartSpec unindexed = drawn;
    unindexed.indexLists.clear();
    unindexed.name = "strip";
    ::Velk::Tools::GeometryMeshSpec mesh;
    mesh.name = "torso";
    mesh.data[47] = 0x5A;
    mesh.parts = {drawn, empty, unindexed};
    spec.groups = {{"body", {mesh}}};
    return spec;
}

TEST_F(ModelGeometryTest, BothLayoutsBuildTheSameInstance) {
    struct Case {
        uint16_t major;
        uint16_t minor;
        bool newer;
    };
    const Case cases[] = {{1, 1, true}, {2, 0, true}, {1, 0, false}, {1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        EXPECT_EQ(c.newer, IsNewerGeometryLayout(c.major, c.minor));
        const std::vector<uint8_t> block = ::Velk::Tools::WriteModelGeometry(ModelGeometryTestSpec(c.major, c.minor));
        const GeometryBuffers buffers = Buffers();
        ModelGeometry* geometry = InstantiateGeometry(block.data(), block.size(), 0, nullptr, &buffers);
        ASSERT_NE(nullptr, geometry);
        EXPECT_EQ(c.newer, geometry->newerLayout);
        ASSERT_EQ(1u, geometry->groupCount);
        EXPECT_STREQ("body", geometry->groupNames[0]);
        const GeometryMesh* mesh = geometry->groups[0]->meshes[0];
        EXPECT_STREQ("torso", mesh->name);
        EXPECT_EQ(0x5A, mesh->data[47]);
        ASSERT_EQ(3u, mesh->partCount);
        const GeometryPart* drawn = mesh->parts[0];
        EXPECT_EQ(0xAB, drawn->data[0]);
        EXPECT_STREQ("skin", drawn->name);
        EXPECT_EQ(20u, drawn->stride);
        EXPECT_EQ(3u, drawn->vertexCount);
        EXPECT_EQ(9, drawn->byteA);
        EXPECT_EQ(12, drawn->entries[11]);
        EXPECT_EQ(0u, drawn->drawsWithoutIndices);
        EXPECT_NE(GpuHandle::kNone, drawn->vertexHandle);
        ASSERT_EQ(2u, drawn->indexListCount);
        EXPECT_NE(GpuHandle::kNone, drawn->indexLists[0]->handle);
        EXPECT_STREQ("b", drawn->indexLists[0]->names[1]);
        EXPECT_EQ(GpuHandle::kNone, drawn->indexLists[1]->handle); // no indices
        const GeometryPart* empty = mesh->parts[1];
        EXPECT_EQ(1u, empty->drawsWithoutIndices);
        EXPECT_EQ(GpuHandle::kNone, empty->vertexHandle);
        EXPECT_EQ(-3, empty->formatIndex);
        EXPECT_EQ(1u, mesh->parts[2]->drawsWithoutIndices);
        EXPECT_EQ(2, vertices->GetTable().GetUsed());
        EXPECT_EQ(1, indices->GetTable().GetUsed());
        ReleaseGeometry(nullptr, geometry);
        EXPECT_EQ(0, vertices->GetTable().GetUsed());
        EXPECT_EQ(0, indices->GetTable().GetUsed());
    }
}

TEST_F(ModelGeometryTest, BadBlocksAreRefusedWithTheTablesUnchanged) {
    const std::vector<uint8_t> block = ::Velk::Tools::WriteModelGeometry(ModelGeometryTestSpec(1, 1));
    const GeometryBuffers buffers = Buffers();
    // Every cut of the block short of its end loses a record, a name or vertex data.
    for (size_t cut : {size_t{0}, size_t{16}, block.size() / 2, block.size() - 1}) {
        EXPECT_EQ(nullptr, InstantiateGeometry(block.data(), cut, 0, nullptr, &buffers)) << cut;
    }
    std::vector<uint8_t> wild = block;
    wild[20] = 0xFF; // the group table beyond the end
    wild[23] = 0x7F;
    EXPECT_EQ(nullptr, InstantiateGeometry(wild.data(), wild.size(), 0, nullptr, &buffers));
    EXPECT_EQ(0, vertices->GetTable().GetUsed());
    EXPECT_EQ(0, indices->GetTable().GetUsed());
    EXPECT_EQ(0u, GeometryInstanceSize(nullptr, 10));
}

TEST_F(ModelGeometryTest, TheRegistryKeepsCountedInstancesById) {
    const std::vector<uint8_t> block = ::Velk::Tools::WriteModelGeometry(ModelGeometryTestSpec(2, 0));
    const GeometryBuffers buffers = Buffers();
    GeometryRegistry registry;
    ModelGeometry* geometry = InstantiateGeometry(block.data(), block.size(), 7, &registry, &buffers);
    ASSERT_NE(nullptr, geometry);
    EXPECT_EQ(geometry, registry.Find(7));
    ++geometry->referenceCount;
    ReleaseGeometry(&registry, geometry); // count 2: only decremented
    EXPECT_EQ(geometry, registry.Find(7));
    EXPECT_EQ(1u, geometry->referenceCount);
    ReleaseGeometry(&registry, geometry);
    EXPECT_EQ(nullptr, registry.Find(7));
    EXPECT_EQ(0u, registry.GetCount());
    EXPECT_EQ(0, vertices->GetTable().GetUsed());
}

TEST_F(ModelGeometryTest, MeshSetsCountTheDominantPaletteEntry) {
    // Format 25: position, blend indices at byte 12, blend weights; stride 32.
    ASSERT_EQ(12, VertexFormatList::GetBlendIndexOffset(25));
    EXPECT_EQ(-1, VertexFormatList::GetBlendIndexOffset(0)); // one element
    EXPECT_EQ(-1, VertexFormatList::GetBlendIndexOffset(2)); // no blend indices
    ::Velk::Tools::MeshSetElementSpec element;
    element.formatId = 25;
    element.vertexCount = 4;
    element.stride = 32;
    element.vertices.assign(4 * 32, 0);
    const uint8_t values[4] = {5, 5, 30, 2}; // 30 lies outside the 24 bins
    for (int v = 0; v < 4; ++v) {
        element.vertices[static_cast<size_t>(v) * 32 + 15] = values[v];
    }
    element.countB = 2;
    element.indexLists = {{{0, 1, 2, 3, 3, 3, 40}, 24}, // 2 three times (index 40 is past the vertices)
                          {{0, 1}, 4},                   // 5 is beyond the palette size 4
                          {{2}, 24}};                    // only the uncounted 30
    const std::vector<uint8_t> block = ::Velk::Tools::WriteMeshSet({element});
    const size_t bytes = MeshSetInstanceSize(block.data(), block.size());
    ASSERT_GT(bytes, 0u);
    std::vector<uint64_t> memory((bytes + 7) / 8 + 2);
    const GeometryBuffers buffers = Buffers();
    EXPECT_EQ(nullptr, InstantiateMeshSet(memory.data(), bytes - 1, block.data(), block.size(), nullptr, 0, &buffers));
    MeshSetInstance* set = InstantiateMeshSet(memory.data(), bytes, block.data(), block.size(), nullptr, 0, &buffers);
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(1u, set->elementCount);
    const MeshSetElementInstance& e = set->elements[0];
    EXPECT_EQ(3, e.indexListCount);
    EXPECT_EQ(2, e.countB);
    EXPECT_NE(nullptr, e.bEntries[1]);
    EXPECT_EQ(2, e.dominantEntries[0]);
    EXPECT_EQ(-1, e.dominantEntries[1]);
    EXPECT_EQ(-1, e.dominantEntries[2]);
    EXPECT_NE(GpuHandle::kNone, e.vertexHandle);
    EXPECT_EQ(3, indices->GetTable().GetUsed());
    ReleaseMeshSet(set);
    EXPECT_EQ(0, indices->GetTable().GetUsed());
    EXPECT_EQ(0, vertices->GetTable().GetUsed());

    std::vector<uint8_t> cut(block.begin(), block.end() - 1);
    EXPECT_EQ(0u, MeshSetInstanceSize(cut.data(), cut.size()));
    EXPECT_EQ(nullptr, InstantiateMeshSet(memory.data(), bytes, block.data(), block.size(), cut.data(), cut.size(),
                                          &buffers)); // a bad override is refused too
    EXPECT_EQ(0, vertices->GetTable().GetUsed());
}

TEST(NameTableInstanceTest, FindsEveryNameThroughTheLookup) {
    const char* names[] = {"root", "spine", "head", "arm_l", "arm_r", "spine"};
    NameTableInstance* table = InstantiateNameTable(names, 6);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(6u, table->count);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(i, table->Find(names[i]));
    }
    EXPECT_EQ(-1, table->Find("tail"));
    EXPECT_EQ(-1, table->Find(nullptr));
    EXPECT_EQ(0u, table->entries[2].zero);
    ReleaseNameTable(table);
    NameTableInstance* none = InstantiateNameTable(nullptr, 0);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(-1, none->Find("root"));
    ReleaseNameTable(none);
    EXPECT_EQ(nullptr, InstantiateNameTable(nullptr, 2));
}

} // namespace
} // namespace Vantor
