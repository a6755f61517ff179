#pragma once
// Texture sets made from loaded files, shared by file name and counted. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class FileHandle;

// The textures of one loaded file. Kind 0: the file's bytes are one raw image.
class TextureSet {
public:
    TextureSet(std::string fileName, int32_t kind, std::vector<uint8_t> image);
    const std::string& FileName() const { return m_fileName; }
    int32_t Kind() const { return m_kind; }
    const std::vector<uint8_t>& Image() const { return m_image; }

private:
    std::string m_fileName;
    int32_t m_kind;
    std::vector<uint8_t> m_image;
};

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    static TextureCache* GetInstance();

    // The texture set of a loaded file: created on first use, else one more reference. Null when the
    // file is null, not loaded or has no name. The cache owns the set.
    TextureSet* Acquire(FileHandle* file, int32_t kind);
    // The same for file bytes under a name (used by Acquire).
    TextureSet* Acquire(const std::string& fileName, const uint8_t* data, size_t size, int32_t kind);
    // Drops one reference; destroys the set at 0. Unknown sets and null are ignored.
    void Release(TextureSet* set);

    int32_t ReferenceCount(const std::string& fileName) const;
    size_t Count() const { return m_byName.size(); }

private:
    struct Entry {
        std::unique_ptr<TextureSet> set;
        int32_t references = 0;
    };
    std::map<std::string, Entry> m_byName;
    std::map<const TextureSet*, std::string> m_bySet;
};

} // namespace Vantor::Velk
