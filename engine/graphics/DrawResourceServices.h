#pragma once
// A 2D draw resource service: a list of shared resources that draws hand in, a per-frame update, and
// the purge that drops every entry that is empty or held by the list alone. The game root keeps two.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {

struct Texture;

// Reads a whole file of the game's resource tree by path: true with the bytes, or false.
using DrawResourceFileReader = std::function<bool(const std::string& path, std::vector<uint8_t>* bytes)>;

class DrawResourceServices {
public:
    DrawResourceServices();
    ~DrawResourceServices();
    DrawResourceServices(const DrawResourceServices&) = delete;
    DrawResourceServices& operator=(const DrawResourceServices&) = delete;

    // Adds one shared resource to the list (the list then holds one reference).
    void Keep(std::shared_ptr<void> resource);
    // Per-frame step: counts the frame.
    void Update();
    // Removes every entry that is empty or whose only holder is the list (use count 1). Returns the
    // number of entries removed.
    size_t PurgeUnused();

    // The reader LoadTexture reads files with (set by the game; none: nothing loads).
    void SetFileReader(DrawResourceFileReader reader) { m_reader = std::move(reader); }
    // Loads the texture file at the path into a texture record (Texture::Create) and keeps it in the
    // list; the handle holds one reference on the record, dropped with the last handle. Null, with a
    // log line, for a path that climbs out of the tree ("..", a drive or a leading separator), a
    // file that cannot be read or a texture that cannot be made.
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // True when the path stays inside the resource tree.
    static bool IsSafeResourcePath(const std::string& path);

    size_t Count() const { return m_resources.size(); }
    uint32_t FrameCount() const { return m_frames; }

private:
    std::vector<std::shared_ptr<void>> m_resources;
    DrawResourceFileReader m_reader;
    uint32_t m_frames = 0;
};

} // namespace Vantor
