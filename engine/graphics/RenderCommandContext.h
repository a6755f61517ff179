#pragma once
// The render command context the application records its own commands into: render command
// packets (RenderCommand.h) written into a FrameResources pool. Main thread only.

#include "engine/graphics/RenderCommand.h"

#include <cstdint>

namespace Vantor {

class FrameResources;

class RenderCommandContext {
public:
    RenderCommandContext() = default;
    ~RenderCommandContext();
    RenderCommandContext(const RenderCommandContext&) = delete;
    RenderCommandContext& operator=(const RenderCommandContext&) = delete;

    // Allocates the context's 4-byte state word on the engine heap: 0, or -6 when memory runs out.
    int32_t Initialize();
    // Frees the state word and detaches the pool.
    void Release();

    // The pool the context writes into (used, not owned); null detaches it.
    void SetBuffer(FrameResources* pool) { m_pool = pool; }
    // True when the context can record: it is initialised and has an initialised pool.
    bool HasBuffer() const;

    // One SetViewport packet: position and size in pixels (16 bits each), depth range.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minDepth, float maxDepth);
    // One Clear packet: flags (ClearFlag), ARGB colour (each channel / 255), depth, stencil.
    void ClearTarget(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
    // A raw packet of that opcode with its fields (count words after the header). The end of a
    // block (PacketOpcode::EndBlock) is written in its fixed form kEndBlockHeader.
    void WriteRaw(PacketOpcode opcode, const uint64_t* fields, uint32_t count);

    uint32_t* GetStateWord() const { return m_stateWord; }

private:
    void Write(const uint64_t* words, uint32_t count);

    uint32_t* m_stateWord = nullptr; // engine heap, owned
    FrameResources* m_pool = nullptr;
};

} // namespace Vantor
