#include "engine/graphics/TechniqueRegistry.h"

#include "engine/graphics/ShaderTable.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor {

namespace {

std::vector<std::string> Tokens(const char* line) {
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

bool EqualsIgnoringCase(const char* a, const char* b) {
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

} // namespace

TechniqueRegistry& TechniqueRegistry::GetInstance() {
    static TechniqueRegistry instance;
    return instance;
}

TechniqueRegistry::TechniqueRegistry() {
    m_techniques.reserve(kInitialCapacity);
}

void TechniqueRegistry::Initialize() {
    ClearTechniques();
    m_techniques.reserve(kBuiltInCapacity);
    m_builtInCount = GetCount();
}

void TechniqueRegistry::ClearTechniques() {
    m_techniques.clear();
    m_techniques.shrink_to_fit();
    m_builtInCount = -1;
}

int32_t TechniqueRegistry::AddTechnique(const char* line) {
    if (line == nullptr) {
        return kBadName;
    }
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.size() < 3) {
        return kBadName;
    }
    const ShaderTable& vertexShaders = VertexShaderTable::GetInstance();
    const ShaderTable& pixelShaders = PixelShaderTable::GetInstance();
    const int32_t vertexIndex = vertexShaders.Find(tokens[1].c_str());
    const int32_t pixelIndex = pixelShaders.Find(tokens[2].c_str());
    if (vertexIndex < 0 || pixelIndex < 0) {
        return kBadName;
    }
    // Parameter groups name rows of the material parameter tables; until those exist no parameter
    // name is known, so every group is refused.
    if (tokens.size() > 3) {
        return kBadParameter;
    }
    auto technique = std::make_unique<Technique>();
    std::strncpy(technique->name, tokens[0].c_str(), Technique::kNameLength - 1);
    technique->id = GetCount();
    technique->vertexShaderIndex = vertexIndex;
    technique->pixelShaderIndex = pixelIndex;
    technique->vertexShader = vertexShaders.GetEntry(vertexIndex);
    technique->pixelShader = pixelShaders.GetEntry(pixelIndex);
    m_techniques.push_back(std::move(technique));
    return 0;
}

int32_t TechniqueRegistry::Find(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = m_techniques.size(); i-- > 0;) {
        if (EqualsIgnoringCase(m_techniques[i]->name, name)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const Technique* TechniqueRegistry::GetTechnique(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_techniques[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace Vantor
