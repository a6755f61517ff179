#include "engine/graphics/GpuObject.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/SamplerCache.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/ShaderBlob.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;

class GpuObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_EQ(Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0, Gpu::kSdkVersion, device.Put(),
                                    nullptr, context.Put()),
                  Gpu::Status::Ok);
        PublishNativeDevice({device.Get(), context.Get(), 1280, 720});
        ASSERT_TRUE(manager.CreateSamplerCache());
        baseline = Harness::LiveObjectCount();
    }
    void TearDown() override {
        manager.Shutdown();
        PublishNativeDevice({});
        context.Reset();
        device.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "native objects leaked";
    }

    GpuObjectManager manager;
    Gpu::Ref<Gpu::Device> device;
    Gpu::Ref<Gpu::DeviceContext> context;
    size_t baseline = 0; // native objects of the device itself
};

// ---------------------------------------------------------------------------------------------
// Life: retire and late destruction

TEST_F(GpuObjectTest, TheLastReferenceRetiresAndTheNativeObjectLivesUntilDestroyRetired) {
    const uint8_t data[64] = {};
    GpuBuffer* buffer = nullptr;
    ASSERT_EQ(CreateVertexBufferObject({64, 0, 16, data}, &buffer), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetRefCount(), 1);
    EXPECT_EQ(manager.GetLiveCount(), 1u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::Buffer), 1u);

    buffer->AddRef(); // a packet holds it too
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(manager.GetLiveCount(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(manager.GetLiveCount(), 0u);
    EXPECT_EQ(manager.GetRetiredCount(), 1u);
    EXPECT_FALSE(manager.IsLive(buffer));
    // Released, not destroyed: a command buffer in flight may still use the native buffer.
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::Buffer), 1u);
    ASSERT_NE(buffer->GetBuffer(), nullptr);

    manager.DestroyRetired();
    EXPECT_EQ(manager.GetRetiredCount(), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::Buffer), 0u);
}

TEST_F(GpuObjectTest, TheLiveListRunsNewestFirstAndUnlinksFromAnyPosition) {
    std::vector<GpuShader*> shaders(3);
    const uint8_t code[4] = {1, 2, 3, 4};
    for (GpuShader*& shader : shaders) {
        ASSERT_EQ(CreatePixelShaderObject(code, sizeof(code), &shader), 0);
    }
    EXPECT_EQ(manager.GetNewest(), shaders[2]);
    EXPECT_EQ(manager.GetOldest(), shaders[0]);
    shaders[1]->Release(); // middle
    EXPECT_EQ(manager.GetLiveCount(), 2u);
    shaders[2]->Release(); // newest
    EXPECT_EQ(manager.GetNewest(), shaders[0]);
    EXPECT_EQ(manager.GetOldest(), shaders[0]);
    shaders[0]->Release(); // the only one
    EXPECT_EQ(manager.GetNewest(), nullptr);
    EXPECT_EQ(manager.GetOldest(), nullptr);
    EXPECT_EQ(manager.GetRetiredCount(), 3u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::PixelShader), 3u);
    manager.DestroyRetired();
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::PixelShader), 0u);
}

TEST_F(GpuObjectTest, ShutdownReleasesLiveAndRetiredObjects) {
    const uint8_t code[4] = {};
    GpuShader* kept = nullptr;
    GpuShader* dropped = nullptr;
    ASSERT_EQ(CreateVertexShaderObject(code, 4, &kept), 0);
    ASSERT_EQ(CreateComputeShaderObject(code, 4, &dropped), 0);
    dropped->Release();
    manager.Shutdown();
    EXPECT_EQ(manager.GetLiveCount(), 0u);
    EXPECT_EQ(manager.GetRetiredCount(), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::VertexShader), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::ComputeShader), 0u);
    EXPECT_EQ(manager.GetSamplerCache(), nullptr);
}

TEST_F(GpuObjectTest, ReferencesDroppedOnManyThreadsRetireEachObjectOnce) {
    const uint8_t code[4] = {};
    std::vector<GpuShader*> shaders(64);
    for (GpuShader*& shader : shaders) {
        ASSERT_EQ(CreateVertexShaderObject(code, 4, &shader), 0);
        for (int i = 0; i < 3; ++i) {
            shader->AddRef();
        }
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shaders] {
            for (GpuShader* shader : shaders) {
                shader->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(manager.GetLiveCount(), 0u);
    EXPECT_EQ(manager.GetRetiredCount(), 64u);
    manager.DestroyRetired();
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::VertexShader), 0u);
}

class EventObject final : public GpuObject {
public:
    explicit EventObject(int32_t answer) : GpuObject(GpuObjectKind::Texture), m_answer(answer) {}
    void OnDeviceEvent() override { ++events; }
    int32_t QueryDeviceEvent() override { return m_answer; }
    int events = 0;

private:
    int32_t m_answer;
};

TEST_F(GpuObjectTest, DeviceEventsReachEveryLiveObject) {
    auto* quiet = new EventObject(0);
    auto* loud = new EventObject(5);
    manager.Register(quiet);
    EXPECT_EQ(manager.QueryDeviceEvent(), 0);
    manager.Register(loud);
    manager.BroadcastDeviceEvent();
    EXPECT_EQ(quiet->events, 1);
    EXPECT_EQ(loud->events, 1);
    EXPECT_EQ(manager.QueryDeviceEvent(), 5);
}

TEST(GpuObjectWithoutManagerTest, TheLastReferenceDestroysAtOnce) {
    ASSERT_EQ(GpuObjectManager::GetInstance(), nullptr);
    struct Counted final : GpuObject {
        explicit Counted(int* destroyed) : GpuObject(GpuObjectKind::InputLayout), m_destroyed(destroyed) {}
        ~Counted() override { ++*m_destroyed; }
        int* m_destroyed;
    };
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    EXPECT_FALSE(object->IsRegistered());
    object->Release();
    EXPECT_EQ(destroyed, 1);
}

// ---------------------------------------------------------------------------------------------
// Buffers, shaders, input layouts

struct UsageCase {
    uint32_t flags;
    Gpu::Usage usage;
    uint32_t cpuAccess;
};

TEST_F(GpuObjectTest, BufferUsageFollowsTheFlagRule) {
    const UsageCase cases[] = {
        {0x0, Gpu::Usage::Default, 0},         {0x10000, Gpu::Usage::Dynamic, Gpu::CpuAccess::Write},
        {0x1010000, Gpu::Usage::Default, 0}, // bit 24 wins over bit 16
        {0x2000000, Gpu::Usage::Immutable, 0}, {0x1, Gpu::Usage::Immutable, 0},
        {0x2010001, Gpu::Usage::Immutable, 0},
    };
    const uint8_t data[32] = {};
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.flags);
        const BufferUsage usage = BufferUsageFromFlags(c.flags);
        EXPECT_EQ(usage.usage, c.usage);
        EXPECT_EQ(usage.cpuAccess, c.cpuAccess);
        GpuBuffer* buffer = nullptr;
        ASSERT_EQ(CreateVertexBufferObject({32, c.flags, 16, data}, &buffer), 0);
        Gpu::BufferDesc desc;
        buffer->GetBuffer()->GetDesc(&desc);
        EXPECT_EQ(desc.usage, c.usage);
        EXPECT_EQ(desc.cpuAccessFlags, c.cpuAccess);
        EXPECT_EQ(desc.bindFlags, Gpu::BindFlag::VertexBuffer);
        EXPECT_EQ(desc.structureByteStride, 16u);
        EXPECT_EQ(buffer->GetMemorySize(), 32u);
        EXPECT_EQ(buffer->GetPayload().description.initialData, nullptr); // cleared for vertex buffers
        buffer->Release();
    }
}

TEST_F(GpuObjectTest, IndexBuffersTakeTheirStrideFromTheIndexFormat) {
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    GpuBuffer* sixteen = nullptr;
    GpuBuffer* thirtyTwo = nullptr;
    ASSERT_EQ(CreateIndexBufferObject({12, 0, 0x1F, indices}, &sixteen), 0);
    ASSERT_EQ(CreateIndexBufferObject({12, 0, 0xAB20, indices}, &thirtyTwo), 0); // only the low byte counts
    EXPECT_EQ(sixteen->GetKind(), GpuObjectKind::IndexBuffer);
    Gpu::BufferDesc desc;
    sixteen->GetBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.structureByteStride, 2u);
    EXPECT_EQ(desc.bindFlags, Gpu::BindFlag::IndexBuffer);
    thirtyTwo->GetBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.structureByteStride, 4u);
    EXPECT_EQ(sixteen->GetPayload().description.initialData, indices); // kept for index buffers
    const std::vector<uint8_t> contents = Harness::Contents(sixteen->GetBuffer());
    ASSERT_EQ(contents.size(), 12u);
    EXPECT_EQ(std::memcmp(contents.data(), indices, 12), 0);
}

struct FailureCase {
    Gpu::Status status;
    int32_t code;
};

TEST_F(GpuObjectTest, FailedCreationsLeaveNoObjectAndMapTheResult) {
    const FailureCase cases[] = {
        {Gpu::Status::OutOfMemory, -6},
        {Gpu::Status::InvalidCall, -3},
        {Gpu::Status::InvalidArg, -1},
        {Gpu::Status::Fail, -1},
    };
    const uint8_t code[4] = {};
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.status));
        Harness::FailNext(Harness::Fault::Buffer, 1, c.status);
        GpuBuffer* buffer = reinterpret_cast<GpuBuffer*>(1);
        EXPECT_EQ(CreateVertexBufferObject({16, 0, 16, nullptr}, &buffer), c.code);
        EXPECT_EQ(buffer, nullptr);
        Harness::FailNext(Harness::Fault::PixelShader, 1, c.status);
        GpuShader* shader = reinterpret_cast<GpuShader*>(1);
        EXPECT_EQ(CreatePixelShaderObject(code, 4, &shader), c.code);
        EXPECT_EQ(shader, nullptr);
    }
    EXPECT_EQ(manager.GetLiveCount(), 0u);
    EXPECT_EQ(manager.GetRetiredCount(), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(), baseline); // nothing but the device's own objects
}

TEST_F(GpuObjectTest, WithoutADeviceCreationIsAnInvalidCall) {
    PublishNativeDevice({});
    GpuBuffer* buffer = nullptr;
    EXPECT_EQ(CreateVertexBufferObject({16, 0, 16, nullptr}, &buffer), -3);
    GpuTexture texture;
    EXPECT_EQ(texture.Create(TextureDesc{4, 4, 1}), -3);
    GpuSampler* sampler = nullptr;
    EXPECT_EQ(GetOrCreateSampler(SamplerDescription(), &sampler), -3);
    EXPECT_EQ(manager.GetLiveCount(), 0u);
}

TEST_F(GpuObjectTest, ShadersKeepTheirRecord) {
    const uint8_t code[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    GpuShader* vertex = nullptr;
    GpuShader* compute = nullptr;
    ASSERT_EQ(CreateVertexShaderObject(code, sizeof(code), &vertex), 0);
    ASSERT_EQ(CreateComputeShaderObject(code, sizeof(code), &compute), 0);
    EXPECT_EQ(vertex->GetKind(), GpuObjectKind::VertexShader);
    EXPECT_EQ(compute->GetKind(), GpuObjectKind::ComputeShader);
    auto* record = static_cast<ShaderRecord*>(vertex->GetNative());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bytecode, code);
    EXPECT_EQ(record->length, sizeof(code));
    ASSERT_NE(vertex->GetShader(), nullptr);
    EXPECT_EQ(vertex->GetShader()->Kind(), Gpu::ObjectKind::VertexShader);
    EXPECT_EQ(compute->GetShader()->Kind(), Gpu::ObjectKind::ComputeShader);
    EXPECT_EQ(Harness::Bytecode(vertex->GetShader()), std::vector<uint8_t>(code, code + 8));
    EXPECT_EQ(vertex->GetNativeExtra(), nullptr);
    EXPECT_EQ(vertex->GetMemorySize(), 0u);
}

TEST_F(GpuObjectTest, InputLayoutsHoldTheBuiltElements) {
    const VertexElement elements[] = {
        {0, 0, 0, 2, 0},  // POSITION0, R32G32B32_FLOAT
        {8, 1, 0, 1, 12}, // TEXCOORD1, R32G32_FLOAT
        {9, 0, 1, 3, 0},  // INSTDATA0 on slot 1
        {7, 0, 0, 4, 20}, // COLOR0, B8G8R8A8_UNORM
    };
    GpuInputLayout* layout = nullptr;
    ASSERT_EQ(CreateInputLayoutObject(elements, 4, &layout), 0);
    auto* block = static_cast<InputElementBlock*>(layout->GetNative());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->count, 4u);
    EXPECT_STREQ(block->elements[0].semanticName, "POSITION");
    EXPECT_EQ(block->elements[0].format, Gpu::Format::R32G32B32_Float);
    EXPECT_STREQ(block->elements[1].semanticName, "TEXCOORD");
    EXPECT_EQ(block->elements[1].semanticIndex, 1u);
    EXPECT_EQ(block->elements[1].alignedByteOffset, 12u);
    EXPECT_EQ(block->elements[1].inputSlotClass, Gpu::InputClassification::PerVertexData);
    EXPECT_EQ(block->elements[1].instanceDataStepRate, 0u);
    EXPECT_STREQ(block->elements[2].semanticName, "INSTDATA");
    EXPECT_EQ(block->elements[2].inputSlot, 1u);
    EXPECT_EQ(block->elements[2].inputSlotClass, Gpu::InputClassification::PerInstanceData);
    EXPECT_EQ(block->elements[2].instanceDataStepRate, 1u);
    EXPECT_EQ(block->elements[3].format, Gpu::Format::B8G8R8A8_Unorm);

    const VertexElement bad[] = {{10, 0, 0, 0, 0}};
    GpuInputLayout* refused = nullptr;
    EXPECT_EQ(CreateInputLayoutObject(bad, 1, &refused), -4);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(manager.GetLiveCount(), 1u);
}

TEST(InputElementsTest, KeepsAtMostThirtyTwoElements) {
    std::vector<VertexElement> elements(40, VertexElement{8, 0, 0, 0, 0});
    InputElementBlock* block = nullptr;
    ASSERT_EQ(BuildInputElements(elements.data(), 40, &block), 0);
    EXPECT_EQ(block->count, 32u);
    delete block;
}

// ---------------------------------------------------------------------------------------------
// Samplers

struct FilterCase {
    int32_t minFilter, magFilter, mipFilter, anisotropic, comparison;
    uint32_t filter;
};

TEST(SamplerDescTest, TheFilterRuleCoversEveryCombination) {
    const FilterCase cases[] = {
        {1, 1, 1, 0, 1, 0x00}, {2, 1, 1, 0, 1, 0x10}, {1, 2, 1, 0, 1, 0x04}, {2, 2, 1, 0, 1, 0x14},
        {2, 1, 2, 0, 1, 0x11}, {1, 2, 2, 0, 1, 0x05}, {2, 2, 2, 0, 1, 0x15}, {1, 1, 0, 0, 1, 0x00},
        {2, 2, 0, 0, 1, 0x14}, {1, 1, 2, 0, 1, 0x01}, {2, 2, 2, 1, 1, 0x55}, {1, 1, 1, 1, 1, 0x55},
        {2, 2, 2, 0, 4, 0x95}, {2, 2, 2, 1, 2, 0xD5},
    };
    for (const FilterCase& c : cases) {
        SamplerDescription description;
        description.minFilter = c.minFilter;
        description.magFilter = c.magFilter;
        description.mipFilter = c.mipFilter;
        description.anisotropic = c.anisotropic;
        description.comparison = c.comparison;
        EXPECT_EQ(static_cast<uint32_t>(BuildNativeSamplerDesc(description).filter), c.filter)
            << c.minFilter << c.magFilter << c.mipFilter << c.anisotropic << " cmp " << c.comparison;
    }
}

TEST(SamplerDescTest, CopiesTheRestAndClampsTheLodRangeWithoutMipmapping) {
    SamplerDescription description;
    description.addressU = 3;
    description.addressV = 4;
    description.addressW = 2;
    description.mipLodBias = 0.5f;
    description.maxAnisotropy = 8;
    description.comparison = 4;
    description.borderColour = 0x80FF3300; // A R G B
    description.minLod = 1.0f;
    description.maxLod = 8.0f;
    description.mipFilter = 0;
    Gpu::SamplerDesc desc = BuildNativeSamplerDesc(description);
    EXPECT_EQ(desc.addressU, Gpu::TextureAddressMode::Clamp);
    EXPECT_EQ(desc.addressV, Gpu::TextureAddressMode::Border);
    EXPECT_EQ(desc.addressW, Gpu::TextureAddressMode::Mirror);
    EXPECT_EQ(desc.mipLodBias, 0.5f);
    EXPECT_EQ(desc.maxAnisotropy, 8u);
    EXPECT_EQ(desc.comparisonFunc, Gpu::ComparisonFunc::LessEqual);
    EXPECT_FLOAT_EQ(desc.borderColor[0], 1.0f);
    EXPECT_FLOAT_EQ(desc.borderColor[1], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(desc.borderColor[2], 0.0f);
    EXPECT_FLOAT_EQ(desc.borderColor[3], 0x80 / 255.0f);
    EXPECT_EQ(desc.minLod, 1.0f);
    EXPECT_EQ(desc.maxLod, 1.0f); // no mipmapping: the minimum
    description.mipFilter = 2;
    EXPECT_EQ(BuildNativeSamplerDesc(description).maxLod, 8.0f);
}

TEST_F(GpuObjectTest, EqualSamplerDescriptionsShareOneObject) {
    SamplerDescription description;
    description.minFilter = 2;
    description.magFilter = 2;
    GpuSampler* first = nullptr;
    GpuSampler* second = nullptr;
    ASSERT_EQ(GetOrCreateSampler(description, &first), 0);
    ASSERT_EQ(GetOrCreateSampler(description, &second), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(manager.GetSamplerCache()->Size(), 1u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::SamplerState), 1u);
    ASSERT_NE(first->GetState(), nullptr);
    EXPECT_EQ(first->GetNative(), nullptr);
    EXPECT_EQ(first->GetNativeExtra() != nullptr, true);

    description.addressU = 3; // a different description: another object
    GpuSampler* other = nullptr;
    ASSERT_EQ(GetOrCreateSampler(description, &other), 0);
    EXPECT_NE(other, first);
    EXPECT_EQ(manager.GetSamplerCache()->Size(), 2u);
}

TEST_F(GpuObjectTest, ACachedSamplerWithoutReferencesIsNotHandedOutAgain) {
    SamplerDescription description;
    GpuSampler* first = nullptr;
    ASSERT_EQ(GetOrCreateSampler(description, &first), 0);
    first->Release(); // retired, still cached until the released objects are destroyed
    GpuSampler* second = nullptr;
    ASSERT_EQ(GetOrCreateSampler(description, &second), 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(manager.GetSamplerCache()->Find(description), second);

    second->Release();
    EXPECT_EQ(manager.GetSamplerCache()->Size(), 1u);
    manager.DestroyRetired(); // drops the entries of samplers without references
    EXPECT_EQ(manager.GetSamplerCache()->Size(), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::SamplerState), 0u);
}

TEST_F(GpuObjectTest, CacheNodesBeyondThePoolComeFromTheHeap) {
    std::vector<GpuSampler*> samplers;
    for (int i = 0; i < 131; ++i) {
        SamplerDescription description;
        description.mipLodBias = static_cast<float>(i);
        GpuSampler* sampler = nullptr;
        ASSERT_EQ(GetOrCreateSampler(description, &sampler), 0);
        samplers.push_back(sampler);
    }
    const SamplerNodePool& pool = manager.GetSamplerCache()->GetNodePool();
    EXPECT_EQ(pool.PooledInUse(), 130u);
    EXPECT_EQ(pool.HeapInUse(), 1u);
    for (GpuSampler* sampler : samplers) {
        sampler->Release();
    }
    manager.DestroyRetired();
    EXPECT_EQ(pool.PooledInUse(), 0u);
    EXPECT_EQ(pool.HeapInUse(), 0u);
}

TEST_F(GpuObjectTest, WithoutACacheEverySamplerIsNew) {
    manager.Shutdown(); // deletes the cache
    GpuSampler* a = nullptr;
    GpuSampler* b = nullptr;
    ASSERT_EQ(GetOrCreateSampler(SamplerDescription(), &a), 0);
    ASSERT_EQ(GetOrCreateSampler(SamplerDescription(), &b), 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager.GetLiveCount(), 2u);
}

TEST(SamplerDescriptionLessTest, ComparesFieldsInOrderFloatsAsFloats) {
    SamplerDescription a;
    SamplerDescription b;
    SamplerDescriptionLess less;
    EXPECT_FALSE(less(a, b));
    EXPECT_FALSE(less(b, a));
    a.mipLodBias = -1.0f; // as an integer pattern it would be larger
    EXPECT_TRUE(less(a, b));
    b.minFilter = 2; // an earlier field decides first
    a.mipLodBias = 5.0f;
    EXPECT_TRUE(less(a, b));
}

// ---------------------------------------------------------------------------------------------
// Textures

TEST_F(GpuObjectTest, ATextureScaledByHalfOfA1280x720BackBufferIs640x360) {
    GpuTexture texture;
    TextureDesc desc;
    desc.width = 16;
    desc.height = 16;
    desc.formatCode = 1;
    desc.scale = 0.5f;
    desc.flags = TextureFlag::kRenderTarget;
    ASSERT_EQ(texture.Create(desc), 0);
    EXPECT_EQ(texture.GetDesc().width, 640u);
    EXPECT_EQ(texture.GetDesc().height, 360u);
    EXPECT_EQ(texture.GetDesc().formatCode, 1u);
    EXPECT_EQ(texture.GetPayload().nativeDesc.bindFlags, 40u);
    EXPECT_EQ(texture.GetMemorySize(), 640u * 4u * 360u);
    ASSERT_NE(texture.GetNative(), nullptr);
    texture.ReleaseNative();
}

struct MapCase {
    uint32_t flags;
    int32_t result;
};

TEST_F(GpuObjectTest, OnlyDynamicTexturesMap) {
    const MapCase cases[] = {
        {0, -3}, // default usage
        {TextureFlag::kImmutable | TextureFlag::kDynamic, -3},
        {TextureFlag::kDynamic, 0},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.flags);
        GpuTexture texture;
        TextureDesc desc;
        desc.width = 8;
        desc.height = 4;
        desc.formatCode = 7; // R8
        desc.flags = c.flags;
        if ((c.flags & TextureFlag::kImmutable) == 0) {
            ASSERT_EQ(texture.Create(desc), 0);
        } else {
            // Immutable textures need initial data, which Create never gives: none is made.
            EXPECT_NE(texture.Create(desc), 0);
        }
        MappedTexture mapped;
        EXPECT_EQ(texture.Map(0, 0, &mapped), c.result);
        if (c.result == 0) {
            ASSERT_NE(mapped.data, nullptr);
            EXPECT_GE(mapped.rowPitch, 8u);
            std::memset(mapped.data, 0x7E, mapped.rowPitch * 4);
            texture.Unmap(0, 0);
            const std::vector<uint8_t> contents =
                Harness::Contents(static_cast<NativeTextureHolder*>(texture.GetNativeExtra())->texture.Get());
            ASSERT_FALSE(contents.empty());
            EXPECT_EQ(contents[0], 0x7E);
        }
        texture.ReleaseNative();
    }
}

TEST_F(GpuObjectTest, CubeMapsAndUnorderedAccessTexturesGetTheirViews) {
    GpuTexture cube;
    TextureDesc desc;
    desc.width = 8;
    desc.height = 8;
    desc.formatCode = 1;
    desc.mipLevels = 2;
    desc.arraySize = 6;
    desc.flags = TextureFlag::kUnorderedAccess;
    ASSERT_EQ(cube.Create(desc), 0);
    NativeTextureHolder* holder = cube.GetHolder();
    Gpu::Texture2DDesc native;
    holder->texture->GetDesc(&native);
    EXPECT_EQ(native.miscFlags, Gpu::ResourceMisc::TextureCube);
    EXPECT_EQ(native.bindFlags, Gpu::BindFlag::ShaderResource | Gpu::BindFlag::UnorderedAccess);
    Gpu::ShaderResourceViewDesc view;
    holder->shaderResourceView->GetDesc(&view);
    EXPECT_EQ(view.viewDimension, Gpu::SrvDimension::TextureCube);
    ASSERT_TRUE(holder->unorderedAccessView);
    Gpu::UnorderedAccessViewDesc uav;
    holder->unorderedAccessView->GetDesc(&uav);
    EXPECT_EQ(uav.viewDimension, Gpu::UavDimension::Texture2DArray);
    EXPECT_EQ(uav.arraySize, 6u);
    EXPECT_EQ(cube.GetMemorySize(), 6u * 2u * (8u * 4u * 8u)); // every level counted at full size
    cube.ReleaseNative();
    EXPECT_EQ(cube.GetMemorySize(), 0u);
}

TEST_F(GpuObjectTest, ArraysOtherThanCubesReportNoMemorySize) {
    GpuTexture array;
    TextureDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.formatCode = 1;
    desc.arraySize = 2;
    ASSERT_EQ(array.Create(desc), 0);
    EXPECT_EQ(array.GetMemorySize(), 0u);
    array.ReleaseNative();
}

TEST_F(GpuObjectTest, AFailedViewReleasesTheTextureAgain) {
    Harness::FailNext(Harness::Fault::ShaderResourceView, 1, Gpu::Status::OutOfMemory);
    GpuTexture texture;
    EXPECT_EQ(texture.Create(TextureDesc{4, 4, 1}), -6);
    EXPECT_EQ(texture.GetHolder(), nullptr);
    EXPECT_EQ(Harness::LiveObjectCount(Gpu::ObjectKind::Texture2D), 0u);
}

TEST_F(GpuObjectTest, SurfaceViewsNeedARenderTargetOrDepthTexture) {
    auto* texture = new GpuTexture();
    TextureDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.formatCode = 2;
    desc.flags = TextureFlag::kRenderTarget;
    ASSERT_EQ(texture->Create(desc), 0);
    manager.Register(texture);

    auto* view = new GpuSurfaceView();
    manager.Register(view);
    ASSERT_EQ(view->Create(texture), 0);
    SurfaceViewHolder* holder = view->GetHolder();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->renderTargetView);
    EXPECT_FALSE(holder->depthStencilView);
    Gpu::RenderTargetViewDesc rtv;
    holder->renderTargetView->GetDesc(&rtv);
    EXPECT_EQ(rtv.format, Gpu::Format::B8G8R8A8_Unorm);
    EXPECT_EQ(rtv.viewDimension, Gpu::RtvDimension::Texture2D);
    EXPECT_EQ(holder->resource.Get(), holder->renderTargetView->ViewedResource());
    EXPECT_EQ(view->GetPayload().texture, texture);
    EXPECT_EQ(view->GetNative(), nullptr);

    auto* plain = new GpuTexture();
    ASSERT_EQ(plain->Create(TextureDesc{4, 4, 1}), 0);
    manager.Register(plain);
    GpuSurfaceView refused;
    EXPECT_EQ(refused.Create(plain), -3);
    EXPECT_EQ(refused.GetHolder(), nullptr);
    EXPECT_EQ(refused.Create(nullptr), -3);

    Harness::FailNext(Harness::Fault::RenderTargetView, 1, Gpu::Status::InvalidArg);
    GpuSurfaceView failing;
    EXPECT_EQ(failing.Create(texture), -4);
}

TEST(FormatCodeTest, MapsCodesBothWays) {
    EXPECT_EQ(FormatFromCode(1), Gpu::Format::R8G8B8A8_Unorm);
    EXPECT_EQ(FormatFromCode(7), Gpu::Format::R8_Unorm);
    EXPECT_EQ(FormatFromCode(22), Gpu::Format::BC7_Unorm_Srgb);
    EXPECT_EQ(FormatFromCode(29), Gpu::Format::D24_Unorm_S8_Uint);
    EXPECT_EQ(FormatFromCode(31), Gpu::Format::R16_Uint);
    EXPECT_EQ(FormatFromCode(32), Gpu::Format::R32_Uint);
    EXPECT_EQ(FormatFromCode(26), Gpu::Format::Unknown);
    EXPECT_EQ(FormatFromCode(33), Gpu::Format::Unknown);
    EXPECT_EQ(CodeFromFormat(Gpu::Format::B8G8R8A8_Unorm), 2u);
    EXPECT_EQ(CodeFromFormat(Gpu::Format::BC1_Unorm), 9u);
    EXPECT_EQ(CodeFromFormat(Gpu::Format::Unknown), 0u); // the first match
    EXPECT_EQ(CodeFromFormat(Gpu::Format::R32G32_Float), 0u);
}

// Image loaders of the test: one claims data starting "TST1", the other everything.
class TestDecoder final : public TextureDecoder {
public:
    explicit TestDecoder(int32_t result) : m_result(result) {}
    int32_t DecodeTexture(NativeTextureHolder* out, const TextureFileData& file) override {
        if (m_result != 0) {
            return m_result;
        }
        NativeTextureDesc desc;
        desc.width = static_cast<const uint8_t*>(file.data)[4];
        desc.height = static_cast<const uint8_t*>(file.data)[5];
        desc.format = Gpu::Format::BC1_Unorm;
        desc.mipLevels = 1;
        std::unique_ptr<NativeTextureHolder> made;
        const int32_t result = CreateNativeTexture(desc, nullptr, &made);
        if (result == 0) {
            out->texture = made->texture;
            out->shaderResourceView = made->shaderResourceView;
        }
        return result;
    }

private:
    int32_t m_result;
};

class TestLoader final : public ImageLoader {
public:
    TestLoader(const char* magic, int32_t result) : m_magic(magic), m_result(result) {}
    bool Claims(const TextureFileData& file) const override {
        return m_magic == nullptr || (file.size >= 4 && std::memcmp(file.data, m_magic, 4) == 0);
    }
    TextureDecoder* CreateDecoder() override {
        ++decoders;
        return new TestDecoder(m_result);
    }
    int decoders = 0;

private:
    const char* m_magic;
    int32_t m_result;
};

TEST_F(GpuObjectTest, TexturesFromDataGoThroughTheFirstClaimingLoader) {
    ImageLoaderList loaders;
    TestLoader first("TST1", 0);
    TestLoader failing("BAD!", -1);
    loaders.Append(&first);
    loaders.Append(&failing);
    EXPECT_EQ(ImageLoaderList::GetInstance(), &loaders);

    const uint8_t good[8] = {'T', 'S', 'T', '1', 16, 8, 0, 0};
    GpuTexture* texture = nullptr;
    ASSERT_EQ(CreateTextureFromData({good, sizeof(good), 0}, &texture), 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(manager.IsLive(texture));
    EXPECT_EQ(texture->GetDesc().width, 16u);
    EXPECT_EQ(texture->GetDesc().height, 8u);
    EXPECT_EQ(texture->GetDesc().formatCode, 9u); // reverse lookup of BC1_UNORM
    EXPECT_EQ(first.decoders, 1);

    const uint8_t unknown[8] = {'N', 'O', 'P', 'E', 1, 1, 0, 0};
    GpuTexture* none = reinterpret_cast<GpuTexture*>(1);
    EXPECT_EQ(CreateTextureFromData({unknown, sizeof(unknown), 0}, &none), -2);
    EXPECT_EQ(none, nullptr);

    const uint8_t bad[8] = {'B', 'A', 'D', '!', 1, 1, 0, 0};
    EXPECT_EQ(CreateTextureFromData({bad, sizeof(bad), 0}, &none), -1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(manager.GetLiveCount(), 1u);

    // A loader that claims everything, registered first, takes every file.
    loaders.Remove(&first);
    loaders.Remove(&failing);
    TestLoader everything(nullptr, -7);
    loaders.Append(&everything);
    loaders.Append(&first);
    EXPECT_EQ(CreateTextureFromData({good, sizeof(good), 0}, &none), -7);
    EXPECT_EQ(first.decoders, 1);
    EXPECT_EQ(loaders.Count(), 2u);
}

TEST_F(GpuObjectTest, TheFallbackTextureStartsEmpty) {
    FallbackTexture& fallback = FallbackTexture::GetInstance();
    EXPECT_EQ(&fallback, &FallbackTexture::GetInstance());
    EXPECT_EQ(fallback.texture, nullptr);
    EXPECT_EQ(fallback.first, 1u);
    EXPECT_EQ(fallback.second, 0u);
}

TEST(NativeResultTest, MapsStatusesToEngineCodes) {
    EXPECT_EQ(MapNativeResult(Gpu::Status::Ok), 0);
    EXPECT_EQ(MapNativeResult(Gpu::Status::False), 0);
    EXPECT_EQ(MapNativeResult(Gpu::Status::OutOfMemory), -6);
    EXPECT_EQ(MapNativeResult(Gpu::Status::InvalidCall), -3);
    EXPECT_EQ(MapNativeResult(Gpu::Status::InvalidArg), -1);
    EXPECT_EQ(MapNativeResult(Gpu::Status::InvalidArg, true), -4);
    EXPECT_EQ(MapNativeResult(Gpu::Status::DeviceRemoved), -1);
}

} // namespace
} // namespace Vantor
