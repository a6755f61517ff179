#include "platform/gpu/Resources.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace Platform::Gpu {
namespace {

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr,
                               context.Put()),
                  Status::Ok);
    }
    void TearDown() override {
        context.Reset();
        device.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "objects leaked";
    }

    Ref<Buffer> MakeBuffer(Usage usage, uint32_t bind, uint32_t cpu, uint32_t size = 64, const void* data = nullptr) {
        BufferDesc desc;
        desc.byteWidth = size;
        desc.usage = usage;
        desc.bindFlags = bind;
        desc.cpuAccessFlags = cpu;
        SubresourceData initial{data, 0, 0};
        Ref<Buffer> buffer;
        EXPECT_EQ(device->CreateBuffer(&desc, data ? &initial : nullptr, buffer.Put()), Status::Ok);
        return buffer;
    }

    Ref<Texture2D> MakeTexture(Format format, uint32_t width, uint32_t height, uint32_t bind,
                               Usage usage = Usage::Default, uint32_t cpu = 0) {
        Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bindFlags = bind;
        desc.usage = usage;
        desc.cpuAccessFlags = cpu;
        Ref<Texture2D> texture;
        EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, texture.Put()), Status::Ok);
        return texture;
    }

    Ref<Device> device;
    Ref<DeviceContext> context;
};

struct BufferCase {
    const char* name;
    BufferDesc desc;
    bool withData;
    Status expected;
};

TEST_F(ResourceTest, BufferDescriptionsAreChecked) {
    const BufferCase cases[] = {
        {"vertex", {64, Usage::Default, BindFlag::VertexBuffer, 0, 0, 0}, false, Status::Ok},
        {"zero size", {0, Usage::Default, BindFlag::VertexBuffer, 0, 0, 0}, false, Status::InvalidArg},
        {"dynamic", {64, Usage::Dynamic, BindFlag::VertexBuffer, CpuAccess::Write, 0, 0}, false, Status::Ok},
        {"dynamic without cpu write", {64, Usage::Dynamic, BindFlag::VertexBuffer, 0, 0, 0}, false, Status::InvalidArg},
        {"default with cpu access",
         {64, Usage::Default, BindFlag::VertexBuffer, CpuAccess::Write, 0, 0},
         false,
         Status::InvalidArg},
        {"immutable with data", {64, Usage::Immutable, BindFlag::IndexBuffer, 0, 0, 0}, true, Status::Ok},
        {"immutable without data", {64, Usage::Immutable, BindFlag::IndexBuffer, 0, 0, 0}, false, Status::InvalidArg},
        {"staging", {64, Usage::Staging, 0, CpuAccess::Read, 0, 0}, false, Status::Ok},
        {"staging with bind",
         {64, Usage::Staging, BindFlag::VertexBuffer, CpuAccess::Read, 0, 0},
         false,
         Status::InvalidArg},
        {"constant", {256, Usage::Dynamic, BindFlag::ConstantBuffer, CpuAccess::Write, 0, 0}, false, Status::Ok},
        {"constant not 16-aligned", {20, Usage::Default, BindFlag::ConstantBuffer, 0, 0, 0}, false, Status::InvalidArg},
        {"constant too large", {65552, Usage::Default, BindFlag::ConstantBuffer, 0, 0, 0}, false, Status::InvalidArg},
        {"constant with other binds",
         {64, Usage::Default, BindFlag::ConstantBuffer | BindFlag::VertexBuffer, 0, 0, 0},
         false,
         Status::InvalidArg},
        {"structured",
         {64, Usage::Default, BindFlag::ShaderResource, 0, ResourceMisc::BufferStructured, 16},
         false,
         Status::Ok},
        {"structured without stride",
         {64, Usage::Default, BindFlag::ShaderResource, 0, ResourceMisc::BufferStructured, 0},
         false,
         Status::InvalidArg},
        {"structured stride not dividing",
         {64, Usage::Default, BindFlag::ShaderResource, 0, ResourceMisc::BufferStructured, 24},
         false,
         Status::InvalidArg},
    };
    std::vector<uint8_t> data(65552, 7);
    for (const BufferCase& c : cases) {
        SubresourceData initial{data.data(), 0, 0};
        Ref<Buffer> buffer;
        EXPECT_EQ(device->CreateBuffer(&c.desc, c.withData ? &initial : nullptr, buffer.Put()), c.expected) << c.name;
        EXPECT_EQ(static_cast<bool>(buffer), c.expected == Status::Ok) << c.name;
        Status validated = device->CreateBuffer(&c.desc, c.withData ? &initial : nullptr, nullptr);
        EXPECT_EQ(validated, c.expected == Status::Ok ? Status::False : c.expected) << c.name;
    }
}

TEST_F(ResourceTest, BufferKeepsDescriptionAndInitialData) {
    std::vector<uint8_t> data(48);
    std::iota(data.begin(), data.end(), 1);
    BufferDesc desc;
    desc.byteWidth = 48;
    desc.usage = Usage::Immutable;
    desc.bindFlags = BindFlag::VertexBuffer;
    desc.structureByteStride = 12;
    SubresourceData initial{data.data(), 0, 0};
    Ref<Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&desc, &initial, buffer.Put()), Status::Ok);
    BufferDesc read;
    buffer->GetDesc(&read);
    EXPECT_EQ(read.byteWidth, 48u);
    EXPECT_EQ(read.usage, Usage::Immutable);
    EXPECT_EQ(read.structureByteStride, 12u);
    EXPECT_EQ(Harness::Contents(buffer.Get()), data);
}

struct TextureCase {
    const char* name;
    Texture2DDesc desc;
    Status expected;
};

Texture2DDesc Tex(uint32_t w, uint32_t h, Format f, uint32_t bind, uint32_t mips = 1, uint32_t array = 1,
                  uint32_t misc = 0, uint32_t samples = 1, uint32_t quality = 0) {
    Texture2DDesc d;
    d.width = w;
    d.height = h;
    d.format = f;
    d.bindFlags = bind;
    d.mipLevels = mips;
    d.arraySize = array;
    d.miscFlags = misc;
    d.sampleDesc = {samples, quality};
    return d;
}

TEST_F(ResourceTest, TextureDescriptionsAreChecked) {
    constexpr uint32_t srv = BindFlag::ShaderResource;
    constexpr uint32_t rt = BindFlag::RenderTarget;
    constexpr uint32_t ds = BindFlag::DepthStencil;
    const TextureCase cases[] = {
        {"plain", Tex(256, 128, Format::R8G8B8A8_Unorm, srv), Status::Ok},
        {"zero width", Tex(0, 128, Format::R8G8B8A8_Unorm, srv), Status::InvalidArg},
        {"largest at 11_0", Tex(16384, 1, Format::R8G8B8A8_Unorm, srv), Status::Ok},
        {"too large", Tex(16385, 1, Format::R8G8B8A8_Unorm, srv), Status::InvalidArg},
        {"unknown format", Tex(4, 4, Format::Unknown, srv), Status::InvalidArg},
        {"planar format", Tex(4, 4, Format::NV12, srv), Status::InvalidArg},
        {"too many mips", Tex(4, 4, Format::R8G8B8A8_Unorm, srv, 4), Status::InvalidArg},
        {"full chain", Tex(4, 4, Format::R8G8B8A8_Unorm, srv, 0), Status::Ok},
        {"depth typeless", Tex(64, 64, Format::R24G8_Typeless, ds | srv), Status::Ok},
        {"depth on colour format", Tex(64, 64, Format::R8G8B8A8_Unorm, ds), Status::InvalidArg},
        {"render target on depth format", Tex(64, 64, Format::D24_Unorm_S8_Uint, rt), Status::InvalidArg},
        {"cube", Tex(32, 32, Format::R8G8B8A8_Unorm, srv, 1, 6, ResourceMisc::TextureCube), Status::Ok},
        {"cube not square", Tex(32, 16, Format::R8G8B8A8_Unorm, srv, 1, 6, ResourceMisc::TextureCube),
         Status::InvalidArg},
        {"cube of 5", Tex(32, 32, Format::R8G8B8A8_Unorm, srv, 1, 5, ResourceMisc::TextureCube), Status::InvalidArg},
        {"multisampled", Tex(64, 64, Format::R8G8B8A8_Unorm, rt, 1, 1, 0, 4, 0), Status::Ok},
        {"quality beyond levels", Tex(64, 64, Format::R8G8B8A8_Unorm, rt, 1, 1, 0, 4, 1), Status::InvalidArg},
        {"multisampled with mips", Tex(64, 64, Format::R8G8B8A8_Unorm, rt, 2, 1, 0, 4, 0), Status::InvalidArg},
        {"vertex bind on texture", Tex(4, 4, Format::R8G8B8A8_Unorm, BindFlag::VertexBuffer), Status::InvalidArg},
    };
    for (const TextureCase& c : cases) {
        Ref<Texture2D> texture;
        EXPECT_EQ(device->CreateTexture2D(&c.desc, nullptr, texture.Put()), c.expected) << c.name;
    }
}

TEST_F(ResourceTest, TextureSizeLimitFollowsTheFeatureLevel) {
    Harness::SetMaxFeatureLevel(FeatureLevel::Level9_3);
    Ref<Device> small;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, small.Put(), nullptr, nullptr),
              Status::Ok);
    const Texture2DDesc fits = Tex(4096, 4, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource);
    const Texture2DDesc over = Tex(4097, 4, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource);
    EXPECT_EQ(small->CreateTexture2D(&fits, nullptr, nullptr), Status::False);
    EXPECT_EQ(small->CreateTexture2D(&over, nullptr, nullptr), Status::InvalidArg);
}

TEST_F(ResourceTest, TextureSubresourcesAreLaidOutPerSliceAndMip) {
    Texture2DDesc desc = Tex(8, 4, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource, 0, 2);
    Ref<Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, texture.Put()), Status::Ok);
    Texture2DDesc read;
    texture->GetDesc(&read);
    EXPECT_EQ(read.mipLevels, 4u); // 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(texture->SubresourceCount(), 8u);
    const Harness::SubresourceLayout top = Harness::Layout(texture.Get(), 0);
    EXPECT_EQ(top.rowPitch, 32u);
    EXPECT_EQ(top.size, 128u);
    const Harness::SubresourceLayout last = Harness::Layout(texture.Get(), 3);
    EXPECT_EQ(last.width, 1u);
    EXPECT_EQ(last.height, 1u);
    const Harness::SubresourceLayout secondSlice = Harness::Layout(texture.Get(), 5); // slice 1, mip 1
    EXPECT_EQ(secondSlice.width, 4u);
    EXPECT_EQ(secondSlice.height, 2u);
}

TEST_F(ResourceTest, BlockCompressedPitchCountsBlocks) {
    // 256 x 128 BC1: 64 blocks of 8 bytes per row of blocks, 32 rows of blocks.
    Ref<Texture2D> texture = MakeTexture(Format::BC1_Unorm, 256, 128, BindFlag::ShaderResource);
    const Harness::SubresourceLayout layout = Harness::Layout(texture.Get(), 0);
    EXPECT_EQ(layout.rowPitch, 512u);
    EXPECT_EQ(layout.size, 16384u);
}

TEST_F(ResourceTest, InitialDataIsCopiedRowByRowWithThePitch) {
    // Two rows of 2 pixels, given with a pitch of 12 bytes (4 bytes of padding per row).
    std::vector<uint8_t> source(24, 0xEE);
    for (int i = 0; i < 8; ++i) {
        source[i] = static_cast<uint8_t>(i);
        source[12 + i] = static_cast<uint8_t>(100 + i);
    }
    Texture2DDesc desc = Tex(2, 2, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource);
    desc.usage = Usage::Immutable;
    SubresourceData initial{source.data(), 12, 0};
    Ref<Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, &initial, texture.Put()), Status::Ok);
    const std::vector<uint8_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104, 105, 106, 107};
    EXPECT_EQ(Harness::Contents(texture.Get()), expected);

    SubresourceData tooSmall{source.data(), 4, 0};
    EXPECT_EQ(device->CreateTexture2D(&desc, &tooSmall, texture.Put()), Status::InvalidArg);
    EXPECT_FALSE(texture);
}

TEST_F(ResourceTest, InjectedCreationFailuresWriteNull) {
    const Harness::Fault faults[] = {Harness::Fault::Buffer, Harness::Fault::Texture2D};
    for (Harness::Fault fault : faults) {
        Harness::FailNext(fault, 1, Status::OutOfMemory);
    }
    BufferDesc bufferDesc;
    bufferDesc.byteWidth = 16;
    bufferDesc.bindFlags = BindFlag::VertexBuffer;
    Ref<Buffer> buffer;
    EXPECT_EQ(device->CreateBuffer(&bufferDesc, nullptr, buffer.Put()), Status::OutOfMemory);
    EXPECT_FALSE(buffer);
    const Texture2DDesc textureDesc = Tex(4, 4, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource);
    Ref<Texture2D> texture;
    EXPECT_EQ(device->CreateTexture2D(&textureDesc, nullptr, texture.Put()), Status::OutOfMemory);
    EXPECT_FALSE(texture);
    EXPECT_EQ(device->CreateTexture2D(&textureDesc, nullptr, texture.Put()), Status::Ok);
}

TEST_F(ResourceTest, OneAndThreeDimensionalTextures) {
    Texture1DDesc line;
    line.width = 16;
    line.format = Format::R32_Float;
    line.arraySize = 3;
    line.bindFlags = BindFlag::ShaderResource;
    Ref<Texture1D> texture1d;
    ASSERT_EQ(device->CreateTexture1D(&line, nullptr, texture1d.Put()), Status::Ok);
    EXPECT_EQ(texture1d->SubresourceCount(), 3u);
    EXPECT_EQ(Harness::Layout(texture1d.Get(), 0).size, 64u);

    Texture3DDesc volume;
    volume.width = 4;
    volume.height = 4;
    volume.depth = 4;
    volume.mipLevels = 0;
    volume.format = Format::R8_Unorm;
    volume.bindFlags = BindFlag::ShaderResource;
    Ref<Texture3D> texture3d;
    ASSERT_EQ(device->CreateTexture3D(&volume, nullptr, texture3d.Put()), Status::Ok);
    EXPECT_EQ(texture3d->SubresourceCount(), 3u);
    const Harness::SubresourceLayout top = Harness::Layout(texture3d.Get(), 0);
    EXPECT_EQ(top.depthPitch, 16u);
    EXPECT_EQ(top.size, 64u);
    volume.depth = 2049;
    volume.mipLevels = 1;
    EXPECT_EQ(device->CreateTexture3D(&volume, nullptr, texture3d.Put()), Status::InvalidArg);
}

TEST_F(ResourceTest, QueryResourceGivesTheKindOrNoInterface) {
    Ref<Texture2D> texture = MakeTexture(Format::R8G8B8A8_Unorm, 4, 4, BindFlag::ShaderResource);
    Resource* asResource = texture.Get();
    Ref<Texture2D> again;
    ASSERT_EQ(QueryResource(asResource, again.Put()), Status::Ok);
    EXPECT_EQ(again.Get(), texture.Get());
    EXPECT_EQ(Harness::OutsideReferences(texture.Get()), 2u);
    Ref<Buffer> notABuffer;
    EXPECT_EQ(QueryResource(asResource, notABuffer.Put()), Status::NoInterface);
    EXPECT_FALSE(notABuffer);
}

// Map.

struct MapCase {
    const char* name;
    Usage usage;
    uint32_t cpu;
    uint32_t bind;
    MapType type;
    Status expected;
};

TEST_F(ResourceTest, MapFollowsUsageAndCpuAccess) {
    const MapCase cases[] = {
        {"dynamic discard", Usage::Dynamic, CpuAccess::Write, BindFlag::VertexBuffer, MapType::WriteDiscard,
         Status::Ok},
        {"dynamic no-overwrite", Usage::Dynamic, CpuAccess::Write, BindFlag::VertexBuffer, MapType::WriteNoOverwrite,
         Status::Ok},
        {"dynamic read", Usage::Dynamic, CpuAccess::Write, BindFlag::VertexBuffer, MapType::Read, Status::InvalidArg},
        {"dynamic write", Usage::Dynamic, CpuAccess::Write, BindFlag::VertexBuffer, MapType::Write, Status::InvalidArg},
        {"default", Usage::Default, 0, BindFlag::VertexBuffer, MapType::WriteDiscard, Status::InvalidArg},
        {"staging read", Usage::Staging, CpuAccess::Read, 0, MapType::Read, Status::Ok},
        {"staging read-only write", Usage::Staging, CpuAccess::Read, 0, MapType::Write, Status::InvalidArg},
        {"staging read-write", Usage::Staging, CpuAccess::Read | CpuAccess::Write, 0, MapType::ReadWrite, Status::Ok},
        {"staging discard", Usage::Staging, CpuAccess::Write, 0, MapType::WriteDiscard, Status::InvalidArg},
    };
    for (const MapCase& c : cases) {
        Ref<Buffer> buffer = MakeBuffer(c.usage, c.bind, c.cpu);
        MappedSubresource mapped;
        EXPECT_EQ(context->Map(buffer.Get(), 0, c.type, 0, &mapped), c.expected) << c.name;
        EXPECT_EQ(mapped.data != nullptr, c.expected == Status::Ok) << c.name;
        if (c.expected == Status::Ok) {
            context->Unmap(buffer.Get(), 0);
        }
    }
}

TEST_F(ResourceTest, DiscardGivesFreshMemoryAndNoOverwriteKeepsIt) {
    Ref<Buffer> buffer = MakeBuffer(Usage::Dynamic, BindFlag::VertexBuffer, CpuAccess::Write, 16);
    MappedSubresource mapped;
    ASSERT_EQ(context->Map(buffer.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::Ok);
    std::memset(mapped.data, 0x11, 16);
    void* first = mapped.data;
    context->Unmap(buffer.Get(), 0);
    EXPECT_EQ(Harness::Contents(buffer.Get()), std::vector<uint8_t>(16, 0x11));

    ASSERT_EQ(context->Map(buffer.Get(), 0, MapType::WriteNoOverwrite, 0, &mapped), Status::Ok);
    EXPECT_EQ(mapped.data, first);
    EXPECT_EQ(static_cast<uint8_t*>(mapped.data)[15], 0x11);
    static_cast<uint8_t*>(mapped.data)[0] = 0x22;
    context->Unmap(buffer.Get(), 0);

    ASSERT_EQ(context->Map(buffer.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::Ok);
    EXPECT_NE(mapped.data, first);
    const uint8_t* bytes = static_cast<const uint8_t*>(mapped.data);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16), std::vector<uint8_t>(16, Harness::kDiscardFill));
    context->Unmap(buffer.Get(), 0);
}

TEST_F(ResourceTest, MapTwiceAndUnmapUnmappedAreRefused) {
    Ref<Buffer> buffer = MakeBuffer(Usage::Dynamic, BindFlag::VertexBuffer, CpuAccess::Write);
    MappedSubresource mapped;
    ASSERT_EQ(context->Map(buffer.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::Ok);
    EXPECT_TRUE(Harness::Layout(buffer.Get()).mapped);
    EXPECT_EQ(context->Map(buffer.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::InvalidArg);
    context->Unmap(buffer.Get(), 0);
    context->Unmap(buffer.Get(), 0);
    const std::vector<CallRecord> unmaps = Harness::CallsOf(Call::Unmap);
    ASSERT_EQ(unmaps.size(), 2u);
    EXPECT_EQ(unmaps[0].result, Status::Ok);
    EXPECT_EQ(unmaps[1].result, Status::InvalidArg);
    EXPECT_EQ(context->Map(buffer.Get(), 1, MapType::WriteDiscard, 0, &mapped), Status::InvalidArg);
}

TEST_F(ResourceTest, MapFaultIsInjectable) {
    Ref<Buffer> buffer = MakeBuffer(Usage::Dynamic, BindFlag::ConstantBuffer, CpuAccess::Write);
    Harness::FailNext(Harness::Fault::Map, 1, Status::DeviceRemoved);
    MappedSubresource mapped;
    EXPECT_EQ(context->Map(buffer.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::DeviceRemoved);
    EXPECT_EQ(mapped.data, nullptr);
    EXPECT_FALSE(Harness::Layout(buffer.Get()).mapped);
    EXPECT_EQ(context->Map(buffer.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::Ok);
    context->Unmap(buffer.Get(), 0);
}

TEST_F(ResourceTest, DynamicTextureMapsWithItsRowPitch) {
    Ref<Texture2D> texture =
        MakeTexture(Format::B8G8R8A8_Unorm, 3, 2, BindFlag::ShaderResource, Usage::Dynamic, CpuAccess::Write);
    MappedSubresource mapped;
    ASSERT_EQ(context->Map(texture.Get(), 0, MapType::WriteDiscard, 0, &mapped), Status::Ok);
    EXPECT_EQ(mapped.rowPitch, 12u);
    EXPECT_EQ(context->Map(texture.Get(), 0, MapType::WriteNoOverwrite, 0, &mapped), Status::InvalidArg);
    context->Unmap(texture.Get(), 0);
    EXPECT_EQ(context->Map(texture.Get(), 0, MapType::WriteNoOverwrite, 0, &mapped), Status::InvalidArg);
}

// Updates and copies.

TEST_F(ResourceTest, UpdateSubresourceWritesTheBox) {
    Ref<Texture2D> texture = MakeTexture(Format::R8_Unorm, 4, 4, BindFlag::ShaderResource);
    const uint8_t patch[] = {1, 2, 0xFF, 3, 4, 0xFF}; // 2x2 with a row pitch of 3
    Box box;
    box.left = 1;
    box.top = 2;
    box.right = 3;
    box.bottom = 4;
    box.back = 1;
    context->UpdateSubresource(texture.Get(), 0, &box, patch, 3, 0);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0};
    EXPECT_EQ(Harness::Contents(texture.Get()), expected);
}

TEST_F(ResourceTest, UpdateSubresourceRefusesWhatCannotBeUpdated) {
    const uint8_t bytes[64] = {9};
    Ref<Buffer> dynamic = MakeBuffer(Usage::Dynamic, BindFlag::VertexBuffer, CpuAccess::Write);
    Ref<Buffer> constant = MakeBuffer(Usage::Default, BindFlag::ConstantBuffer, 0);
    Box box;
    box.right = 16;
    box.bottom = 1;
    box.back = 1;
    context->UpdateSubresource(dynamic.Get(), 0, nullptr, bytes, 0, 0);
    context->UpdateSubresource(constant.Get(), 0, &box, bytes, 0, 0);
    context->UpdateSubresource(constant.Get(), 0, nullptr, bytes, 0, 0);
    const std::vector<CallRecord> updates = Harness::CallsOf(Call::UpdateSubresource);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].result, Status::InvalidArg);
    EXPECT_EQ(updates[1].result, Status::InvalidArg);
    EXPECT_EQ(updates[2].result, Status::Ok);
    EXPECT_EQ(Harness::Contents(constant.Get())[0], 9);
}

TEST_F(ResourceTest, CopyResourceCopiesEverySubresource) {
    std::vector<uint8_t> data(64);
    std::iota(data.begin(), data.end(), 0);
    Ref<Buffer> source = MakeBuffer(Usage::Immutable, BindFlag::VertexBuffer, 0, 64, data.data());
    Ref<Buffer> destination = MakeBuffer(Usage::Staging, 0, CpuAccess::Read, 64);
    context->CopyResource(destination.Get(), source.Get());
    EXPECT_EQ(Harness::Contents(destination.Get()), data);

    Ref<Buffer> smaller = MakeBuffer(Usage::Staging, 0, CpuAccess::Read, 32);
    context->CopyResource(smaller.Get(), source.Get());
    context->CopyResource(source.Get(), destination.Get()); // immutable destination
    const std::vector<CallRecord> copies = Harness::CallsOf(Call::CopyResource);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].result, Status::Ok);
    EXPECT_EQ(copies[1].result, Status::InvalidArg);
    EXPECT_EQ(copies[2].result, Status::InvalidArg);
    EXPECT_EQ(copies[0].objects, (std::vector<ObjectId>{destination->Id(), source->Id()}));
}

TEST_F(ResourceTest, CopySubresourceRegionMovesARectangle) {
    Ref<Texture2D> source = MakeTexture(Format::R8_Unorm, 4, 4, BindFlag::ShaderResource);
    std::vector<uint8_t> pattern(16);
    std::iota(pattern.begin(), pattern.end(), 10);
    context->UpdateSubresource(source.Get(), 0, nullptr, pattern.data(), 4, 0);
    Ref<Texture2D> destination = MakeTexture(Format::R8_Unorm, 4, 4, BindFlag::ShaderResource);
    Box box;
    box.left = 2;
    box.top = 2;
    box.right = 4;
    box.bottom = 4;
    box.back = 1;
    context->CopySubresourceRegion(destination.Get(), 0, 0, 1, 0, source.Get(), 0, &box);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 20, 21, 0, 0, 24, 25, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Harness::Contents(destination.Get()), expected);
    context->CopySubresourceRegion(destination.Get(), 0, 3, 3, 0, source.Get(), 0, &box); // leaves the target
    EXPECT_EQ(Harness::CallsOf(Call::CopySubresourceRegion).back().result, Status::InvalidArg);
    EXPECT_EQ(Harness::Contents(destination.Get()), expected);
}

// Views.

TEST_F(ResourceTest, ViewsNeedTheirBindFlag) {
    Ref<Texture2D> sampled = MakeTexture(Format::R8G8B8A8_Unorm, 8, 8, BindFlag::ShaderResource);
    Ref<RenderTargetView> rtv;
    EXPECT_EQ(device->CreateRenderTargetView(sampled.Get(), nullptr, rtv.Put()), Status::InvalidArg);
    Ref<DepthStencilView> dsv;
    EXPECT_EQ(device->CreateDepthStencilView(sampled.Get(), nullptr, dsv.Put()), Status::InvalidArg);
    Ref<UnorderedAccessView> uav;
    EXPECT_EQ(device->CreateUnorderedAccessView(sampled.Get(), nullptr, uav.Put()), Status::InvalidArg);
    Ref<ShaderResourceView> srv;
    EXPECT_EQ(device->CreateShaderResourceView(sampled.Get(), nullptr, srv.Put()), Status::Ok);
    EXPECT_EQ(device->CreateShaderResourceView(nullptr, nullptr, srv.Put()), Status::InvalidArg);
}

TEST_F(ResourceTest, DefaultViewsCoverTheWholeResource) {
    Texture2DDesc cubeDesc =
        Tex(16, 16, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource, 0, 6, ResourceMisc::TextureCube);
    Ref<Texture2D> cube;
    ASSERT_EQ(device->CreateTexture2D(&cubeDesc, nullptr, cube.Put()), Status::Ok);
    Ref<ShaderResourceView> cubeView;
    ASSERT_EQ(device->CreateShaderResourceView(cube.Get(), nullptr, cubeView.Put()), Status::Ok);
    ShaderResourceViewDesc desc;
    cubeView->GetDesc(&desc);
    EXPECT_EQ(desc.viewDimension, SrvDimension::TextureCube);
    EXPECT_EQ(desc.format, Format::R8G8B8A8_Unorm);
    EXPECT_EQ(desc.mipLevels, 5u);
    EXPECT_EQ(cubeView->SliceCount(), 6u);

    Ref<Texture2D> array = MakeTexture(Format::R8G8B8A8_Unorm, 4, 4, BindFlag::RenderTarget);
    Ref<RenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(array.Get(), nullptr, rtv.Put()), Status::Ok);
    RenderTargetViewDesc rtvDesc;
    rtv->GetDesc(&rtvDesc);
    EXPECT_EQ(rtvDesc.viewDimension, RtvDimension::Texture2D);
}

TEST_F(ResourceTest, TypelessResourcesNeedATypedViewFormat) {
    Ref<Texture2D> depth =
        MakeTexture(Format::R24G8_Typeless, 64, 32, BindFlag::DepthStencil | BindFlag::ShaderResource);
    Ref<DepthStencilView> dsv;
    EXPECT_EQ(device->CreateDepthStencilView(depth.Get(), nullptr, dsv.Put()), Status::InvalidArg);
    DepthStencilViewDesc dsvDesc;
    dsvDesc.format = Format::D24_Unorm_S8_Uint;
    dsvDesc.viewDimension = DsvDimension::Texture2D;
    EXPECT_EQ(device->CreateDepthStencilView(depth.Get(), &dsvDesc, dsv.Put()), Status::Ok);
    ShaderResourceViewDesc srvDesc;
    srvDesc.format = Format::R24_Unorm_X8_Typeless;
    srvDesc.viewDimension = SrvDimension::Texture2D;
    srvDesc.mipLevels = 1;
    Ref<ShaderResourceView> srv;
    EXPECT_EQ(device->CreateShaderResourceView(depth.Get(), &srvDesc, srv.Put()), Status::Ok);
    srvDesc.format = Format::R24G8_Typeless;
    EXPECT_EQ(device->CreateShaderResourceView(depth.Get(), &srvDesc, srv.Put()), Status::InvalidArg);
    srvDesc.format = Format::R8G8_Unorm;
    EXPECT_EQ(device->CreateShaderResourceView(depth.Get(), &srvDesc, srv.Put()), Status::InvalidArg);
}

TEST_F(ResourceTest, ViewRangesMustStayInsideTheResource) {
    Texture2DDesc desc = Tex(16, 16, Format::R8G8B8A8_Unorm, BindFlag::ShaderResource | BindFlag::RenderTarget, 3, 4);
    Ref<Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, texture.Put()), Status::Ok);
    ShaderResourceViewDesc srv;
    srv.viewDimension = SrvDimension::Texture2DArray;
    srv.mostDetailedMip = 1;
    srv.mipLevels = 0xFFFFFFFF;
    srv.firstArraySlice = 1;
    srv.arraySize = 3;
    Ref<ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(texture.Get(), &srv, view.Put()), Status::Ok);
    EXPECT_EQ(view->MipCount(), 2u);
    srv.arraySize = 4;
    EXPECT_EQ(device->CreateShaderResourceView(texture.Get(), &srv, view.Put()), Status::InvalidArg);
    RenderTargetViewDesc rtv;
    rtv.viewDimension = RtvDimension::Texture2DArray;
    rtv.mipSlice = 3;
    rtv.arraySize = 1;
    Ref<RenderTargetView> target;
    EXPECT_EQ(device->CreateRenderTargetView(texture.Get(), &rtv, target.Put()), Status::InvalidArg);
    rtv.mipSlice = 2;
    EXPECT_EQ(device->CreateRenderTargetView(texture.Get(), &rtv, target.Put()), Status::Ok);
}

TEST_F(ResourceTest, StructuredBufferViewsTakeTheStride) {
    BufferDesc desc;
    desc.byteWidth = 64;
    desc.bindFlags = BindFlag::ShaderResource | BindFlag::UnorderedAccess;
    desc.miscFlags = ResourceMisc::BufferStructured;
    desc.structureByteStride = 16;
    Ref<Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, buffer.Put()), Status::Ok);
    Ref<ShaderResourceView> srv;
    ASSERT_EQ(device->CreateShaderResourceView(buffer.Get(), nullptr, srv.Put()), Status::Ok);
    ShaderResourceViewDesc read;
    srv->GetDesc(&read);
    EXPECT_EQ(read.numElements, 4u);
    UnorderedAccessViewDesc uav;
    uav.viewDimension = UavDimension::Buffer;
    uav.numElements = 5;
    Ref<UnorderedAccessView> tooMany;
    EXPECT_EQ(device->CreateUnorderedAccessView(buffer.Get(), &uav, tooMany.Put()), Status::InvalidArg);
    uav.numElements = 4;
    uav.flags = UavFlag::Counter;
    EXPECT_EQ(device->CreateUnorderedAccessView(buffer.Get(), &uav, tooMany.Put()), Status::Ok);
}

} // namespace
} // namespace Platform::Gpu
