#pragma once
// A player's title image as a texture, shown through a screen's layout animation slot: layout 7 of
// the common sprite package, one of its scenes 0-4, drawn with the title's texture. Owners call
// Release then Load for each title, wait until the sprite sheet cache has the file, then
// AcquireTexture and CreateAnim; Release (or the destructor) gives everything back. Main thread.

#include <cstdint>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class LayoutAnimSlot;

class TitleTexture {
public:
    static constexpr uint32_t kLayoutPackageSlot = 5;
    static constexpr uint32_t kLayoutIndex = 7;
    static constexpr int32_t kSceneCount = 5;

    TitleTexture() = default;
    ~TitleTexture();
    TitleTexture(const TitleTexture&) = delete;
    TitleTexture& operator=(const TitleTexture&) = delete;

    // Asks the sprite sheet cache for "resource/mox7/common/texture/shougou/<language>/
    // shougou_NNN.dds" (NNN = title number + 1) and keeps the handle; a title held before is given
    // back first.
    void Load(uint32_t titleNumber);
    // The loaded file as a texture set (DDS) from the texture cache; nothing when the cache has no
    // file for the handle.
    void AcquireTexture();
    // Replaces the slot's animation with scene `sceneIndex` (0-4) of the title layout drawn with the
    // texture, shown or hidden; a hidden one keeps running by its frames. Nothing without the
    // texture, without the layout package or its eighth layout, or for another scene index (logged).
    void CreateAnim(LayoutAnimSlot& slot, int32_t sceneIndex, bool visible);
    // Gives the texture set and the sheet reference back (each once); the handle keeps its value.
    void Release();

    uint32_t GetSheetHandle() const { return m_sheetHandle; }
    TexturePack* GetTextureSet() const { return m_textureSet; }
    bool HoldsSheet() const { return m_sheetHeld; }

private:
    uint32_t m_sheetHandle = 0;
    TexturePack* m_textureSet = nullptr; // one reference in the texture cache while held
    bool m_sheetHeld = false;            // one reference in the sprite sheet cache
};

} // namespace Vantor::Velk
