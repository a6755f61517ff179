#pragma once
// Character face pictures for menus: two texture files per character, the face file of the picture
// variant and the language file of variant B0 in the current language, requested together (the
// language file from the current language's pack when that pack provides it) or loaded at once into
// a texture pack. Paths: D = "resource/Menu/character/sprite/bc" + lower-case character code,
// face D + "/MN" + code + "_" + variant + "_FACE.emb", language D + "/MN" + code + "_B0" + suffix +
// ".emb". The special cards 220000 to 220050 take their character code from the game data: section
// "SpecialCardCodes", keys "Card.<id>" (ids 220000 to 220007). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class FileHandle;
namespace CardData {
struct CardRecord;
}

struct FaceSpritePaths {
    std::string face;
    std::string language;
};

// The two paths of a character code and picture variant in a language.
FaceSpritePaths MakeFaceSpritePaths(const std::string& characterCode, const std::string& variant, int32_t language);
// The two paths derived from a face-sprite path (D + "/MN" + code + "_" + variant + suffix + ".emb");
// false for a path too short to hold that form.
bool DeriveFaceSpritePaths(const std::string& path, FaceSpritePaths* out);
// The picture variant of a picture code: its first two characters, empty when shorter.
std::string PictureVariant(const char* pictureCode);

class FaceSpriteRequest {
public:
    FaceSpriteRequest(std::unique_ptr<FileHandle> face, std::unique_ptr<FileHandle> language, FaceSpritePaths paths);
    virtual void Release();
    virtual ~FaceSpriteRequest();
    FaceSpriteRequest(const FaceSpriteRequest&) = delete;
    FaceSpriteRequest& operator=(const FaceSpriteRequest&) = delete;

    // False while a present request is not loaded (state 6); true otherwise, also with none present.
    bool IsLoaded() const;
    // True when a present request failed (state -1): that file never loads.
    bool IsFailed() const;
    // A new pack (owned by the caller) of the face image with the language image appended; null unless
    // both requests are present and loaded.
    TexturePack* CreateTexturePack() const;

    FileHandle* GetFaceFile() const { return m_face.get(); }
    FileHandle* GetLanguageFile() const { return m_language.get(); }
    const FaceSpritePaths& GetPaths() const { return m_paths; }

private:
    std::unique_ptr<FileHandle> m_face;
    std::unique_ptr<FileHandle> m_language;
    FaceSpritePaths m_paths;
};

// Null when the files cannot be requested.
std::unique_ptr<FaceSpriteRequest> LoadCharaFaceSprite(int32_t cardIndex);
std::unique_ptr<FaceSpriteRequest> LoadCardFaceSprite(const CardData::CardRecord& card);
// Null (logged) for a path too short for the face-sprite form.
std::unique_ptr<FaceSpriteRequest> LoadFaceSprite(const std::string& faceSpritePath);
// Synchronous: the face textures followed by the language textures; a path that is not a face-sprite
// path loads as one file. Null only when no pack can be made. Destroy with TexturePack::Destroy.
TexturePack* LoadFaceTexturePack(const std::string& path);

// The special-card code map (card id -> character code); read from the game data on first use.
std::map<int32_t, std::string>& SpecialCardCodes();

} // namespace Vantor::Velk
