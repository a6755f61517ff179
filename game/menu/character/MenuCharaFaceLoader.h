#pragma once
// The character faces of one menu screen: the common menu character layout, shared through the file
// cache, and one entry per face path (its face and language files, and the texture pack made from them
// once). Faces are requested, polled until loaded, then shown as anims of a scene of the common layout
// textured with the face's pack. Anims made from a face must be released before Clear or the loader's
// destruction: the packs die with the entries. Main thread only.
//
// A face whose files failed or could not be requested, and a common layout that failed or could not be
// requested, count as settled for IsAllLoaded (logged once), so screens that poll do not wait for ever;
// IsLoaded of such a face stays false.

#include "game/render/SharedFileCache.h"

#include "engine/core/Heap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {
class FaceSpriteRequest;
class LayoutAnimSlot;
class LayoutFileResource;
} // namespace Vantor::Velk

namespace Vantor::Velk::Menu {

// The path of the common menu character layout.
inline constexpr const char* kMenuCharaCommonLayoutPath = "resource/mox7/character/sprite/CHA_MN_CMN_mox7.ems";

class MenuCharaFaceLoader {
public:
    class FaceEntry : public Vantor::HeapObject {
    public:
        FaceEntry() = default;
        // Destroys the texture pack.
        virtual ~FaceEntry();
        FaceEntry(const FaceEntry&) = delete;
        FaceEntry& operator=(const FaceEntry&) = delete;

        std::string path;
        std::shared_ptr<FaceSpriteRequest> sprite;
        Vantor::TexturePack* texturePack = nullptr; // owned; made once from the sprite's two files
        bool failureLogged = false;
    };

    // Requests the common layout through the file cache (not at once); no face is requested.
    MenuCharaFaceLoader();
    virtual ~MenuCharaFaceLoader();
    MenuCharaFaceLoader(const MenuCharaFaceLoader&) = delete;
    MenuCharaFaceLoader& operator=(const MenuCharaFaceLoader&) = delete;

    // The face of the card at an index of the registered card database.
    void RequestFace(int32_t cardIndex);
    // One entry per path: a path requested before keeps its entry and is not loaded again. An empty path
    // (no face) is ignored.
    void RequestFace(const std::string& path);

    // The common layout and every requested face loaded (or settled, see above).
    bool IsAllLoaded();
    // The face and the common layout loaded; false for a path never requested.
    bool IsLoaded(const std::string& path);

    // A face anim of the scene in the caller's slot (player type 0), textured with the face's pack (null
    // while the face has not loaded). A path never requested makes no anim and leaves the slot as it
    // was (logged).
    void CreateFaceAnim(LayoutAnimSlot& slot, int32_t cardIndex, int32_t sceneIndex, int32_t visible);
    void CreateFaceAnim(LayoutAnimSlot& slot, const std::string& path, int32_t sceneIndex, int32_t visible);

    // A new reference to the common layout's file (empty when it could not be requested).
    SharedFile GetLayout() const { return m_layout; }
    // The checked layout built once from the file's bytes; null until the file has loaded.
    const LayoutFileResource* GetLayoutFile();
    // The face's pack, made on the first call once the face is loaded; null before.
    Vantor::TexturePack* GetFaceTexturePack(const std::string& path);

    // Destroys every face entry; the common layout stays.
    void Clear();

    size_t GetFaceCount() const { return m_faces.size(); }

private:
    bool IsLayoutLoaded() const;
    FaceEntry* Find(const std::string& path) const;
    static bool IsFaceLoaded(const FaceEntry& entry);

    SharedFile m_layout;
    std::unique_ptr<LayoutFileResource> m_layoutFile;
    bool m_layoutFailureLogged = false;
    std::map<std::string, std::shared_ptr<FaceEntry>> m_faces;
};

} // namespace Vantor::Velk::Menu
