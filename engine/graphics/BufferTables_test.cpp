#include "engine/graphics/BufferTables.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;

class BufferTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Create());
    }
    void TearDown() override {
        vertices.reset();
        indices.reset();
        owner.FlushReleases();
        manager.Shutdown();
        device.Destroy();
    }

    size_t Words() const { return recording.Words(); }
    static uint32_t ByteWidth(GpuObject* buffer) {
        return static_cast<uint32_t>(static_cast<GpuBuffer*>(buffer)->GetMemorySize());
    }

    PublishedTestDevice device;
    GpuObjectManager manager;
    RenderManager owner;
    std::unique_ptr<VertexBufferTable> vertices = std::make_unique<VertexBufferTable>(4, &owner);
    std::unique_ptr<IndexBufferTable> indices = std::make_unique<IndexBufferTable>(4, &owner);
    RecordingDrawContext recording;
    Kestra::EmDrawContext& draw = recording.draw;
    std::vector<uint64_t>& packets = recording.packets;
    std::vector<uint8_t> data = std::vector<uint8_t>(300000, 7);
};

TEST_F(BufferTablesTest, IndexTypesPickTheirWidthAndFailuresFreeTheHandle) {
    struct Case {
        uint32_t count;
        uint32_t type;
        bool ok;
        uint32_t bytes;
    };
    const Case cases[] = {
        {65535, IndexType::kByCount, true, 131070}, {65536, IndexType::kByCount, true, 262144},
        {10, IndexType::k16Bit, true, 20},          {10, IndexType::k32Bit, true, 40},
        {10, 3, false, 0},                          {0, IndexType::kByCount, false, 0},
        {0, IndexType::k16Bit, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        IndexBufferRequest request;
        request.data = data.data();
        request.count = c.count;
        request.type = c.type;
        const int32_t used = indices->GetTable().GetUsed();
        const uint32_t handle = indices->Add(request);
        EXPECT_EQ(handle, request.handle);
        if (!c.ok) {
            EXPECT_EQ(GpuHandle::kNone, handle);
            EXPECT_EQ(used, indices->GetTable().GetUsed());
            continue;
        }
        ASSERT_NE(GpuHandle::kNone, handle);
        EXPECT_EQ(HandleTag::kIndexBuffer, GpuHandle::TagOf(handle));
        const IndexBufferEntry* entry = indices->Get(handle);
        EXPECT_EQ(c.bytes, entry->byteSize);
        EXPECT_EQ(c.bytes, ByteWidth(entry->buffer));
    }
    // A failed device creation leaves no entry.
    Harness::FailNext(Harness::Fault::Buffer, 1, Gpu::Status::OutOfMemory);
    IndexBufferRequest request;
    request.data = data.data();
    request.count = 4;
    const int32_t used = indices->GetTable().GetUsed();
    EXPECT_EQ(GpuHandle::kNone, indices->Add(request));
    EXPECT_EQ(used, indices->GetTable().GetUsed());

    // FillIndexBuffer directly: the dynamic flag, a size beyond 32 bits.
    IndexBufferEntry entry;
    EXPECT_EQ(0, FillIndexBuffer(entry, data.data(), 8, IndexType::k16Bit, 1));
    EXPECT_EQ(BufferFlag::kDynamic, entry.flags);
    EXPECT_EQ(-1, FillIndexBuffer(entry, data.data(), 0x50000000u, IndexType::k32Bit, 0));
    entry.buffer->Release();
}

TEST_F(BufferTablesTest, ReleasedEntriesKeepTheirBuffersAliveUntilTheFlush) {
    BufferDescription description;
    description.initialData = data.data();
    const uint32_t handle = vertices->Add(description, 10, 20);
    ASSERT_NE(GpuHandle::kNone, handle);
    VertexBufferEntry* entry = vertices->Get(handle);
    EXPECT_EQ(200u, entry->byteSize);
    EXPECT_EQ(20u, entry->stride);
    GpuObject* buffer = entry->buffer;
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(200u, ByteWidth(buffer));

    vertices->Bind(draw, handle);
    ASSERT_EQ(4u, Words());
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetVertexBuffer), PacketOpcodeOf(packets[0]));
    EXPECT_EQ(2, buffer->GetRefCount()); // the entry's and the packet's

    vertices->Release(handle);
    EXPECT_EQ(nullptr, vertices->Get(handle));
    EXPECT_EQ(1u, owner.GetReleaseQueue(RenderManager::kObjectQueue).GetCount());
    vertices->Release(handle); // a second release finds a changed check and does nothing
    EXPECT_EQ(1u, owner.GetReleaseQueue(RenderManager::kObjectQueue).GetCount());
    vertices->Bind(draw, handle);
    EXPECT_EQ(4u, Words());
    EXPECT_EQ(2, buffer->GetRefCount());
    owner.FlushReleases();
    EXPECT_EQ(1, buffer->GetRefCount()); // only the packet's now

    // The slot comes back under a new handle only.
    std::vector<uint32_t> handles;
    for (int i = 0; i < 16; ++i) {
        handles.push_back(vertices->Add(description, 1, 4));
    }
    EXPECT_EQ(GpuHandle::kNone, vertices->Add(description, 1, 4)); // full
    for (uint32_t fresh : handles) {
        EXPECT_NE(handle, fresh);
    }
    EXPECT_EQ(nullptr, vertices->Get(handle));
    // A size beyond 32 bits is refused.
    vertices->Release(handles[0]);
    EXPECT_EQ(GpuHandle::kNone, vertices->Add(description, 0x40000000u, 16));
    buffer->Release();
}

TEST_F(BufferTablesTest, ShaderSetsBindTheirObjectsAndNothingOutOfRange) {
    const std::vector<uint8_t> code(16, 1);
    GpuShader* vs = nullptr;
    GpuShader* ps = nullptr;
    ASSERT_EQ(0, CreateVertexShaderObject(code.data(), code.size(), &vs));
    ASSERT_EQ(0, CreatePixelShaderObject(code.data(), code.size(), &ps));
    DefaultShaderSet& sets = DefaultShaderSet::GetInstance();
    vs->AddRef();
    sets.Add({nullptr, vs, ps});
    sets.Add({nullptr, vs, nullptr});
    BindShaderSet(draw, 0);
    EXPECT_EQ(6u, Words());
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetPixelShader), PacketOpcodeOf(packets[4]));
    BindShaderSet(draw, 1);
    EXPECT_EQ(10u, Words());
    BindShaderSet(draw, 2);
    BindShaderSet(draw, -1);
    EXPECT_EQ(10u, Words());
    // Slot getters: null below 0, above 12 and for empty slots.
    EXPECT_EQ(vs, sets.GetVertexShader(0));
    EXPECT_EQ(ps, sets.GetPixelShader(0));
    EXPECT_EQ(nullptr, sets.GetPixelShader(1));
    EXPECT_EQ(nullptr, sets.GetInputLayout(0));
    for (int32_t slot = 2; slot < DefaultShaderSet::kSlotCount; ++slot) {
        sets.Add({nullptr, nullptr, nullptr}); // slots up to 12 exist but stay empty
    }
    vs->AddRef();
    ps->AddRef();
    sets.Add({nullptr, vs, ps}); // a 14th entry is never handed out by slot
    for (int32_t slot : {-1, 9, 12, 13}) {
        EXPECT_EQ(nullptr, sets.GetPixelShader(slot)) << slot;
        EXPECT_EQ(nullptr, sets.GetVertexShader(slot)) << slot;
        EXPECT_EQ(nullptr, sets.GetInputLayout(slot)) << slot;
    }
    sets.Clear();
}

TEST(RequestRingTest, GrowsPastItsCapacityKeepingTheOrder) {
    RequestRing<TextureRequest> ring;
    EXPECT_EQ(1024u, ring.GetCapacity());
    for (uint32_t i = 0; i < 1025; ++i) {
        ring.Push({nullptr, i, 0, i});
    }
    EXPECT_EQ(2048u, ring.GetCapacity());
    for (uint32_t i = 0; i < 1025; ++i) {
        ASSERT_EQ(i, ring.At(i).size);
    }
    EXPECT_EQ(0, TextureRequestQueues::GetInstance().GetMode());
}

} // namespace
} // namespace Vantor
