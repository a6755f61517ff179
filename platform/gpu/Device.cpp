#include "platform/gpu/Device.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Dxgi.h"
#include "platform/gpu/ShaderBlob.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"
#include "platform/gpu/System.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <new>
#include <set>
#include <strings.h>
#include <type_traits>
#include <vector>

namespace Platform::Gpu {

void DestroyContext(DeviceContext* context);

namespace {

constexpr FeatureLevel kDefaultLevels[] = {FeatureLevel::Level11_0, FeatureLevel::Level10_1, FeatureLevel::Level10_0,
                                           FeatureLevel::Level9_3,  FeatureLevel::Level9_2,  FeatureLevel::Level9_1};
constexpr size_t kUniqueStateLimit = 4096;

bool IsKnownLevel(FeatureLevel level) {
    switch (level) {
    case FeatureLevel::Level9_1:
    case FeatureLevel::Level9_2:
    case FeatureLevel::Level9_3:
    case FeatureLevel::Level10_0:
    case FeatureLevel::Level10_1:
    case FeatureLevel::Level11_0:
    case FeatureLevel::Level11_1:
        return true;
    }
    return false;
}

// Builds the cache key of a description from its fields, so padding never takes part.
class KeyWriter {
public:
    template <class T> void Add(T value) {
        uint32_t word = 0;
        if constexpr (std::is_same_v<T, float>) {
            std::memcpy(&word, &value, sizeof(word));
        } else {
            word = static_cast<uint32_t>(value);
        }
        m_key.append(reinterpret_cast<const char*>(&word), sizeof(word));
    }
    void Flag(int32_t value) { Add(value != 0 ? 1u : 0u); }
    std::string Take() { return std::move(m_key); }

private:
    std::string m_key;
};

bool ValidBlend(Blend blend) {
    const uint32_t v = static_cast<uint32_t>(blend);
    return v >= 1 && v <= 19 && v != 12 && v != 13;
}
bool ValidBlendOp(BlendOp op) {
    return static_cast<uint32_t>(op) >= 1 && static_cast<uint32_t>(op) <= 5;
}
bool ValidComparison(ComparisonFunc f) {
    return static_cast<uint32_t>(f) >= 1 && static_cast<uint32_t>(f) <= 8;
}
bool ValidStencilOp(StencilOp op) {
    return static_cast<uint32_t>(op) >= 1 && static_cast<uint32_t>(op) <= 8;
}
bool ValidAddress(TextureAddressMode m) {
    return static_cast<uint32_t>(m) >= 1 && static_cast<uint32_t>(m) <= 5;
}

bool ValidFilter(Filter filter) {
    switch (static_cast<uint32_t>(filter) & ~0x80u) {
    case 0x00:
    case 0x01:
    case 0x04:
    case 0x05:
    case 0x10:
    case 0x11:
    case 0x14:
    case 0x15:
    case 0x55:
        return true;
    default:
        return false;
    }
}

bool ValidateBlend(const BlendDesc& d, std::string& key) {
    KeyWriter k;
    k.Flag(d.alphaToCoverageEnable);
    k.Flag(d.independentBlendEnable);
    const int targets = d.independentBlendEnable ? 8 : 1;
    for (int i = 0; i < targets; ++i) {
        const RenderTargetBlendDesc& t = d.renderTarget[i];
        if (!ValidBlend(t.srcBlend) || !ValidBlend(t.destBlend) || !ValidBlend(t.srcBlendAlpha) ||
            !ValidBlend(t.destBlendAlpha) || !ValidBlendOp(t.blendOp) || !ValidBlendOp(t.blendOpAlpha) ||
            t.renderTargetWriteMask > 15) {
            return false;
        }
        k.Flag(t.blendEnable);
        k.Add(t.srcBlend);
        k.Add(t.destBlend);
        k.Add(t.blendOp);
        k.Add(t.srcBlendAlpha);
        k.Add(t.destBlendAlpha);
        k.Add(t.blendOpAlpha);
        k.Add(t.renderTargetWriteMask);
    }
    key = k.Take();
    return true;
}

bool ValidateStencilFace(const DepthStencilOpDesc& f, KeyWriter& k) {
    if (!ValidStencilOp(f.stencilFailOp) || !ValidStencilOp(f.stencilDepthFailOp) || !ValidStencilOp(f.stencilPassOp) ||
        !ValidComparison(f.stencilFunc)) {
        return false;
    }
    k.Add(f.stencilFailOp);
    k.Add(f.stencilDepthFailOp);
    k.Add(f.stencilPassOp);
    k.Add(f.stencilFunc);
    return true;
}

bool ValidateDepthStencil(const DepthStencilDesc& d, std::string& key) {
    if (static_cast<uint32_t>(d.depthWriteMask) > 1 || !ValidComparison(d.depthFunc)) {
        return false;
    }
    KeyWriter k;
    k.Flag(d.depthEnable);
    k.Add(d.depthWriteMask);
    k.Add(d.depthFunc);
    k.Flag(d.stencilEnable);
    k.Add(d.stencilReadMask);
    k.Add(d.stencilWriteMask);
    if (!ValidateStencilFace(d.frontFace, k) || !ValidateStencilFace(d.backFace, k)) {
        return false;
    }
    key = k.Take();
    return true;
}

bool ValidateRasterizer(const RasterizerDesc& d, std::string& key) {
    const uint32_t fill = static_cast<uint32_t>(d.fillMode);
    const uint32_t cull = static_cast<uint32_t>(d.cullMode);
    if ((fill != 2 && fill != 3) || cull < 1 || cull > 3) {
        return false;
    }
    KeyWriter k;
    k.Add(d.fillMode);
    k.Add(d.cullMode);
    k.Flag(d.frontCounterClockwise);
    k.Add(d.depthBias);
    k.Add(d.depthBiasClamp);
    k.Add(d.slopeScaledDepthBias);
    k.Flag(d.depthClipEnable);
    k.Flag(d.scissorEnable);
    k.Flag(d.multisampleEnable);
    k.Flag(d.antialiasedLineEnable);
    key = k.Take();
    return true;
}

bool ValidateSampler(const SamplerDesc& d, std::string& key) {
    if (!ValidFilter(d.filter) || !ValidAddress(d.addressU) || !ValidAddress(d.addressV) || !ValidAddress(d.addressW) ||
        d.maxAnisotropy > 16 || !ValidComparison(d.comparisonFunc)) {
        return false;
    }
    KeyWriter k;
    k.Add(d.filter);
    k.Add(d.addressU);
    k.Add(d.addressV);
    k.Add(d.addressW);
    k.Add(d.mipLodBias);
    k.Add(d.maxAnisotropy);
    k.Add(d.comparisonFunc);
    for (float c : d.borderColor) {
        k.Add(c);
    }
    k.Add(d.minLod);
    k.Add(d.maxLod);
    key = k.Take();
    return true;
}

template <class T> struct ShaderTraits;
template <> struct ShaderTraits<VertexShader> {
    static constexpr Harness::Fault kFault = Harness::Fault::VertexShader;
    static constexpr ShaderStage kStage = ShaderStage::Vertex;
};
template <> struct ShaderTraits<HullShader> {
    static constexpr Harness::Fault kFault = Harness::Fault::HullShader;
    static constexpr ShaderStage kStage = ShaderStage::Hull;
};
template <> struct ShaderTraits<DomainShader> {
    static constexpr Harness::Fault kFault = Harness::Fault::DomainShader;
    static constexpr ShaderStage kStage = ShaderStage::Domain;
};
template <> struct ShaderTraits<GeometryShader> {
    static constexpr Harness::Fault kFault = Harness::Fault::GeometryShader;
    static constexpr ShaderStage kStage = ShaderStage::Geometry;
};
template <> struct ShaderTraits<PixelShader> {
    static constexpr Harness::Fault kFault = Harness::Fault::PixelShader;
    static constexpr ShaderStage kStage = ShaderStage::Pixel;
};
template <> struct ShaderTraits<ComputeShader> {
    static constexpr Harness::Fault kFault = Harness::Fault::ComputeShader;
    static constexpr ShaderStage kStage = ShaderStage::Compute;
};

template <class T> void ClearOut(T** out) {
    if (out) {
        *out = nullptr;
    }
}

} // namespace

DeviceChild::DeviceChild(ObjectKind kind, Device* device) : Object(kind), m_device(device) {}

DeviceChild::~DeviceChild() = default;

void DeviceChild::GetDevice(Device** out) const {
    HandOut(m_device.Get(), out);
}

DxgiDevice::DxgiDevice(Device* device) : Object(ObjectKind::DxgiDevice), m_device(device) {}

DxgiDevice::~DxgiDevice() = default;

Status DxgiDevice::GetAdapter(Adapter** out) const {
    if (!out) {
        return Status::InvalidArg;
    }
    HandOut(m_device->GetAdapterObject(), out);
    return Status::Ok;
}

Device::Device(Adapter* adapter, DriverType driverType, uint32_t flags, FeatureLevel level)
    : Object(ObjectKind::Device), m_adapter(adapter), m_driverType(driverType), m_flags(flags), m_featureLevel(level),
      m_context(nullptr, &DestroyContext) {
    m_context.reset(new DeviceContext(this));
}

Device::~Device() {
    m_context.reset();
}

void Device::OnOutsideReleased() {
    m_context->DropBindings();
}

void Device::GetImmediateContext(DeviceContext** out) {
    if (out) {
        *out = m_context.get();
        m_context->AddRef();
    }
}

Status Device::GetDeviceRemovedReason() const {
    return Detail::DeviceRemovedReason();
}

Status Device::QueryDxgiDevice(DxgiDevice** out) {
    if (!out) {
        return Status::InvalidArg;
    }
    *out = nullptr;
    if (Status fault = Detail::TakeFault(Harness::Fault::InterfaceQuery); Failed(fault)) {
        return fault;
    }
    *out = new DxgiDevice(this);
    return Status::Ok;
}

Status Device::CheckFormatSupport(Format format, uint32_t* support) const {
    if (!support) {
        return Status::InvalidArg;
    }
    *support = 0;
    if (Detail::FormatSupportOverride(format, support)) {
        return *support != 0 ? Status::Ok : Status::Fail;
    }
    const uint32_t bits = FormatBits(format);
    if (format == Format::Unknown || bits == 0) {
        return Status::Fail;
    }
    *support = FormatSupport::Texture1D | FormatSupport::Texture2D | FormatSupport::Texture3D |
               FormatSupport::TextureCube | FormatSupport::ShaderLoad | FormatSupport::ShaderSample |
               FormatSupport::Mip;
    if (IsDepthStencilFormat(format)) {
        *support = FormatSupport::Texture2D | FormatSupport::DepthStencil;
    } else if (!IsBlockCompressed(format) && !IsTypeless(format)) {
        *support |= FormatSupport::Buffer | FormatSupport::RenderTarget | FormatSupport::Blendable;
    }
    return Status::Ok;
}

Status Device::CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* levels) const {
    if (!levels) {
        return Status::InvalidArg;
    }
    *levels = 0;
    if (!IsTextureFormat(format) || IsBlockCompressed(format) || IsTypeless(format) || sampleCount == 0 ||
        sampleCount > 32) {
        return Status::Ok;
    }
    *levels = sampleCount == 1 ? 1 : Detail::MultisampleQualityLevels(sampleCount);
    return Status::Ok;
}

template <class T> Status Device::CreateShader(const void* bytecode, size_t length, T** out) {
    ClearOut(out);
    if (!bytecode || length == 0) {
        return Status::InvalidArg;
    }
    if (HasShaderBlobMagic(bytecode, length)) {
        ShaderBlobDesc blob;
        if (!ParseShaderBlob(bytecode, length, blob) || blob.stage != ShaderTraits<T>::kStage) {
            return Status::InvalidArg;
        }
    }
    if (Status fault = Detail::TakeFault(ShaderTraits<T>::kFault); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    try {
        *out = new T(this, bytecode, length);
    } catch (const std::bad_alloc&) {
        return Status::OutOfMemory;
    }
    return Status::Ok;
}

Status Device::CreateVertexShader(const void* bytecode, size_t length, void*, VertexShader** out) {
    return CreateShader(bytecode, length, out);
}

Status Device::CreateHullShader(const void* bytecode, size_t length, void*, HullShader** out) {
    return CreateShader(bytecode, length, out);
}

Status Device::CreateDomainShader(const void* bytecode, size_t length, void*, DomainShader** out) {
    return CreateShader(bytecode, length, out);
}

Status Device::CreateGeometryShader(const void* bytecode, size_t length, void*, GeometryShader** out) {
    return CreateShader(bytecode, length, out);
}

Status Device::CreatePixelShader(const void* bytecode, size_t length, void*, PixelShader** out) {
    return CreateShader(bytecode, length, out);
}

Status Device::CreateComputeShader(const void* bytecode, size_t length, void*, ComputeShader** out) {
    return CreateShader(bytecode, length, out);
}

Status Device::CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* bytecode, size_t length,
                                 InputLayout** out) {
    ClearOut(out);
    if ((count > 0 && !elements) || count > kInputElementLimit || !bytecode || length == 0) {
        return Status::InvalidArg;
    }
    std::vector<InputLayoutElement> resolved;
    uint32_t slotEnds[kVertexBufferSlots] = {};
    std::set<std::pair<std::string, uint32_t>> semantics;
    for (uint32_t i = 0; i < count; ++i) {
        const InputElementDesc& e = elements[i];
        const uint32_t bits = FormatBits(e.format);
        if (!e.semanticName || e.semanticName[0] == '\0' || bits == 0 || bits % 8 != 0 || IsBlockCompressed(e.format) ||
            e.inputSlot >= kVertexBufferSlots || static_cast<uint32_t>(e.inputSlotClass) > 1 ||
            (e.inputSlotClass == InputClassification::PerVertexData && e.instanceDataStepRate != 0)) {
            return Status::InvalidArg;
        }
        std::string upper(e.semanticName);
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (!semantics.insert({upper, e.semanticIndex}).second) {
            return Status::InvalidArg;
        }
        InputLayoutElement element;
        element.semanticName = e.semanticName;
        element.semanticIndex = e.semanticIndex;
        element.format = e.format;
        element.inputSlot = e.inputSlot;
        element.byteOffset = e.alignedByteOffset == kAppendAlignedElement ? slotEnds[e.inputSlot] : e.alignedByteOffset;
        element.inputSlotClass = e.inputSlotClass;
        element.instanceDataStepRate = e.instanceDataStepRate;
        slotEnds[e.inputSlot] = element.byteOffset + bits / 8;
        resolved.push_back(std::move(element));
    }
    if (HasShaderBlobMagic(bytecode, length)) {
        ShaderBlobDesc blob;
        if (!ParseShaderBlob(bytecode, length, blob) || blob.stage != ShaderStage::Vertex) {
            return Status::InvalidArg;
        }
        for (const SignatureParameter& input : blob.inputs) {
            if (input.systemValue != 0) {
                continue; // generated by the pipeline (vertex id, instance id)
            }
            bool found = false;
            for (const InputLayoutElement& element : resolved) {
                found = found || (element.semanticIndex == input.semanticIndex &&
                                  strcasecmp(element.semanticName.c_str(), input.semanticName.c_str()) == 0);
            }
            if (!found) {
                return Status::InvalidArg;
            }
        }
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::InputLayout); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    *out = new InputLayout(this, std::move(resolved));
    return Status::Ok;
}

template <class T, class Desc>
Status Device::CreateState(ObjectKind kind, const Desc& desc, const std::string& key, T** out) {
    if (!out) {
        return Status::False;
    }
    Detail::CountCreationCall(kind);
    std::lock_guard lock(m_stateMutex);
    auto found = m_states.find({kind, key});
    if (found != m_states.end()) {
        // Only an object that is not being destroyed may be treated as its full type.
        if (found->second->TryAcquire()) {
            *out = static_cast<T*>(found->second);
            return Status::Ok;
        }
        // Being destroyed on another thread: replace its entry; it will not erase the new one.
        T* created = new T(this, desc, key);
        found->second = created;
        *out = created;
        return Status::Ok;
    }
    size_t& live = m_stateCounts[kind];
    if (live >= kUniqueStateLimit) {
        return Status::TooManyUniqueStateObjects;
    }
    T* created = new T(this, desc, key);
    m_states.emplace(std::make_pair(kind, key), created);
    ++live;
    *out = created;
    return Status::Ok;
}

void Device::ForgetState(ObjectKind kind, const std::string& key, const StateObject* state) {
    std::lock_guard lock(m_stateMutex);
    auto found = m_states.find({kind, key});
    if (found != m_states.end() && found->second == state) {
        m_states.erase(found);
        --m_stateCounts[kind];
    }
}

Status Device::CreateBlendState(const BlendDesc* desc, BlendState** out) {
    ClearOut(out);
    std::string key;
    if (!desc || !ValidateBlend(*desc, key)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::BlendState); Failed(fault)) {
        return fault;
    }
    return CreateState(ObjectKind::BlendState, *desc, key, out);
}

Status Device::CreateDepthStencilState(const DepthStencilDesc* desc, DepthStencilState** out) {
    ClearOut(out);
    std::string key;
    if (!desc || !ValidateDepthStencil(*desc, key)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::DepthStencilState); Failed(fault)) {
        return fault;
    }
    return CreateState(ObjectKind::DepthStencilState, *desc, key, out);
}

Status Device::CreateRasterizerState(const RasterizerDesc* desc, RasterizerState** out) {
    ClearOut(out);
    std::string key;
    if (!desc || !ValidateRasterizer(*desc, key)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::RasterizerState); Failed(fault)) {
        return fault;
    }
    return CreateState(ObjectKind::RasterizerState, *desc, key, out);
}

Status Device::CreateSamplerState(const SamplerDesc* desc, SamplerState** out) {
    ClearOut(out);
    std::string key;
    if (!desc || !ValidateSampler(*desc, key)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::SamplerState); Failed(fault)) {
        return fault;
    }
    return CreateState(ObjectKind::SamplerState, *desc, key, out);
}

Status Device::CreateQuery(const QueryDesc* desc, Query** out) {
    ClearOut(out);
    if (!desc || static_cast<uint32_t>(desc->query) > static_cast<uint32_t>(QueryType::OcclusionPredicate)) {
        return Status::InvalidArg;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Query); Failed(fault)) {
        return fault;
    }
    if (!out) {
        return Status::False;
    }
    *out = new Query(this, *desc);
    return Status::Ok;
}

Status CreateDevice(Adapter* adapter, DriverType driverType, uint32_t flags, const FeatureLevel* featureLevels,
                    uint32_t featureLevelCount, uint32_t sdkVersion, Device** device, FeatureLevel* featureLevel,
                    DeviceContext** context) {
    ClearOut(device);
    ClearOut(context);
    if (sdkVersion != kSdkVersion || (featureLevels && featureLevelCount == 0)) {
        return Status::InvalidArg;
    }
    const FeatureLevel* levels = featureLevels ? featureLevels : kDefaultLevels;
    const uint32_t levelCount = featureLevels ? featureLevelCount : static_cast<uint32_t>(std::size(kDefaultLevels));
    for (uint32_t i = 0; i < levelCount; ++i) {
        if (!IsKnownLevel(levels[i])) {
            return Status::InvalidArg;
        }
    }
    Ref<Adapter> chosen;
    DriverType effectiveType = driverType;
    if (adapter) {
        if (driverType != DriverType::Unknown) {
            return Status::InvalidArg;
        }
        chosen = Ref<Adapter>(adapter);
        effectiveType = adapter->IsSoftware() ? DriverType::Reference : DriverType::Hardware;
    } else if (driverType == DriverType::Hardware) {
        Ref<Factory> factory = Ref<Factory>::Adopt(new Factory(Detail::Adapters()));
        if (factory->Adapters().empty()) {
            return Status::Unsupported;
        }
        chosen = Ref<Adapter>::Adopt(new Adapter(factory.Get(), 0));
    } else if (driverType == DriverType::Reference || driverType == DriverType::Null ||
               driverType == DriverType::Warp) {
        Ref<Factory> factory = Ref<Factory>::Adopt(new Factory(Detail::Adapters()));
        AdapterConfig software;
        software.description = u"Software Adapter";
        software.dedicatedVideoMemory = 0;
        software.maxFeatureLevel = Detail::SoftwareFeatureLevel();
        chosen = Ref<Adapter>::Adopt(new Adapter(factory.Get(), software));
    } else {
        return Status::InvalidArg;
    }
    const uint32_t maximum = static_cast<uint32_t>(chosen->Config().maxFeatureLevel);
    const FeatureLevel* picked = nullptr;
    for (uint32_t i = 0; i < levelCount && !picked; ++i) {
        if (static_cast<uint32_t>(levels[i]) <= maximum) {
            picked = &levels[i];
        }
    }
    if (!picked) {
        return Status::Unsupported;
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Device); Failed(fault)) {
        return fault;
    }
    if (featureLevel) {
        *featureLevel = *picked;
    }
    if (!device) {
        return Status::False;
    }
    Device* created = new Device(chosen.Get(), effectiveType, flags, *picked);
    *device = created;
    if (context) {
        created->GetImmediateContext(context);
    }
    return Status::Ok;
}

} // namespace Platform::Gpu
