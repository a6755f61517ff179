#include "engine/graphics/RenderCommandContext.h"

#include "engine/core/Heap.h"
#include "engine/graphics/FrameResources.h"
#include "engine/graphics/RenderCommandPackets.h"

#include <bit>
#include <vector>

namespace Vantor {

namespace {

uint64_t FloatWord(float value) {
    return std::bit_cast<uint32_t>(value);
}

uint64_t PackPair(int32_t first, int32_t second) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(first) & 0xFFFFu) << 16) |
           (static_cast<uint32_t>(second) & 0xFFFFu);
}

} // namespace

RenderCommandContext::~RenderCommandContext() {
    Release();
}

int32_t RenderCommandContext::Initialize() {
    if (m_stateWord != nullptr) {
        return 0;
    }
    m_stateWord = static_cast<uint32_t*>(Allocate(sizeof(uint32_t), 16, 0, -1, 0));
    if (m_stateWord == nullptr) {
        return -6;
    }
    *m_stateWord = 0;
    return 0;
}

void RenderCommandContext::Release() {
    Free(m_stateWord);
    m_stateWord = nullptr;
    m_pool = nullptr;
}

bool RenderCommandContext::HasBuffer() const {
    return m_stateWord != nullptr && m_pool != nullptr && m_pool->IsInitialized();
}

void RenderCommandContext::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minDepth,
                                       float maxDepth) {
    constexpr uint32_t kWords = RenderPackets::Length::kSetViewport;
    const uint64_t packet[kWords] = {
        EncodePacketHeader(PacketOpcode::SetViewport, kWords),
        PackPair(x, y),
        PackPair(width, height),
        FloatWord(minDepth),
        FloatWord(maxDepth),
    };
    Write(packet, kWords);
}

void RenderCommandContext::ClearTarget(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
    constexpr uint32_t kWords = RenderPackets::Length::kClear;
    uint64_t packet[kWords] = {};
    packet[0] = EncodePacketHeader(PacketOpcode::Clear, kWords);
    packet[1] = flags;
    packet[2] = FloatWord(static_cast<float>((colour >> 16) & 0xFFu) / 255.0f);
    packet[3] = FloatWord(static_cast<float>((colour >> 8) & 0xFFu) / 255.0f);
    packet[4] = FloatWord(static_cast<float>(colour & 0xFFu) / 255.0f);
    packet[5] = FloatWord(static_cast<float>((colour >> 24) & 0xFFu) / 255.0f);
    packet[6] = FloatWord(depth);
    packet[7] = stencil & 0xFFu;
    Write(packet, kWords);
}

void RenderCommandContext::WriteRaw(PacketOpcode opcode, const uint64_t* fields, uint32_t count) {
    std::vector<uint64_t> packet;
    packet.reserve(count + 1u);
    packet.push_back(opcode == PacketOpcode::EndBlock ? kEndBlockHeader : EncodePacketHeader(opcode, count + 1u));
    for (uint32_t i = 0; i < count; ++i) {
        packet.push_back(fields[i]);
    }
    Write(packet.data(), static_cast<uint32_t>(packet.size()));
}

void RenderCommandContext::Write(const uint64_t* words, uint32_t count) {
    if (HasBuffer()) {
        m_pool->Append(words, count);
    }
}

} // namespace Vantor
