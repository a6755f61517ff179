#include "engine/graphics/VertexFormatList.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "platform/gpu/Descriptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

class VertexFormatListTest : public ::testing::Test {
protected:
    void SetUp() override {
    }
    void TearDown() override {
        list.ClearFormats();
        manager.Shutdown();
    }

    // "NAME<index>@offset" for every element of a format's built layout.
    std::vector<std::string> Elements(int32_t index) const {
        std::vector<std::string> out;
        const VertexFormat* format = list.Get(index);
        auto* layout = static_cast<GpuInputLayout*>(format->inputLayout);
        const InputElementBlock* block = layout->GetElements();
        for (uint32_t i = 0; i < block->count; ++i) {
            const auto& element = block->elements[i];
            out.push_back(std::string(element.semanticName) + std::to_string(element.semanticIndex) + "@" +
                          std::to_string(element.alignedByteOffset));
        }
        return out;
    }

    GpuObjectManager manager;
    VertexFormatList list;
    RecordingDrawContext recording;
    Kestra::EmDrawContext& draw = recording.draw;
    std::vector<uint64_t>& packets = recording.packets;
};

TEST_F(VertexFormatListTest, BuiltInsCarryTheirMasksElementsAndStrides) {
    EXPECT_FALSE(list.IsLoaded());
    list.LoadBuiltIn();
    EXPECT_TRUE(list.IsLoaded());
    ASSERT_EQ(76, list.GetCount());
    EXPECT_EQ(76u, manager.GetLiveCount());
    for (int32_t i = 0; i < 76; ++i) {
        ASSERT_NE(nullptr, list.Get(i)->inputLayout) << i;
        EXPECT_EQ(i, list.Get(i)->index);
        EXPECT_EQ(GpuObjectKind::InputLayout, list.Get(i)->inputLayout->GetKind());
    }
    EXPECT_EQ(nullptr, list.Get(76));
    EXPECT_EQ(nullptr, list.Get(-1));

    struct Case {
        int32_t index;
        uint32_t mask;
        uint32_t stride;
        std::vector<std::string> elements;
    };
    const Case cases[] = {
        {0, 0x1, 12, {"POSITION0@0"}},
        {2, 0x5, 20, {"POSITION0@0", "TEXCOORD0@12"}},
        // 3 and 4 share a mask: only the element order tells them apart.
        {3, 0x45, 24, {"POSITION0@0", "TEXCOORD0@12", "COLOR0@20"}},
        {4, 0x45, 24, {"POSITION0@0", "COLOR0@12", "TEXCOORD0@16"}},
        {37, 0x2CF, 72,
         {"POSITION0@0", "NORMAL0@12", "TEXCOORD0@24", "TEXCOORD1@32", "TANGENT0@40", "COLOR0@52", "BLENDINDICES0@56",
          "BLENDWEIGHT0@60"}},
        {40, 0x8005, 16, {"POSITION0@0", "TEXCOORD0@12"}},
        {75, 0x82CF, 52,
         {"POSITION0@0", "NORMAL0@12", "TEXCOORD0@20", "TEXCOORD1@24", "TANGENT0@28", "COLOR0@36", "BLENDINDICES0@40",
          "BLENDWEIGHT0@44"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.mask, list.Get(c.index)->mask);
        EXPECT_EQ(c.stride, VertexFormatList::GetStride(c.index));
        EXPECT_EQ(c.elements, Elements(c.index));
    }
    // Compact variants carry half floats; the colour stays four bytes in BGRA order.
    const auto* compact = static_cast<GpuInputLayout*>(list.Get(75)->inputLayout)->GetElements();
    EXPECT_EQ(Platform::Gpu::Format::R16G16B16A16_Float, compact->elements[1].format);
    EXPECT_EQ(Platform::Gpu::Format::R16G16_Float, compact->elements[2].format);
    EXPECT_EQ(Platform::Gpu::Format::B8G8R8A8_Unorm, compact->elements[5].format);
    EXPECT_EQ(Platform::Gpu::Format::R8G8B8A8_Uint, compact->elements[6].format);
    EXPECT_EQ(0u, VertexFormatList::GetStride(76));
}

TEST_F(VertexFormatListTest, BindWritesTheInputLayoutAndClearDropsEveryReference) {
    list.LoadBuiltIn();
    GpuObject* layout = list.Get(2)->inputLayout;
    layout->AddRef(); // the test's own, to watch the count after the clear
    list.Bind(draw, 2);
    ASSERT_EQ(RenderPackets::Length::kSetObject, static_cast<uint32_t>(recording.Words()));
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetInputLayout), PacketOpcodeOf(packets[0]));
    EXPECT_EQ(reinterpret_cast<uint64_t>(layout), packets[1]);
    EXPECT_EQ(3, layout->GetRefCount());

    // Out of range, -1 from a failed lookup included: nothing.
    list.Bind(draw, -1);
    list.Bind(draw, 76);
    EXPECT_EQ(RenderPackets::Length::kSetObject, static_cast<uint32_t>(recording.Words()));

    list.ClearFormats();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(2, layout->GetRefCount()); // the packet's and the test's
    list.Bind(draw, 2);
    EXPECT_EQ(RenderPackets::Length::kSetObject, static_cast<uint32_t>(recording.Words()));
    layout->Release();
    layout->Release();
    EXPECT_EQ(0u, manager.GetLiveCount());
}

} // namespace
} // namespace Vantor
