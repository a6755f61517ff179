#include "engine/graphics/FrameConstantBuffers.h"

#include "engine/core/Log.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vantor {

namespace {

constexpr const char* kFrameBuffersLogChannel = "Graphics";

Platform::Gpu::Buffer* CreateFrameConstantBuffer(Platform::Gpu::Device* device, uint32_t bytes, int32_t index) {
    if (bytes == 0 || device == nullptr) {
        return nullptr;
    }
    Platform::Gpu::BufferDesc desc;
    desc.byteWidth = bytes;
    desc.usage = Platform::Gpu::Usage::Dynamic;
    desc.bindFlags = Platform::Gpu::BindFlag::ConstantBuffer;
    desc.cpuAccessFlags = Platform::Gpu::CpuAccess::Write;
    Platform::Gpu::Buffer* buffer = nullptr;
    if (Platform::Gpu::Failed(device->CreateBuffer(&desc, nullptr, &buffer))) {
        LogPrint(kFrameBuffersLogChannel, "frame constant buffer %d (%u bytes) could not be created", index, bytes);
        return nullptr;
    }
    return buffer;
}

} // namespace

int32_t FrameConstantBuffers::Create(Platform::Gpu::Device* device, const ConstantBufferLayout sizes[2 * kGroupSize]) {
    int32_t created = 0;
    for (FrameRecord& record : m_records) {
        for (int32_t i = 0; i < kBufferCount; ++i) {
            record.buffers[i] = nullptr;
            record.shadows[i] = nullptr;
        }
        for (int32_t i = 0; i < 2 * kGroupSize; ++i) {
            const uint32_t registers = sizes != nullptr ? sizes[i].size : 0u;
            record.buffers[i] = CreateFrameConstantBuffer(device, registers * 16u, i);
        }
        record.buffers[2 * kGroupSize] = CreateFrameConstantBuffer(device, kSmallBufferBytes, 2 * kGroupSize);
        record.buffers[2 * kGroupSize + 1] = CreateFrameConstantBuffer(device, kSmallBufferBytes, 2 * kGroupSize + 1);
        for (int32_t i = 0; i < kBufferCount; ++i) {
            record.shadows[i] = record.buffers[i];
            created += record.buffers[i] != nullptr ? 1 : 0;
        }
    }
    ReleaseRetired();
    m_current = 0;
    return created;
}

void FrameConstantBuffers::Release() {
    for (FrameRecord& record : m_records) {
        for (int32_t i = 0; i < kBufferCount; ++i) {
            record.shadows[i] = nullptr;
            if (Platform::Gpu::Buffer* buffer = std::exchange(record.buffers[i], nullptr)) {
                buffer->Release();
            }
        }
        for (Platform::Gpu::Object* object : record.retired) {
            object->Release();
        }
        record.retired.clear();
    }
}

void FrameConstantBuffers::ReleaseRetired() {
    std::vector<Platform::Gpu::Object*> retired;
    retired.swap(m_records[m_current].retired);
    for (Platform::Gpu::Object* object : retired) {
        object->Release();
    }
}

void FrameConstantBuffers::Retire(Platform::Gpu::Object* object) {
    if (object != nullptr) {
        m_records[m_current].retired.push_back(object);
    }
}

int32_t FrameConstantBuffers::CountBuffers() const {
    int32_t count = 0;
    for (const FrameRecord& record : m_records) {
        for (const Platform::Gpu::Buffer* buffer : record.buffers) {
            count += buffer != nullptr ? 1 : 0;
        }
    }
    return count;
}

void FrameCachePairs::ResetFront() {
    for (FrameCachePair& pair : m_pairs) {
        if (pair.active == 0) {
            continue;
        }
        pair.front.clear();
        pair.front.rehash(kResetBuckets);
        pair.resetMark = 1;
    }
}

void FrameCachePairs::Swap() {
    for (FrameCachePair& pair : m_pairs) {
        if (pair.active == 0) {
            continue;
        }
        std::swap(pair.front, pair.back);
        pair.resetMark = 0;
    }
}

void ResetStateShadow(std::span<uint8_t> state, std::span<uint8_t> table, std::span<uint8_t> rest) {
    std::fill(state.begin(), state.end(), kStateShadowUnsetByte);
    std::fill(table.begin(), table.end(), kStateShadowTableByte);
    std::fill(rest.begin(), rest.end(), uint8_t{0});
}

uint32_t FormatBitsPerPixel(uint32_t format) {
    // The gpu layer's table agrees on 1..99; the numbers beyond belong to no texture the engine makes.
    if (format == 0 || format >= 100) {
        return 0;
    }
    return Platform::Gpu::FormatBits(static_cast<Platform::Gpu::Format>(format));
}

} // namespace Vantor
