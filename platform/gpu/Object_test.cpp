#include "platform/gpu/Object.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

namespace Platform::Gpu {
namespace {

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_EQ(Harness::LiveObjectCount(), 0u);
        ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr,
                               context.Put()),
                  Status::Ok);
    }
    void TearDown() override {
        context.Reset();
        device.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "objects leaked";
    }

    Ref<Buffer> MakeBuffer(uint32_t bind = BindFlag::VertexBuffer) {
        BufferDesc desc;
        desc.byteWidth = 64;
        desc.bindFlags = bind;
        Ref<Buffer> buffer;
        EXPECT_EQ(device->CreateBuffer(&desc, nullptr, buffer.Put()), Status::Ok);
        return buffer;
    }

    Ref<Device> device;
    Ref<DeviceContext> context;
};

TEST_F(ObjectTest, AddRefAndReleaseReturnTheOutsideCount) {
    Ref<Buffer> buffer = MakeBuffer();
    Buffer* raw = buffer.Get();
    EXPECT_EQ(raw->AddRef(), 2u);
    EXPECT_EQ(raw->AddRef(), 3u);
    EXPECT_EQ(raw->Release(), 2u);
    EXPECT_EQ(raw->Release(), 1u);
    EXPECT_EQ(Harness::OutsideReferences(raw), 1u);
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Buffer), 1u);
    EXPECT_EQ(buffer.Detach()->Release(), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Buffer), 0u);
}

TEST_F(ObjectTest, IdsAreUniqueAndNeverZero) {
    Ref<Buffer> a = MakeBuffer();
    Ref<Buffer> b = MakeBuffer();
    EXPECT_NE(a->Id(), 0u);
    EXPECT_NE(a->Id(), b->Id());
    EXPECT_EQ(IdOf(nullptr), 0u);
}

TEST_F(ObjectTest, ContextReferencesAreDeviceReferences) {
    const uint32_t before = Harness::OutsideReferences(device.Get());
    DeviceContext* again = nullptr;
    device->GetImmediateContext(&again);
    EXPECT_EQ(again, context.Get());
    EXPECT_EQ(Harness::OutsideReferences(device.Get()), before + 1);
    again->Release();
    EXPECT_EQ(Harness::OutsideReferences(device.Get()), before);
}

TEST_F(ObjectTest, ChildrenKeepTheirDeviceAlive) {
    Ref<Buffer> buffer = MakeBuffer();
    context.Reset();
    device.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Device), 1u);
    Device* owner = nullptr;
    buffer->GetDevice(&owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetFeatureLevel(), FeatureLevel::Level11_0);
    owner->Release();
    buffer.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Device), 0u);
}

TEST_F(ObjectTest, ViewKeepsItsResourceAlive) {
    Ref<Texture2D> texture;
    Texture2DDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.format = Format::R8G8B8A8_Unorm;
    desc.bindFlags = BindFlag::ShaderResource;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, texture.Put()), Status::Ok);
    Ref<ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(texture.Get(), nullptr, view.Put()), Status::Ok);
    const ObjectId textureId = texture->Id();
    texture.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Texture2D), 1u);
    Resource* viewed = nullptr;
    view->GetResource(&viewed);
    EXPECT_EQ(viewed->Id(), textureId);
    viewed->Release();
    view.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Texture2D), 0u);
}

TEST_F(ObjectTest, BoundObjectOutlivesItsLastOutsideReferenceUntilUnbound) {
    Ref<Buffer> buffer = MakeBuffer(BindFlag::ConstantBuffer);
    Buffer* raw = buffer.Get();
    context->SetConstantBuffers(ShaderStage::Pixel, 0, 1, &raw);
    EXPECT_EQ(buffer.Detach()->Release(), 0u);
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Buffer), 1u);
    Buffer* none = nullptr;
    context->SetConstantBuffers(ShaderStage::Pixel, 0, 1, &none);
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Buffer), 0u);
}

TEST_F(ObjectTest, ReleasingTheDeviceDropsWhatTheContextStillBinds) {
    Ref<Buffer> buffer = MakeBuffer();
    Buffer* raw = buffer.Get();
    const uint32_t stride = 16, offset = 0;
    context->SetVertexBuffers(0, 1, &raw, &stride, &offset);
    buffer.Reset();
    context.Reset();
    device.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(), 0u);
}

TEST_F(ObjectTest, OverReleaseIsIgnored) {
    Buffer* raw = MakeBuffer(BindFlag::ConstantBuffer).Detach();
    context->SetConstantBuffers(ShaderStage::Vertex, 0, 1, &raw);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(raw->Release(), 0u); // one release too many: must not eat the binding's reference
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Buffer), 1u);
    context->ClearState();
    EXPECT_EQ(Harness::LiveObjectCount(ObjectKind::Buffer), 0u);
}

TEST(RefTest, PutReleasesTheOldReference) {
    Harness::Reset();
    Ref<Device> device;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Null, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
    Ref<Device> copy = device;
    EXPECT_EQ(Harness::OutsideReferences(device.Get()), 2u);
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Null, 0, nullptr, 0, kSdkVersion, copy.Put(), nullptr, nullptr),
              Status::Ok);
    EXPECT_EQ(Harness::OutsideReferences(device.Get()), 1u);
    EXPECT_NE(copy.Get(), device.Get());
    copy.Reset();
    device.Reset();
    EXPECT_EQ(Harness::LiveObjectCount(), 0u);
}

} // namespace
} // namespace Platform::Gpu
