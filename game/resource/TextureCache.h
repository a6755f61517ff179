#pragma once
// Texture packs made from loaded files, shared by the path the file was opened with and counted.
// Kind 0: the file is an EMB texture container (one texture per row); kind 1: the file is one
// image. A pack whose file was bad stays cached (empty or short) like any other. Main thread only.

#include <cstdint>
#include <map>
#include <string>

namespace Vantor {
class TexturePack;
} // namespace Vantor

namespace Vantor::Velk {

class FileHandle;

class TextureCache {
public:
    static constexpr int32_t kContainerKind = 0;
    static constexpr int32_t kImageKind = 1;

    TextureCache();
    virtual ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static TextureCache* GetInstance();

    // The texture pack of a loaded file: created on first use of its path, else one more
    // reference (kind and data then unread). Null when the file is null, not loaded or has no path.
    // The cache owns the pack; the caller may close the file afterwards.
    TexturePack* Acquire(FileHandle* file, int32_t kind);
    // The same for file bytes under a path (used by Acquire).
    TexturePack* Acquire(const std::string& path, const uint8_t* data, size_t size, int32_t kind);
    // Drops one reference; destroys the pack at 0. Unknown packs and null are ignored.
    void Release(TexturePack* pack);

    int32_t ReferenceCount(const std::string& path) const;
    size_t Count() const { return m_byName.size(); }

private:
    struct Entry {
        TexturePack* pack = nullptr; // owned
        int32_t references = 0;
    };
    std::map<std::string, Entry> m_byName;
    std::map<const TexturePack*, std::string> m_byPack;
};

} // namespace Vantor::Velk
