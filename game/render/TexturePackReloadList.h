#pragma once
// Texture packs waiting for their image file: once the file has loaded, the pack's textures are made
// again from it. The game root creates the one instance and sweeps it once per frame. Main thread only.

#include "game/render/SharedFileCache.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

// A pack shared by its users; the last one destroys it (TexturePack::Destroy).
using SharedTexturePack = std::shared_ptr<Vantor::TexturePack>;
SharedTexturePack MakeSharedTexturePack(Vantor::TexturePack* pack);

class TexturePackReloadList {
public:
    // Becomes the process-wide instance.
    TexturePackReloadList();
    // Releases every waiting entry and clears the instance pointer when it points here.
    virtual ~TexturePackReloadList();
    TexturePackReloadList(const TexturePackReloadList&) = delete;
    TexturePackReloadList& operator=(const TexturePackReloadList&) = delete;

    static TexturePackReloadList* GetInstance();

    // Makes the pack wait for the file under the name (an entry of that name is replaced). Empty
    // handles are ignored.
    void Add(const std::string& name, SharedFile file, SharedTexturePack pack);

    // For each entry whose file has loaded: a file other than the pack's current image releases the
    // pack's textures and becomes its image; an image that begins with "#EMB" gives the pack its
    // textures again; then the entry goes. An entry whose file failed goes too (logged), its pack
    // left as it was; entries still loading stay.
    void Sweep();

    size_t GetWaitingCount() const { return m_waiting.size(); }

private:
    struct Waiting {
        SharedFile file;
        SharedTexturePack pack;
    };
    std::unordered_map<std::string, Waiting> m_waiting;
};

} // namespace Vantor::Velk
