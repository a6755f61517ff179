#include "engine/graphics/RenderTargetTable.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <algorithm>

namespace Vantor {

namespace {

namespace Gpu = Platform::Gpu;

// Per row: texture format, alternate texture format, target-view format, resource-view format.
constexpr uint32_t kRenderTargetFormats[RenderTargetTable::kFormatCount][4] = {
    {87, 90, 87, 87}, {41, 39, 41, 41}, {34, 33, 34, 34}, {54, 53, 54, 54}, {10, 9, 10, 10},
    {19, 19, 20, 21}, {39, 39, 40, 41}, {44, 44, 45, 46}, {46, 46, 46, 46}, {53, 53, 55, 56},
};

constexpr uint32_t kRenderTargetSampleCounts[] = {1, 2, 4, 8, 16};

constexpr uint32_t kRenderTargetBindFlags[] = {
    Gpu::BindFlag::ShaderResource | Gpu::BindFlag::RenderTarget,
    Gpu::BindFlag::RenderTarget,
    Gpu::BindFlag::ShaderResource | Gpu::BindFlag::DepthStencil,
    Gpu::BindFlag::DepthStencil,
    Gpu::BindFlag::ShaderResource | Gpu::BindFlag::RenderTarget | Gpu::BindFlag::UnorderedAccess,
};

int32_t RenderTargetResult(Gpu::Status status) {
    if (status == Gpu::Status::Ok) {
        return 0;
    }
    if (status == Gpu::Status::InvalidCall) {
        return -3;
    }
    return status == Gpu::Status::OutOfMemory ? -6 : -1;
}

uint32_t ClampRenderTargetSide(uint32_t side) {
    return std::clamp<uint32_t>(side, 1, RenderTargetTable::kMaxSide);
}

template <class T> void ReleaseRenderTargetObject(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

RenderScale& RenderScale::GetInstance() {
    static RenderScale scale;
    return scale;
}

void RenderTarget::ReleaseObjects() {
    ReleaseRenderTargetObject(texture);
    ReleaseRenderTargetObject(shaderResourceView);
    ReleaseRenderTargetObject(unorderedAccessView);
    auto* targetView = static_cast<Gpu::RenderTargetView*>(views[0]);
    auto* depthView = static_cast<Gpu::DepthStencilView*>(views[1]);
    ReleaseRenderTargetObject(targetView);
    ReleaseRenderTargetObject(depthView);
    views[0] = views[1] = nullptr;
    ReleaseRenderTargetObject(secondTexture);
}

RenderTargetTable::RenderTargetTable(uint32_t sizeExponent, RenderManager* owner)
    : m_table(sizeExponent, HandleTag::kRenderTarget), m_owner(owner) {}

RenderTargetTable::~RenderTargetTable() {
    HandleTable<HandleListEntry<RenderTarget*>>& table = m_table.GetTable();
    for (uint32_t i = 0; i < table.GetCapacity(); ++i) {
        RenderTarget*& target = table.EntryAt(i).value;
        if (table.IsInUse(i) && target != nullptr) {
            target->ReleaseObjects();
            delete target;
        }
        target = nullptr;
    }
}

int32_t RenderTargetTable::GetLiveCount() const {
    int32_t count = 0;
    for (auto* node = m_table.GetOldest(); node != nullptr; node = node->newer) {
        ++count;
    }
    return count;
}

void RenderTargetTable::ComputeSize(int32_t sizeMode, int32_t width, int32_t height, uint32_t* outWidth,
                                    uint32_t* outHeight) const {
    uint64_t w = static_cast<uint32_t>(std::max(width, 0));
    uint64_t h = static_cast<uint32_t>(std::max(height, 0));
    if (sizeMode != 0) {
        w = m_owner != nullptr ? static_cast<uint32_t>(m_owner->GetWidth()) : 1280u;
        h = m_owner != nullptr ? static_cast<uint32_t>(m_owner->GetHeight()) : 720u;
        if (sizeMode < 0) {
            const RenderScale& scale = RenderScale::GetInstance();
            w = w * scale.horizontal / 1024;
            h = h * scale.vertical / 1024;
        } else {
            const uint32_t shift = static_cast<uint32_t>(sizeMode - 1) % 32;
            w >>= shift;
            h >>= shift;
        }
    }
    *outWidth = ClampRenderTargetSide(static_cast<uint32_t>(std::min<uint64_t>(w, kMaxSide)));
    *outHeight = ClampRenderTargetSide(static_cast<uint32_t>(std::min<uint64_t>(h, kMaxSide)));
}

int32_t RenderTargetTable::CreateObjects(RenderTarget& target, bool useAlternate) {
    target.ReleaseObjects();
    Gpu::Device* device = CurrentNativeDevice().device;
    if (target.kind < 0 || target.kind > RenderTargetKind::kComputeColor || target.formatIndex < 0 ||
        target.formatIndex >= kFormatCount) {
        return -3;
    }
    if (device == nullptr) {
        return -3;
    }
    const uint32_t* formats = kRenderTargetFormats[target.formatIndex];
    const uint32_t bindFlags = kRenderTargetBindFlags[target.kind];
    Gpu::Texture2DDesc desc;
    desc.width = target.width;
    desc.height = target.height;
    desc.bindFlags = bindFlags;
    const bool multisampled =
        target.kind == RenderTargetKind::kMultisampledColor || target.kind == RenderTargetKind::kMultisampledDepth;
    if (!multisampled) {
        desc.format = static_cast<Gpu::Format>(useAlternate ? formats[1] : formats[0]);
        Gpu::Status status = device->CreateTexture2D(&desc, nullptr, &target.texture);
        if (status == Gpu::Status::Ok && (bindFlags & Gpu::BindFlag::RenderTarget) != 0) {
            Gpu::RenderTargetViewDesc view;
            view.format = static_cast<Gpu::Format>(formats[2]);
            view.viewDimension = Gpu::RtvDimension::Texture2D;
            Gpu::RenderTargetView* created = nullptr;
            status = device->CreateRenderTargetView(target.texture, &view, &created);
            target.views[0] = created;
        } else if (status == Gpu::Status::Ok) {
            Gpu::DepthStencilViewDesc view;
            view.format = static_cast<Gpu::Format>(formats[2]);
            view.viewDimension = Gpu::DsvDimension::Texture2D;
            Gpu::DepthStencilView* created = nullptr;
            status = device->CreateDepthStencilView(target.texture, &view, &created);
            target.views[1] = created;
        }
        if (status == Gpu::Status::Ok) {
            Gpu::ShaderResourceViewDesc view;
            view.format = static_cast<Gpu::Format>(formats[3]);
            view.viewDimension = Gpu::SrvDimension::Texture2D;
            view.mipLevels = 1;
            status = device->CreateShaderResourceView(target.texture, &view, &target.shaderResourceView);
        }
        if (status == Gpu::Status::Ok && (bindFlags & Gpu::BindFlag::UnorderedAccess) != 0) {
            Gpu::UnorderedAccessViewDesc view;
            view.format = static_cast<Gpu::Format>(formats[3]);
            view.viewDimension = Gpu::UavDimension::Texture2D;
            status = device->CreateUnorderedAccessView(target.texture, &view, &target.unorderedAccessView);
        }
        if (status == Gpu::Status::Ok) {
            target.texture->AddRef();
            target.secondTexture = target.texture;
        }
        return RenderTargetResult(status);
    }
    const uint32_t sampleIndex = static_cast<uint32_t>(target.sampleIndex);
    if (sampleIndex >= std::size(kRenderTargetSampleCounts)) {
        return -3;
    }
    const uint32_t samples = kRenderTargetSampleCounts[sampleIndex];
    const auto viewFormat = static_cast<Gpu::Format>(formats[2]);
    uint32_t levels = 0;
    Gpu::Status status = device->CheckMultisampleQualityLevels(viewFormat, samples, &levels);
    if (status != Gpu::Status::Ok) {
        return RenderTargetResult(status);
    }
    if (levels == 0) {
        return -1; // the format cannot be multisampled that way: nothing is created
    }
    desc.format = viewFormat;
    desc.sampleDesc.count = samples;
    desc.sampleDesc.quality = std::min(static_cast<uint32_t>(std::max(target.quality, 0)), levels - 1);
    status = device->CreateTexture2D(&desc, nullptr, &target.texture);
    if (status == Gpu::Status::Ok && target.kind == RenderTargetKind::kMultisampledColor) {
        Gpu::RenderTargetViewDesc view;
        view.format = viewFormat;
        view.viewDimension = samples < 2 ? Gpu::RtvDimension::Texture2D : Gpu::RtvDimension::Texture2DMS;
        Gpu::RenderTargetView* created = nullptr;
        status = device->CreateRenderTargetView(target.texture, &view, &created);
        target.views[0] = created;
    } else if (status == Gpu::Status::Ok) {
        Gpu::DepthStencilViewDesc view;
        view.format = viewFormat;
        view.viewDimension = samples < 2 ? Gpu::DsvDimension::Texture2D : Gpu::DsvDimension::Texture2DMS;
        Gpu::DepthStencilView* created = nullptr;
        status = device->CreateDepthStencilView(target.texture, &view, &created);
        target.views[1] = created;
    }
    if (status == Gpu::Status::Ok) {
        target.byteSize = samples * target.width * target.height * 4;
    }
    return RenderTargetResult(status);
}

uint32_t RenderTargetTable::Create(const RenderTargetDescription& description) {
    const uint32_t handle = m_table.Acquire();
    if (handle == GpuHandle::kNone) {
        m_lastResult = -1;
        return GpuHandle::kNone;
    }
    auto* target = new RenderTarget();
    *m_table.Get(handle) = target;
    DeviceLockGuard lock(m_owner != nullptr ? m_owner->GetDevice() : nullptr);
    target->sizeMode = description.sizeMode;
    ComputeSize(description.sizeMode, description.width, description.height, &target->width, &target->height);
    target->kind = description.kind;
    target->formatIndex = description.formatIndex;
    target->sampleIndex = description.sampleIndex;
    target->quality = description.quality;
    target->alternateFormat = description.kind == RenderTargetKind::kComputeColor ? description.alternateFormat & 1 : 0;
    m_lastResult = CreateObjects(*target, target->alternateFormat != 0);
    if (m_lastResult != 0) {
        *m_table.Get(handle) = nullptr;
        m_table.Release(handle);
        QueueRelease(target);
        return GpuHandle::kNone;
    }
    return handle;
}

void RenderTargetTable::QueueRelease(RenderTarget* target) {
    if (m_owner == nullptr || !m_owner->PushRenderTarget(target)) {
        target->ReleaseObjects();
        delete target;
    }
}

void RenderTargetTable::Release(uint32_t handle) {
    RenderTarget** entry = m_table.Get(handle);
    if (entry == nullptr) {
        return;
    }
    RenderTarget* target = *entry;
    *entry = nullptr;
    m_table.Release(handle);
    if (target != nullptr) {
        QueueRelease(target);
    }
}

RenderTarget* RenderTargetTable::Get(uint32_t handle) {
    RenderTarget** entry = m_table.Get(handle);
    return entry != nullptr ? *entry : nullptr;
}

void RenderTargetTable::BindColorTarget(Kestra::EmDrawContext& context, uint32_t index, uint32_t handle) {
    CommandWriter* writer = context.commandContext.GetWriter();
    auto& slots = context.commandContext.GetMutableState().colourTargets;
    if (handle == 0) {
        slots[index % slots.size()] = nullptr;
        if (writer != nullptr) {
            RenderPackets::WriteSetRenderTargetView(*writer, index, nullptr);
        }
        return;
    }
    RenderTarget* target = Get(handle);
    if (target == nullptr || (target->kind != RenderTargetKind::kColor &&
                              target->kind != RenderTargetKind::kMultisampledColor &&
                              target->kind != RenderTargetKind::kComputeColor)) {
        return;
    }
    slots[index % slots.size()] = target->views;
    if (writer != nullptr) {
        RenderPackets::WriteSetRenderTargetView(*writer, index, target->views);
    }
}

void RenderTargetTable::BindDepthTarget(Kestra::EmDrawContext& context, uint32_t handle) {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    if (handle == 0) {
        RenderPackets::WriteSetDepthTargetView(*writer, nullptr);
        return;
    }
    RenderTarget* target = Get(handle);
    if (target != nullptr &&
        (target->kind == RenderTargetKind::kDepth || target->kind == RenderTargetKind::kMultisampledDepth)) {
        RenderPackets::WriteSetDepthTargetView(*writer, target->views);
    }
}

void RenderTargetTable::BindTexture(Kestra::EmDrawContext& context, uint32_t slot, uint32_t handle) {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    if (handle == 0) {
        RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, slot, nullptr);
        return;
    }
    RenderTarget* target = Get(handle);
    if (target != nullptr && (target->kind == RenderTargetKind::kColor || target->kind == RenderTargetKind::kDepth ||
                              target->kind == RenderTargetKind::kComputeColor)) {
        RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, slot, target->shaderResourceView);
    }
}

void RenderTargetTable::ReleaseScreenTargets() {
    DeviceLockGuard lock(m_owner != nullptr ? m_owner->GetDevice() : nullptr);
    for (auto* node = m_table.GetOldest(); node != nullptr; node = node->newer) {
        if (node->value != nullptr && node->value->sizeMode != 0) {
            node->value->ReleaseObjects();
        }
    }
}

void RenderTargetTable::RecreateScreenTargets() {
    DeviceLockGuard lock(m_owner != nullptr ? m_owner->GetDevice() : nullptr);
    for (auto* node = m_table.GetOldest(); node != nullptr; node = node->newer) {
        RenderTarget* target = node->value;
        if (target == nullptr || target->sizeMode == 0) {
            continue;
        }
        ComputeSize(target->sizeMode, 0, 0, &target->width, &target->height);
        target->byteSize = 0;
        CreateObjects(*target, target->alternateFormat != 0);
    }
}

} // namespace Vantor
