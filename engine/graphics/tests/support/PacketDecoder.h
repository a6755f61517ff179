#pragma once
// Test support: reads render command streams back into packets, the way the executor walks them.
// A block is read from its first packet to its EndBlock; Link packets (header 0x00020000, length
// 0) are followed to their target and, unless asked for, left out of the result. Header-only.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/RenderCommand.h"

#include <cstdint>
#include <vector>

namespace Vantor::TestSupport {

struct DecodedPacket {
    uint32_t opcode = 0;
    uint32_t length = 0;
    const uint64_t* address = nullptr;
    std::vector<uint64_t> words; // header included; for a link the header and the target word

    uint64_t Word(size_t index) const { return index < words.size() ? words[index] : 0; }
    bool Is(PacketOpcode op) const { return opcode == static_cast<uint32_t>(op); }
};

struct DecodedBlock {
    uint32_t key = 0;
    std::vector<DecodedPacket> packets;
};

struct DecodeOptions {
    bool includeLinks = false;
    bool includeSkips = true;
    // A guard against damaged streams: decoding stops after this many packets.
    size_t maxPackets = 1000000;
};

// The packets of one block, EndBlock included (when reached).
inline std::vector<DecodedPacket> DecodeBlock(const uint64_t* start, const DecodeOptions& options = {}) {
    std::vector<DecodedPacket> packets;
    const uint64_t* packet = start;
    while (packet != nullptr && packets.size() < options.maxPackets) {
        DecodedPacket decoded;
        decoded.address = packet;
        decoded.opcode = PacketOpcodeOf(packet[0]);
        decoded.length = PacketLengthOf(packet[0]);
        if (decoded.opcode == static_cast<uint32_t>(PacketOpcode::Link)) {
            decoded.words = {packet[0], packet[1]};
            if (options.includeLinks) {
                packets.push_back(decoded);
            }
            packet = reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(packet[1]));
            continue;
        }
        if (decoded.length == 0) {
            packets.push_back(decoded); // damaged: a packet that does not advance
            break;
        }
        decoded.words.assign(packet, packet + decoded.length);
        const bool end = decoded.opcode == static_cast<uint32_t>(PacketOpcode::EndBlock);
        if (options.includeSkips || decoded.opcode != static_cast<uint32_t>(PacketOpcode::Skip)) {
            packets.push_back(std::move(decoded));
        }
        if (end) {
            break;
        }
        packet += PacketLengthOf(packet[0]);
    }
    return packets;
}

// Every block of a list [begin, end), in list order.
inline std::vector<DecodedBlock> DecodeBlocks(const CommandBlockEntry* begin, const CommandBlockEntry* end,
                                              const DecodeOptions& options = {}) {
    std::vector<DecodedBlock> blocks;
    for (const CommandBlockEntry* entry = begin; entry != end; ++entry) {
        blocks.push_back(DecodedBlock{entry->key, DecodeBlock(entry->start, options)});
    }
    return blocks;
}

// The words of the packets of a block, concatenated (links left out): convenient for comparing a
// block with an expected word list.
inline std::vector<uint64_t> BlockWords(const uint64_t* start, const DecodeOptions& options = {}) {
    std::vector<uint64_t> words;
    for (const DecodedPacket& packet : DecodeBlock(start, options)) {
        words.insert(words.end(), packet.words.begin(), packet.words.end());
    }
    return words;
}

// The opcodes of a block's packets, in order.
inline std::vector<uint32_t> BlockOpcodes(const uint64_t* start, const DecodeOptions& options = {}) {
    std::vector<uint32_t> opcodes;
    for (const DecodedPacket& packet : DecodeBlock(start, options)) {
        opcodes.push_back(packet.opcode);
    }
    return opcodes;
}

} // namespace Vantor::TestSupport
