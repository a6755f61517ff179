#include "game/spine/EngineLayer.h"

#include "engine/core/Application.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/graphics/BuiltInShaderData.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/MaterialList.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/ModelReleaseList.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/VertexFormatList.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileLoader.h"

#include <cstdint>
#include <limits>

namespace Vantor::Velk {

namespace {

// What a start that cannot read a required file returns ("Can not open file.").
constexpr int32_t kBuiltInDataMissingCode = -7;
constexpr int64_t kKestraFileSystemKeys[][2] = {{0, 512}, {1, 512}, {2, 512}, {3, 2097152}, {4, 10}};
constexpr const char* kKestraFileSystemNames[] = {"Kestra/FileSystem/MaxCacheSize", "Kestra/FileSystem/MaxEntrySize",
                                                  "Kestra/FileSystem/MaxRequestSize", "Kestra/FileSystem/ExecuteSize",
                                                  "Kestra/FileSystem/MaxArchiveSize"};

} // namespace

void RenderOutputSize(int32_t viewportWidth, int32_t viewportHeight, int32_t* width, int32_t* height) {
    *width = viewportWidth <= kMinimumOutputWidth ? kMinimumOutputWidth : viewportWidth;
    *height = viewportHeight <= kMinimumOutputHeight ? kMinimumOutputHeight : viewportHeight;
}

EngineLayer::EngineLayer(Layer* next) : ForwardingLayer(next) {}

EngineLayer::~EngineLayer() = default;

int32_t EngineLayer::Configure(Profile* const* profile) {
    if (profile != nullptr && *profile != nullptr) {
        Profile& tree = **profile;
        tree.CreateString("Kestra/DefaultPath")->SetString("");
        for (const auto& key : kKestraFileSystemKeys) {
            ProfileString* value =
                tree.CreateInteger(kKestraFileSystemNames[key[0]], 0, std::numeric_limits<int64_t>::max());
            value->SetInteger(key[1]);
        }
        for (const ConstantBufferLayout& layout : kConstantBufferLayouts) {
            tree.Get(MakeConstantBufferKey(layout.name, "Size").c_str())->SetInteger(layout.size);
            tree.Get(MakeConstantBufferKey(layout.name, "BufferCount").c_str())->SetInteger(layout.bufferCount);
        }
    }
    return Next()->Configure(profile);
}

GraphicsDevice* EngineLayer::GetDevice() const {
    return Application::GetInstance()->GetGraphicsDevice();
}

void EngineLayer::GetViewportSize(int32_t* width, int32_t* height) const {
    const Viewport& viewport = Application::GetInstance()->GetViewport(0);
    *width = viewport.width;
    *height = viewport.height;
}

void EngineLayer::SizeRenderOutput() {
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    GetViewportSize(&viewportWidth, &viewportHeight);
    int32_t width = 0;
    int32_t height = 0;
    RenderOutputSize(viewportWidth, viewportHeight, &width, &height);
    RenderManager::GetInstance().SetSize(width, height);
}

int32_t EngineLayer::Initialize() {
    RenderManager& renderManager = RenderManager::GetInstance();
    renderManager.Initialize(kRenderManagerParams);
    SizeRenderOutput();
    GraphicsDevice* device = GetDevice();
    renderManager.SetOutput(device, device != nullptr ? device->GetDeviceInfo() : nullptr);

    MaterialList::GetInstance().Initialize();
    VertexFormatList::GetInstance().LoadBuiltIn();
    // The built-in shaders and techniques are required, as the game's shader pack is.
    if (!BuiltInShaderData::Install(m_builtInDataRoot)) {
        LogPrint("Game", "Can not open file.");
        return kBuiltInDataMissingCode;
    }
    VertexShaderTable::GetInstance().LoadBuiltIn();
    PixelShaderTable::GetInstance().LoadBuiltIn();
    TechniqueRegistry::GetInstance().LoadBuiltIn();
    LogPrint("Game", "built-in shaders: %d vertex, %d pixel; %d techniques",
             VertexShaderTable::GetInstance().GetBuiltInCount(), PixelShaderTable::GetInstance().GetBuiltInCount(),
             TechniqueRegistry::GetInstance().GetBuiltInCount());

    MaterialSet::GetDefault();
    ModelReleaseList::GetInstance().Clear();
    // The archive binder manager; its result is not looked at (an archive that cannot be bound
    // shows up as a failed load later).
    CpkBinderManager* binders = CpkBinderManager::GetInstance();
    if (binders == nullptr) {
        binders = new CpkBinderManager();
    }
    if (binders != nullptr) {
        binders->Initialize();
    }
    ModelReleaseList::GetInstance().Clear();

    SpriteRenderer::GetInstance().Initialize(&kSpritePoolSizes);
    TrailSystem::GetInstance().Initialize(kTrailSystemParams);
    return Next()->Initialize();
}

void EngineLayer::Update(int32_t mode) {
    Next()->Update(mode);
    GraphicsDevice* device = GetDevice();
    FrameCommandSet* frame = device != nullptr ? device->GetFrameCommandSet() : nullptr;
    if (frame == nullptr) {
        return;
    }
    const RenderManager& renderManager = RenderManager::GetInstance();
    for (int32_t i = 0; i < renderManager.GetViewCount(); ++i) {
        CommandWriter* writer = renderManager.GetView(i)->commandContext.GetWriter();
        if (writer == nullptr) {
            continue;
        }
        // A writer is handed over once per frame: the later sub-steps of a frame record into the
        // blocks it already submitted.
        bool submitted = false;
        for (uint32_t n = 0; n < frame->GetRegisteredCount() && !submitted; ++n) {
            submitted = frame->GetRegistered(n) == writer;
        }
        if (!submitted) {
            frame->Register(writer, 0);
        }
    }
}

void EngineLayer::EndFrame() {
    RenderManager::GetInstance().FlushReleases();
    FileLoader::GetInstance().Update();
    Next()->EndFrame();
}

void EngineLayer::Terminate() {
    Next()->Terminate();
    TrailSystem::GetInstance().Terminate();
    SpriteRenderer::GetInstance().Finalize();
    ModelReleaseList::GetInstance().FinalRelease();
    if (CpkBinderManager* binders = CpkBinderManager::GetInstance()) {
        binders->Finalize();
        delete binders;
    }
    MaterialList::GetInstance().Release();
    VertexShaderTable::GetInstance().ClearTable();
    PixelShaderTable::GetInstance().ClearTable();
    TechniqueRegistry::GetInstance().ClearTechniques();
    VertexFormatList::GetInstance().ClearFormats();
    MaterialSet::DestroyDefault();
    RenderManager::GetInstance().Shutdown();
}

void EngineLayer::DeviceLost() {
    RenderManager::GetInstance().ReleaseScreenTargets();
    Next()->DeviceLost();
}

int32_t EngineLayer::DeviceRestored() {
    SizeRenderOutput();
    RenderManager::GetInstance().Resize();
    return Next()->DeviceRestored();
}

} // namespace Vantor::Velk
