#pragma once
// The input icon sprite set: loads the input icon texture pack ("resource/mox7/steam/input_icon.tex.emb")
// and hands out button icon sprites. The pack is optional: a failed load counts as finished (the icons
// are then not drawn). Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>

namespace Vantor {
class TexturePack;
} // namespace Vantor

namespace Vantor::Velk {
class FileHandle;
} // namespace Vantor::Velk

namespace Vantor::Velk::Menu {

class InputIconSprites {
public:
    static constexpr const char* kIconFile = "resource/mox7/steam/input_icon.tex.emb";
    static constexpr int32_t kIconSize = 48;

    InputIconSprites();
    // Unload, then destroys the icons.
    ~InputIconSprites();
    InputIconSprites(const InputIconSprites&) = delete;
    InputIconSprites& operator=(const InputIconSprites&) = delete;

    // Starts loading the icon texture pack (releasing an earlier one).
    void Load();
    // Destroys the icons, releases the texture set and the file.
    void Unload();

    // True when a load was started (the file request exists).
    bool HasFile() const { return m_file != nullptr; }
    // File state 6.
    bool IsLoaded() const;
    // The request failed or could not be made.
    bool IsFailed() const;
    // Nothing to wait for: no file, loaded or failed.
    bool IsFinished() const;
    // Takes the texture set of the loaded file from the TextureCache (kind 0) when none is held yet.
    // False when the file is not loaded or there is no cache.
    bool AcquireTextureSet();
    TexturePack* GetTextureSet() const { return m_textures; }

    // Icons: an owner asks for glyph `iconIndex` at a position and gets an icon id (>= 0), -1 when the
    // index is negative.
    int32_t CreateIcon(float x, float y, int32_t iconIndex);
    void DestroyIcon(int32_t iconId);
    size_t IconCount() const { return m_icons.size(); }

private:
    struct Icon {
        float x;
        float y;
        int32_t index;
    };
    FileHandle* m_file = nullptr; // owned
    bool m_requestFailed = false;
    TexturePack* m_textures = nullptr; // one reference in the TextureCache
    std::map<int32_t, Icon> m_icons;
    int32_t m_nextIcon = 0;
};

} // namespace Vantor::Velk::Menu
