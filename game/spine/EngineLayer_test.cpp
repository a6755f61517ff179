#include "game/spine/EngineLayer.h"

#include "engine/core/JobSystem.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/BuiltInShaderData.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GraphicsDeviceTestSupport.h"
#include "engine/graphics/MaterialList.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/ModelReleaseList.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/VertexFormatList.h"
#include "game/resource/CpkBinderManager.h"
#include "platform/gpu/ShaderBlob.h"
#include "platform/os/TempFolder.h"
#include "tools/ShaderPackWriter.h"
#include "tools/BuiltInShaderManifest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// An engine layer over a test device and a viewport size the test sets.
class TestEngineLayer final : public EngineLayer {
public:
    TestEngineLayer(Layer* next, GraphicsDevice* device) : EngineLayer(next), m_device(device) {}

    int32_t viewportWidth = 1280;
    int32_t viewportHeight = 720;

protected:
    GraphicsDevice* GetDevice() const override { return m_device; }
    void GetViewportSize(int32_t* width, int32_t* height) const override {
        *width = viewportWidth;
        *height = viewportHeight;
    }

private:
    GraphicsDevice* m_device;
};

// The inner layer: runs the test's hooks.
class ProbeLayer final : public Layer {
public:
    int32_t Initialize() override {
        if (onInitialize) {
            onInitialize();
        }
        return initializeResult;
    }
    void Update(int32_t) override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void Terminate() override {
        if (onTerminate) {
            onTerminate();
        }
    }
    void DeviceLost() override {
        if (onDeviceLost) {
            onDeviceLost();
        }
    }
    int32_t DeviceRestored() override {
        if (onDeviceRestored) {
            onDeviceRestored();
        }
        return deviceRestoredResult;
    }

    std::function<void()> onInitialize;
    std::function<void()> onUpdate;
    std::function<void()> onTerminate;
    std::function<void()> onDeviceLost;
    std::function<void()> onDeviceRestored;
    int32_t initializeResult = 0;
    int32_t deviceRestoredResult = 0;
};

// What the engine services look like at one moment.
struct ServiceState {
    bool renderManager = false;
    int32_t views = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool samplerStatePool = false;
    bool materialList = false;
    int32_t vertexFormats = 0;
    int32_t vertexBuiltIns = -1;
    int32_t pixelBuiltIns = -1;
    int32_t techniqueBuiltIns = -1;
    MaterialSet* defaultSet = nullptr;
    CpkBinderManager* binders = nullptr;
    int32_t sprites = 0;
    int32_t emitterCapacity = 0;
    int32_t trails = 0;
    int32_t pointCapacity = 0;

    static ServiceState Now() {
        ServiceState s;
        RenderManager& manager = RenderManager::GetInstance();
        s.renderManager = manager.IsInitialized();
        s.views = manager.GetViewCount();
        s.width = manager.GetWidth();
        s.height = manager.GetHeight();
        s.samplerStatePool = SamplerStatePool::GetInstance() != nullptr;
        s.materialList = MaterialList::GetInstance().IsInitialized();
        s.vertexFormats = VertexFormatList::GetInstance().GetCount();
        s.vertexBuiltIns = VertexShaderTable::GetInstance().GetBuiltInCount();
        s.pixelBuiltIns = PixelShaderTable::GetInstance().GetBuiltInCount();
        s.techniqueBuiltIns = TechniqueRegistry::GetInstance().GetBuiltInCount();
        s.defaultSet = MaterialSet::PeekDefault();
        s.binders = CpkBinderManager::GetInstance();
        s.sprites = SpriteRenderer::GetInstance().IsInitialized();
        SpriteStatistics statistics;
        SpriteRenderer::GetInstance().GetStatistics(&statistics);
        s.emitterCapacity = statistics.emitterCapacity;
        s.trails = TrailSystem::GetInstance().IsInitialized();
        int32_t capacity[4] = {};
        TrailSystem::GetInstance().GetPoolCapacity(capacity);
        s.pointCapacity = capacity[2];
        return s;
    }

    bool AllUp() const {
        return renderManager && views == 2 && samplerStatePool && materialList && vertexFormats == 76 && vertexBuiltIns >= 0 &&
               pixelBuiltIns >= 0 && techniqueBuiltIns >= 0 && defaultSet != nullptr && binders != nullptr &&
               sprites == 1 && emitterCapacity == 5120 && trails == 1 && pointCapacity == 2048;
    }
    bool AllDown() const {
        return !renderManager && views == 0 && !samplerStatePool && !materialList && vertexFormats == 0 && vertexBuiltIns == -1 &&
               pixelBuiltIns == -1 && techniqueBuiltIns == -1 && defaultSet == nullptr && binders == nullptr &&
               sprites == 0 && emitterCapacity == 0 && trails == 0 && pointCapacity == 0;
    }
};

class EngineLayerServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_heap = BlockHeap::Create({1, 0x400000, 0x100});
        ASSERT_NE(nullptr, m_heap);
        ASSERT_EQ(GE::MergeCmdPool::kOk,
                  m_device.GetMergeCmdPool()->Init(GE::MergeCmdPool::kChunkBytes * 2, 3, m_heap));
        m_probe = new ProbeLayer();
        m_layer = std::make_unique<TestEngineLayer>(m_probe, &m_device);
        std::string error;
        ASSERT_TRUE(::Velk::Tools::WriteBuiltInShaderData(m_data.Path(), &error)) << error;
        m_layer->SetBuiltInDataRoot(m_data.Path().string());
    }
    void TearDown() override {
        m_layer.reset();
        DefaultShaderSet::GetInstance().SetPackage(nullptr, 0);
        m_device.GetFrameCommandSet()->ClearAll();
        m_device.GetMergeCmdPool()->Terminate();
        BlockHeap::Destroy(m_heap);
        // The pool released its job group; collect it now, so that a later pool of this process does not
        // find the released group by name.
        JobSystem::GetInstance()->Update();
    }

    Platform::Os::TestSupport::TempFolder m_data;
    TestGraphicsDevice m_device;
    BlockHeap* m_heap = nullptr;
    ProbeLayer* m_probe = nullptr;
    std::unique_ptr<TestEngineLayer> m_layer;
};

TEST_F(EngineLayerServicesTest, InitializeStartsEveryServiceBeforeTheInnerLayersAndTerminateStopsThemAfter) {
    ASSERT_TRUE(ServiceState::Now().AllDown());
    ServiceState atInnerInitialize;
    ServiceState atInnerTerminate;
    m_probe->onInitialize = [&] { atInnerInitialize = ServiceState::Now(); };
    m_probe->onTerminate = [&] { atInnerTerminate = ServiceState::Now(); };

    EXPECT_EQ(0, m_layer->Initialize());
    EXPECT_TRUE(atInnerInitialize.AllUp());
    EXPECT_EQ(&m_device, RenderManager::GetInstance().GetDevice());
    EXPECT_EQ(m_device.GetDeviceInfo(), RenderManager::GetInstance().GetOutput());
    EXPECT_EQ(2u, RenderManager::GetInstance().GetFlags());

    m_layer->Terminate();
    EXPECT_TRUE(atInnerTerminate.AllUp());
    EXPECT_TRUE(ServiceState::Now().AllDown());
}

TEST_F(EngineLayerServicesTest, TheBuiltInShadersAndTechniquesComeFromTheDataFilesInTableOrder) {
    PublishedTestDevice native;
    ASSERT_TRUE(native.Create());
    ASSERT_EQ(0, m_layer->Initialize());
    const VertexShaderTable& vertex = VertexShaderTable::GetInstance();
    const PixelShaderTable& pixel = PixelShaderTable::GetInstance();
    const TechniqueRegistry& techniques = TechniqueRegistry::GetInstance();
    EXPECT_EQ(220, vertex.GetBuiltInCount());
    EXPECT_EQ(309, pixel.GetBuiltInCount());
    EXPECT_EQ(429, techniques.GetBuiltInCount());
    const std::vector<std::string> vertexNames = ::Velk::Tools::BuiltInVertexShaderNames();
    const std::vector<std::string> pixelNames = ::Velk::Tools::BuiltInPixelShaderNames();
    for (int32_t i : {0, 1, 219}) {
        EXPECT_STREQ(vertexNames[i].c_str(), vertex.GetEntry(i)->name);
        EXPECT_NE(nullptr, vertex.GetEntry(i)->shader);
    }
    EXPECT_STREQ(pixelNames[308].c_str(), pixel.GetEntry(308)->name);
    EXPECT_EQ(5, techniques.Find("White"));
    EXPECT_EQ(0, techniques.Find("SimpleDif"));
    EXPECT_EQ(428, techniques.Find(">"));
    EXPECT_STREQ("Negaposi", techniques.GetTechnique(427)->name);
    m_layer->Terminate();
    native.Destroy();
}

TEST_F(EngineLayerServicesTest, AMissingOrBadBuiltInFileEndsTheStartWithMinus7) {
    for (const char* path : {BuiltInShaderData::kVertexShaderPath, BuiltInShaderData::kTechniquePath,
                             BuiltInShaderData::kDefaultShaderPath}) {
        for (const bool missing : {true, false}) {
            std::string error;
            ASSERT_TRUE(::Velk::Tools::WriteBuiltInShaderData(m_data.Path(), &error)) << error;
            const std::filesystem::path file = m_data.Path() / path;
            if (missing) {
                std::filesystem::remove(file);
            } else {
                std::ofstream(file, std::ios::binary | std::ios::trunc) << "#EMB but not one";
            }
            bool innerStarted = false;
            m_probe->onInitialize = [&] { innerStarted = true; };
            EXPECT_EQ(-7, m_layer->Initialize()) << path << " missing " << missing;
            EXPECT_FALSE(innerStarted);
            m_layer->Terminate();
        }
    }
}

TEST_F(EngineLayerServicesTest, TheDefaultShaderSetIsMadeFromItsDataFileWhenTheEngineStarts) {
    PublishedTestDevice native;
    ASSERT_TRUE(native.Create());
    ASSERT_EQ(0, m_layer->Initialize());
    const DefaultShaderSet& set = DefaultShaderSet::GetInstance();
    // slot, semantic names, element formats, byte offsets of the vertex input
    struct DefaultSlotCase {
        int32_t slot;
        std::vector<std::string> semantics;
        std::vector<Platform::Gpu::Format> formats;
        std::vector<uint32_t> offsets;
    };
    using F = Platform::Gpu::Format;
    const DefaultSlotCase cases[] = {
        {0, {"POSITION", "COLOR"}, {F::R32G32B32_Float, F::B8G8R8A8_Unorm}, {0, 12}},
        {1, {"POSITION", "TEXCOORD"}, {F::R32G32B32_Float, F::R32G32_Float}, {0, 12}},
        {2, {"POSITION", "COLOR", "TEXCOORD"}, {F::R32G32B32_Float, F::B8G8R8A8_Unorm, F::R32G32_Float}, {0, 12, 16}},
        {3, {"POSITION", "NORMAL"}, {F::R32G32B32_Float, F::R32G32B32_Float}, {0, 12}},
        {4, {"POSITION", "TEXCOORD"}, {F::R32G32B32_Float, F::R32G32_Float}, {0, 12}},
        {5, {"POSITION", "TEXCOORD"}, {F::R32G32B32_Float, F::R32G32_Float}, {0, 12}},
        {6, {"POSITION", "COLOR", "TEXCOORD"}, {F::R32G32B32_Float, F::B8G8R8A8_Unorm, F::R32G32_Float}, {0, 12, 16}},
        {7, {"POSITION", "COLOR", "TEXCOORD"}, {F::R32G32B32_Float, F::B8G8R8A8_Unorm, F::R32G32_Float}, {0, 12, 16}},
        {8, {"POSITION"}, {F::R32G32B32_Float}, {0}},
    };
    for (const DefaultSlotCase& c : cases) {
        SCOPED_TRACE(c.slot);
        GpuObject* layout = set.GetInputLayout(c.slot);
        GpuObject* vertex = set.GetVertexShader(c.slot);
        GpuObject* pixel = set.GetPixelShader(c.slot);
        ASSERT_NE(nullptr, layout);
        ASSERT_NE(nullptr, vertex);
        ASSERT_NE(nullptr, pixel);
        EXPECT_EQ(GpuObjectKind::VertexShader, vertex->GetKind());
        EXPECT_EQ(GpuObjectKind::PixelShader, pixel->GetKind());
        EXPECT_NE(nullptr, static_cast<GpuShader*>(vertex)->GetShader());
        EXPECT_NE(nullptr, static_cast<GpuShader*>(pixel)->GetShader());
        const InputElementBlock* elements = static_cast<GpuInputLayout*>(layout)->GetElements();
        ASSERT_NE(nullptr, elements);
        ASSERT_EQ(c.semantics.size(), elements->count);
        // The vertex shader's blob reads exactly the inputs the layout feeds.
        const ShaderRecord* record = static_cast<GpuShader*>(vertex)->GetRecord();
        Platform::Gpu::ShaderBlobDesc blob;
        ASSERT_TRUE(Platform::Gpu::ParseShaderBlob(record->bytecode, record->length, blob));
        ASSERT_EQ(c.semantics.size(), blob.inputs.size());
        for (size_t i = 0; i < c.semantics.size(); ++i) {
            EXPECT_EQ(c.semantics[i], elements->elements[i].semanticName);
            EXPECT_EQ(c.formats[i], elements->elements[i].format);
            EXPECT_EQ(c.offsets[i], elements->elements[i].alignedByteOffset);
            EXPECT_EQ(c.semantics[i], blob.inputs[i].semanticName);
        }
    }
    // The gamma of the composition pass and the clear colour are named where the device looks.
    const ShaderRecord* gamma = static_cast<GpuShader*>(set.GetPixelShader(7))->GetRecord();
    Platform::Gpu::ShaderBlobDesc gammaBlob;
    ASSERT_TRUE(Platform::Gpu::ParseShaderBlob(gamma->bytecode, gamma->length, gammaBlob));
    ASSERT_EQ(1u, gammaBlob.constantBuffers.size());
    EXPECT_EQ("Gamma", gammaBlob.constantBuffers[0].variables[0].name);
    ASSERT_FALSE(gammaBlob.boundResources.empty());
    EXPECT_EQ("tex", gammaBlob.boundResources[0].name);
    for (int32_t empty : {-1, 9, 12, 13}) {
        EXPECT_EQ(nullptr, set.GetInputLayout(empty)) << empty;
        EXPECT_EQ(nullptr, set.GetVertexShader(empty)) << empty;
        EXPECT_EQ(nullptr, set.GetPixelShader(empty)) << empty;
    }
    m_layer->Terminate();
    DefaultShaderSet::GetInstance().SetPackage(nullptr, 0);
    native.Destroy();
}

TEST_F(EngineLayerServicesTest, ADefaultShaderPackageLackingOneProgramIsRefusedAndKeepsNothing) {
    // Every program but slot 8's pixel shader: a well-formed package that is still not the set.
    std::vector<::Velk::Tools::EmbEntry> entries;
    for (int32_t slot = 0; slot < DefaultShaderSet::kFilledSlots; ++slot) {
        for (bool pixel : {false, true}) {
            if (slot == 8 && pixel) {
                continue;
            }
            const std::string name = DefaultShaderSet::ShaderName(slot, pixel);
            Platform::Gpu::ShaderBlobDesc desc;
            desc.stage = pixel ? Platform::Gpu::ShaderStage::Pixel : Platform::Gpu::ShaderStage::Vertex;
            entries.push_back({name, Platform::Gpu::BuildShaderBlob(desc)});
        }
    }
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteBinaryFile(m_data.Path() / BuiltInShaderData::kDefaultShaderPath,
                                               ::Velk::Tools::BuildEmbContainer(entries, true), &error))
        << error;
    PublishedTestDevice native;
    ASSERT_TRUE(native.Create());
    EXPECT_EQ(-7, m_layer->Initialize());
    EXPECT_FALSE(DefaultShaderSet::GetInstance().HasPackage());
    EXPECT_EQ(nullptr, DefaultShaderSet::GetInstance().GetVertexShader(0));
    m_layer->Terminate();
    native.Destroy();
}

TEST_F(EngineLayerServicesTest, InitializeReturnsTheInnerResult) {
    m_probe->initializeResult = -7;
    EXPECT_EQ(-7, m_layer->Initialize());
    m_layer->Terminate();
    m_probe->deviceRestoredResult = 5;
    EXPECT_EQ(5, m_layer->DeviceRestored());
}

// The model release list runs after the trail system and the sprite renderer stopped and before
// the archive binders, the default material set and the render manager go.
ServiceState* g_atFinalRelease = nullptr;
int g_modelReleases = 0;

void ProbeRelease(void*) {
    ++g_modelReleases;
    *g_atFinalRelease = ServiceState::Now();
}

TEST_F(EngineLayerServicesTest, TheModelReleaseListIsEmptiedAtStartAndReleasedBetweenTheSpritesAndTheBinders) {
    ServiceState atFinalRelease;
    g_atFinalRelease = &atFinalRelease;
    g_modelReleases = 0;
    int model = 0;
    ModelReleaseList::GetInstance().Add(&model, ProbeRelease); // forgotten by Initialize
    m_layer->Initialize();
    EXPECT_EQ(0u, ModelReleaseList::GetInstance().GetCount());
    ModelReleaseList::GetInstance().Add(&model, ProbeRelease);
    m_layer->Terminate();
    ASSERT_EQ(1, g_modelReleases);
    EXPECT_EQ(0, atFinalRelease.trails);
    EXPECT_EQ(0, atFinalRelease.sprites);
    EXPECT_NE(nullptr, atFinalRelease.binders);
    EXPECT_NE(nullptr, atFinalRelease.defaultSet);
    EXPECT_TRUE(atFinalRelease.renderManager);
    EXPECT_TRUE(atFinalRelease.materialList);
    g_atFinalRelease = nullptr;
}

TEST_F(EngineLayerServicesTest, ASecondInitializeAfterTerminateMakesNewBindersAndANewDefaultMaterialSet) {
    for (int round = 0; round < 2; ++round) {
        m_layer->Initialize();
        ServiceState up = ServiceState::Now();
        EXPECT_TRUE(up.AllUp()) << round;
        // Something of this round that a new holder would not have.
        up.defaultSet->AddSlot("Round", round);
        m_layer->Terminate();
        EXPECT_TRUE(ServiceState::Now().AllDown()) << round;
    }
    m_layer->Initialize();
    EXPECT_EQ(0, MaterialSet::PeekDefault()->GetSlotCount());
    m_layer->Terminate();
}

TEST_F(EngineLayerServicesTest, TheRenderOutputIsViewportZeroWithAMinimumOf640By360) {
    struct Case {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{320, 200, 640, 360}, {1280, 720, 1280, 720}, {1920, 300, 1920, 360}};
    for (const Case& c : cases) {
        m_layer->viewportWidth = c.width;
        m_layer->viewportHeight = c.height;
        int32_t seenWidth = 0;
        int32_t seenHeight = 0;
        m_probe->onInitialize = [&] {
            seenWidth = RenderManager::GetInstance().GetWidth();
            seenHeight = RenderManager::GetInstance().GetHeight();
        };
        m_layer->Initialize();
        EXPECT_EQ(c.expectedWidth, seenWidth) << c.width;
        EXPECT_EQ(c.expectedHeight, seenHeight) << c.height;
        m_layer->Terminate();
    }
}

TEST_F(EngineLayerServicesTest, AfterAResetTheRenderManagerTakesTheNewSizeBeforeTheInnerLayersRestore) {
    m_layer->Initialize();
    const int32_t resizes = RenderManager::GetInstance().GetResizeCount();
    const int32_t releases = RenderManager::GetInstance().GetReleaseCount();
    int32_t releasesAtInnerLost = -1;
    m_probe->onDeviceLost = [&] { releasesAtInnerLost = RenderManager::GetInstance().GetReleaseCount(); };
    struct Seen {
        int32_t width = 0, height = 0, resizes = 0;
    };
    Seen seen;
    m_probe->onDeviceRestored = [&] {
        seen = Seen{RenderManager::GetInstance().GetWidth(), RenderManager::GetInstance().GetHeight(),
                    RenderManager::GetInstance().GetResizeCount()};
    };

    m_layer->DeviceLost();
    EXPECT_EQ(releases + 1, releasesAtInnerLost); // released before the inner layers
    m_layer->viewportWidth = 1600;
    m_layer->viewportHeight = 900;
    EXPECT_EQ(0, m_layer->DeviceRestored());
    EXPECT_EQ(1600, seen.width);
    EXPECT_EQ(900, seen.height);
    EXPECT_EQ(resizes + 1, seen.resizes);

    m_layer->viewportWidth = 500; // a smaller window keeps the minimum
    m_layer->viewportHeight = 200;
    m_layer->DeviceLost();
    m_layer->DeviceRestored();
    EXPECT_EQ(640, seen.width);
    EXPECT_EQ(360, seen.height);
    m_layer->Terminate();
}

// Records one block with a marker packet through a view's writer; returns the block's start.
uint64_t* RecordMarker(int32_t view, uint64_t marker) {
    CommandWriter* writer = RenderManager::GetInstance().GetView(view)->commandContext.GetWriter();
    uint64_t* start = writer->BeginBlock(0);
    uint64_t* packet = writer->Allocate(2, 8);
    packet[0] = EncodePacketHeader(PacketOpcode::Skip, 2);
    packet[1] = marker;
    uint64_t* end = writer->Allocate(1, 8);
    end[0] = kEndBlockHeader;
    return start;
}

TEST_F(EngineLayerServicesTest, WhatTheViewsRecordedReachesTheFrameCommandSetInViewOrder) {
    m_layer->Initialize();
    FrameCommandSet* frame = m_device.GetFrameCommandSet();
    uint64_t* blocks[2] = {};
    bool registeredBeforeInnerUpdate = true;
    m_probe->onUpdate = [&] {
        // The inner layers record first; nothing is submitted yet.
        registeredBeforeInnerUpdate = frame->GetRegisteredCount() != 0;
        blocks[0] = RecordMarker(0, 0xA0);
        blocks[1] = RecordMarker(1, 0xB1);
    };
    m_layer->Update(0);
    EXPECT_FALSE(registeredBeforeInnerUpdate);
    ASSERT_EQ(2u, frame->GetRegisteredCount());
    EXPECT_EQ(RenderManager::GetInstance().GetView(0)->commandContext.GetWriter(), frame->GetRegistered(0));
    EXPECT_EQ(RenderManager::GetInstance().GetView(1)->commandContext.GetWriter(), frame->GetRegistered(1));

    // A second sub-step of the same frame records on; each writer stays submitted once.
    m_probe->onUpdate = nullptr;
    m_layer->Update(0);
    EXPECT_EQ(2u, frame->GetRegisteredCount());

    frame->Flip();
    FixedCommandWriter* executable = frame->GetExecutableList();
    ASSERT_EQ(2u, executable->BlockCount());
    EXPECT_EQ(blocks[0], executable->BlocksBegin()[0].start);
    EXPECT_EQ(blocks[1], executable->BlocksBegin()[1].start);
    EXPECT_EQ(0xA0u, executable->BlocksBegin()[0].start[1]);
    EXPECT_EQ(0xB1u, executable->BlocksBegin()[1].start[1]);
    // The next frame submits the views again.
    m_layer->Update(0);
    EXPECT_EQ(2u, frame->GetRegisteredCount());
    m_layer->Terminate();
}

TEST_F(EngineLayerServicesTest, EndFrameRunsTheDeferredReleases) {
    m_layer->Initialize();
    class Object final : public GpuObject {
    public:
        Object() : GpuObject(GpuObjectKind::Texture) {}
    };
    auto* object = new Object();
    object->AddRef();
    RenderManager::GetInstance().PushRelease(RenderManager::kObjectQueue, object);
    m_layer->EndFrame();
    EXPECT_EQ(1, object->GetRefCount());
    object->Release();
    m_layer->Terminate();
}

} // namespace
} // namespace Vantor::Velk
