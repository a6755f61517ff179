#include "engine/graphics/RenderCommand.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/GpuObject.h"

#include <cstring>

namespace Vantor {

namespace {

constexpr uint32_t Words(uint32_t a) {
    return 1u << a;
}
constexpr uint32_t Words(uint32_t a, uint32_t b) {
    return (1u << a) | (1u << b);
}

// Which words of each opcode's packets hold a referenced object.
constexpr uint32_t ObjectWordMask(PacketOpcode opcode) {
    switch (opcode) {
    case PacketOpcode::SetRenderTarget:
    case PacketOpcode::DrawInstancedIndirect:
    case PacketOpcode::DrawIndexedInstancedIndirect:
        return Words(2);
    case PacketOpcode::SetDepthTarget:
    case PacketOpcode::ClearUavUint:
    case PacketOpcode::ClearUavFloat:
    case PacketOpcode::ClearUavUintPart:
    case PacketOpcode::ClearUavFloatPart:
    case PacketOpcode::DispatchIndirect:
    case PacketOpcode::SetIndexBuffer:
    case PacketOpcode::SetInputLayout:
    case PacketOpcode::SetVertexShader:
    case PacketOpcode::SetPixelShader:
    case PacketOpcode::SetComputeShader:
        return Words(1);
    case PacketOpcode::CopyStructureCount:
        return Words(1, 3);
    case PacketOpcode::SetSampler:
    case PacketOpcode::SetVertexBuffer:
    case PacketOpcode::SetConstantBuffer:
    case PacketOpcode::SetShaderResource:
    case PacketOpcode::SetUav:
        return Words(3);
    case PacketOpcode::SetShaderResourcePart:
    case PacketOpcode::SetUavPart:
        return Words(4);
    default:
        return 0;
    }
}

struct ObjectMaskTable {
    uint32_t masks[kPacketOpcodeCount] = {};
    constexpr ObjectMaskTable() {
        for (uint32_t opcode = 0; opcode < kPacketOpcodeCount; ++opcode) {
            masks[opcode] = ObjectWordMask(static_cast<PacketOpcode>(opcode));
        }
    }
};

constexpr ObjectMaskTable kObjectMasks;

} // namespace

uint64_t PacketWordFromFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float PacketWordToFloat(uint64_t word) {
    const uint32_t bits = static_cast<uint32_t>(word);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t PacketObjectWordMask(uint32_t opcode) {
    return opcode < kPacketOpcodeCount ? kObjectMasks.masks[opcode] : 0;
}

void ReleasePacketObjects(const uint64_t* packet) {
    uint32_t mask = PacketObjectWordMask(PacketOpcodeOf(packet[0]));
    for (uint32_t word = 1; mask != 0; ++word) {
        if ((mask & (1u << word)) == 0) {
            continue;
        }
        mask &= ~(1u << word);
        if (GpuObject* object = reinterpret_cast<GpuObject*>(static_cast<uintptr_t>(packet[word]))) {
            object->Release();
        }
    }
}

uint64_t ReleaseBlockObjects(const uint64_t* blockStart) {
    uint64_t walked = 0;
    const uint64_t* packet = blockStart;
    while (packet != nullptr) {
        const uint64_t header = packet[0];
        const uint32_t opcode = PacketOpcodeOf(header);
        ++walked;
        if (opcode == static_cast<uint32_t>(PacketOpcode::EndBlock)) {
            break;
        }
        if (opcode == static_cast<uint32_t>(PacketOpcode::Link)) {
            packet = reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(packet[1]));
            continue;
        }
        const uint32_t length = PacketLengthOf(header);
        if (length == 0) {
            break;
        }
        ReleasePacketObjects(packet);
        packet += length;
    }
    return walked;
}

void ReleaseBlockListObjects(const CommandBlockEntry* begin, const CommandBlockEntry* end) {
    for (const CommandBlockEntry* entry = begin; entry != end; ++entry) {
        if (entry->start != nullptr) {
            ReleaseBlockObjects(entry->start);
        }
    }
}

} // namespace Vantor
