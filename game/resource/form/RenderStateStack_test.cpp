#include "game/resource/form/RenderStateStack.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace Vantor::Velk {
namespace {

TEST(ResetRenderStateStack, IdentityLayerMapAndEveryLayerResetForTheCurrentGroup) {
    ResetRenderStateStack(nullptr); // nothing to do, no crash

    std::vector<uint64_t> packets(1 << 16, 0);
    std::vector<Vantor::CommandBlockEntry> blocks(4096);
    Vantor::Kestra::EmDrawContext context;
    auto writer = std::make_unique<Vantor::FixedCommandWriter>();
    writer->SetBuffers(packets.data(), blocks.data());
    Vantor::FixedCommandWriter* fixed = writer.get();
    context.commandContext.AttachWriter(std::move(writer));

    Vantor::RenderCommandContext::State& state = context.commandContext.GetMutableState();
    for (int32_t& entry : state.layerTable) {
        entry = 9;
    }
    context.commandContext.SetPass(1);
    ResetRenderStateStack(&context);

    for (size_t i = 0; i < state.layerTable.size(); ++i) {
        EXPECT_EQ(state.layerTable[i], static_cast<int32_t>(i));
    }
    EXPECT_EQ(context.commandContext.GetState().pass, 1u) << "the target group is kept";
    std::set<uint32_t> layers;
    for (const Vantor::CommandBlockEntry* block = fixed->BlocksBegin(); block != fixed->BlocksEnd(); ++block) {
        const Vantor::SortKey key = Vantor::SortKey::Unpack(block->key);
        if (key.pass == 1) {
            layers.insert(key.layer);
        }
    }
    EXPECT_EQ(layers.size(), 63u) << "layers 0..62 of target group 1";
    EXPECT_EQ(*layers.rbegin(), 62u);
    context.commandContext.Release();
}

} // namespace
} // namespace Vantor::Velk
