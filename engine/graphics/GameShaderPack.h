#pragma once
// The game's own shaders: three files below "resource/common/shader/" (vertex-shader pack, pixel-shader
// pack, technique table) requested through a ShaderFileSource, registered behind the built-in ones
// once all three have arrived (IsReady): the vertex table, the pixel table and the techniques are
// each cleared and reloaded with their built-ins and then the game's own. One instance (GetInstance) while it exists. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

// One file request: polled until loaded (6) or failed (-1). Released by destruction.
class ShaderFileRequest {
public:
    static constexpr int32_t kStateLoaded = 6;
    static constexpr int32_t kStateFailed = -1;
    virtual ~ShaderFileRequest() = default;
    virtual int32_t GetState() = 0;
    virtual const uint8_t* GetData() const = 0;
    virtual size_t GetSize() const = 0;
};

// Where the pack's files come from (the game's file loader in the program, a table in tests).
class ShaderFileSource {
public:
    virtual ~ShaderFileSource() = default;
    // Starts an asynchronous read of path (flags 0x4000). Null when no request can be made, which the
    // pack treats as a failed file.
    virtual std::unique_ptr<ShaderFileRequest> Request(const char* path) = 0;
};

class GameShaderPack {
public:
    static constexpr const char* kDirectory = "resource/common/shader/";
    static constexpr const char* kVertexFile = "game_shader_vs.emb";
    static constexpr const char* kPixelFile = "game_shader_ps.emb";
    static constexpr const char* kTechniqueFile = "game_technique_sds.sds";

    // Uses source (not owned; must outlive the pack) for its requests. Becomes the instance.
    explicit GameShaderPack(ShaderFileSource& source);
    ~GameShaderPack();
    GameShaderPack(const GameShaderPack&) = delete;
    GameShaderPack& operator=(const GameShaderPack&) = delete;

    static GameShaderPack* GetInstance();

    // Releases any held requests, then requests the vertex pack, the pixel pack and the technique table.
    void StartLoad();
    // 1 when nothing is pending. 0 while a held request is not loaded; when all three are loaded,
    // registers the pack, releases the requests and returns 1. A failed request keeps this at 0:
    // ask IsFailed.
    int32_t IsReady();
    // True when a held request has failed (or could not be made): the pack will never become ready.
    bool IsFailed() const;
    // Releases the held requests and forgets the registered shaders and techniques.
    void Unload();

    // What the last registration added behind the built-ins: the shader names of the two packs and
    // the technique names, in file order.
    const std::vector<std::string>& VertexShaders() const { return m_vertexShaders; }
    const std::vector<std::string>& PixelShaders() const { return m_pixelShaders; }
    const std::vector<std::string>& Techniques() const { return m_techniques; }
    bool IsRegistered() const { return m_registered; }

private:
    void Register();

    ShaderFileSource& m_source;
    std::unique_ptr<ShaderFileRequest> m_requests[3];
    bool m_requested[3] = {false, false, false};
    std::vector<std::string> m_vertexShaders;
    std::vector<std::string> m_pixelShaders;
    std::vector<std::string> m_techniques;
    bool m_registered = false;
};

} // namespace Vantor
