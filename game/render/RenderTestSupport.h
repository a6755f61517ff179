#pragma once
// For tests only: a device of the gpu layer, a started render manager whose view 0 records into a
// fixed word array, the built-in vertex formats, and a technique registry holding "Decal" at index
// 52, "NineConeFilter", "SpriteDecalColor" and the game pack's post-effect techniques, each over
// shaders of its own so that a bound technique can be told from the packets.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/VertexFormatList.h"
#include "tools/BuiltInShaderManifest.h"
#include "tools/GamePackTechniques.h"
#include "tools/ShaderPackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::RenderTesting {

// One packet of the recording: where it starts, its opcode and the layer of its block.
struct RecordedPacket {
    const uint64_t* words = nullptr;
    uint32_t opcode = 0;
    uint32_t key = 0;

    uint32_t Layer() const { return (key >> 24) & 0x3F; }
    uint32_t DepthMode() const { return (key >> 20) & 0xF; }
    float FloatAt(uint32_t word) const {
        const auto bits = static_cast<uint32_t>(words[word]);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

class RenderTestBench {
public:
    // Techniques that come before "Decal" so that it lands on index 52.
    static constexpr int32_t kFillerTechniques = 52;

    // Call from the fixture's SetUp (gtest assertions inside).
    void Start(bool withGameTechniques = true, size_t packetWords = 1 << 16, size_t blockCount = 4096) {
        ASSERT_TRUE(device.Create());
        RenderManagerParams params;
        params.viewCount = 1;
        params.renderTargetTableSize = 6;
        params.textureTableSize = 4;
        params.samplerPoolSize = 4;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        params.spareTableASize = 2;
        params.spareTableBSize = 2;
        RenderManager& manager = RenderManager::GetInstance();
        manager.Initialize(params);
        manager.SetSize(1280, 720);
        ASSERT_EQ(manager.GetViewCount(), 1);
        packets.assign(packetWords, 0);
        blocks.assign(blockCount, CommandBlockEntry{});
        auto owned = std::make_unique<FixedCommandWriter>();
        owned->SetBuffers(packets.data(), blocks.data());
        writer = owned.get();
        context = manager.GetView(0);
        context->commandContext.AttachWriter(std::move(owned));
        VertexFormatList::GetInstance().LoadBuiltIn();
        LoadTechniques(withGameTechniques);
    }

    void Stop() {
        TechniqueRegistry::GetInstance().ClearTechniques();
        VertexShaderTable::GetInstance().ClearTable();
        PixelShaderTable::GetInstance().ClearTable();
        VertexFormatList::GetInstance().ClearFormats();
        RenderManager::GetInstance().Shutdown();
        objects.Shutdown();
        device.Destroy();
    }

    // Registers the shaders and technique lines (filler techniques share one pair of shaders).
    void LoadTechniques(bool withGameTechniques) {
        using Platform::Gpu::ShaderStage;
        std::vector<std::string> names = {"Filler", "Decal", "NineConeFilter", "SpriteDecalColor"};
        std::vector<::Velk::Tools::EmbEntry> vertexShaders;
        std::vector<::Velk::Tools::EmbEntry> pixelShaders;
        for (const std::string& name : names) {
            vertexShaders.push_back({name + "_VS", ::Velk::Tools::BuiltInShaderBlob(ShaderStage::Vertex, name + "_VS")});
            pixelShaders.push_back({name + "_PS", ::Velk::Tools::BuiltInShaderBlob(ShaderStage::Pixel, name + "_PS")});
        }
        if (withGameTechniques) {
            for (auto& entry : ::Velk::Tools::GamePackVertexShaders(::Velk::Tools::PostEffectTechniqueNames())) {
                vertexShaders.push_back(std::move(entry));
            }
            for (auto& entry : ::Velk::Tools::GamePackPixelShaders(::Velk::Tools::PostEffectTechniqueNames())) {
                pixelShaders.push_back(std::move(entry));
            }
        }
        VertexShaderTable& vertex = VertexShaderTable::GetInstance();
        PixelShaderTable& pixel = PixelShaderTable::GetInstance();
        vertex.ClearTable();
        pixel.ClearTable();
        const std::vector<uint8_t> vertexPack = ::Velk::Tools::BuildEmbContainer(vertexShaders, true);
        const std::vector<uint8_t> pixelPack = ::Velk::Tools::BuildEmbContainer(pixelShaders, true);
        ASSERT_EQ(vertex.AddFromPackage(vertexPack.data(), vertexPack.size()), 0);
        ASSERT_EQ(pixel.AddFromPackage(pixelPack.data(), pixelPack.size()), 0);

        TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
        registry.ClearTechniques();
        for (int32_t i = 0; i < kFillerTechniques; ++i) {
            ASSERT_EQ(registry.AddTechnique(("Filler" + std::to_string(i) + " Filler_VS\tFiller_PS").c_str()), 0);
        }
        for (size_t i = 1; i < names.size(); ++i) {
            ASSERT_EQ(registry.AddTechnique((names[i] + " " + names[i] + "_VS\t" + names[i] + "_PS").c_str()), 0);
        }
        if (withGameTechniques) {
            for (const std::string& line : ::Velk::Tools::GamePackTechniqueLines(::Velk::Tools::PostEffectTechniqueNames())) {
                ASSERT_EQ(registry.AddTechnique(line.c_str()), 0) << line;
            }
        }
        ASSERT_EQ(registry.Find("Decal"), 52);
    }

    // Every packet written so far, in recording order, with the key of the block it lies in.
    std::vector<RecordedPacket> Packets() const {
        std::vector<RecordedPacket> out;
        const uint64_t* end = writer->PacketPosition();
        const CommandBlockEntry* block = writer->BlocksBegin();
        uint32_t key = 0;
        for (const uint64_t* at = packets.data(); at < end;) {
            while (block != writer->BlocksEnd() && block->start <= at) {
                key = block->key;
                ++block;
            }
            const uint32_t opcode = PacketOpcodeOf(*at);
            const uint32_t length = PacketLengthOf(*at);
            out.push_back({at, opcode, key});
            at += length == 0 ? 1 : length;
        }
        return out;
    }

    // The packets as the device runs them: blocks in ascending key order (equal keys keep their
    // recording order), skips and block ends left out.
    std::vector<RecordedPacket> MergedPackets() const {
        std::vector<CommandBlockEntry> order(writer->BlocksBegin(), writer->BlocksEnd());
        std::stable_sort(order.begin(), order.end(),
                         [](const CommandBlockEntry& a, const CommandBlockEntry& b) { return a.key < b.key; });
        std::vector<RecordedPacket> out;
        const uint64_t* end = writer->PacketPosition();
        for (const CommandBlockEntry& block : order) {
            for (const uint64_t* at = block.start; at < end;) {
                const uint32_t opcode = PacketOpcodeOf(*at);
                if (opcode == static_cast<uint32_t>(PacketOpcode::EndBlock)) {
                    break;
                }
                const uint32_t length = PacketLengthOf(*at);
                if (opcode != static_cast<uint32_t>(PacketOpcode::Skip)) {
                    out.push_back({at, opcode, block.key});
                }
                at += length == 0 ? 1 : length;
            }
        }
        return out;
    }

    // The name of the technique whose vertex shader a SetVertexShader packet binds, or "".
    static std::string TechniqueOf(const RecordedPacket& packet) {
        const auto* shader = reinterpret_cast<const GpuObject*>(packet.words[1]);
        const TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
        std::string found;
        for (int32_t i = 0; i < registry.GetCount(); ++i) {
            const Technique* technique = registry.GetTechnique(i);
            if (technique->vertexShader != nullptr && technique->vertexShader->shader == shader) {
                found = technique->name;
            }
        }
        return found.rfind("Filler", 0) == 0 ? "Filler" : found;
    }

    // The names of the techniques bound, in recording order.
    std::vector<std::string> BoundTechniques() const {
        std::vector<std::string> out;
        for (const RecordedPacket& packet : Packets()) {
            if (packet.opcode == static_cast<uint32_t>(PacketOpcode::SetVertexShader)) {
                out.push_back(TechniqueOf(packet));
            }
        }
        return out;
    }

    int Count(PacketOpcode opcode) const {
        const auto all = Packets();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const RecordedPacket& p) {
            return p.opcode == static_cast<uint32_t>(opcode);
        }));
    }

    size_t Words() const { return static_cast<size_t>(writer->PacketPosition() - packets.data()); }
    void ClearRecording() { writer->SetBuffers(packets.data(), blocks.data()); }

    GpuObjectManager objects;
    PublishedTestDevice device;
    std::vector<uint64_t> packets;
    std::vector<CommandBlockEntry> blocks;
    FixedCommandWriter* writer = nullptr;
    Kestra::EmDrawContext* context = nullptr;
};

} // namespace Vantor::Velk::RenderTesting
