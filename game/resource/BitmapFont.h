#pragma once
// The two bitmap fonts of the game (main multi-channel font and ruby font). LoadFonts reads both at
// start; a font whose file cannot be read counts as loaded-and-failed and draws nothing. Main thread
// only.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

class BitmapFont {
public:
    static constexpr const char* kMainFontFile = "resource/mox7/font/Multi.fnt";
    static constexpr const char* kMainTextureBase = "resource/mox7/font/Multi_0";
    static constexpr const char* kRubyFontFile = "resource/mox7/font/ruby_font0.fnt";
    static constexpr const char* kRubyTextureBase = "resource/mox7/font/ruby_font0_0";

    // Reads the font file and its page texture (texture base + ".dds") synchronously. 0 when the font
    // file was read, -1 when it was not (the font is then failed). The texture is read either way.
    int32_t Load(const std::string& fontFile, const std::string& textureBase, int32_t lineAdjust,
                 int32_t yOffsetAdjust);
    // Drops the font data and texture (back to the empty state).
    void Release();

    bool IsLoaded() const { return m_loaded; }
    bool IsFailed() const { return m_failed; }
    bool HasTexture() const { return !m_texture.empty(); }
    int32_t LineAdjust() const { return m_lineAdjust; }

private:
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_texture;
    int32_t m_lineAdjust = 0;
    int32_t m_yOffsetAdjust = 0;
    bool m_loaded = false;
    bool m_failed = false;
};

// Loads the main font (line -15, y-offset -9) and the ruby font (line -12, y-offset -6).
void LoadFonts();
// Releases both fonts (the root's finalisation).
void UnloadFonts();
BitmapFont& GetMainFont();
BitmapFont& GetRubyFont();

} // namespace Vantor::Velk
