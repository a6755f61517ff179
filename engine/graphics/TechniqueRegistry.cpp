#include "engine/graphics/TechniqueRegistry.h"

#include "engine/core/Log.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/ParamNameInfo.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/ShaderTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor {

namespace {

constexpr const char* kTechniqueLog = "Technique";

std::vector<std::string> TechniqueLineTokens(const char* line) {
    std::vector<std::string> tokens;
    std::string current;
    for (size_t i = 0; i < TechniqueRegistry::kMaxLineLength && line[i] != '\0'; ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!current.empty()) {
                tokens.push_back(current);
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        tokens.push_back(current);
    }
    return tokens;
}

// One parameter list of a definition line: its name table and its first mask word.
struct TechniqueParamList {
    const char* marker;
    const ParamNameInfo* rows;
    uint32_t count;
    uint32_t firstMask;
};

constexpr TechniqueParamList kTechniqueParamLists[] = {
    {"MtxP", kMatrixParamNames, kMatrixParamCount, 0},
    {"GblP", kGlobalParamNames, kGlobalParamCount, 1},
    {"VsP", kVertexValueParamNames, kVertexValueParamCount, 2},
    {"PsP", kPixelValueParamNames, kPixelValueParamCount, 4},
};

bool TechniqueNameEquals(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
    }
}

uint32_t ReadTechniqueTableWord(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

} // namespace

void Technique::Bind(Kestra::EmDrawContext& context) const {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    if (vertexShader != nullptr && vertexShader->shader != nullptr) {
        RenderPackets::WriteSetVertexShader(*writer, vertexShader->shader);
    }
    if (pixelShader != nullptr && pixelShader->shader != nullptr) {
        RenderPackets::WriteSetPixelShader(*writer, pixelShader->shader);
    }
}

TechniqueRegistry& TechniqueRegistry::GetInstance() {
    static TechniqueRegistry instance;
    return instance;
}

TechniqueRegistry::TechniqueRegistry() {
    m_techniques.reserve(kInitialCapacity);
}

void TechniqueRegistry::SetBuiltInTable(const uint8_t* data, size_t size) {
    if (data == nullptr) {
        m_builtInTable.clear();
        return;
    }
    m_builtInTable.assign(data, data + size);
}

bool TechniqueRegistry::CheckTable(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 20) {
        return false;
    }
    const uint64_t count = ReadTechniqueTableWord(data + 12);
    const uint64_t table = ReadTechniqueTableWord(data + 16);
    if (table > size || count > (size - table) / 4) {
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t offset = ReadTechniqueTableWord(data + table + i * 4);
        if (offset >= size || std::memchr(data + offset, 0, size - offset) == nullptr) {
            return false;
        }
    }
    return true;
}

void TechniqueRegistry::LoadBuiltIn() {
    m_techniques.reserve(kBuiltInCapacity);
    if (!m_builtInTable.empty()) {
        AddRows(m_builtInTable.data(), m_builtInTable.size(), false);
    }
    AddTechnique(kClosingLine);
    m_builtInCount = GetCount();
}

void TechniqueRegistry::Initialize() {
    ClearTechniques();
    m_techniques.reserve(kBuiltInCapacity);
    m_builtInCount = GetCount();
}

void TechniqueRegistry::ClearTechniques() {
    m_techniques.clear();
    m_techniques.shrink_to_fit();
    m_techniques.reserve(1);
    m_builtInCount = -1;
}

int32_t TechniqueRegistry::AddTechnique(const char* line) {
    if (line == nullptr) {
        return kBadName;
    }
    const std::vector<std::string> tokens = TechniqueLineTokens(line);
    if (tokens.empty()) {
        return kBadName;
    }
    const ShaderTable& vertexShaders = VertexShaderTable::GetInstance();
    const ShaderTable& pixelShaders = PixelShaderTable::GetInstance();
    const int32_t vertexIndex = tokens.size() > 1 ? vertexShaders.Find(tokens[1].c_str()) : -1;
    if (vertexIndex < 0) {
        return kBadName;
    }
    const int32_t pixelIndex = tokens.size() > 2 ? pixelShaders.Find(tokens[2].c_str()) : -1;
    if (pixelIndex < 0) {
        return kBadName;
    }
    uint32_t masks[6] = {};
    const TechniqueParamList* list = nullptr;
    for (size_t i = 3; i < tokens.size(); ++i) {
        if (tokens[i][0] == '/') {
            for (const TechniqueParamList& candidate : kTechniqueParamLists) {
                if (tokens[i].compare(1, std::string::npos, candidate.marker) == 0) {
                    list = &candidate;
                }
            }
            if (++i == tokens.size()) {
                return kBadParameter;
            }
        }
        if (list == nullptr) {
            return kBadParameter;
        }
        uint32_t row = 0;
        while (row < list->count && !TechniqueNameEquals(list->rows[row].name, tokens[i].c_str())) {
            ++row;
        }
        if (row == list->count) {
            return kBadParameter;
        }
        masks[list->firstMask + row / 32] |= 1u << (row % 32);
    }
    auto technique = std::make_unique<Technique>();
    std::strncpy(technique->name, tokens[0].c_str(), Technique::kNameLength - 1);
    technique->id = GetCount();
    technique->vertexShaderIndex = vertexIndex;
    technique->pixelShaderIndex = pixelIndex;
    technique->vertexShader = vertexShaders.GetEntry(vertexIndex);
    technique->pixelShader = pixelShaders.GetEntry(pixelIndex);
    std::memcpy(technique->masks, masks, sizeof(masks));
    if (m_techniques.size() == m_techniques.capacity()) {
        m_techniques.reserve(std::max<size_t>(1, m_techniques.capacity() * 2));
    }
    m_techniques.push_back(std::move(technique));
    return 0;
}

int32_t TechniqueRegistry::AddFromTable(const uint8_t* data, size_t size) {
    return AddRows(data, size, true);
}

int32_t TechniqueRegistry::AddRows(const uint8_t* data, size_t size, bool stopAtFailure) {
    if (data == nullptr || size < 20) {
        LogPrint(kTechniqueLog, "technique table too short");
        return kBadTable;
    }
    const uint64_t count = ReadTechniqueTableWord(data + 12);
    const uint64_t table = ReadTechniqueTableWord(data + 16);
    if (table > size || count > (size - table) / 4) {
        LogPrint(kTechniqueLog, "technique table: row offsets outside the file");
        return kBadTable;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t offset = ReadTechniqueTableWord(data + table + i * 4);
        const void* end = offset < size ? std::memchr(data + offset, 0, size - offset) : nullptr;
        if (end == nullptr) {
            LogPrint(kTechniqueLog, "technique table: row %llu outside the file", static_cast<unsigned long long>(i));
            return kBadTable;
        }
        std::string line(reinterpret_cast<const char*>(data + offset),
                         static_cast<const uint8_t*>(end) - (data + offset));
        if (line.size() > kMaxLineLength) {
            line.resize(kMaxLineLength);
        }
        const int32_t result = AddTechnique(line.c_str());
        if (result != 0) {
            LogPrint(kTechniqueLog, "technique row %llu not added: %d", static_cast<unsigned long long>(i), result);
            if (stopAtFailure) {
                return result;
            }
        }
    }
    return 0;
}

int32_t TechniqueRegistry::Find(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = m_techniques.size(); i-- > 0;) {
        if (TechniqueNameEquals(m_techniques[i]->name, name)) {
            return static_cast<int32_t>(i);
        }
    }
    if (m_missingLogged.insert(name).second) {
        LogPrint(kTechniqueLog, "technique \"%s\" not found: draws with it bind no shaders", name);
    }
    return -1;
}

void TechniqueRegistry::Bind(Kestra::EmDrawContext& context, int32_t index) const {
    if (const Technique* technique = GetTechnique(index)) {
        technique->Bind(context);
    }
}

const Technique* TechniqueRegistry::GetTechnique(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_techniques[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace Vantor
