#include "engine/graphics/GameShaderPack.h"

#include "engine/core/Log.h"
#include "engine/graphics/EmbContainer.h"

#include <cstring>
#include <string>

namespace Vantor {

namespace {

constexpr const char* kLogChannel = "Shader";
GameShaderPack* g_instance = nullptr;

uint32_t ShaderPackReadU32(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

// The shader names of a pack, in entry order, up to the first entry without blob or name.
void RegisterShaders(const std::vector<uint8_t>& image, const char* what, std::vector<std::string>* names) {
    names->clear();
    EmbContainer pack;
    std::string error;
    if (!pack.Parse(image.data(), image.size(), true, &error)) {
        Log::Print(kLogChannel, "%s pack not registered: %s", what, error.c_str());
        return;
    }
    for (size_t i = 0; i < pack.Count(); ++i) {
        const EmbContainer::Entry& entry = pack.At(i);
        if (entry.data == nullptr || entry.size == 0 || entry.name.empty()) {
            Log::Print(kLogChannel, "%s pack: entry %zu has no shader; the rest is not registered", what, i);
            return;
        }
        std::string name = entry.name.substr(0, entry.name.find('.'));
        if (name.size() > GameShaderPack::kShaderNameLength) {
            name.resize(GameShaderPack::kShaderNameLength);
        }
        names->push_back(std::move(name));
    }
}

// A technique line: "> VS<TAB>PS<TAB>..." with two non-empty shader names.
bool ParseTechniqueLine(const std::string& line) {
    if (line.size() < 2 || line[0] != '>') {
        return false;
    }
    const size_t firstStart = line.find_first_not_of(' ', 1);
    if (firstStart == std::string::npos) {
        return false;
    }
    const size_t tab = line.find('\t', firstStart);
    return tab != std::string::npos && tab > firstStart && tab + 1 < line.size() && line[tab + 1] != '\t';
}

void RegisterTechniques(const uint8_t* data, size_t size, std::vector<std::string>* lines) {
    lines->clear();
    if (data == nullptr || size < 20) {
        Log::Print(kLogChannel, "technique table too short; no game technique registered");
        return;
    }
    const uint64_t count = ShaderPackReadU32(data + 12);
    const uint64_t table = ShaderPackReadU32(data + 16);
    if (table > size || count > (size - table) / 4) {
        Log::Print(kLogChannel, "technique table outside the file; no game technique registered");
        return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t offset = ShaderPackReadU32(data + table + i * 4);
        const void* end = offset < size ? std::memchr(data + offset, 0, size - offset) : nullptr;
        if (end == nullptr) {
            Log::Print(kLogChannel, "technique line %llu outside the file; the rest is not registered",
                       static_cast<unsigned long long>(i));
            return;
        }
        std::string line(reinterpret_cast<const char*>(data + offset),
                         static_cast<const uint8_t*>(end) - (data + offset));
        if (line.size() > GameShaderPack::kTechniqueLineLength) {
            line.resize(GameShaderPack::kTechniqueLineLength);
        }
        if (!ParseTechniqueLine(line)) {
            Log::Print(kLogChannel, "technique line %llu does not parse; the rest is not registered",
                       static_cast<unsigned long long>(i));
            return;
        }
        lines->push_back(std::move(line));
    }
}

} // namespace

GameShaderPack::GameShaderPack(ShaderFileSource& source) : m_source(source) {
    g_instance = this;
}

GameShaderPack::~GameShaderPack() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

GameShaderPack* GameShaderPack::GetInstance() {
    return g_instance;
}

void GameShaderPack::StartLoad() {
    static const char* const kFiles[3] = {kVertexFile, kPixelFile, kTechniqueFile};
    for (int i = 0; i < 3; ++i) {
        m_requests[i].reset();
        const std::string path = std::string(kDirectory) + kFiles[i];
        m_requests[i] = m_source.Request(path.c_str());
        m_requested[i] = true;
        if (m_requests[i] == nullptr) {
            Log::Print(kLogChannel, "no request could be made for %s", path.c_str());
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
    m_vertexImage.assign(vertex.GetData(), vertex.GetData() + (vertex.GetData() != nullptr ? vertex.GetSize() : 0));
    m_pixelImage.assign(pixel.GetData(), pixel.GetData() + (pixel.GetData() != nullptr ? pixel.GetSize() : 0));
    RegisterShaders(m_vertexImage, "vertex-shader", &m_vertexShaders);
    RegisterShaders(m_pixelImage, "pixel-shader", &m_pixelShaders);
    RegisterTechniques(techniques.GetData(), techniques.GetSize(), &m_techniques);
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
    m_vertexImage.clear();
    m_pixelImage.clear();
    m_registered = false;
}

} // namespace Vantor
