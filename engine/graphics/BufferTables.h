#pragma once
// Long-lived geometry by handle: the vertex-buffer table (tag 247) and the index-buffer table
// (tag 248), whose entries own the GPU buffer objects; the request rings for work deferred to the
// rendering side; and the binding of one entry of the default shader-set table. The render manager
// creates the tables; buffers are made under the device lock and released through the render
// manager's deferred-release queue, so a freed handle's buffer lives until the frames using it are
// executed.

#include "engine/core/RecursiveLock.h"
#include "engine/graphics/HandleTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class GpuObject;
class RenderManager;
struct BufferDescription;
struct VertexElement;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

struct IndexBufferEntry {
    const void* data = nullptr;
    uint32_t byteSize = 0;
    uint32_t flags = 0;
    GpuObject* buffer = nullptr; // one reference, or null when empty
};

// A vertex buffer object: an entry of the vertex-buffer table (or one held elsewhere).
struct VertexBufferEntry {
    static constexpr uint32_t kUnmade = 4; // kind of an entry whose buffer was never made

    // Under the device lock (the render manager's device): drops both objects, then makes the
    // buffer of count x stride bytes from the source description (used, not owned): 0, or -1 for
    // a count of 0, a size beyond 32 bits or a failed creation (the entry is then left without a
    // buffer; the caller queues what it holds for deferred release).
    static int32_t Create(VertexBufferEntry& entry, const BufferDescription* source, uint32_t count, uint32_t stride);
    // Under the device lock: drops both objects.
    static void Release(VertexBufferEntry& entry);

    const BufferDescription* source = nullptr;
    uint32_t byteSize = 0; // count x stride
    uint32_t stride = 0;
    uint32_t kind = kUnmade; // 0 once Create ran
    GpuObject* derived = nullptr; // a second object made from the buffer, released on refill
    GpuObject* buffer = nullptr;  // one reference, or null when empty
};
using VertexBuffer = VertexBufferEntry;

namespace IndexType {
constexpr uint32_t k16Bit = 0;
constexpr uint32_t k32Bit = 1;
constexpr uint32_t kByCount = 2; // 32-bit above 65,535 indices
} // namespace IndexType

struct IndexBufferRequest {
    const void* data = nullptr;
    uint32_t count = 0;            // indices
    uint32_t type = IndexType::kByCount;
    uint32_t flags = 0;            // bit 0 dynamic
    uint32_t handle = GpuHandle::kNone; // written by the table
};

// The index buffer of `count` indices of `type` (0 16-bit, 1 32-bit; flags bit 0 dynamic) into the
// entry: 0; -1 for no data, no indices, a size beyond 32 bits or a failed creation; -3 for another
// type.
int32_t FillIndexBuffer(IndexBufferEntry& entry, const void* data, uint32_t count, uint32_t type, uint32_t flags);
// Under the device lock: stores data, size and flags, drops the entry's old buffer and creates the
// new one from the description. 0, or -1 when creation fails (the entry is then empty).
int32_t StoreIndexBufferEntry(IndexBufferEntry& entry, const BufferDescription& description, const void* data,
                              uint32_t flags);

class VertexBufferTable {
public:
    // 2^bits entries; the owner gives the device lock and the release queue (used, not owned).
    VertexBufferTable(uint32_t bits, RenderManager* owner);
    // Drops the buffers still held by live entries.
    ~VertexBufferTable();
    VertexBufferTable(const VertexBufferTable&) = delete;
    VertexBufferTable& operator=(const VertexBufferTable&) = delete;

    // A handle of an entry holding a vertex buffer of count x stride bytes made from the
    // description's data; GpuHandle::kNone when the table is full, the size does not fit 32 bits
    // or the buffer cannot be made (the handle is then freed again).
    uint32_t Add(const BufferDescription& description, uint32_t count, uint32_t stride);
    // Queues the entry's objects for deferred release and frees the handle; stale handles are ignored.
    void Release(uint32_t handle);
    // Writes SetVertexBuffer (stride, offset 0, slot 0) with the entry's buffer; nothing for an
    // unresolved handle or an empty entry.
    void Bind(Kestra::EmDrawContext& context, uint32_t handle);
    VertexBufferEntry* Get(uint32_t handle) { return m_table.Resolve(handle); }
    HandleTable<VertexBufferEntry>& GetTable() { return m_table; }

private:
    HandleTable<VertexBufferEntry> m_table;
    RenderManager* m_owner;
};

class IndexBufferTable {
public:
    IndexBufferTable(uint32_t bits, RenderManager* owner);
    ~IndexBufferTable();
    IndexBufferTable(const IndexBufferTable&) = delete;
    IndexBufferTable& operator=(const IndexBufferTable&) = delete;

    // A handle (also written to request.handle) of an entry holding the request's indices;
    // GpuHandle::kNone when the table is full or the buffer cannot be made.
    uint32_t Add(IndexBufferRequest& request);
    void Release(uint32_t handle);
    IndexBufferEntry* Get(uint32_t handle) { return m_table.Resolve(handle); }
    HandleTable<IndexBufferEntry>& GetTable() { return m_table; }

private:
    void ReleaseEntryObjects(IndexBufferEntry& entry);

    HandleTable<IndexBufferEntry> m_table;
    RenderManager* m_owner;
};

// A growable ring of fixed-size request records with a re-entrant lock (capacity starts at 1024,
// doubles when full, keeps the queue order).
template <class Record> class RequestRing {
public:
    RequestRing() : m_records(1024) {}

    void Push(const Record& record) {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        if (m_count == m_records.size()) {
            std::vector<Record> grown(m_records.size() * 2);
            const size_t oldest = (m_write + m_records.size() - m_count) % m_records.size();
            for (size_t i = 0; i < m_count; ++i) {
                grown[i] = m_records[(oldest + i) % m_records.size()];
            }
            m_records.swap(grown);
            m_write = m_count;
        }
        m_records[m_write] = record;
        m_write = (m_write + 1) % m_records.size();
        ++m_count;
    }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_count); }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(m_records.size()); }
    // The i-th oldest record.
    const Record& At(size_t i) const {
        return m_records[(m_write + m_records.size() - m_count + i) % m_records.size()];
    }

private:
    RecursiveLock m_lock;
    std::vector<Record> m_records;
    size_t m_count = 0;
    size_t m_write = 0;
};

struct VertexBufferRequest {
    const BufferDescription* description = nullptr;
    uint32_t count = 0;
    uint32_t stride = 4;
    uint32_t handle = GpuHandle::kNone;
};

// A texture creation left for later: the texture file image and the record's handle.
struct TextureRequest {
    const void* data = nullptr;
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t handle = GpuHandle::kNone;
};

// The rings that deferred texture creation would use, and their mode (0: create at once; nothing
// sets another mode, so the rings stay empty).
class TextureRequestQueues {
public:
    static TextureRequestQueues& GetInstance();
    RequestRing<TextureRequest>& GetRing(int32_t index) { return m_rings[index & 1]; }
    int32_t GetMode() const { return m_mode; }

private:
    RequestRing<TextureRequest> m_rings[2];
    int32_t m_mode = 0;
};

// One set of the default shader-set table: an input layout and a vertex shader, and optionally a
// pixel shader (each one reference).
struct ShaderSet {
    GpuObject* inputLayout = nullptr;
    GpuObject* vertexShader = nullptr;
    GpuObject* pixelShader = nullptr;
};

// The device's default shader sets; empty until the device fills them. Slots 0-8 are made from
// a package of the engine data (an EMB image with names holding "Default<N>_VS" and
// "Default<N>_PS" for N = 0..8) with the input layouts of `kDefaultSlotElements`.
class DefaultShaderSet {
public:
    static DefaultShaderSet& GetInstance();
    ~DefaultShaderSet();
    static constexpr int32_t kFilledSlots = 9;
    // "Default<slot>_VS" or "Default<slot>_PS".
    static std::string ShaderName(int32_t slot, bool pixel);
    // The vertex input of a filled slot (*count elements); null for any other slot.
    static const VertexElement* SlotElements(int32_t slot, uint32_t* count);
    // Whether the image is a named shader package holding all eighteen shaders.
    static bool CheckPackage(const uint8_t* data, size_t size);
    // Keeps a copy of the package (null forgets it); the sets are made by Build.
    void SetPackage(const uint8_t* data, size_t size);
    bool HasPackage() const { return !m_package.empty(); }
    // Drops the sets and makes slots 0-8 from the package with the current device. False, with a
    // log line and the table left empty, when there is no package or an object cannot be made.
    bool Build();
    // Appends a set (its references pass to the table).
    void Add(const ShaderSet& set) { m_sets.push_back(set); }
    // Drops every set's references.
    void Clear();
    const ShaderSet* Get(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_sets.size()); }
    // The objects of slots 0-12; null for a negative slot, one above 12 or an empty slot.
    static constexpr int32_t kSlotCount = 13;
    GpuObject* GetInputLayout(int32_t slot) const;
    GpuObject* GetVertexShader(int32_t slot) const;
    GpuObject* GetPixelShader(int32_t slot) const;

private:
    std::vector<ShaderSet> m_sets;
    std::vector<uint8_t> m_package; // the shaders' bytecode stays here while the sets live
};

// Writes SetInputLayout and SetVertexShader of set `index`, and SetPixelShader when the set has a
// pixel shader. An index outside the table writes nothing.
void BindShaderSet(Kestra::EmDrawContext& context, int32_t index);

} // namespace Vantor
