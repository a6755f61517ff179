#include "engine/graphics/DrawContext.h"

#include "engine/graphics/CommandWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor::Kestra {
namespace {

TEST(EmDrawContextTest, ViewStateUploadsThroughTheContextWriter) {
    EmDrawContext context;
    EXPECT_EQ(&context.commandContext, context.viewState.commandContext);
    EXPECT_EQ(nullptr, context.viewState.sink->writer);

    std::vector<uint64_t> packets(256, 0);
    auto writer = std::make_unique<FixedCommandWriter>();
    writer->SetBuffers(packets.data(), nullptr);
    FixedCommandWriter* fixed = writer.get();
    ASSERT_EQ(0, context.commandContext.AttachWriter(std::move(writer)));
    EXPECT_EQ(context.commandContext.GetWriter(), context.viewState.sink->writer);
    EXPECT_EQ(context.commandContext.GetKeyWord(), context.viewState.sink->keyWord);

    context.viewState.UploadFadeColors();
    EXPECT_EQ(3u * 6u, static_cast<size_t>(fixed->PacketPosition() - packets.data()));
    EXPECT_EQ(0x00330006u, packets[0]);
}

} // namespace
} // namespace Vantor::Kestra
