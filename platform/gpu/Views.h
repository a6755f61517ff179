#pragma once
// Views over resources. A view keeps its resource alive; its description is complete (defaults
// filled in when the view was created without one).

#include "platform/gpu/Device.h"

namespace Platform::Gpu {

class View : public DeviceChild {
public:
    // Writes a new reference to the viewed resource.
    void GetResource(Resource** out) const;
    Resource* ViewedResource() const { return m_resource.Get(); }
    // Subresources the view covers: mips [firstMip, firstMip + mipCount), array slices
    // [firstSlice, firstSlice + sliceCount) (depth slices of a 3D texture count as slices).
    uint32_t FirstMip() const { return m_firstMip; }
    uint32_t MipCount() const { return m_mipCount; }
    uint32_t FirstSlice() const { return m_firstSlice; }
    uint32_t SliceCount() const { return m_sliceCount; }
    // Set by the device when it makes the view.
    void SetRange(uint32_t firstMip, uint32_t mipCount, uint32_t firstSlice, uint32_t sliceCount);

protected:
    View(ObjectKind kind, Device* device, Resource* resource);
    ~View() override;

private:
    Hold<Resource> m_resource;
    uint32_t m_firstMip = 0;
    uint32_t m_mipCount = 1;
    uint32_t m_firstSlice = 0;
    uint32_t m_sliceCount = 1;
};

class ShaderResourceView : public View {
public:
    void GetDesc(ShaderResourceViewDesc* desc) const { *desc = m_desc; }
    ShaderResourceView(Device* device, Resource* resource, const ShaderResourceViewDesc& desc);

protected:
    ~ShaderResourceView() override = default;

private:
    ShaderResourceViewDesc m_desc;
};

class RenderTargetView : public View {
public:
    void GetDesc(RenderTargetViewDesc* desc) const { *desc = m_desc; }
    RenderTargetView(Device* device, Resource* resource, const RenderTargetViewDesc& desc);

protected:
    ~RenderTargetView() override = default;

private:
    RenderTargetViewDesc m_desc;
};

class DepthStencilView : public View {
public:
    void GetDesc(DepthStencilViewDesc* desc) const { *desc = m_desc; }
    DepthStencilView(Device* device, Resource* resource, const DepthStencilViewDesc& desc);

protected:
    ~DepthStencilView() override = default;

private:
    DepthStencilViewDesc m_desc;
};

class UnorderedAccessView : public View {
public:
    void GetDesc(UnorderedAccessViewDesc* desc) const { *desc = m_desc; }
    UnorderedAccessView(Device* device, Resource* resource, const UnorderedAccessViewDesc& desc);
    // The hidden counter of append and counter views (CopyStructureCount reads it).
    uint32_t Counter() const { return m_counter; }
    void SetCounter(uint32_t value) { m_counter = value; }

protected:
    ~UnorderedAccessView() override = default;

private:
    UnorderedAccessViewDesc m_desc;
    uint32_t m_counter = 0;
};

} // namespace Platform::Gpu
