#pragma once
// The device: creates resources, views, shaders and state objects, and owns the immediate context.
// Creation calls may run on any thread. Each returns Ok and writes a new outside reference, or a
// failure status and writes null; with a null out-pointer it only validates (False when valid).

#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Platform::Gpu {

class Adapter;
class BlendState;
class Buffer;
class ComputeShader;
class DepthStencilState;
class DepthStencilView;
class Device;
class DeviceContext;
class DomainShader;
class GeometryShader;
class HullShader;
class InputLayout;
class PixelShader;
class Query;
class RasterizerState;
class RenderTargetView;
class Resource;
class SamplerState;
class ShaderResourceView;
class StateObject;
class Texture1D;
class Texture2D;
class Texture3D;
class UnorderedAccessView;
class VertexShader;

// Base of every object a device creates: keeps its device alive.
class DeviceChild : public Object {
public:
    void GetDevice(Device** out) const;
    Device* OwnerDevice() const { return m_device.Get(); }

protected:
    DeviceChild(ObjectKind kind, Device* device);
    ~DeviceChild() override;

private:
    Hold<Device> m_device;
};

// The display-side face of a device.
class DxgiDevice : public Object {
public:
    // The adapter the device was created on (for the software drivers, an adapter without outputs).
    Status GetAdapter(Adapter** out) const;

    explicit DxgiDevice(Device* device);

protected:
    ~DxgiDevice() override;

private:
    Hold<Device> m_device;
};

class Device : public Object {
public:
    FeatureLevel GetFeatureLevel() const { return m_featureLevel; }
    uint32_t GetCreationFlags() const { return m_flags; }
    DriverType GetDriverType() const { return m_driverType; }
    // Writes a new reference to the immediate context.
    void GetImmediateContext(DeviceContext** out);
    // Ok, or the removal reason the harness set.
    Status GetDeviceRemovedReason() const;
    Status QueryDxgiDevice(DxgiDevice** out);
    // The FormatSupport bits of a format (harness overrides first); Fail with 0 for an unknown one.
    Status CheckFormatSupport(Format format, uint32_t* support) const;
    // Quality levels for a sample count: 0 when the combination is not supported.
    Status CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* levels) const;

    // Resources keep their memory on the CPU side; initial data is copied. Immutable resources need
    // initial data; dynamic ones need CPU write access; staging ones no bind flags.
    Status CreateBuffer(const BufferDesc* desc, const SubresourceData* initialData, Buffer** out);
    Status CreateTexture1D(const Texture1DDesc* desc, const SubresourceData* initialData, Texture1D** out);
    Status CreateTexture2D(const Texture2DDesc* desc, const SubresourceData* initialData, Texture2D** out);
    Status CreateTexture3D(const Texture3DDesc* desc, const SubresourceData* initialData, Texture3D** out);

    // Views over a resource (desc null: the whole resource in its own format). InvalidArg when the
    // resource lacks the bind flag, the ranges leave the resource or the dimension does not fit.
    Status CreateShaderResourceView(Resource* resource, const ShaderResourceViewDesc* desc, ShaderResourceView** out);
    Status CreateRenderTargetView(Resource* resource, const RenderTargetViewDesc* desc, RenderTargetView** out);
    Status CreateDepthStencilView(Resource* resource, const DepthStencilViewDesc* desc, DepthStencilView** out);
    Status CreateUnorderedAccessView(Resource* resource, const UnorderedAccessViewDesc* desc,
                                     UnorderedAccessView** out);

    // Shaders keep a copy of their bytecode. Bytecode in the layer's own blob format (ShaderBlob.h)
    // must name the matching stage; other bytes are kept as they are.
    Status CreateVertexShader(const void* bytecode, size_t length, void* classLinkage, VertexShader** out);
    Status CreateHullShader(const void* bytecode, size_t length, void* classLinkage, HullShader** out);
    Status CreateDomainShader(const void* bytecode, size_t length, void* classLinkage, DomainShader** out);
    Status CreateGeometryShader(const void* bytecode, size_t length, void* classLinkage, GeometryShader** out);
    Status CreatePixelShader(const void* bytecode, size_t length, void* classLinkage, PixelShader** out);
    Status CreateComputeShader(const void* bytecode, size_t length, void* classLinkage, ComputeShader** out);
    // With a blob that declares inputs, every declared input must have an element of the same
    // semantic (name without case, index); otherwise InvalidArg.
    Status CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* bytecode, size_t length,
                             InputLayout** out);

    // State objects: an equal description gives the same object again (one more reference). At
    // most 4,096 distinct objects of each kind live at once (TooManyUniqueStateObjects beyond).
    Status CreateBlendState(const BlendDesc* desc, BlendState** out);
    Status CreateDepthStencilState(const DepthStencilDesc* desc, DepthStencilState** out);
    Status CreateRasterizerState(const RasterizerDesc* desc, RasterizerState** out);
    Status CreateSamplerState(const SamplerDesc* desc, SamplerState** out);
    Status CreateQuery(const QueryDesc* desc, Query** out);

    // Made by CreateDevice.
    Device(Adapter* adapter, DriverType driverType, uint32_t flags, FeatureLevel level);
    Adapter* GetAdapterObject() const { return m_adapter.Get(); }
    DeviceContext* Context() const { return m_context.get(); }
    // Called by a state object as it is destroyed: forgets it in the cache.
    void ForgetState(ObjectKind kind, const std::string& key, const StateObject* state);

protected:
    ~Device() override;
    // Once nobody holds the device or its context, the context drops its bindings, so that
    // objects bound to it (which keep the device alive) can go.
    void OnOutsideReleased() override;

private:
    template <class T, class Desc>
    Status CreateState(ObjectKind kind, const Desc& desc, const std::string& key, T** out);
    template <class T> Status CreateShader(const void* bytecode, size_t length, T** out);

    Hold<Adapter> m_adapter;
    DriverType m_driverType;
    uint32_t m_flags;
    FeatureLevel m_featureLevel;
    std::unique_ptr<DeviceContext, void (*)(DeviceContext*)> m_context;
    std::mutex m_stateMutex;
    std::map<std::pair<ObjectKind, std::string>, StateObject*> m_states; // not owned; entries forget themselves
    std::map<ObjectKind, size_t> m_stateCounts;
};

// Creates a device and its immediate context.
// - adapter given: the driver type must be Unknown; adapter null: Hardware (the first configured
//   adapter; Unsupported when there is none), Reference, Null or Warp (a software adapter); any
//   other combination is InvalidArg.
// - featureLevels null takes 11_0, 10_1, 10_0, 9_3, 9_2, 9_1; the device gets the first listed
//   level not above the adapter's maximum (Unsupported when none is); an unknown level or a count
//   of 0 with a list is InvalidArg. sdkVersion must be kSdkVersion.
// - device null: only reports the level (*featureLevel) and answers False.
Status CreateDevice(Adapter* adapter, DriverType driverType, uint32_t flags, const FeatureLevel* featureLevels,
                    uint32_t featureLevelCount, uint32_t sdkVersion, Device** device, FeatureLevel* featureLevel,
                    DeviceContext** context);

} // namespace Platform::Gpu
