#pragma once
// Test support: the shader-constant uploads of a packet stream, decoded into (stage, register,
// values) records so that tests compare what reached each register. Header-only.

#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace Vantor::TestSupport {

struct ConstantUpload {
    enum Stage { Vertex, Pixel, VertexInt, PixelInt, Other };
    Stage stage = Other;
    uint32_t reg = 0;
    uint32_t count = 0;          // registers (float stages) or integers
    std::vector<float> floats;   // 4 per register
    std::vector<int32_t> ints;   // integer stages
    uint32_t opcode = 0;

    float At(size_t i) const { return i < floats.size() ? floats[i] : -12345.0f; }
};

inline std::vector<ConstantUpload> DecodeConstantUploads(const uint64_t* start) {
    std::vector<ConstantUpload> uploads;
    for (const DecodedPacket& packet : DecodeBlock(start)) {
        ConstantUpload upload;
        upload.opcode = packet.opcode;
        const auto op = static_cast<PacketOpcode>(packet.opcode);
        if (op == PacketOpcode::SetVertexConstant || op == PacketOpcode::SetPixelConstant) {
            upload.stage = op == PacketOpcode::SetVertexConstant ? ConstantUpload::Vertex : ConstantUpload::Pixel;
            upload.reg = static_cast<uint32_t>(packet.Word(1));
            upload.count = 1;
        } else if (op == PacketOpcode::SetVertexConstants || op == PacketOpcode::SetPixelConstants) {
            upload.stage = op == PacketOpcode::SetVertexConstants ? ConstantUpload::Vertex : ConstantUpload::Pixel;
            upload.reg = static_cast<uint32_t>(packet.Word(1) >> 16) & 0xFFFFu;
            upload.count = static_cast<uint32_t>(packet.Word(1)) & 0xFFFFu;
        } else if (op == PacketOpcode::SetVertexIntConstants || op == PacketOpcode::SetPixelIntConstants) {
            upload.stage = op == PacketOpcode::SetVertexIntConstants ? ConstantUpload::VertexInt : ConstantUpload::PixelInt;
            upload.reg = static_cast<uint32_t>(packet.Word(1) >> 16) & 0xFFFFu;
            upload.count = static_cast<uint32_t>(packet.Word(1)) & 0xFFFFu;
            for (uint32_t i = 0; i < upload.count; ++i) {
                const uint64_t word = packet.Word(3 + i / 2);
                upload.ints.push_back(static_cast<int32_t>(static_cast<uint32_t>(word >> (32 * (i % 2)))));
            }
        } else {
            if (packet.length != 0) {
                uploads.push_back(upload);
            }
            continue;
        }
        if (upload.stage == ConstantUpload::Vertex || upload.stage == ConstantUpload::Pixel) {
            for (uint32_t i = 0; i < upload.count * 4; ++i) {
                const uint64_t word = packet.Word(4 + i / 2);
                upload.floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(word >> (32 * (i % 2)))));
            }
        }
        uploads.push_back(upload);
    }
    return uploads;
}

} // namespace Vantor::TestSupport
