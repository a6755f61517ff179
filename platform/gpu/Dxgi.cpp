#include "platform/gpu/Dxgi.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/SwapChain.h"
#include "platform/gpu/System.h"

#include <algorithm>

namespace Platform::Gpu {

namespace {

template <size_t N> void CopyName(const std::u16string& name, char16_t (&target)[N]) {
    const size_t length = std::min(name.size(), N - 1);
    std::copy_n(name.begin(), length, target);
    target[length] = u'\0';
}

} // namespace

Factory::Factory(std::vector<AdapterConfig> adapters) : Object(ObjectKind::Factory), m_adapters(std::move(adapters)) {}

Status CreateFactory(Factory** out) {
    if (!out) {
        return Status::InvalidArg;
    }
    *out = nullptr;
    if (Status fault = Detail::TakeFault(Harness::Fault::Factory); Failed(fault)) {
        return fault;
    }
    *out = new Factory(Detail::Adapters());
    return Status::Ok;
}

Status Factory::EnumAdapters(uint32_t index, Adapter** out) {
    if (!out) {
        return Status::InvalidCall;
    }
    *out = nullptr;
    if (index >= m_adapters.size()) {
        return Status::NotFound;
    }
    *out = new Adapter(this, index);
    return Status::Ok;
}

Status Factory::CreateSwapChain(Device* device, const SwapChainDesc* desc, SwapChain** out) {
    if (out) {
        *out = nullptr;
    }
    if (!device || !desc || !desc->outputWindow || desc->bufferCount == 0 || desc->bufferCount > 16 ||
        desc->sampleDesc.count == 0 || !IsDisplayFormat(desc->bufferDesc.format) ||
        ((desc->swapEffect == SwapEffect::FlipSequential || desc->swapEffect == SwapEffect::FlipDiscard) &&
         (desc->bufferCount < 2 || desc->sampleDesc.count != 1))) {
        return Status::InvalidCall;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::SwapChain); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    SwapChainDesc resolved = *desc;
    const auto [width, height] = Detail::DefaultWindowSize();
    if (resolved.bufferDesc.width == 0) {
        resolved.bufferDesc.width = width;
    }
    if (resolved.bufferDesc.height == 0) {
        resolved.bufferDesc.height = height;
    }
    Ref<SwapChain> chain = Ref<SwapChain>::Adopt(new SwapChain(this, device, resolved));
    if (Status status = chain->CreateBackBuffer(); Failed(status)) {
        return status;
    }
    if (Detail::Recording()) {
        CallRecord record;
        record.call = Call::CreateSwapChain;
        record.target = Id();
        record.objects = {device->Id(), chain->Id()};
        Detail::RecordCall(std::move(record));
    }
    *out = chain.Detach();
    return Status::Ok;
}

Status Factory::MakeWindowAssociation(WindowHandle window, uint32_t flags) {
    constexpr uint32_t kKnown =
        WindowAssociation::NoWindowChanges | WindowAssociation::NoAltEnter | WindowAssociation::NoPrintScreen;
    const Status result = (flags & ~kKnown) != 0 ? Status::InvalidCall : Status::Ok;
    if (Succeeded(result)) {
        m_window = window;
        m_associationFlags = flags;
    }
    if (Detail::Recording()) {
        CallRecord record;
        record.call = Call::MakeWindowAssociation;
        record.target = Id();
        record.values = {static_cast<int64_t>(flags)};
        record.result = result;
        Detail::RecordCall(std::move(record));
    }
    return result;
}

Adapter::Adapter(Factory* factory, uint32_t index)
    : Object(ObjectKind::Adapter), m_factory(factory), m_config(factory->Adapters().at(index)), m_index(index) {}

Adapter::Adapter(Factory* factory, AdapterConfig softwareConfig)
    : Object(ObjectKind::Adapter), m_factory(factory), m_config(std::move(softwareConfig)), m_software(true) {
    m_config.outputs.clear();
}

Status Adapter::GetDesc(AdapterDesc* desc) const {
    if (!desc) {
        return Status::InvalidArg;
    }
    *desc = AdapterDesc{};
    CopyName(m_config.description, desc->description);
    desc->vendorId = m_config.vendorId;
    desc->deviceId = m_config.deviceId;
    desc->dedicatedVideoMemory = m_config.dedicatedVideoMemory;
    desc->sharedSystemMemory = m_config.sharedSystemMemory;
    desc->adapterLuid.lowPart = m_software ? 0x100 : m_index + 1;
    return Status::Ok;
}

Status Adapter::EnumOutputs(uint32_t index, Output** out) {
    if (!out) {
        return Status::InvalidCall;
    }
    *out = nullptr;
    if (index >= m_config.outputs.size()) {
        return Status::NotFound;
    }
    *out = new Output(this, index);
    return Status::Ok;
}

Status Adapter::GetParent(Factory** out) const {
    if (!out) {
        return Status::InvalidArg;
    }
    HandOut(m_factory.Get(), out);
    return Status::Ok;
}

Output::Output(Adapter* adapter, uint32_t index)
    : Object(ObjectKind::Output), m_adapter(adapter), m_config(adapter->Config().outputs.at(index)), m_index(index) {}

Status Output::GetDesc(OutputDesc* desc) const {
    if (!desc) {
        return Status::InvalidArg;
    }
    *desc = OutputDesc{};
    CopyName(m_config.deviceName, desc->deviceName);
    desc->desktopCoordinates = m_config.desktopCoordinates;
    return Status::Ok;
}

Status Output::GetDisplayModeList(Format format, uint32_t flags, uint32_t* count, ModeDesc* modes) const {
    if (!count) {
        return Status::InvalidCall;
    }
    std::vector<ModeDesc> matching;
    for (const ModeDesc& mode : m_config.modes) {
        if (mode.format == format) {
            matching.push_back(mode);
        }
    }
    if (!modes) {
        *count = static_cast<uint32_t>(matching.size());
        return Status::Ok;
    }
    const uint32_t filled = std::min(*count, static_cast<uint32_t>(matching.size()));
    std::copy_n(matching.begin(), filled, modes);
    *count = filled;
    return filled < matching.size() ? Status::MoreData : Status::Ok;
}

Status Output::GetParent(Adapter** out) const {
    if (!out) {
        return Status::InvalidArg;
    }
    HandOut(m_adapter.Get(), out);
    return Status::Ok;
}

} // namespace Platform::Gpu
