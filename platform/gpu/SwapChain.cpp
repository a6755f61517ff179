#include "platform/gpu/SwapChain.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/System.h"

namespace Platform::Gpu {

namespace {

void Record(Call call, ObjectId chain, std::vector<int64_t> values, std::vector<ObjectId> objects, Status result) {
    if (!Detail::Recording()) {
        return;
    }
    CallRecord record;
    record.call = call;
    record.target = chain;
    record.values = std::move(values);
    record.objects = std::move(objects);
    record.result = result;
    Detail::RecordCall(std::move(record));
}

} // namespace

SwapChain::SwapChain(Factory* factory, Device* device, const SwapChainDesc& desc)
    : Object(ObjectKind::SwapChain), m_factory(factory), m_device(device), m_desc(desc),
      m_fullscreen(desc.windowed ? 0 : 1) {}

SwapChain::~SwapChain() = default;

Status SwapChain::CreateBackBuffer() {
    Texture2DDesc desc;
    desc.width = m_desc.bufferDesc.width;
    desc.height = m_desc.bufferDesc.height;
    desc.format = m_desc.bufferDesc.format;
    desc.sampleDesc = m_desc.sampleDesc;
    desc.bindFlags = BindFlag::RenderTarget;
    if (m_desc.bufferUsage & DxgiUsage::ShaderInput) {
        desc.bindFlags |= BindFlag::ShaderResource;
    }
    if (m_desc.bufferUsage & DxgiUsage::UnorderedAccess) {
        desc.bindFlags |= BindFlag::UnorderedAccess;
    }
    Ref<Texture2D> texture = Ref<Texture2D>::Adopt(new Texture2D(m_device.Get(), desc));
    if (Status status = texture->Allocate(nullptr); Failed(status)) {
        return status;
    }
    m_backBuffer = Hold<Texture2D>(texture.Get());
    return Status::Ok;
}

Status SwapChain::Present(uint32_t syncInterval, uint32_t flags) {
    const Status result = syncInterval > 4 ? Status::InvalidCall : Detail::NextPresentResult();
    if ((flags & PresentFlag::Test) == 0 && Succeeded(result)) {
        ++m_presentCount;
    }
    if (Detail::Recording()) {
        CallRecord call;
        call.call = Call::Present;
        call.target = Id();
        call.values = {syncInterval, flags};
        call.objects = {Id()};
        call.result = result;
        PresentRecord present;
        present.swapChain = Id();
        present.syncInterval = syncInterval;
        present.flags = flags;
        present.result = result;
        present.presentCount = m_presentCount;
        Detail::RecordPresent(std::move(call), std::move(present));
    }
    return result;
}

Status SwapChain::GetBuffer(uint32_t index, Texture2D** out) {
    if (!out) {
        return Status::InvalidArg;
    }
    *out = nullptr;
    if (Status fault = Detail::TakeFault(Harness::Fault::GetBuffer); Failed(fault)) {
        return fault;
    }
    if (index != 0 || !m_backBuffer) {
        return Status::InvalidCall;
    }
    HandOut(m_backBuffer.Get(), out);
    return Status::Ok;
}

Status SwapChain::ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format, uint32_t flags) {
    Status result = Status::Ok;
    if (m_backBuffer && m_backBuffer->IsReferencedOutside()) {
        result = Status::InvalidCall;
    } else if (bufferCount > 16 || (format != Format::Unknown && !IsDisplayFormat(format))) {
        result = Status::InvalidCall;
    } else if (Status fault = Detail::TakeFault(Harness::Fault::ResizeBuffers); Failed(fault)) {
        result = fault;
    } else {
        const SwapChainDesc previous = m_desc;
        const auto [windowWidth, windowHeight] = Detail::DefaultWindowSize();
        if (bufferCount != 0) {
            m_desc.bufferCount = bufferCount;
        }
        if (format != Format::Unknown) {
            m_desc.bufferDesc.format = format;
        }
        m_desc.bufferDesc.width = width != 0 ? width : windowWidth;
        m_desc.bufferDesc.height = height != 0 ? height : windowHeight;
        m_desc.flags = flags;
        Hold<Texture2D> old = std::move(m_backBuffer);
        result = CreateBackBuffer();
        if (Failed(result)) {
            m_desc = previous;
            m_backBuffer = std::move(old);
        }
    }
    Record(Call::ResizeBuffers, Id(), {bufferCount, width, height, static_cast<int64_t>(format), flags}, {Id()},
           result);
    return result;
}

Status SwapChain::ResizeTarget(const ModeDesc* mode) {
    Status result = Status::Ok;
    if (!mode) {
        result = Status::InvalidCall;
    } else if (Status fault = Detail::TakeFault(Harness::Fault::ResizeTarget); Failed(fault)) {
        result = fault;
    }
    std::vector<int64_t> values;
    if (mode) {
        values = {mode->width, mode->height, mode->refreshRate.numerator, mode->refreshRate.denominator,
                  static_cast<int64_t>(mode->format)};
    }
    Record(Call::ResizeTarget, Id(), std::move(values), {Id()}, result);
    return result;
}

Status SwapChain::GetFullscreenState(int32_t* fullscreen, Output** target) const {
    if (fullscreen) {
        *fullscreen = m_fullscreen;
    }
    if (target) {
        *target = nullptr;
        HandOut(m_fullscreenOutput.Get(), target);
    }
    return Status::Ok;
}

Status SwapChain::SetFullscreenState(int32_t fullscreen, Output* target) {
    Status result = Detail::TakeFault(Harness::Fault::FullscreenState);
    Ref<Output> output(target);
    if (Succeeded(result) && fullscreen && !output) {
        if (Failed(GetContainingOutput(output.Put()))) {
            result = Status::NotCurrentlyAvailable;
        }
    }
    if (Succeeded(result)) {
        m_fullscreen = fullscreen ? 1 : 0;
        m_fullscreenOutput = fullscreen ? Hold<Output>(output.Get()) : Hold<Output>();
        m_desc.windowed = fullscreen ? 0 : 1;
    }
    Record(Call::SetFullscreenState, Id(), {fullscreen ? 1 : 0}, {Id(), IdOf(output.Get())}, result);
    return result;
}

Status SwapChain::GetContainingOutput(Output** out) const {
    if (!out) {
        return Status::InvalidArg;
    }
    *out = nullptr;
    Adapter* adapter = m_device->GetAdapterObject();
    if (adapter->Config().outputs.empty()) {
        return Status::NotFound;
    }
    *out = new Output(adapter, 0);
    return Status::Ok;
}

Status SwapChain::GetDesc(SwapChainDesc* desc) const {
    if (!desc) {
        return Status::InvalidArg;
    }
    *desc = m_desc;
    return Status::Ok;
}

Status SwapChain::GetLastPresentCount(uint32_t* count) const {
    if (!count) {
        return Status::InvalidArg;
    }
    *count = m_presentCount;
    return Status::Ok;
}

} // namespace Platform::Gpu
