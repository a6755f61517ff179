#include "game/resource/model/MaskedGroupDraw.h"

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/RenderCommand.h"
#include "game/render/PostEffectHolder.h"
#include "game/resource/model/MaskedMeshDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

struct MaterialSpec {
    const char* name;
    int32_t hide;
    int32_t tint;
};

struct SetDeleter {
    void operator()(MaterialSet* set) const { MaterialSet::Release(set); }
};

std::unique_ptr<MaterialSet, SetDeleter> MakeSet(std::initializer_list<MaterialSpec> specs) {
    std::unique_ptr<MaterialSet, SetDeleter> set(MaterialSet::Create());
    for (const MaterialSpec& spec : specs) {
        auto material = std::make_unique<Material>();
        std::strncpy(material->name, spec.name, Material::kNameLength - 1);
        material->hideFlag = spec.hide;
        material->tintFlag = spec.tint;
        set->AddMaterial(std::move(material));
    }
    return set;
}

// Records the meshes drawn (their material names) and the world the context held.
std::vector<std::string> g_drawn;
void RecordDraw(const MaskedMesh& mesh, MaskedDrawPass& pass) {
    g_drawn.push_back(mesh.materialName != nullptr ? mesh.materialName : "(none)");
    (void)pass;
}

// The register-98 colours the recorded packets upload, in order.
std::vector<std::array<float, 4>> TintUploads(const RecordingDrawContext& recorder) {
    std::vector<std::array<float, 4>> colours;
    for (size_t at = 0; at < recorder.Words();) {
        const uint64_t* packet = recorder.packets.data() + at;
        const uint32_t length = PacketLengthOf(*packet);
        const uint32_t opcode = PacketOpcodeOf(*packet);
        if ((opcode == static_cast<uint32_t>(PacketOpcode::SetPixelConstant) && packet[1] == 98) ||
            (opcode == static_cast<uint32_t>(PacketOpcode::SetPixelConstants) && (packet[1] & 0xFFFF) == 98)) {
            std::array<float, 4> colour{};
            std::memcpy(colour.data(), packet + 4, 16);
            colours.push_back(colour);
        }
        at += length == 0 ? 1 : length;
    }
    return colours;
}

class MaskedDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_drawn.clear();
        m_pass.context = &m_recorder.draw;
        m_pass.drawMesh = &RecordDraw;
        m_group.selected = 0;
        m_group.lists = {{{nullptr, "Skin"}, {nullptr, "COAT"}, {nullptr, nullptr}, {nullptr, "Eyes"}}};
    }

    RecordingDrawContext m_recorder{512};
    MaskedDrawPass m_pass;
    MaskedNodeGroup m_group;
};

TEST_F(MaskedDrawTest, HiddenMaterialsSkipTheirMeshesIgnoringCase) {
    auto set = MakeSet({{"coat", 1, 0}, {"Eyes", 1, 0}, {"EYES", 0, 0}, {"Skin", 0, 1}});
    m_pass.materials = set.get();
    EXPECT_EQ(1, MaskedGroupDraw::DrawUnlessHidden(m_group, m_pass));
    // COAT matches the hidden "coat"; of the two "Eyes" the last (shown) one is found first.
    EXPECT_EQ((std::vector<std::string>{"Skin", "(none)", "Eyes"}), g_drawn);
    EXPECT_EQ(0, MaskedMeshDraw::DrawUnlessHidden(m_group.lists[0][1], m_pass));

    // Without a set every mesh is drawn.
    g_drawn.clear();
    m_pass.materials = nullptr;
    MaskedGroupDraw::DrawUnlessHidden(m_group, m_pass);
    EXPECT_EQ(4u, g_drawn.size());

    // No selected list: nothing drawn, still 1.
    g_drawn.clear();
    m_group.selected = -1;
    EXPECT_EQ(1, MaskedGroupDraw::DrawUnlessHidden(m_group, m_pass));
    m_group.selected = 3; // a list the group does not have
    EXPECT_EQ(1, MaskedGroupDraw::DrawTinted(m_group, m_pass));
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(MaskedDrawTest, TintedDrawsUploadRegister98PerMeshWithAMaterial) {
    PostEffectHolder holder;
    holder.tintColour[0] = 9.0f;
    holder.tintColour[1] = 0.25f;
    holder.tintColour[2] = 0.5f;
    holder.tintColour[3] = 0.75f;
    auto set = MakeSet({{"coat", 1, 0}, {"Skin", 0, 1}});
    m_pass.materials = set.get();
    EXPECT_EQ(1, MaskedGroupDraw::DrawTinted(m_group, m_pass));
    EXPECT_EQ(4u, g_drawn.size()); // tinting hides nothing
    const auto uploads = TintUploads(m_recorder);
    ASSERT_EQ(2u, uploads.size()); // Skin and COAT have materials; the others leave 98 alone
    EXPECT_EQ((std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}), uploads[0]);
    EXPECT_EQ((std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}), uploads[1]);

    // Without a set: register 98 untouched.
    const size_t before = TintUploads(m_recorder).size();
    m_pass.materials = nullptr;
    MaskedGroupDraw::DrawTinted(m_group, m_pass);
    EXPECT_EQ(before, TintUploads(m_recorder).size());
}

TEST_F(MaskedDrawTest, TheWorldIsCopiedIntoTheNodeTransformOnlyWithTheCopyFlag) {
    Matrix44 world = Matrix44::Identity();
    world.m[3][0] = 5.0f;
    m_pass.world = world;
    m_pass.worldCopy = 0;
    MaskedGroupDraw::DrawUnlessHidden(m_group, m_pass);
    EXPECT_EQ(0u, m_group.transform.flags);
    EXPECT_EQ(0.0f, m_recorder.draw.viewState.world.m[3][0]);
    m_pass.worldCopy = 1;
    MaskedGroupDraw::DrawTinted(m_group, m_pass);
    EXPECT_EQ(3u, m_group.transform.flags);
    EXPECT_EQ(1, m_group.transform.worldCopy);
    EXPECT_EQ(5.0f, m_recorder.draw.viewState.world.m[3][0]);
    EXPECT_EQ(1, m_recorder.draw.worldFromPose);
}

} // namespace
} // namespace Vantor::Velk
