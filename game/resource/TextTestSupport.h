#pragma once
// For tests only: the render manager brought up over the gpu stand-in (so that textures, samplers
// and draw packets exist), a recording draw context, a reader of its packets and small fonts written
// with the font writer.

#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/Texture.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/GlyphBatch.h"
#include "tools/BmFontWriter.h"
#include "tools/DdsImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor::Velk::TextTesting {

// The render manager over a published stand-in device for the life of the object.
class TextGpu {
public:
    TextGpu() {
        EXPECT_TRUE(m_device.Create());
        RenderManagerParams params;
        params.textureTableSize = 4;
        params.samplerPoolSize = 4;
        RenderManager::GetInstance().Initialize(params);
    }
    ~TextGpu() {
        RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
    }
    TextGpu(const TextGpu&) = delete;
    TextGpu& operator=(const TextGpu&) = delete;

    // A texture of the given size made from a DDS image; the caller owns one reference.
    static Texture* MakeTexture(uint32_t width, uint32_t height) {
        const std::vector<uint8_t> image = ::Velk::Tools::BuildDdsImage(width, height, 0xFFFFFFFFu);
        TextureDescription description;
        description.data = image.data();
        description.size = static_cast<uint32_t>(image.size());
        Texture* texture = Texture::Create(description);
        if (texture != nullptr) {
            ++texture->refCount;
        }
        return texture;
    }

private:
    PublishedTestDevice m_device;
    GpuObjectManager m_objects;
};

struct Packet {
    uint32_t opcode = 0;
    const uint64_t* words = nullptr; // header first
    uint32_t length = 0;

    uint64_t Field(uint32_t i) const { return words[1 + i]; }
    static float FloatOf(uint64_t word) {
        const auto bits = static_cast<uint32_t>(word);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // The vertices of a DrawUser packet (topology, primitives, 0, stride, data).
    template <class Vertex> std::vector<Vertex> Vertices(uint32_t count) const {
        std::vector<Vertex> out(count);
        const auto* data = reinterpret_cast<const Vertex*>(static_cast<uintptr_t>(Field(4)));
        std::memcpy(out.data(), data, count * sizeof(Vertex));
        return out;
    }
};

// Every packet the context recorded, skip packets (inline data) left out.
inline std::vector<Packet> ReadPackets(const RecordingDrawContext& recording) {
    std::vector<Packet> packets;
    const uint64_t* end = recording.packets.data() + recording.Words();
    for (const uint64_t* at = recording.packets.data(); at < end;) {
        const uint32_t opcode = PacketOpcodeOf(*at);
        const uint32_t length = PacketLengthOf(*at) == 0 ? 1 : PacketLengthOf(*at);
        if (opcode != static_cast<uint32_t>(PacketOpcode::Skip)) {
            packets.push_back(Packet{opcode, at, length});
        }
        at += length;
    }
    return packets;
}

inline std::vector<Packet> PacketsOf(const std::vector<Packet>& packets, PacketOpcode opcode) {
    std::vector<Packet> out;
    for (const Packet& packet : packets) {
        if (packet.opcode == static_cast<uint32_t>(opcode)) {
            out.push_back(packet);
        }
    }
    return out;
}

// All glyph vertices of the DrawUser packets, in order.
inline std::vector<GlyphVertex> GlyphVertices(const std::vector<Packet>& packets) {
    std::vector<GlyphVertex> out;
    for (const Packet& draw : PacketsOf(packets, PacketOpcode::DrawUser)) {
        const auto count = static_cast<uint32_t>(draw.Field(1) * 3);
        const std::vector<GlyphVertex> vertices = draw.Vertices<GlyphVertex>(count);
        out.insert(out.end(), vertices.begin(), vertices.end());
    }
    return out;
}

// A font file: a 256 x 128 page, line height 40, base 32; glyphs 'A' (advance 20), 'B' (advance 24),
// ' ' (advance 10), U+3042 (advance 40) and U+25A1 (advance 40); the pair ('A', 'B') kerns by -2.
inline ::Velk::Tools::BmFontWriter SmallFontWriter() {
    ::Velk::Tools::BmFontWriter writer;
    writer.lineHeight = 40;
    writer.base = 32;
    writer.scaleWidth = 256;
    writer.scaleHeight = 128;
    writer.glyphs = {
        {'A', 0, 0, 18, 30, 1, 5, 20, 0, 4},
        {'B', 20, 0, 22, 30, 1, 5, 24, 0, 2},
        {' ', 50, 0, 0, 0, 0, 0, 10, 0, 1},
        {0x3042, 60, 0, 36, 36, 2, 2, 40, 0, 8},
        {0x25A1, 100, 0, 36, 36, 2, 2, 40, 0, 4},
    };
    writer.kerning = {{'A', 'B', -2}};
    return writer;
}

// A font parsed from the small font file (no adjustments), with a page texture and a draw context.
class TextFontFixture {
public:
    TextFontFixture() : recording(8192) {
        const std::vector<uint8_t> bytes = SmallFontWriter().Write();
        EXPECT_EQ(0, font.Parse(bytes.data(), bytes.size(), 0, 0));
        page = TextGpu::MakeTexture(256, 128);
        EXPECT_NE(nullptr, page);
        font.SetPageTexture(page);
    }
    ~TextFontFixture() = default;
    TextFontFixture(const TextFontFixture&) = delete;
    TextFontFixture& operator=(const TextFontFixture&) = delete;

    TextGpu gpu;
    BitmapFont font;
    Texture* page = nullptr; // owned by the font
    RecordingDrawContext recording;
};

} // namespace Vantor::Velk::TextTesting
