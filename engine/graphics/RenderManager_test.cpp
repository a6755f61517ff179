#include "engine/graphics/RenderManager.h"

#include "engine/core/JobSystem.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GraphicsDeviceTestSupport.h"
#include "engine/graphics/MaterialParam.h"
#include "engine/graphics/MaterialSetRegistry.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/SamplerStatePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Vantor {
namespace {

// A GPU object whose test keeps one reference of its own, so the count shows what others hold.
class RenderManagerCountedObject final : public GpuObject {
public:
    RenderManagerCountedObject() : GpuObject(GpuObjectKind::SamplerState) {}
};

class RenderManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_heap = BlockHeap::Create({1, 0x200000, 0x100});
        ASSERT_NE(nullptr, m_heap);
        ASSERT_EQ(GE::MergeCmdPool::kOk,
                  m_device.GetMergeCmdPool()->Init(GE::MergeCmdPool::kChunkBytes * 2, 2, m_heap));
    }
    void TearDown() override {
        m_manager.Shutdown();
        m_device.GetMergeCmdPool()->Terminate();
        BlockHeap::Destroy(m_heap);
        // The pool released its job group; collect it now, so that a later pool of this process does not
        // find the released group by name.
        JobSystem::GetInstance()->Update();
    }

    RenderManagerParams SmallParams(int32_t views) const {
        RenderManagerParams params;
        params.flags = 2;
        params.viewCount = views;
        params.textureTableSize = 4;
        params.samplerPoolSize = 3;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        params.spareTableASize = 2;
        params.spareTableBSize = 2;
        return params;
    }

    TestGraphicsDevice m_device;
    BlockHeap* m_heap = nullptr;
    RenderManager m_manager;
};

TEST_F(RenderManagerTest, InitializeMakesOneDrawContextWithItsOwnWriterPerView) {
    m_manager.Initialize(SmallParams(2));
    ASSERT_TRUE(m_manager.IsInitialized());
    ASSERT_EQ(2, m_manager.GetViewCount());
    EXPECT_EQ(2u, m_manager.GetFlags());
    EXPECT_EQ(nullptr, m_manager.GetView(2));
    EXPECT_EQ(nullptr, m_manager.GetView(-1));
    for (int32_t i = 0; i < 2; ++i) {
        Kestra::EmDrawContext* view = m_manager.GetView(i);
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(i, view->viewIndex);
        ASSERT_NE(nullptr, view->commandContext.GetWriter());
        auto* forwarding = static_cast<ForwardingCommandWriter*>(view->commandContext.GetWriter());
        auto* pooled = dynamic_cast<PooledCommandWriter*>(forwarding->GetInner());
        ASSERT_NE(nullptr, pooled);
        EXPECT_EQ(m_device.GetMergeCmdPool(), pooled->GetPool());
        EXPECT_EQ(&view->commandContext, view->viewState.commandContext);
        EXPECT_EQ(&view->commandContext.GetSink(), view->viewState.sink);
    }
    EXPECT_NE(m_manager.GetView(0)->commandContext.GetWriter(), m_manager.GetView(1)->commandContext.GetWriter());
    // The handle tables, with their sizes and tags.
    ASSERT_NE(nullptr, m_manager.GetTextureTable());
    EXPECT_EQ(16u, m_manager.GetTextureTable()->GetCapacity());
    EXPECT_EQ(HandleTag::kTexture, m_manager.GetTextureTable()->GetTag());
    ASSERT_NE(nullptr, m_manager.GetSamplerPool());
    EXPECT_EQ(8u, m_manager.GetSamplerPool()->GetCapacity());
    EXPECT_EQ(m_manager.GetSamplerPool(), SamplerStatePool::GetInstance());
    EXPECT_EQ(64u, m_manager.GetRenderTargetTable()->GetCapacity());
    EXPECT_EQ(HandleTag::kVertexBuffer, m_manager.GetVertexBufferTable()->GetTable().GetTag());
    EXPECT_EQ(HandleTag::kIndexBuffer, m_manager.GetIndexBufferTable()->GetTable().GetTag());
    EXPECT_EQ(4096u, m_manager.GetReleaseQueue(3).GetCapacity());
    EXPECT_EQ(64u, m_manager.GetReleaseQueue(6).GetCapacity());
    // The material parameter pools and the model-instance pool come last.
    ASSERT_NE(nullptr, m_manager.GetValueParamPool());
    EXPECT_EQ(1u << 17, m_manager.GetValueParamPool()->table.GetCapacity());
    EXPECT_EQ(HandleTag::kMaterialValueParameters, m_manager.GetValueParamPool()->table.GetTag());
    EXPECT_EQ(HandleTag::kMaterialSceneParameters, m_manager.GetSceneParamPool()->table.GetTag());
    ASSERT_NE(nullptr, m_manager.GetModelInstancePool());
    EXPECT_EQ(1u << 12, m_manager.GetModelInstancePool()->GetCapacity());
}

TEST_F(RenderManagerTest, ShutdownFreesViewsAndTablesAndAStartAfterItBuildsThemAgain) {
    m_manager.Initialize(SmallParams(2));
    m_manager.Shutdown();
    EXPECT_FALSE(m_manager.IsInitialized());
    EXPECT_EQ(0, m_manager.GetViewCount());
    EXPECT_EQ(nullptr, m_manager.GetView(0));
    EXPECT_EQ(nullptr, m_manager.GetTextureTable());
    EXPECT_EQ(nullptr, SamplerStatePool::GetInstance());
    EXPECT_EQ(nullptr, MaterialSetRegistry::Get());
    m_manager.Shutdown(); // harmless twice

    m_manager.Initialize(SmallParams(3));
    EXPECT_EQ(3, m_manager.GetViewCount());
    EXPECT_NE(nullptr, m_manager.GetView(2)->commandContext.GetWriter());
    EXPECT_NE(nullptr, SamplerStatePool::GetInstance());
    // The material-set registry lives while the manager runs.
    ASSERT_NE(nullptr, MaterialSetRegistry::Get());
    EXPECT_EQ(4096u, MaterialSetRegistry::Get()->GetList().GetTable().GetCapacity());
}

TEST_F(RenderManagerTest, SizeHasAMinimumOf640By360) {
    struct Case {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{600, 300, 640, 360}, {1280, 720, 1280, 720}, {639, 1000, 640, 1000}, {0, 0, 640, 360}};
    for (const Case& c : cases) {
        m_manager.SetSize(c.width, c.height);
        EXPECT_EQ(c.expectedWidth, m_manager.GetWidth()) << c.width;
        EXPECT_EQ(c.expectedHeight, m_manager.GetHeight()) << c.height;
    }
}

TEST_F(RenderManagerTest, ResizeGivesViewZeroTheScreenSizeAndCounts) {
    m_manager.Initialize(SmallParams(2));
    m_manager.SetSize(1920, 1080);
    m_manager.Resize();
    EXPECT_EQ(1, m_manager.GetResizeCount());
    ViewState expected;
    expected.SetScreenSize(1920, 1080);
    EXPECT_EQ(expected.screenTransform, m_manager.GetView(0)->viewState.screenTransform);
    EXPECT_NE(expected.screenTransform, m_manager.GetView(1)->viewState.screenTransform);
}

TEST_F(RenderManagerTest, SetOutputPointsTheManagerAndViewZeroAtTheDevice) {
    m_manager.Initialize(SmallParams(2));
    DeviceInfo info;
    int device = 0;
    int context = 0;
    info.device = &device;
    info.context = &context;
    m_manager.SetOutput(&m_device, &info);
    EXPECT_EQ(&m_device, m_manager.GetDevice());
    EXPECT_EQ(&info, m_manager.GetOutput());
    EXPECT_EQ(&device, m_manager.GetDevicePointer(0));
    EXPECT_EQ(&context, m_manager.GetView(0)->devicePointers[1]);
    EXPECT_EQ(nullptr, m_manager.GetView(1)->devicePointers[0]);
}

TEST_F(RenderManagerTest, FlushDropsTheQueuedReferencesUnderTheDeviceLock) {
    m_manager.Initialize(SmallParams(1));
    m_manager.SetOutput(&m_device, m_device.GetDeviceInfo());
    std::vector<RenderManagerCountedObject*> objects;
    for (int32_t q : {1, 3, 4, 5}) {
        auto* object = new RenderManagerCountedObject();
        object->AddRef();
        ASSERT_TRUE(m_manager.PushRelease(q, object));
        objects.push_back(object);
    }
    // The other queues hold other things than GPU objects.
    for (int32_t q : {0, 2, 6, 7, 8, -1}) {
        EXPECT_FALSE(m_manager.PushRelease(q, objects[0])) << q;
    }
    EXPECT_FALSE(m_manager.PushRelease(3, nullptr));
    EXPECT_EQ(4u, m_manager.FlushReleases());
    for (RenderManagerCountedObject* object : objects) {
        EXPECT_EQ(1, object->GetRefCount());
        object->Release();
    }
    EXPECT_EQ(-1, m_device.GetLockOwner()); // every lock was given back
    EXPECT_EQ(0u, m_manager.FlushReleases());
}

TEST_F(RenderManagerTest, ReleaseScreenTargetsFlushesAndCounts) {
    m_manager.Initialize(SmallParams(1));
    auto* object = new RenderManagerCountedObject();
    object->AddRef();
    m_manager.PushRelease(RenderManager::kObjectQueue, object);
    m_manager.ReleaseScreenTargets();
    EXPECT_EQ(1, m_manager.GetReleaseCount());
    EXPECT_EQ(1, object->GetRefCount());
    object->Release();
}

TEST_F(RenderManagerTest, ReleasingASamplerHandleQueuesItsObjectUntilTheFlush) {
    m_manager.Initialize(SmallParams(1));
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    auto* state = new RenderManagerCountedObject();
    state->AddRef();
    const uint32_t handle = pool->Add(state);
    ASSERT_NE(GpuHandle::kNone, handle);
    EXPECT_EQ(state, pool->Resolve(handle));
    pool->Release(handle);
    EXPECT_EQ(nullptr, pool->Resolve(handle));
    EXPECT_EQ(0, pool->GetUsed());
    EXPECT_EQ(2, state->GetRefCount()); // deferred
    m_manager.FlushReleases();
    EXPECT_EQ(1, state->GetRefCount());
    pool->Release(handle); // stale: ignored
    state->Release();
}

TEST_F(RenderManagerTest, ShutdownDropsTheReferencesTheSamplerPoolStillHolds) {
    m_manager.Initialize(SmallParams(1));
    auto* state = new RenderManagerCountedObject();
    state->AddRef();
    SamplerStatePool::GetInstance()->Add(state);
    m_manager.Shutdown();
    EXPECT_EQ(1, state->GetRefCount());
    state->Release();
}

TEST(RenderManagerWithoutPoolTest, WithoutACommandPoolTheViewsHaveNoWriterAndDrawNothing) {
    ASSERT_EQ(nullptr, GE::MergeCmdPool::GetInstance());
    RenderManager manager;
    RenderManagerParams params;
    params.viewCount = 2;
    manager.Initialize(params);
    ASSERT_EQ(2, manager.GetViewCount());
    for (int32_t i = 0; i < 2; ++i) {
        RenderCommandContext& context = manager.GetView(i)->commandContext;
        EXPECT_EQ(nullptr, context.GetWriter());
        context.BeginFrame(); // opens nothing
        context.EndFrame();
    }
    manager.Shutdown();
}

// The 3D renderer's side of the releases, recorded.
class RecordingRendererHooks final : public RendererReleaseHooks {
public:
    void ReleaseRendererObject(void* object) override { released.push_back(object); }
    void DestroyModelInstance(void* instance) override { destroyed.push_back(instance); }
    std::vector<void*> released;
    std::vector<void*> destroyed;
};

TEST_F(RenderManagerTest, ModelInstancesGoThroughQueueSevenOnlyWithTheFlag) {
    RecordingRendererHooks hooks;
    int instanceB = 0;
    int object = 0;
    for (const int32_t flags : {0, 2}) {
        SCOPED_TRACE(flags);
        RenderManagerParams params = SmallParams(1);
        params.flags = flags;
        m_manager.Initialize(params);
        EXPECT_FALSE(m_manager.ReleaseModelInstance(nullptr));
        m_manager.SetRendererHooks(&hooks);
        hooks.destroyed.clear();
        ASSERT_TRUE(m_manager.ReleaseModelInstance(&instanceB));
        EXPECT_EQ(flags == 0 ? 1u : 0u, hooks.destroyed.size());
        m_manager.FlushReleases();
        EXPECT_EQ(std::vector<void*>{&instanceB}, hooks.destroyed);
        m_manager.SetRendererHooks(nullptr);
    }
    m_manager.SetRendererHooks(&hooks);
    ASSERT_TRUE(m_manager.PushRendererObject(&object));
    EXPECT_TRUE(hooks.released.empty());
    m_manager.FlushReleases();
    EXPECT_EQ(std::vector<void*>{&object}, hooks.released);
    m_manager.SetRendererHooks(nullptr);
}

// ---- release queue -----------------------------------------------------------------------------

TEST(DeferredReleaseQueueTest, PushingBeyondTheCapacityDoublesItAndKeepsTheOrder) {
    DeferredReleaseQueue queue;
    ASSERT_TRUE(queue.Grow(1024));
    std::vector<RenderManagerCountedObject*> objects;
    for (int i = 0; i < 1025; ++i) {
        objects.push_back(new RenderManagerCountedObject());
        ASSERT_TRUE(queue.Push(objects.back()));
    }
    EXPECT_EQ(2048u, queue.GetCapacity());
    EXPECT_EQ(1025u, queue.GetCount());
    for (RenderManagerCountedObject* object : objects) {
        auto* popped = static_cast<GpuObject*>(queue.Pop());
        ASSERT_EQ(object, popped);
        popped->Release();
    }
    EXPECT_EQ(nullptr, queue.Pop());
}

TEST(DeferredReleaseQueueTest, WrapsAroundACapacityThatIsNotAPowerOfTwo) {
    DeferredReleaseQueue queue;
    ASSERT_TRUE(queue.Grow(3));
    std::vector<RenderManagerCountedObject*> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(new RenderManagerCountedObject());
    }
    // Push two, pop one, repeatedly: the positions wrap several times.
    size_t next = 0;
    for (RenderManagerCountedObject* object : objects) {
        queue.Push(object);
        if (queue.GetCount() == 2) {
            auto* popped = static_cast<GpuObject*>(queue.Pop());
            ASSERT_EQ(objects[next++], popped);
            popped->Release();
        }
    }
    EXPECT_EQ(3u, queue.GetCapacity());
    while (auto* popped = static_cast<GpuObject*>(queue.Pop())) {
        ASSERT_EQ(objects[next++], popped);
        popped->Release();
    }
    EXPECT_EQ(objects.size(), next);
}

TEST(DeferredReleaseQueueTest, AFlushLeavesWhatWasPushedDuringItForTheNextOne) {
    DeferredReleaseQueue queue;
    // An object whose last release pushes another object onto the same queue.
    class PushingObject final : public GpuObject {
    public:
        PushingObject(DeferredReleaseQueue& queue, GpuObject* next) : GpuObject(GpuObjectKind::Texture), m_queue(queue) {
            m_next = next;
        }
        void ReleaseNative() override { m_queue.Push(m_next); }

    private:
        DeferredReleaseQueue& m_queue;
        GpuObject* m_next;
    };
    auto* later = new RenderManagerCountedObject();
    queue.Push(new PushingObject(queue, later));
    EXPECT_EQ(1u, queue.Flush(nullptr));
    EXPECT_EQ(1u, queue.GetCount());
    EXPECT_EQ(1u, queue.Flush(nullptr));
    EXPECT_EQ(0u, queue.GetCount());
}

} // namespace
} // namespace Vantor
