#pragma once
// For tests only: a draw context whose writer records packets into a plain word array.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommand.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Vantor {

// Drops the references the packets recorded in [begin, end) hold on GPU objects, as executing them
// would; a recorder that throws its packets away unexecuted calls it first.
inline void ReleaseRecordedPackets(const uint64_t* begin, const uint64_t* end) {
    for (const uint64_t* at = begin; at < end;) {
        const uint32_t words = PacketLengthOf(*at);
        if (words != 0) {
            ReleasePacketObjects(at);
        }
        at += words == 0 ? 1 : words;
    }
}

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

// One recorded packet: its opcode and the words after its header.
struct RecordedPacket {
    uint32_t opcode = 0;
    std::vector<uint64_t> words;
};

// The packets a recording context holds, in order.
inline std::vector<RecordedPacket> ReadRecordedPackets(const RecordingDrawContext& recording) {
    std::vector<RecordedPacket> packets;
    size_t at = 0;
    const size_t end = recording.Words();
    while (at < end) {
        const uint64_t header = recording.packets[at];
        // The end of a block is written in its fixed one-word form.
        const uint32_t length = header == kEndBlockHeader ? 1 : PacketLengthOf(header);
        if (length == 0) {
            break;
        }
        RecordedPacket packet{PacketOpcodeOf(header) & 0xFFFFu, {}};
        packet.words.assign(recording.packets.begin() + static_cast<long>(at + 1),
                            recording.packets.begin() + static_cast<long>(at + length));
        packets.push_back(std::move(packet));
        at += length;
    }
    return packets;
}

// The packets of one opcode.
inline std::vector<RecordedPacket> RecordedPacketsOf(const std::vector<RecordedPacket>& packets, PacketOpcode opcode) {
    std::vector<RecordedPacket> found;
    for (const RecordedPacket& packet : packets) {
        if (packet.opcode == static_cast<uint32_t>(opcode)) {
            found.push_back(packet);
        }
    }
    return found;
}

} // namespace Vantor
