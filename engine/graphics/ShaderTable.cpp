#include "engine/graphics/ShaderTable.h"

#include "engine/core/Log.h"
#include "engine/graphics/EmbContainer.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "platform/gpu/Reflection.h"

#include <cstring>
#include <string>

namespace Vantor {

namespace {

constexpr const char* kShaderTableLog = "Shader";

// The input flag of one reflected input parameter.
uint32_t ShaderInputFlagOf(const char* semantic, uint32_t index) {
    if (semantic == nullptr) {
        return ShaderInput::kPosition;
    }
    if (std::strcmp(semantic, "POSITION") == 0) {
        return ShaderInput::kPosition;
    }
    if (std::strcmp(semantic, "BLENDINDICES") == 0 || std::strcmp(semantic, "BLENDWEIGHT") == 0) {
        return ShaderInput::kBlend;
    }
    if (std::strcmp(semantic, "NORMAL") == 0) {
        return ShaderInput::kNormal;
    }
    if (std::strcmp(semantic, "POINTSIZE") == 0 || std::strcmp(semantic, "INSTDATA") == 0) {
        return 0;
    }
    if (std::strcmp(semantic, "TANGENT") == 0) {
        return ShaderInput::kTangent;
    }
    if (std::strcmp(semantic, "BINORMAL") == 0) {
        return ShaderInput::kBinormal;
    }
    if (std::strcmp(semantic, "COLOR") == 0) {
        return index == 0 ? ShaderInput::kColor0 : index == 1 ? ShaderInput::kColor1 : 0;
    }
    if (std::strcmp(semantic, "TEXCOORD") == 0) {
        return index < 4 ? ShaderInput::kTexCoord0 << index : 0;
    }
    return ShaderInput::kPosition;
}

} // namespace

uint32_t ReflectVertexInputFlags(const void* bytecode, uint64_t size) {
    Platform::Gpu::ShaderReflection* reflection = nullptr;
    if (Platform::Gpu::Reflect(bytecode, static_cast<size_t>(size), &reflection) != Platform::Gpu::Status::Ok ||
        reflection == nullptr) {
        LogPrint(kShaderTableLog, "vertex shader cannot be reflected; it reads no known input");
        return 0;
    }
    uint32_t flags = 0;
    Platform::Gpu::ShaderDesc desc;
    if (reflection->GetDesc(&desc) == Platform::Gpu::Status::Ok) {
        for (uint32_t i = 0; i < desc.inputParameters; ++i) {
            Platform::Gpu::SignatureParameterDesc parameter;
            if (reflection->GetInputParameterDesc(i, &parameter) == Platform::Gpu::Status::Ok) {
                flags |= ShaderInputFlagOf(parameter.semanticName, parameter.semanticIndex);
            }
        }
    }
    reflection->Release();
    return flags;
}

ShaderTable::~ShaderTable() {
    ClearTable();
}

void ShaderTable::Reserve(size_t more) {
    m_entries.reserve(m_entries.size() + more);
}

void ShaderTable::SetBuiltInPackage(const uint8_t* data, size_t size) {
    if (data == nullptr) {
        m_builtInPackage.clear();
        return;
    }
    m_builtInPackage.assign(data, data + size);
}

bool ShaderTable::CheckPackage(const uint8_t* data, size_t size) {
    EmbContainer package;
    std::string error;
    if (data == nullptr || size < 4 || std::memcmp(data, "#EMB", 4) != 0 || !package.Parse(data, size, true, &error)) {
        return false;
    }
    for (size_t i = 0; i < package.Count(); ++i) {
        if (package.At(i).name.empty()) {
            return false;
        }
    }
    return true;
}

int32_t ShaderTable::LoadBuiltIn() {
    Reserve(m_builtInCapacity);
    int32_t result = 0;
    if (!m_builtInPackage.empty()) {
        result = AddPackageEntries(m_builtInPackage.data(), m_builtInPackage.size(), m_stopAtFirstBuiltInFailure);
    }
    m_builtInCount = GetCount();
    return result;
}

void ShaderTable::Initialize() {
    ClearTable();
    m_entries.reserve(m_initialCapacity);
    m_builtInCount = GetCount();
}

void ShaderTable::ClearTable() {
    for (std::unique_ptr<ShaderEntry>& entry : m_entries) {
        if (entry->shader != nullptr) {
            entry->shader->Release();
            entry->shader = nullptr;
        }
    }
    m_entries.clear();
    m_packages.clear();
    m_builtInCount = -1;
}

int32_t ShaderTable::AddFromPackage(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 4 || std::memcmp(data, "#EMB", 4) != 0) {
        LogPrint(kShaderTableLog, "shader package refused: no \"#EMB\" magic");
        return -1;
    }
    auto copy = std::make_unique<std::vector<uint8_t>>(data, data + size);
    const uint8_t* image = copy->data();
    m_packages.push_back(std::move(copy));
    return AddPackageEntries(image, size, false);
}

int32_t ShaderTable::AddPackageEntries(const uint8_t* data, size_t size, bool stopAtFailure) {
    EmbContainer package;
    std::string error;
    if (!package.Parse(data, size, true, &error)) {
        LogPrint(kShaderTableLog, "shader package refused: %s", error.c_str());
        return -1;
    }
    Reserve(package.Count());
    int32_t first = 0;
    for (size_t i = 0; i < package.Count(); ++i) {
        const EmbContainer::Entry& entry = package.At(i);
        // A name offset outside the image, or a name that does not end inside it, reads as no name.
        const int32_t result = entry.name.empty() ? -1 : AddShader(entry.data, entry.size, entry.name.c_str());
        if (result != 0) {
            LogPrint(kShaderTableLog, "shader %zu (\"%s\") not added: %d", i, entry.name.c_str(), result);
            if (first == 0) {
                first = result;
            }
            if (stopAtFailure) {
                break;
            }
        }
    }
    return first;
}

int32_t ShaderTable::AddEntry(GpuObject* shader, const char* name, uint32_t inputFlags) {
    if (name == nullptr) {
        return -4;
    }
    auto entry = std::make_unique<ShaderEntry>();
    entry->shader = shader;
    entry->inputFlags = inputFlags;
    size_t length = 0;
    while (length < ShaderEntry::kNameLength - 1 && name[length] != '\0' && name[length] != '.') {
        entry->name[length] = name[length];
        ++length;
    }
    if (m_entries.size() == m_entries.capacity()) {
        m_entries.reserve(m_entries.empty() ? m_initialCapacity : m_entries.capacity() * 2);
    }
    m_entries.push_back(std::move(entry));
    return 0;
}

int32_t ShaderTable::Find(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (std::strncmp(m_entries[i]->name, name, ShaderEntry::kNameLength) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const ShaderEntry* ShaderTable::GetEntry(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

int32_t VertexShaderTable::AddShader(const void* bytecode, uint64_t size, const char* name) {
    if (bytecode == nullptr || name == nullptr) {
        return -4;
    }
    GpuShader* shader = nullptr;
    const int32_t result = CreateVertexShaderObject(bytecode, size, &shader);
    if (result != 0) {
        return result;
    }
    return AddEntry(shader, name, ReflectVertexInputFlags(bytecode, size));
}

int32_t PixelShaderTable::AddShader(const void* bytecode, uint64_t size, const char* name) {
    if (bytecode == nullptr || name == nullptr) {
        return -4;
    }
    GpuShader* shader = nullptr;
    const int32_t result = CreatePixelShaderObject(bytecode, size, &shader);
    if (result != 0) {
        return result;
    }
    return AddEntry(shader, name, 0);
}

VertexShaderTable& VertexShaderTable::GetInstance() {
    static VertexShaderTable instance;
    return instance;
}

PixelShaderTable& PixelShaderTable::GetInstance() {
    static PixelShaderTable instance;
    return instance;
}

} // namespace Vantor
