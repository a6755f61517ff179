#include "engine/graphics/GameShaderPack.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vantor {

namespace {

constexpr const char* kLogChannel = "Shader";

// The names of the entries a table holds beyond its built-ins.
std::vector<std::string> NamesAfterBuiltIns(const ShaderTable& table) {
    std::vector<std::string> names;
    for (int32_t i = std::max(0, table.GetBuiltInCount()); i < table.GetCount(); ++i) {
        names.emplace_back(table.GetEntry(i)->name);
    }
    return names;
}

} // namespace

GameShaderPack::GameShaderPack(ShaderFileSource& source) : m_source(source) {
    InstanceSlot<GameShaderPack>::SetInstance(this);
}

GameShaderPack::~GameShaderPack() {
    InstanceSlot<GameShaderPack>::ClearInstance(this);
}

GameShaderPack* GameShaderPack::GetInstance() {
    return InstanceSlot<GameShaderPack>::GetInstance();
}

void GameShaderPack::StartLoad() {
    static const char* const kFiles[3] = {kVertexFile, kPixelFile, kTechniqueFile};
    for (int i = 0; i < 3; ++i) {
        m_requests[i].reset();
        const std::string path = std::string(kDirectory) + kFiles[i];
        m_requests[i] = m_source.Request(path.c_str());
        m_requested[i] = true;
        if (m_requests[i] == nullptr) {
            LogPrint(kLogChannel, "no request could be made for %s", path.c_str());
        }
    }
}

bool GameShaderPack::IsFailed() const {
    for (int i = 0; i < 3; ++i) {
        if (!m_requested[i]) {
            continue;
        }
        if (m_requests[i] == nullptr || m_requests[i]->GetState() == ShaderFileRequest::kStateFailed) {
            return true;
        }
    }
    return false;
}

int32_t GameShaderPack::IsReady() {
    bool pending = false;
    for (int i = 0; i < 3; ++i) {
        if (m_requested[i]) {
            pending = true;
            if (m_requests[i] == nullptr || m_requests[i]->GetState() != ShaderFileRequest::kStateLoaded) {
                return 0;
            }
        }
    }
    if (!pending) {
        return 1;
    }
    Register();
    for (int i = 0; i < 3; ++i) {
        m_requests[i].reset();
        m_requested[i] = false;
    }
    return 1;
}

void GameShaderPack::Register() {
    const ShaderFileRequest& vertex = *m_requests[0];
    const ShaderFileRequest& pixel = *m_requests[1];
    const ShaderFileRequest& techniques = *m_requests[2];
    // Everything is reloaded in dependency order: the technique lines name shaders, and the shader
    // tables are searched from the end, so the game's entries win over built-ins of the same name.
    ShaderTable* tables[2] = {&VertexShaderTable::GetInstance(), &PixelShaderTable::GetInstance()};
    const ShaderFileRequest* packs[2] = {&vertex, &pixel};
    const char* what[2] = {"vertex-shader", "pixel-shader"};
    for (int i = 0; i < 2; ++i) {
        tables[i]->ClearTable();
        tables[i]->LoadBuiltIn();
        const int32_t result = tables[i]->AddFromPackage(packs[i]->GetData(), packs[i]->GetSize());
        if (result != 0) {
            LogPrint(kLogChannel, "%s pack registered with error %d", what[i], result);
        }
    }
    TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    registry.ClearTechniques();
    registry.LoadBuiltIn();
    const int32_t result = registry.AddFromTable(techniques.GetData(), techniques.GetSize());
    if (result != 0) {
        LogPrint(kLogChannel, "technique table registered with error %d", result);
    }
    m_vertexShaders = NamesAfterBuiltIns(*tables[0]);
    m_pixelShaders = NamesAfterBuiltIns(*tables[1]);
    m_techniques.clear();
    for (int32_t i = std::max(0, registry.GetBuiltInCount()); i < registry.GetCount(); ++i) {
        m_techniques.emplace_back(registry.GetTechnique(i)->name);
    }
    m_registered = true;
}

void GameShaderPack::Unload() {
    for (int i = 0; i < 3; ++i) {
        m_requests[i].reset();
        m_requested[i] = false;
    }
    m_vertexShaders.clear();
    m_pixelShaders.clear();
    m_techniques.clear();
    m_registered = false;
}

} // namespace Vantor
