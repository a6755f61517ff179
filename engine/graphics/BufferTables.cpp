#include "engine/graphics/BufferTables.h"

#include "engine/core/Log.h"
#include "engine/graphics/EmbContainer.h"
#include "engine/graphics/ShaderTable.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"

namespace Vantor {

namespace {

constexpr uint32_t kIndexFormat16 = 31;
constexpr uint32_t kIndexFormat32 = 32;
constexpr uint32_t kLargest16BitIndexCount = 65535;

GraphicsDevice* BufferTableDevice(RenderManager* owner) {
    return owner != nullptr ? owner->GetDevice() : RenderManager::GetInstance().GetDevice();
}

// Hands one object reference to the owner's object queue, or drops it at once without one.
void QueueBufferObject(RenderManager* owner, GpuObject*& object) {
    if (object == nullptr) {
        return;
    }
    if (owner == nullptr || !owner->PushRelease(RenderManager::kObjectQueue, object)) {
        object->Release();
    }
    object = nullptr;
}

void DropBufferObject(GpuObject*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

int32_t StoreIndexBufferEntry(IndexBufferEntry& entry, const BufferDescription& description, const void* data,
                              uint32_t flags) {
    DeviceLockGuard lock(BufferTableDevice(nullptr));
    entry.data = data;
    entry.byteSize = description.byteSize;
    entry.flags = flags;
    DropBufferObject(entry.buffer);
    GpuBuffer* buffer = nullptr;
    if (CreateIndexBufferObject(description, &buffer) != 0 || buffer == nullptr) {
        return -1;
    }
    entry.buffer = buffer;
    return 0;
}

int32_t FillIndexBuffer(IndexBufferEntry& entry, const void* data, uint32_t count, uint32_t type, uint32_t flags) {
    if (count == 0 || data == nullptr) {
        return -1;
    }
    uint64_t bytes = 0;
    uint32_t format = 0;
    if (type == IndexType::k16Bit) {
        bytes = uint64_t{2} * count;
        format = kIndexFormat16;
    } else if (type == IndexType::k32Bit) {
        bytes = uint64_t{4} * count;
        format = kIndexFormat32;
    } else {
        return -3;
    }
    if (bytes > UINT32_MAX) {
        return -1;
    }
    BufferDescription description;
    description.byteSize = static_cast<uint32_t>(bytes);
    description.flags = (flags & 1) != 0 ? BufferFlag::kDynamic : 0;
    description.strideOrFormat = format;
    description.initialData = data;
    return StoreIndexBufferEntry(entry, description, data, description.flags);
}

// ---- VertexBufferTable ---------------------------------------------------------------------------

int32_t VertexBufferEntry::Create(VertexBufferEntry& entry, const BufferDescription* source, uint32_t count,
                                  uint32_t stride) {
    DeviceLockGuard lock(BufferTableDevice(nullptr));
    if (count == 0 || source == nullptr) {
        return -1;
    }
    const uint64_t bytes = uint64_t{count} * stride;
    entry.source = source;
    entry.byteSize = static_cast<uint32_t>(bytes);
    entry.stride = stride;
    entry.kind = 0;
    DropBufferObject(entry.derived);
    DropBufferObject(entry.buffer);
    if (bytes > UINT32_MAX) {
        return -1;
    }
    BufferDescription native = *source;
    native.byteSize = static_cast<uint32_t>(bytes);
    native.strideOrFormat = stride;
    GpuBuffer* buffer = nullptr;
    const int32_t result = CreateVertexBufferObject(native, &buffer);
    entry.buffer = result == 0 ? buffer : nullptr;
    return result == 0 && buffer != nullptr ? 0 : -1;
}

void VertexBufferEntry::Release(VertexBufferEntry& entry) {
    DeviceLockGuard lock(BufferTableDevice(nullptr));
    DropBufferObject(entry.derived);
    DropBufferObject(entry.buffer);
}


VertexBufferTable::VertexBufferTable(uint32_t bits, RenderManager* owner)
    : m_table(bits, HandleTag::kVertexBuffer), m_owner(owner) {}

VertexBufferTable::~VertexBufferTable() {
    for (uint32_t i = 0; i < m_table.GetCapacity(); ++i) {
        VertexBufferEntry& entry = m_table.EntryAt(i);
        DropBufferObject(entry.derived);
        DropBufferObject(entry.buffer);
    }
}

uint32_t VertexBufferTable::Add(const BufferDescription& description, uint32_t count, uint32_t stride) {
    const uint32_t handle = m_table.AllocateHandle();
    if (handle == GpuHandle::kNone) {
        return handle;
    }
    VertexBufferEntry& entry = *m_table.Resolve(handle);
    int32_t result = -1;
    {
        DeviceLockGuard lock(BufferTableDevice(m_owner));
        result = VertexBuffer::Create(entry, &description, count, stride);
    }
    if (result != 0 || entry.buffer == nullptr) {
        QueueBufferObject(m_owner, entry.derived);
        QueueBufferObject(m_owner, entry.buffer);
        entry = VertexBufferEntry();
        m_table.FreeHandle(handle);
        return GpuHandle::kNone;
    }
    return handle;
}

void VertexBufferTable::Release(uint32_t handle) {
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    VertexBufferEntry* entry = m_table.Resolve(handle);
    if (entry == nullptr) {
        return;
    }
    // The objects leave the entry before its handle is freed: a new entry in the slot never
    // shares them.
    QueueBufferObject(m_owner, entry->derived);
    QueueBufferObject(m_owner, entry->buffer);
    *entry = VertexBufferEntry();
    m_table.FreeHandle(handle);
}

void VertexBufferTable::Bind(Kestra::EmDrawContext& context, uint32_t handle) {
    CommandWriter* writer = context.commandContext.GetWriter();
    VertexBufferEntry* entry = m_table.Resolve(handle);
    if (writer == nullptr || entry == nullptr || entry->buffer == nullptr) {
        return;
    }
    RenderPackets::WriteSetVertexBuffer(*writer, 0, entry->stride, 0, entry->buffer);
}

// ---- IndexBufferTable ----------------------------------------------------------------------------

IndexBufferTable::IndexBufferTable(uint32_t bits, RenderManager* owner)
    : m_table(bits, HandleTag::kIndexBuffer), m_owner(owner) {}

IndexBufferTable::~IndexBufferTable() {
    for (uint32_t i = 0; i < m_table.GetCapacity(); ++i) {
        DropBufferObject(m_table.EntryAt(i).buffer);
    }
}

void IndexBufferTable::ReleaseEntryObjects(IndexBufferEntry& entry) {
    QueueBufferObject(m_owner, entry.buffer);
    entry = IndexBufferEntry();
}

uint32_t IndexBufferTable::Add(IndexBufferRequest& request) {
    const uint32_t handle = m_table.AllocateHandle();
    request.handle = handle;
    if (handle == GpuHandle::kNone) {
        return handle;
    }
    IndexBufferEntry& entry = *m_table.Resolve(handle);
    int32_t result = -1;
    if (request.type == IndexType::kByCount) {
        if (request.count != 0 && request.data != nullptr) {
            const bool wide = request.count > kLargest16BitIndexCount;
            BufferDescription description;
            description.byteSize = request.count * (wide ? 4u : 2u);
            description.flags = (request.flags & 1) != 0 ? BufferFlag::kDynamic : 0;
            description.strideOrFormat = wide ? kIndexFormat32 : kIndexFormat16;
            description.initialData = request.data;
            const uint64_t bytes = uint64_t{request.count} * (wide ? 4u : 2u);
            result = bytes <= UINT32_MAX ? StoreIndexBufferEntry(entry, description, request.data, description.flags)
                                         : -1;
        }
    } else {
        result = FillIndexBuffer(entry, request.data, request.count, request.type, request.flags);
    }
    if (result != 0) {
        ReleaseEntryObjects(entry);
        m_table.FreeHandle(handle);
        request.handle = GpuHandle::kNone;
        return GpuHandle::kNone;
    }
    return handle;
}

void IndexBufferTable::Release(uint32_t handle) {
    m_table.GetLock().Acquire();
    RecursiveLock::ReleaseGuard guard(m_table.GetLock());
    IndexBufferEntry* entry = m_table.Resolve(handle);
    if (entry == nullptr) {
        return;
    }
    ReleaseEntryObjects(*entry);
    m_table.FreeHandle(handle);
}

// ---- request rings, shader sets ------------------------------------------------------------------

TextureRequestQueues& TextureRequestQueues::GetInstance() {
    static TextureRequestQueues queues;
    return queues;
}

DefaultShaderSet& DefaultShaderSet::GetInstance() {
    static DefaultShaderSet sets;
    return sets;
}

DefaultShaderSet::~DefaultShaderSet() {
    Clear();
}

void DefaultShaderSet::Clear() {
    for (ShaderSet& set : m_sets) {
        DropBufferObject(set.inputLayout);
        DropBufferObject(set.vertexShader);
        DropBufferObject(set.pixelShader);
    }
    m_sets.clear();
}

const ShaderSet* DefaultShaderSet::Get(int32_t index) const {
    return index >= 0 && index < GetCount() ? &m_sets[static_cast<size_t>(index)] : nullptr;
}

namespace {

// Vertex element codes 0 position, 3 normal, 7 colour, 8 texture coordinate; format codes 1 two
// floats, 2 three floats, 4 packed colour.
constexpr VertexElement kDefaultSetPosition = {0, 0, 0, 2, 0};
constexpr VertexElement kDefaultSetElements[][3] = {
    {kDefaultSetPosition, {7, 0, 0, 4, 12}, {}},
    {kDefaultSetPosition, {8, 0, 0, 1, 12}, {}},
    {kDefaultSetPosition, {7, 0, 0, 4, 12}, {8, 0, 0, 1, 16}},
    {kDefaultSetPosition, {3, 0, 0, 2, 12}, {}},
    {kDefaultSetPosition, {8, 0, 0, 1, 12}, {}},
    {kDefaultSetPosition, {8, 0, 0, 1, 12}, {}},
    {kDefaultSetPosition, {7, 0, 0, 4, 12}, {8, 0, 0, 1, 16}},
    {kDefaultSetPosition, {7, 0, 0, 4, 12}, {8, 0, 0, 1, 16}},
    {kDefaultSetPosition, {}, {}},
};
constexpr uint32_t kDefaultSetElementCounts[] = {2, 2, 3, 2, 2, 2, 3, 3, 1};

const EmbContainer::Entry* FindDefaultSetShader(const EmbContainer& package, const std::string& name) {
    for (size_t i = 0; i < package.Count(); ++i) {
        if (package.At(i).name == name && package.At(i).data != nullptr) {
            return &package.At(i);
        }
    }
    return nullptr;
}

} // namespace

std::string DefaultShaderSet::ShaderName(int32_t slot, bool pixel) {
    return "Default" + std::to_string(slot) + (pixel ? "_PS" : "_VS");
}

const VertexElement* DefaultShaderSet::SlotElements(int32_t slot, uint32_t* count) {
    if (slot < 0 || slot >= kFilledSlots) {
        *count = 0;
        return nullptr;
    }
    *count = kDefaultSetElementCounts[slot];
    return kDefaultSetElements[slot];
}

bool DefaultShaderSet::CheckPackage(const uint8_t* data, size_t size) {
    EmbContainer package;
    std::string error;
    if (!ShaderTable::CheckPackage(data, size) || !package.Parse(data, size, true, &error)) {
        return false;
    }
    for (int32_t slot = 0; slot < kFilledSlots; ++slot) {
        if (FindDefaultSetShader(package, ShaderName(slot, false)) == nullptr ||
            FindDefaultSetShader(package, ShaderName(slot, true)) == nullptr) {
            return false;
        }
    }
    return true;
}

void DefaultShaderSet::SetPackage(const uint8_t* data, size_t size) {
    Clear();
    if (data == nullptr) {
        m_package.clear();
        return;
    }
    m_package.assign(data, data + size);
}

bool DefaultShaderSet::Build() {
    Clear();
    EmbContainer package;
    std::string error;
    if (m_package.empty() || !package.Parse(m_package.data(), m_package.size(), true, &error)) {
        LogPrint("Graphics", "default shaders not made: no package");
        return false;
    }
    for (int32_t slot = 0; slot < kFilledSlots; ++slot) {
        const EmbContainer::Entry* vertex = FindDefaultSetShader(package, ShaderName(slot, false));
        const EmbContainer::Entry* pixel = FindDefaultSetShader(package, ShaderName(slot, true));
        ShaderSet set;
        GpuShader* vertexShader = nullptr;
        GpuShader* pixelShader = nullptr;
        GpuInputLayout* layout = nullptr;
        int32_t result = vertex != nullptr && pixel != nullptr ? GpuResult::kOk : GpuResult::kInvalidCall;
        if (result == GpuResult::kOk) {
            result = CreateVertexShaderObject(vertex->data, vertex->size, &vertexShader);
        }
        if (result == GpuResult::kOk) {
            result = CreatePixelShaderObject(pixel->data, pixel->size, &pixelShader);
        }
        if (result == GpuResult::kOk) {
            result = CreateInputLayoutObject(kDefaultSetElements[slot], kDefaultSetElementCounts[slot], &layout);
        }
        set.vertexShader = vertexShader;
        set.pixelShader = pixelShader;
        set.inputLayout = layout;
        Add(set); // the references pass to the table, also those of a failed slot's made objects
        if (result != GpuResult::kOk) {
            LogPrint("Graphics", "default shader set %d not made: %d", slot, result);
            Clear();
            return false;
        }
    }
    return true;
}

GpuObject* DefaultShaderSet::GetInputLayout(int32_t slot) const {
    const ShaderSet* set = slot < kSlotCount ? Get(slot) : nullptr;
    return set != nullptr ? set->inputLayout : nullptr;
}

GpuObject* DefaultShaderSet::GetVertexShader(int32_t slot) const {
    const ShaderSet* set = slot < kSlotCount ? Get(slot) : nullptr;
    return set != nullptr ? set->vertexShader : nullptr;
}

GpuObject* DefaultShaderSet::GetPixelShader(int32_t slot) const {
    const ShaderSet* set = slot < kSlotCount ? Get(slot) : nullptr;
    return set != nullptr ? set->pixelShader : nullptr;
}

void BindShaderSet(Kestra::EmDrawContext& context, int32_t index) {
    const ShaderSet* set = DefaultShaderSet::GetInstance().Get(index);
    CommandWriter* writer = context.commandContext.GetWriter();
    if (set == nullptr || writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetInputLayout(*writer, set->inputLayout);
    RenderPackets::WriteSetVertexShader(*writer, set->vertexShader);
    if (set->pixelShader != nullptr) {
        RenderPackets::WriteSetPixelShader(*writer, set->pixelShader);
    }
}

} // namespace Vantor
