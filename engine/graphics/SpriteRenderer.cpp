#include "engine/graphics/SpriteRenderer.h"

#include "engine/core/Heap.h"
#include "engine/core/Matrix44.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/SamplerStatePool.h"

#include "engine/core/Log.h"
#include "engine/graphics/VertexFormatList.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace Vantor {

namespace {
constexpr const char* kSpriteRendererLog = "SpriteRenderer";
} // namespace

// ---- SpritePool --------------------------------------------------------------------------------

SpritePool::~SpritePool() {
    Release();
}

void SpritePool::Release() {
    Free(m_block);
    m_block = nullptr;
    m_items = nullptr;
    m_free = nullptr;
    m_inUseFlags = nullptr;
    m_capacity = 0;
    m_inUse = 0;
    m_highWater = 0;
}

bool SpritePool::Reset(int32_t capacity) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    Release();
    if (capacity <= 0) {
        return true;
    }
    m_capacity = capacity;
    const uint64_t count = static_cast<uint64_t>(capacity);
    m_block = static_cast<uint8_t*>(Allocate(count * (m_itemSize + sizeof(void*) + 1), 16, 0, -1, 0));
    if (m_block == nullptr) {
        return false;
    }
    m_items = m_block;
    m_free = reinterpret_cast<void**>(m_block + count * m_itemSize);
    m_inUseFlags = m_block + count * (m_itemSize + sizeof(void*));
    for (uint64_t i = 0; i < count; ++i) {
        m_free[i] = m_items + i * m_itemSize;
    }
    std::memset(m_inUseFlags, 0, count);
    return true;
}

void* SpritePool::Take() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_block == nullptr || m_inUse >= m_capacity) {
        return nullptr;
    }
    void* item = m_free[m_inUse];
    ++m_inUse;
    m_inUseFlags[(static_cast<uint8_t*>(item) - m_items) / m_itemSize] = 1;
    m_highWater = std::max(m_highWater, m_inUse);
    return item;
}

void SpritePool::Give(void* item) {
    if (item == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_block == nullptr || m_inUse == 0) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(item);
    // Only items of this pool that are handed out go back: anything else would corrupt the free list.
    if (bytes < m_items) {
        return;
    }
    const uint64_t offset = static_cast<uint64_t>(bytes - m_items);
    const uint64_t index = offset / m_itemSize;
    if (offset % m_itemSize != 0 || index >= static_cast<uint64_t>(m_capacity) || m_inUseFlags[index] == 0) {
        return;
    }
    --m_inUse;
    m_free[m_inUse] = item;
    m_inUseFlags[index] = 0;
}

void* SpritePool::GetInUse(int32_t index) const {
    if (m_block == nullptr || index < 0 || index >= m_capacity || m_inUseFlags[index] == 0) {
        return nullptr;
    }
    return m_items + static_cast<uint64_t>(index) * m_itemSize;
}

// ---- SpriteRenderer ----------------------------------------------------------------------------

SpriteRenderer& SpriteRenderer::GetInstance() {
    static SpriteRenderer instance;
    return instance;
}

SpriteRenderer::SpriteRenderer() {
    std::fill(std::begin(m_samplers), std::end(m_samplers), GpuHandle::kNone);
    SetScreen(nullptr);
    SetViewportRect(nullptr);
}

SpriteRenderer::~SpriteRenderer() {
    Finalize();
}

int32_t SpriteRenderer::Initialize(const SpritePoolSizes* sizes) {
    const SpritePoolSizes chosen = sizes != nullptr ? *sizes : SpritePoolSizes();
    m_initialized = 1;
    m_emitters.Reset(chosen.emitters);
    m_nodes.Reset(chosen.nodes);
    m_listNodes.Reset(chosen.listNodes);
    m_transformCapacity = std::max(0, chosen.transformStack);
    m_transforms.assign(static_cast<size_t>(m_transformCapacity), DefaultSpriteTransform());
    m_transformCount = 0;
    if (m_transformCapacity > 0) {
        m_transformCount = 1;
    }
    m_pointers.assign(static_cast<size_t>(std::max(0, chosen.pointerTable)), nullptr);
    ReserveItems(chosen.drawList);
    CreateSamplerStates();
    m_droppedPushes = 0;
    m_world = Matrix44::Identity();
    SetScreen(nullptr);
    SetViewportRect(nullptr);
    SetFrameStep(1.0f);
    SetDepthModes(nullptr);
    for (int32_t i = 0; i < kTechniqueCount; ++i) {
        SetTechnique(-1, i);
    }
    m_userValue = 0;
    SpriteCamera defaults;
    defaults.matrix = Matrix44::Identity();
    m_camera = defaults;
    const float length = std::sqrt(m_camera.axis[0] * m_camera.axis[0] + m_camera.axis[1] * m_camera.axis[1] +
                                   m_camera.axis[2] * m_camera.axis[2]);
    for (float& component : m_camera.axis) {
        component /= length;
    }
    return 0;
}

void SpriteRenderer::Finalize() {
    m_initialized = 0;
    m_emitters.Release();
    m_nodes.Release();
    m_listNodes.Release();
    m_transformCapacity = 0;
    m_transforms.clear();
    m_transforms.shrink_to_fit();
    m_transformCount = 0;
    m_pointers.clear();
    m_pointers.shrink_to_fit();
    m_items.clear();
    m_items.shrink_to_fit();
    m_itemScratch.clear();
    m_itemScratch.shrink_to_fit();
    m_itemCapacity = 0;
    DestroySamplerStates();
}

void SpriteRenderer::ReserveItems(int32_t capacity) {
    m_itemCapacity = std::max(0, capacity);
    m_items.clear();
    m_items.reserve(static_cast<size_t>(m_itemCapacity));
    m_itemScratch.assign(static_cast<size_t>(m_itemCapacity), nullptr);
}

bool SpriteRenderer::AddItem(SpriteDrawItem* emitter) {
    if (static_cast<int32_t>(m_items.size()) >= m_itemCapacity) {
        return false;
    }
    m_items.push_back(emitter);
    return true;
}

void SpriteRenderer::CreateSamplerStates() {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    if (pool != nullptr) {
        DestroySamplerStates();
        for (int32_t i = 0; i < kSamplerCount; ++i) {
            SamplerDescription description;
            if (i < SpriteSampler::kCodeCount) {
                const SpriteSamplerFields fields = DecodeSpriteSampler(static_cast<uint32_t>(i));
                description.minFilter = fields.minFilter;
                description.magFilter = fields.magFilter;
                description.addressU = fields.addressU;
                description.addressV = fields.addressV;
            } else {
                description.minFilter = 0;
                description.magFilter = 0;
                description.addressU = SpriteSampler::kAddressWrap;
                description.addressV = SpriteSampler::kAddressWrap;
            }
            description.mipFilter = 0;
            description.addressW = SpriteSampler::kAddressWrap;
            description.anisotropic = 0;
            description.mipLodBias = 0.0f;
            description.maxAnisotropy = 1;
            description.comparison = 1;
            description.borderColour = 0xFFFFFFFFu;
            description.minLod = -FLT_MAX;
            description.maxLod = FLT_MAX;
            m_samplers[i] = pool->Create(description);
        }
    }
    m_samplersReady = 1;
}

void SpriteRenderer::DestroySamplerStates() {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    for (uint32_t& handle : m_samplers) {
        if (handle != GpuHandle::kNone && pool != nullptr) {
            pool->Release(handle);
        }
        handle = GpuHandle::kNone;
    }
    m_samplersReady = 0;
}

// ---- Draw list -----------------------------------------------------------------------------------

namespace {

int64_t SpriteSortKey(const SpriteDrawItem* item, int32_t order) {
    return order == 3 ? item->GetSecondKey() : item->GetFirstKey();
}

// True when `right` goes before `left` in the order: only a strictly better key moves it.
bool SpriteSortsBefore(const SpriteDrawItem* right, const SpriteDrawItem* left, int32_t order) {
    const int64_t r = SpriteSortKey(right, order);
    const int64_t l = SpriteSortKey(left, order);
    return order == 2 ? r < l : r > l;
}

void SpriteMergeSort(SpriteDrawItem** items, SpriteDrawItem** scratch, int32_t low, int32_t high, int32_t order) {
    if (low >= high) {
        return;
    }
    const int32_t mid = (low + high) / 2;
    SpriteMergeSort(items, scratch, low, mid, order);
    SpriteMergeSort(items, scratch, mid + 1, high, order);
    int32_t left = low;
    int32_t right = mid + 1;
    int32_t out = low;
    while (left <= mid && right <= high) {
        scratch[out++] = SpriteSortsBefore(items[right], items[left], order) ? items[right++] : items[left++];
    }
    while (left <= mid) {
        scratch[out++] = items[left++];
    }
    while (right <= high) {
        scratch[out++] = items[right++];
    }
    std::copy(scratch + low, scratch + high + 1, items + low);
}

// Row-vector projection of a pixel screen of w x h: x_ndc = 2x/w - 1, y_ndc = 1 - 2y/h.
constexpr uint32_t kSpriteBlendOff = 0x01220122u;
constexpr int32_t kSpriteStripTopology = 5;
constexpr uint32_t kSpriteVertexStride = sizeof(SpriteVertex);

} // namespace

void SpriteRenderer::SortItems(int32_t order) {
    m_drawLock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_drawLock);
    if (order < 1 || order > 3 || m_items.size() < 2) {
        return;
    }
    if (m_itemScratch.size() < m_items.size()) {
        m_itemScratch.resize(m_items.size());
    }
    SpriteMergeSort(m_items.data(), m_itemScratch.data(), 0, static_cast<int32_t>(m_items.size()) - 1, order);
}

void SpriteRenderer::DrawItems(Kestra::EmDrawContext& context) {
    m_drawLock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_drawLock);
    if (m_items.empty()) {
        return;
    }
    BeginDraw(context);
    RenderCommandContext& commands = context.commandContext;
    const SpriteMaterial* previous = nullptr; // neutral: matches no real state
    const size_t count = m_items.size();
    size_t i = 0;
    while (i < count) {
        SpriteDrawItem* first = m_items[i];
        const SpriteMaterial& state = first->GetDrawState();
        if (first->DrawsItself()) {
            state.BindChanges(context, previous);
            first->DrawSelf(context);
            previous = nullptr;
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < count && !m_items[end]->DrawsItself() && m_items[end]->GetDrawState().DrawsLike(state)) {
            ++end;
        }
        state.BindChanges(context, previous);
        const uint32_t run = static_cast<uint32_t>(end - i);
        const uint32_t vertexCount = 6 * run - 2;
        CommandWriter* writer = commands.GetWriter();
        auto* strip = writer != nullptr
                          ? static_cast<SpriteVertex*>(writer->AllocateAligned(vertexCount * kSpriteVertexStride, 16))
                          : nullptr;
        if (strip != nullptr) {
            SpriteVertex* out = strip;
            std::memcpy(out, first->GetVertices(), 4 * sizeof(SpriteVertex));
            out += 4;
            for (size_t k = i + 1; k < end; ++k) {
                const SpriteVertex* quad = m_items[k]->GetVertices();
                out[0] = out[-1];
                out[1] = quad[0];
                std::memcpy(out + 2, quad, 4 * sizeof(SpriteVertex));
                out += 6;
            }
            commands.Draw(kSpriteStripTopology, 6 * run - 4, strip, kSpriteVertexStride);
        }
        previous = &state;
        i = end;
    }
    SetDefaultState(context);
    m_items.clear();
}

void SpriteRenderer::BeginDraw(Kestra::EmDrawContext& context) {
    RenderCommandContext& commands = context.commandContext;
    commands.SetDepthState(m_depthModes[0], m_depthModes[1]);
    commands.GetMutableState().depthFunction = m_depthModes[2];
    if (CommandWriter* writer = commands.GetWriter()) {
        RenderPackets::WriteSetDepthFunc(*writer, static_cast<uint32_t>(m_depthModes[2]));
    }
    commands.SetCullMode(0);
    const VertexFormatList& formats = VertexFormatList::GetInstance();
    formats.Bind(context, kSpriteVertexFormat);
    commands.GetSink().SetVertexConstants(0, &m_combined.m[0][0], 4);
}

void SpriteRenderer::SetDefaultState(Kestra::EmDrawContext& context) {
    RenderCommandContext& commands = context.commandContext;
    commands.SetDepthState(1, 1);
    commands.GetMutableState().depthFunction = 4;
    CommandWriter* writer = commands.GetWriter();
    if (writer != nullptr) {
        RenderPackets::WriteSetDepthFunc(*writer, 4);
    }
    commands.SetCullMode(2);
    commands.SetBlend(0, kSpriteBlendOff);
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    if (m_samplersReady != 0 && pool != nullptr) {
        pool->Bind(context, 0, m_samplers[kSamplerCount - 1]);
    }
    commands.EnableAlphaTest(0);
    commands.SetAlphaTest(8, 0);
}

void SpriteRenderer::SetDepthModes(const int32_t* modes) {
    static constexpr int32_t kDefaults[3] = {0, 0, 4};
    const int32_t* chosen = modes != nullptr ? modes : kDefaults;
    std::copy(chosen, chosen + 3, m_depthModes);
}

void SpriteRenderer::GetDepthModes(int32_t* out) const {
    if (out != nullptr) {
        std::copy(m_depthModes, m_depthModes + 3, out);
    }
}

int32_t SpriteRenderer::GetTechnique(int32_t index) const {
    if (index < 0 || index >= kTechniqueCount) {
        return -1;
    }
    const int32_t id = m_techniques[index];
    return id >= 0 ? id : TechniqueRegistry::GetInstance().Find(kTechniqueNames[index]);
}

void SpriteRenderer::SetTechnique(int32_t id, int32_t index) {
    if (index < 0 || index >= kTechniqueCount) {
        LogPrint(kSpriteRendererLog, "technique index %d outside the table", index);
        return;
    }
    m_techniques[index] = id;
}

void SpriteRenderer::SetTechniqueByName(const char* name, int32_t index) {
    SetTechnique(TechniqueRegistry::GetInstance().Find(name), index);
}

void SpriteRenderer::SetSampler(int32_t index, uint32_t handle) {
    if (index < 0 || index >= kSamplerCount) {
        LogPrint(kSpriteRendererLog, "sampler table index %d outside the table", index);
        return;
    }
    m_samplers[index] = handle;
}

void SpriteRenderer::GetStatistics(SpriteStatistics* out) const {
    if (out == nullptr) {
        return;
    }
    out->emitterCapacity = m_emitters.GetCapacity();
    out->nodeCapacity = m_nodes.GetCapacity();
    out->listNodeCapacity = m_listNodes.GetCapacity();
    out->drawListCapacity = m_itemCapacity;
    out->transformStackCapacity = m_transformCapacity;
    out->pointerTableSize = static_cast<int32_t>(m_pointers.size());
    out->emittersInUse = m_emitters.GetInUseCount();
    out->nodesInUse = m_nodes.GetInUseCount();
    out->listNodesInUse = m_listNodes.GetInUseCount();
}

void* SpriteRenderer::GetPointer(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_pointers.size() ? m_pointers[static_cast<size_t>(index)]
                                                                        : nullptr;
}

void SpriteRenderer::SetPointer(int32_t index, void* pointer) {
    if (index >= 0 && static_cast<size_t>(index) < m_pointers.size()) {
        m_pointers[static_cast<size_t>(index)] = pointer;
    }
}

// ---- 2D screen and drawing state -------------------------------------------------------------

void SpriteRenderer::GetScreen(float out[4]) const {
    std::copy(m_screen, m_screen + 4, out);
}

void SpriteRenderer::SetScreen(const float screen[4]) {
    static constexpr float kDefaultScreen[4] = {1280.0f, 720.0f, 0.0f, 0.0f};
    std::copy(screen != nullptr ? screen : kDefaultScreen, (screen != nullptr ? screen : kDefaultScreen) + 4, m_screen);
    // Sprite matrices carry their translation in the last column: the shaders read each register
    // as one row dotted with (x, y, z, 1).
    const float w = m_screen[0];
    const float h = m_screen[1];
    m_projection = Matrix44::Identity();
    m_projection.m[0][0] = 2.0f / w;
    m_projection.m[1][1] = -2.0f / h;
    m_projection.m[0][3] = m_screen[2] * 2.0f / w - 1.0f;
    m_projection.m[1][3] = 1.0f - m_screen[3] * 2.0f / h;
    m_combined = m_world * m_projection;
    RecomputeMargins();
}

void SpriteRenderer::GetViewportRect(float out[4]) const {
    std::copy(m_viewport, m_viewport + 4, out);
}

void SpriteRenderer::SetViewportRect(const float rect[4]) {
    static constexpr float kDefaultViewport[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
    const float* source = rect != nullptr ? rect : kDefaultViewport;
    std::copy(source, source + 4, m_viewport);
    RecomputeMargins();
}

void SpriteRenderer::RecomputeMargins() {
    m_margins[0] = -m_viewport[0];
    m_margins[1] = -m_viewport[1];
    m_margins[2] = m_screen[0] - m_viewport[2];
    m_margins[3] = m_screen[1] - m_viewport[3];
    m_margins[4] = (m_screen[0] - m_viewport[2] - m_viewport[0]) * 0.5f;
    m_margins[5] = (m_screen[1] - m_viewport[3] - m_viewport[1]) * 0.5f;
}

float SpriteRenderer::GetFrameStep() const {
    return static_cast<float>(static_cast<double>(static_cast<uint32_t>(m_frameStep)) / 4294967296.0 +
                              static_cast<double>(m_frameStep >> 32));
}

void SpriteRenderer::SetFrameStep(float step) {
    m_frameStep = SpriteFixedFromFloat(step);
}

int64_t SpriteFixedFromFloat(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double scaled = static_cast<double>(value) * 4294967296.0;
    if (scaled >= 9223372036854775807.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (scaled <= -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(scaled);
}

void SpriteRenderer::SetCamera(const SpriteCamera& camera) {
    const float leading[4] = {m_camera.leading[0], m_camera.leading[1], m_camera.leading[2], m_camera.leading[3]};
    m_camera = camera;
    std::copy(leading, leading + 4, m_camera.leading);
    RebuildCamera();
}

void SpriteRenderer::RebuildCamera() {
    const float w = m_screen[0];
    const float h = m_screen[1];
    SpriteCamera& c = m_camera;
    auto flipY = [](Matrix44& m) {
        for (auto& row : m.m) {
            row[1] = -row[1];
        }
    };
    Matrix44 m = Matrix44::Identity();
    Matrix44::Translate(&m, m, c.translation[0], c.translation[1], 0.0f);
    Matrix44::Translate(&m, m, -c.pivot[0], -c.pivot[1], 0.0f);
    flipY(m);
    Matrix44 rotation;
    const Vector4 axis{c.axis[0], c.axis[1], c.axis[2], c.axis[3]};
    MakeRotationAxisSinCos(rotation, axis, std::sin(c.angle), std::cos(c.angle));
    m.Multiply(rotation);
    flipY(m);
    Matrix44::Translate(&m, m, c.pivot[0], c.pivot[1], 0.0f);
    const float d = std::max(h * 0.5f / std::tan(c.fieldOfView * 0.5f), 2.0f);
    const float n = std::max(d - w, 1.0f);
    const float f = w + d;
    Matrix44::Translate(&m, m, -c.eye[0], -c.eye[1], d);
    flipY(m);
    Matrix44 perspective;
    perspective.m[0][0] = 2.0f * n / ((n / d) * w);
    perspective.m[1][1] = 2.0f * n / ((n / d) * h);
    perspective.m[2][2] = f / (f - n);
    perspective.m[2][3] = 1.0f;
    perspective.m[3][2] = -(f * n) / (f - n);
    m.Multiply(perspective);
    Matrix44::Translate(&m, m, (c.eye[0] - w * 0.5f + m_screen[2]) * 2.0f / w,
                        (h * 0.5f - c.eye[1] - m_screen[3]) * 2.0f / h, 0.0f);
    c.matrix = m.Transpose();
    m_cameraDepth[0] = d;
    m_cameraDepth[1] = n;
    m_cameraDepth[2] = f;
}

void SpriteRenderer::SetWorldMatrix(const Matrix44& world) {
    m_world = world;
    m_combined = m_world * m_projection;
}

// ---- transform stack ----------------------------------------------------------------------------

void SpriteRenderer::PushTransform() {
    if (m_transformCount >= m_transformCapacity) {
        ++m_droppedPushes;
        return;
    }
    const SpriteTransform& top =
        m_transformCount > 0 ? m_transforms[static_cast<size_t>(m_transformCount - 1)] : DefaultSpriteTransform();
    m_transforms[static_cast<size_t>(m_transformCount)] = top;
    ++m_transformCount;
}

void SpriteRenderer::PopTransform() {
    if (m_droppedPushes > 0) {
        --m_droppedPushes;
        return;
    }
    if (m_transformCount > 0) {
        --m_transformCount;
    }
}

SpriteTransform* SpriteRenderer::TopTransform() {
    if (m_transformCount > 0) {
        return &m_transforms[static_cast<size_t>(m_transformCount - 1)];
    }
    return nullptr;
}

} // namespace Vantor
