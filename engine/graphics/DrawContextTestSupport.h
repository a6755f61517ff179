#pragma once
// For tests only: a draw context whose writer records packets into a plain word array.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class RecordingDrawContext {
public:
    explicit RecordingDrawContext(size_t words = 64) : packets(words, 0), blocks(words / 4 + 1) {
        auto writer = std::make_unique<FixedCommandWriter>();
        writer->SetBuffers(packets.data(), blocks.data());
        fixed = writer.get();
        draw.commandContext.AttachWriter(std::move(writer));
    }
    ~RecordingDrawContext() { draw.commandContext.Release(); }
    RecordingDrawContext(const RecordingDrawContext&) = delete;
    RecordingDrawContext& operator=(const RecordingDrawContext&) = delete;

    // Words written so far.
    size_t Words() const { return static_cast<size_t>(fixed->PacketPosition() - packets.data()); }

    std::vector<uint64_t> packets;
    std::vector<CommandBlockEntry> blocks; // the blocks the context opens (ApplyState)
    Kestra::EmDrawContext draw;
    FixedCommandWriter* fixed = nullptr;
};

} // namespace Vantor
