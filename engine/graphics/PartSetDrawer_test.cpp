#include "engine/graphics/PartSetDrawer.h"

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/MaterialBinding.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/MaterialSetRegistry.h"
#include "engine/graphics/ModelGeometry.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/PartSet.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/TextureSamplers.h"
#include "tools/ModelGeometryWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::GeometryGroupSpec;
using Velk::Tools::GeometryIndexListSpec;
using Velk::Tools::GeometryMeshSpec;
using Velk::Tools::GeometryPartSpec;
using Velk::Tools::GeometrySpec;

std::array<uint8_t, 12> TextureRecord(uint8_t texture, uint8_t address, uint8_t filter, float a, float b) {
    std::array<uint8_t, 12> record{};
    record[1] = texture;
    record[2] = address;
    record[3] = filter;
    std::memcpy(record.data() + 4, &a, 4);
    std::memcpy(record.data() + 8, &b, 4);
    return record;
}

// Bounds of a part around `centre` with half size 1.
std::array<uint8_t, 48> PartBounds(float x, float y, float z) {
    const float values[12] = {x, y, z, 1, x - 1, y - 1, z - 1, 1, x + 1, y + 1, z + 1, 0};
    std::array<uint8_t, 48> data{};
    std::memcpy(data.data(), values, sizeof(values));
    return data;
}

GeometryPartSpec Part(const char* material, uint8_t strip, std::vector<GeometryIndexListSpec> lists) {
    GeometryPartSpec part;
    part.data = PartBounds(0, 0, 5);
    part.formatId = 0x55;
    part.stride = 12;
    part.vertexCount = 4;
    part.vertices.assign(48, 0);
    part.name = material;
    part.byteA = strip;
    part.indexLists = std::move(lists);
    return part;
}

GeometryIndexListSpec List(uint32_t indices, std::vector<std::string> names) {
    GeometryIndexListSpec list;
    list.indices.assign(indices, 0);
    list.names = std::move(names);
    return list;
}

// One group, one mesh "body": part 0 "Skin" (a list: batches of 9 and 12 indices, two texture
// slots), part 1 "eyes" (a strip of 10 indices), part 2 "Skin" again without indices.
GeometrySpec TestGeometry() {
    GeometrySpec spec;
    GeometryMeshSpec mesh;
    mesh.name = "body";
    GeometryPartSpec skin = Part("Skin", 0, {List(9, {"n1", "n2"}), List(12, {"n3"})});
    skin.entries.push_back(TextureRecord(0, 0x21, 0x12, 0.5f, 0.25f));
    skin.entries.push_back(TextureRecord(1, 0x00, 0x20, 2.0f, 3.0f));
    mesh.parts.push_back(skin);
    mesh.parts.push_back(Part("eyes", 1, {List(10, {})}));
    GeometryPartSpec empty = Part("Skin", 0, {});
    empty.vertexCount = 0;
    empty.vertices.clear();
    mesh.parts.push_back(empty);
    spec.groups.push_back(GeometryGroupSpec{"g", {mesh}});
    return spec;
}

struct GeometryDeleter {
    void operator()(ModelGeometry* geometry) const { ReleaseGeometry(nullptr, geometry); }
};
struct SetDeleter {
    void operator()(PartSet* set) const { PartSet::Destroy(set); }
};
struct MaterialSetDeleter {
    void operator()(MaterialSet* set) const { MaterialSet::Release(set); }
};

class PartSetDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        RenderManagerParams params;
        params.textureTableSize = 4;
        params.samplerPoolSize = 6;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        RenderManager::GetInstance().Initialize(params);
        m_image = Velk::Tools::WriteModelGeometry(TestGeometry());
        m_geometry.reset(InstantiateGeometry(m_image.data(), m_image.size(), 0, nullptr));
        ASSERT_NE(nullptr, m_geometry);
        m_set.reset(PartSet::Create(m_geometry.get()));
        ASSERT_NE(nullptr, m_set);
        m_materials.reset(MaterialSet::Create());
    }
    void TearDown() override {
        m_set.reset();
        m_materials.reset();
        m_geometry.reset();
        RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
        m_device.Destroy();
    }

    PartSetMesh& Mesh() { return m_set->groups[0].meshes[0]; }
    PartSetSubmesh& Submesh(uint32_t index) { return Mesh().submeshes[index]; }
    static int32_t SamplersInUse() { return SamplerStatePool::GetInstance()->GetUsed(); }

    // Draws sub-mesh `index` through a drawer set up by `prepare` and returns the packets.
    template <class Prepare> std::vector<RecordedPacket> Draw(uint32_t index, Prepare prepare) {
        RecordingDrawContext recording(8192);
        PartSetDrawer drawer(recording.draw);
        prepare(recording.draw, drawer);
        drawer.BeginSet(*m_set);
        drawer.SetMeshMatrix(Mesh());
        drawer.DrawSubmesh(Submesh(index));
        std::vector<RecordedPacket> packets = ReadRecordedPackets(recording);
        ReleaseRecordedPackets(recording.packets.data(), recording.packets.data() + recording.Words());
        return packets;
    }

    PublishedTestDevice m_device;
    GpuObjectManager m_objects;
    std::vector<uint8_t> m_image;
    std::unique_ptr<ModelGeometry, GeometryDeleter> m_geometry;
    std::unique_ptr<PartSet, SetDeleter> m_set;
    std::unique_ptr<MaterialSet, MaterialSetDeleter> m_materials;
};

std::vector<float> Floats(const uint64_t* words, size_t count) {
    std::vector<float> values(count);
    std::memcpy(values.data(), words, count * sizeof(float));
    return values;
}

TEST(PartSamplerDescriptionTest, RecordBytesGiveAddressModesAndFilters) {
    struct Case {
        uint8_t address;
        uint8_t filter;
        bool overridden;
        int32_t u, v, min, mag, mip;
    };
    const Case cases[] = {
        {0x00, 0x00, false, 1, 1, 1, 1, 2}, // wrap, point
        {0x21, 0x12, false, 2, 3, 2, 1, 2}, // U mirror, V clamp; linear minification
        {0x32, 0x23, false, 3, 3, 2, 2, 2}, // 3 counts as 2 for both bytes
        {0xF3, 0x31, false, 3, 3, 1, 2, 2}, // high bits of each field ignored
        {0x10, 0x22, true, 1, 2, 1, 1, 0},  // the material sets the filters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.address} << "/" << int{c.filter});
        const SamplerDescription d = PartSamplerDescription(c.address, c.filter, c.overridden);
        EXPECT_EQ(c.u, d.addressU);
        EXPECT_EQ(c.v, d.addressV);
        EXPECT_EQ(1, d.addressW);
        EXPECT_EQ(c.min, d.minFilter);
        EXPECT_EQ(c.mag, d.magFilter);
        EXPECT_EQ(c.mip, d.mipFilter);
        EXPECT_EQ(0xFFFFFFFFu, d.borderColour);
    }
}

TEST_F(PartSetDrawerTest, CreateBuildsTheWithoutMaterialSamplersAndDestroyGivesThemBack) {
    EXPECT_EQ(2, Submesh(0).samplers.slotCount);
    EXPECT_EQ(0, Submesh(1).samplers.slotCount);
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_NE(GpuHandle::kNone, Submesh(0).samplers.withoutMaterial[k]);
        EXPECT_EQ(GpuHandle::kNone, Submesh(0).samplers.withMaterial[k]);
    }
    m_materials->AddSlot("skin", -1);
    m_set->BindMaterialSet(m_materials.get());
    EXPECT_GT(SamplersInUse(), 0);
    m_set.reset();
    EXPECT_EQ(0, SamplersInUse());
}

TEST_F(PartSetDrawerTest, SubmeshesBindTheLastSlotOfTheirNameIgnoringCase) {
    m_materials->AddSlot("SKIN", -1);
    m_materials->AddSlot("Other", -1);
    m_materials->AddSlot("skin", -1);
    Material& chosen = *m_materials->GetMaterial(2);
    chosen.renderState.filterMask = 0x1;
    m_set->BindMaterialSet(m_materials.get());
    ASSERT_NE(nullptr, m_set->binding);
    EXPECT_EQ(m_materials.get(), m_set->binding->set);
    EXPECT_EQ(3u, m_set->binding->colours.size());
    EXPECT_EQ(2, Submesh(0).materialIndex);
    EXPECT_EQ(-1, Submesh(1).materialIndex);
    EXPECT_EQ(2, Submesh(2).materialIndex);
    EXPECT_EQ(0x55u, chosen.inheritedValue);
    EXPECT_EQ(0u, m_materials->GetMaterial(0)->inheritedValue);
    EXPECT_EQ(&chosen, Submesh(0).samplers.material);
    EXPECT_NE(GpuHandle::kNone, Submesh(0).samplers.withMaterial[0]);
    EXPECT_NE(GpuHandle::kNone, Submesh(0).samplers.withMaterial[1]);

    m_set->BindMaterialSet(nullptr);
    EXPECT_EQ(-1, Submesh(0).materialIndex);
    EXPECT_EQ(nullptr, m_set->binding->set);
    EXPECT_EQ(1, m_set->BindMaterials(nullptr));
}

TEST_F(PartSetDrawerTest, BeginSetHandsOutTheSetsMaterialsTexturesAndCulling) {
    TexturePack* pack = TexturePack::Create();
    struct Case {
        bool binding;
        bool pack;
        bool skinned;
        uint32_t flagsBefore;
        uint32_t flagsAfter;
        int32_t cull;
    };
    const Matrix44 skinning[1] = {Matrix44::Identity()};
    const Case cases[] = {
        {true, true, false, ModelDrawFlag::kCull, ModelDrawFlag::kCull | 0x3u, 1},
        {false, false, false, 0x3u | ModelDrawFlag::kCull, ModelDrawFlag::kCull, 1},
        {true, false, true, ModelDrawFlag::kCull | 0x1u, ModelDrawFlag::kCull | 0x2u, 0},
        {false, true, false, 0, 0x1u, 0},
    };
    for (const Case& c : cases) {
        m_set->BindMaterialSet(c.binding ? m_materials.get() : nullptr);
        if (!c.binding) {
            m_set->ReleaseMaterialBinding();
        }
        m_set->SetTexturePack(c.pack ? pack : nullptr);
        RecordingDrawContext recording(256);
        recording.draw.modelDrawFlags = c.flagsBefore;
        recording.draw.viewState.view.m[3][2] = 9.0f;
        PartSetDrawer drawer(recording.draw);
        drawer.skinningMatrices = c.skinned ? skinning : nullptr;
        EXPECT_EQ(1, drawer.BeginSet(*m_set));
        EXPECT_EQ(c.flagsAfter, recording.draw.modelDrawFlags);
        EXPECT_EQ(c.binding ? m_materials.get() : nullptr, recording.draw.currentMaterialSet);
        EXPECT_EQ(c.pack ? pack : nullptr, recording.draw.currentTexturePack);
        EXPECT_EQ(c.cull, drawer.cullSubmeshes);
        EXPECT_EQ(c.skinned ? 1 : 0, drawer.skinned);
        if ((c.flagsBefore & ModelDrawFlag::kCull) != 0) {
            EXPECT_EQ(9.0f, drawer.cullView.m[3][2]);
        }
    }
    m_set->SetTexturePack(nullptr);
    TexturePack::Destroy(pack);
}

TEST_F(PartSetDrawerTest, MeshMatricesComeFromTheirNodeUnderTheBaseWorld) {
    Matrix44 nodes[3] = {Matrix44::Identity(), Matrix44::Identity(), Matrix44::Identity()};
    nodes[2].m[3][0] = 4.0f;
    struct Case {
        int32_t node;
        bool skinned;
        float x; // world translation x after SetMeshMatrix
    };
    const Case cases[] = {{2, false, 5.0f}, {3, false, 1.0f}, {-1, false, 1.0f}, {2, true, 0.0f}};
    const Matrix44 skinning[3] = {};
    for (const Case& c : cases) {
        RecordingDrawContext recording(256);
        recording.draw.viewState.world = Matrix44::Identity();
        PartSetDrawer drawer(recording.draw);
        drawer.baseWorld.m[3][0] = 1.0f;
        drawer.nodeCount = 3;
        drawer.nodeMatrices = nodes;
        drawer.skinningMatrices = c.skinned ? skinning : nullptr;
        drawer.BeginSet(*m_set);
        Mesh().nodeIndex = c.node;
        recording.draw.viewState.matrixDirty = 0;
        drawer.SetMeshMatrix(Mesh());
        EXPECT_EQ(c.x, recording.draw.viewState.world.m[3][0]) << c.node;
        EXPECT_EQ(c.skinned ? 0u : 3u, recording.draw.viewState.matrixDirty);
    }
}

TEST_F(PartSetDrawerTest, BatchesDrawListsAndStripsFromTheirIndexBuffers) {
    struct Case {
        uint32_t submesh;
        std::vector<std::array<uint64_t, 2>> draws; // topology, primitives
    };
    const Case cases[] = {
        {0, {{4, 3}, {4, 4}}}, // lists of 9 and 12 indices
        {1, {{5, 8}}},         // a strip of 10 indices
        {2, {}},               // no vertices: never drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.submesh);
        const auto packets = Draw(c.submesh, [](Kestra::EmDrawContext&, PartSetDrawer&) {});
        const auto draws = RecordedPacketsOf(packets, PacketOpcode::DrawIndexed);
        ASSERT_EQ(c.draws.size(), draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(c.draws[i][0], draws[i].words[0]);
            EXPECT_EQ(c.draws[i][1], draws[i].words[1]);
        }
        EXPECT_EQ(c.draws.size(), RecordedPacketsOf(packets, PacketOpcode::SetIndexBuffer).size());
        EXPECT_EQ(c.draws.empty() ? 0u : 1u, RecordedPacketsOf(packets, PacketOpcode::SetVertexBuffer).size());
    }
}

TEST_F(PartSetDrawerTest, RigidSubmeshesOutsideTheFrustumAreCulledWhenTheContextCulls) {
    // The part's bounds lie around (0, 0, 5) in front of an identity view.
    struct Case {
        const char* name;
        uint32_t flags;
        float x; // base world translation
        bool skinned;
        size_t draws;
    };
    const Case cases[] = {
        {"inside", ModelDrawFlag::kCull, 0.0f, false, 2},
        {"outside", ModelDrawFlag::kCull, 1000.0f, false, 0},
        {"outside without culling", 0, 1000.0f, false, 2},
        {"skinned sets are not culled", ModelDrawFlag::kCull, 1000.0f, true, 2},
    };
    const Matrix44 skinning[1] = {Matrix44::Identity()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packets = Draw(0, [&](Kestra::EmDrawContext& context, PartSetDrawer& drawer) {
            context.modelDrawFlags = c.flags;
            context.viewState.view = Matrix44::Identity();
            context.viewState.world.m[3][0] = c.x; // what a skinned draw keeps
            context.viewSettings.frustum.SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
            drawer.baseWorld.m[3][0] = c.x;
            drawer.nodeCount = 1;
            drawer.skinningMatrices = c.skinned ? skinning : nullptr;
        });
        EXPECT_EQ(c.draws, RecordedPacketsOf(packets, PacketOpcode::DrawIndexed).size());
    }
}

TEST_F(PartSetDrawerTest, SkinnedBatchesUploadThreeTransposedRowsPerPaletteEntry) {
    // Node k's kept matrix has row r = (k, r, 0, 0).
    Matrix44 skinning[4];
    for (int k = 0; k < 4; ++k) {
        for (int r = 0; r < 4; ++r) {
            skinning[k].m[r][0] = static_cast<float>(k);
            skinning[k].m[r][1] = static_cast<float>(r);
            skinning[k].m[r][2] = 0.0f;
            skinning[k].m[r][3] = 0.0f;
        }
    }
    Submesh(0).batches[0].palette[0] = 3;
    Submesh(0).batches[0].palette[1] = -1; // a name the skeleton lacks
    Submesh(0).batches[1].palette[0] = 1;
    const auto packets = Draw(0, [&](Kestra::EmDrawContext&, PartSetDrawer& drawer) {
        drawer.nodeCount = 4;
        drawer.skinningMatrices = skinning;
    });
    std::vector<RecordedPacket> palettes;
    for (const RecordedPacket& packet : RecordedPacketsOf(packets, PacketOpcode::SetVertexConstants)) {
        if ((packet.words[0] >> 16) >= PartSetDrawer::kPaletteRegister) {
            palettes.push_back(packet);
        }
    }
    struct Expected {
        uint32_t reg;
        std::vector<float> rows;
    };
    const Expected expected[] = {
        {99, {3, 0, 0, 0, 3, 1, 0, 0, 3, 2, 0, 0}},
        {102, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}, // the identity for a missing node
        {99, {1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0}},  // the second batch starts again at 99
    };
    ASSERT_EQ(3u, palettes.size());
    for (size_t i = 0; i < palettes.size(); ++i) {
        EXPECT_EQ((expected[i].reg << 16) | 3u, palettes[i].words[0]);
        EXPECT_EQ(expected[i].rows, Floats(&palettes[i].words[3], 12));
    }
    // Rigid draws upload no palette.
    const auto rigid = Draw(0, [](Kestra::EmDrawContext&, PartSetDrawer&) {});
    for (const RecordedPacket& packet : RecordedPacketsOf(rigid, PacketOpcode::SetVertexConstants)) {
        EXPECT_LT(packet.words[0] >> 16, PartSetDrawer::kPaletteRegister);
    }
}

TEST_F(PartSetDrawerTest, TexturesBindSamplersAndTheirValuesToRegisters41And42) {
    TexturePack* pack = TexturePack::Create();
    m_set->SetTexturePack(pack);
    const auto packets = Draw(0, [](Kestra::EmDrawContext&, PartSetDrawer&) {});
    EXPECT_EQ(2u, RecordedPacketsOf(packets, PacketOpcode::SetSampler).size());
    // The pack has no textures: nothing is bound for either slot.
    EXPECT_EQ(0u, RecordedPacketsOf(packets, PacketOpcode::SetShaderResource).size());
    std::vector<RecordedPacket> values;
    for (const RecordedPacket& packet : RecordedPacketsOf(packets, PacketOpcode::SetVertexConstant)) {
        if (packet.words[0] == 41 || packet.words[0] == 42) {
            values.push_back(packet);
        }
    }
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(41u, values[0].words[0]);
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f, 2.0f, 3.0f}), Floats(&values[0].words[3], 4));
    EXPECT_EQ(42u, values[1].words[0]);
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}), Floats(&values[1].words[3], 4));

    // Without a pack no texture slot is touched.
    m_set->SetTexturePack(nullptr);
    const auto bare = Draw(0, [](Kestra::EmDrawContext&, PartSetDrawer&) {});
    EXPECT_EQ(0u, RecordedPacketsOf(bare, PacketOpcode::SetSampler).size());
    TexturePack::Destroy(pack);
}

TEST_F(PartSetDrawerTest, ATwoSidedMaterialDrawsEachBatchFirstWithTheReversedCull) {
    m_materials->AddSlot("Skin", -1);
    m_materials->GetMaterial(0)->renderState.flags = MaterialFlag::kBackFace | MaterialFlag::kTwoSidedRender;
    m_set->BindMaterialSet(m_materials.get());
    const auto packets = Draw(0, [](Kestra::EmDrawContext& context, PartSetDrawer&) {
        context.commandContext.SetCullMode(1);
    });
    std::vector<std::string> order;
    for (const RecordedPacket& packet : packets) {
        if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetCullMode)) {
            order.push_back("cull" + std::to_string(packet.words[0]));
        } else if (packet.opcode == static_cast<uint32_t>(PacketOpcode::DrawIndexed)) {
            order.push_back("draw");
        }
    }
    // The set-up's cull; Begin leaves the cull to the draws: per batch reversed, draw, normal, draw;
    // End restores the saved value.
    EXPECT_EQ((std::vector<std::string>{"cull1", "cull2", "draw", "cull1", "draw", "cull2", "draw", "cull1", "draw",
                                        "cull1"}),
              order);
}

TEST_F(PartSetDrawerTest, ASubmeshWithoutItsMaterialDrawsWithTheDefaultTechnique) {
    m_materials->AddSlot("Other", -1);
    m_set->BindMaterialSet(m_materials.get());
    const auto packets = Draw(0, [](Kestra::EmDrawContext&, PartSetDrawer&) {});
    // The world x view x projection goes to registers 0-3 and the batches draw.
    bool transform = false;
    for (const RecordedPacket& packet : RecordedPacketsOf(packets, PacketOpcode::SetVertexConstants)) {
        transform = transform || packet.words[0] == ((0u << 16) | 4u);
    }
    EXPECT_TRUE(transform);
    EXPECT_EQ(2u, RecordedPacketsOf(packets, PacketOpcode::DrawIndexed).size());
}

TEST_F(PartSetDrawerTest, ColourTableEntriesReplaceTheContextsMaterialColours) {
    m_materials->AddSlot("Skin", -1);
    m_set->BindMaterialSet(m_materials.get());
    PoseMaterialRecord& colours = *m_set->binding->GetColours(0);
    colours.overrideMask = 0x81;
    colours.vectors[0][0] = 0.5f;
    colours.vectors[7][3] = 0.25f;
    RecordingDrawContext recording(8192);
    PartSetDrawer drawer(recording.draw);
    recording.draw.materialParameters[3] = {9, 9, 9, 9};
    drawer.BeginSet(*m_set);
    drawer.DrawSubmesh(Submesh(0));
    EXPECT_EQ(0.5f, recording.draw.materialParameters[0].x);
    EXPECT_EQ(0.0f, recording.draw.materialParameters[3].x); // mask bit clear: the default
    EXPECT_EQ(0.25f, recording.draw.materialParameters[7].w);
    EXPECT_EQ(1, recording.draw.materialParametersOverride);
    ReleaseRecordedPackets(recording.packets.data(), recording.packets.data() + recording.Words());

    // Without an entry the context's animation channel is cleared.
    colours.overrideMask = 0;
    RecordingDrawContext second(8192);
    PartSetDrawer again(second.draw);
    second.draw.animationChannel = 7;
    again.BeginSet(*m_set);
    again.DrawSubmesh(Submesh(0));
    EXPECT_EQ(0u, second.draw.animationChannel);
    ReleaseRecordedPackets(second.packets.data(), second.packets.data() + second.Words());
}

TEST_F(PartSetDrawerTest, LiveEditingRebuildsSamplersWhenTheMaterialChangesAndOnlyThen) {
    ASSERT_NE(nullptr, MaterialSetRegistry::Get());
    m_materials->AddSlot("Skin", -1);
    m_set->BindMaterialSet(m_materials.get());
    Material& material = *m_materials->GetMaterial(0);
    SamplerStatePool& pool = *SamplerStatePool::GetInstance();
    const uint32_t plain = Submesh(0).samplers.withMaterial[0];
    ParamRecord filter{};
    std::strncpy(filter.name, "TextureFilter0", sizeof(filter.name));
    filter.kind = 1;
    filter.value = 3;
    material.SetParameter(filter);
    EXPECT_EQ(2u, material.GetVersion());

    MaterialLiveEdit& live = MaterialSetRegistry::Get()->GetLiveEdit();
    const int32_t before = live.active;
    struct Step {
        int32_t live;
        uint32_t builtVersion; // the version the block remembers after the draw
    };
    const Step steps[] = {{0, 0}, {1, 2}, {1, 2}};
    std::vector<uint32_t> handles;
    for (const Step& step : steps) {
        live.active = step.live;
        Draw(0, [](Kestra::EmDrawContext&, PartSetDrawer&) {});
        EXPECT_EQ(step.builtVersion, Submesh(0).samplers.materialVersion);
        handles.push_back(Submesh(0).samplers.withMaterial[0]);
    }
    EXPECT_EQ(plain, handles[0]);
    EXPECT_NE(plain, handles[1]);
    EXPECT_NE(nullptr, pool.Resolve(handles[1]));
    EXPECT_EQ(handles[1], handles[2]); // nothing changed since: no rebuild
    live.active = before;
}

TEST(VertexBufferTest, CreateNeedsVerticesAndReleaseDropsTheBuffer) {
    PublishedTestDevice device;
    ASSERT_TRUE(device.Create());
    GpuObjectManager objects;
    VertexBuffer entry;
    EXPECT_EQ(VertexBuffer::kUnmade, entry.kind);
    BufferDescription source;
    const uint8_t vertices[24] = {};
    source.initialData = vertices;
    EXPECT_EQ(-1, VertexBuffer::Create(entry, &source, 0, 12));
    EXPECT_EQ(VertexBuffer::kUnmade, entry.kind);
    EXPECT_EQ(0, VertexBuffer::Create(entry, &source, 2, 12));
    EXPECT_EQ(0u, entry.kind);
    EXPECT_EQ(24u, entry.byteSize);
    EXPECT_EQ(12u, entry.stride);
    EXPECT_NE(nullptr, entry.buffer);
    VertexBuffer::Release(entry);
    EXPECT_EQ(nullptr, entry.buffer);
    objects.Shutdown();
    device.Destroy();
}

} // namespace
} // namespace Vantor
