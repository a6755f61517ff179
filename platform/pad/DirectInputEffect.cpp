// Force-feedback effects of DirectInput devices.

#include "platform/pad/DirectInput.h"

#include "platform/pad/PadState.h"

namespace Platform::Pad {

using Detail::DeviceSlot;
using Detail::EffectSlot;
using Detail::PadSystem;
using Kind = Harness::EffectCall::Kind;

DirectInputEffect::DirectInputEffect(DirectInputDevice* device, const Guid& type, std::shared_ptr<EffectSlot> slot)
    : m_device(device), m_type(type), m_slot(std::move(slot)) {
    m_device->AddRef();
}

DirectInputEffect::~DirectInputEffect() {
    {
        PadSystem& system = PadSystem::Get();
        std::lock_guard<std::mutex> lock(system.mutex);
        m_slot->record.alive = false;
        m_slot->record.playing = false;
        m_slot->record.downloaded = false;
        if (auto device = m_slot->device.lock()) {
            std::erase(device->effects, m_slot);
        }
        system.LogEffectCall(m_slot->record.serial, Kind::Release, 0, PadResult::kOk);
    }
    m_device->Release();
}

HResult DirectInputEffect::SetParameters(const EffectParameters* parameters, uint32_t flags) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    auto result = [&](HResult value) {
        system.LogEffectCall(m_slot->record.serial, Kind::SetParameters, flags, value);
        return value;
    };
    const uint32_t known = kEffectParamAll | kEffectParamStart | kEffectParamNoRestart | kEffectParamNoDownload;
    if (parameters == nullptr || (flags & ~known) != 0) {
        return result(PadResult::kInvalidParam);
    }
    const Detail::VirtualPad& pad = *m_device->m_pad;
    const DeviceSlot& device = *m_device->m_slot;
    if (!pad.connected) {
        return result(PadResult::kInputLost);
    }
    if (!Detail::ApplyEffectParameters(pad, *parameters, flags & kEffectParamAll, &m_slot->record)) {
        return result(PadResult::kInvalidParam);
    }
    Harness::EffectRecord& record = m_slot->record;
    const bool exclusive = Detail::HeldExclusively(device);
    if (flags & kEffectParamStart) {
        if (!exclusive) {
            return result(PadResult::kNotExclusiveAcquired);
        }
        record.downloaded = true;
        record.playing = true;
        ++record.starts;
        return result(PadResult::kOk);
    }
    if ((flags & kEffectParamNoDownload) || !exclusive) {
        return result(PadResult::kDownloadSkipped);
    }
    record.downloaded = true;
    return result(PadResult::kOk);
}

HResult DirectInputEffect::Start(uint32_t iterations, uint32_t flags) {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    HResult value = PadResult::kOk;
    if (iterations == 0) {
        value = PadResult::kInvalidParam;
    } else if (!m_device->m_pad->connected) {
        value = PadResult::kInputLost;
    } else if (!Detail::HeldExclusively(*m_device->m_slot)) {
        value = PadResult::kNotExclusiveAcquired;
    } else {
        m_slot->record.downloaded = true;
        m_slot->record.playing = true;
        ++m_slot->record.starts;
    }
    system.LogEffectCall(m_slot->record.serial, Kind::Start, flags, value);
    return value;
}

HResult DirectInputEffect::Stop() {
    PadSystem& system = PadSystem::Get();
    std::lock_guard<std::mutex> lock(system.mutex);
    HResult value = PadResult::kOk;
    if (!m_device->m_pad->connected) {
        value = PadResult::kInputLost;
    } else if (!Detail::HeldExclusively(*m_device->m_slot)) {
        value = PadResult::kNotExclusiveAcquired;
    } else {
        m_slot->record.playing = false;
    }
    system.LogEffectCall(m_slot->record.serial, Kind::Stop, 0, value);
    return value;
}

} // namespace Platform::Pad
