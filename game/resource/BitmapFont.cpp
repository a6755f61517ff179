#include "game/resource/BitmapFont.h"

#include "engine/core/Log.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kFontLogChannel = "Font";

// The whole file, or false when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* out) {
    out->clear();
    FileHandle* handle = FileHandle::Create();
    if (handle == nullptr) {
        return false;
    }
    bool ok = handle->OpenSync(path.c_str(), kFileRequestFlags, nullptr, 0) == 1;
    const auto* data = static_cast<const uint8_t*>(handle->GetData());
    const int64_t size = handle->GetSize();
    if (ok && data != nullptr && size >= 0) {
        out->assign(data, data + size);
    } else {
        ok = false;
    }
    handle->Destroy();
    return ok;
}

} // namespace

int32_t BitmapFont::Load(const std::string& fontFile, const std::string& textureBase, int32_t lineAdjust,
                         int32_t yOffsetAdjust) {
    m_lineAdjust = lineAdjust;
    m_yOffsetAdjust = yOffsetAdjust;
    const bool fontRead = ReadWhole(fontFile, &m_data);
    if (!ReadWhole(textureBase + ".dds", &m_texture)) {
        m_texture.clear();
    }
    m_loaded = fontRead;
    m_failed = !fontRead;
    if (!fontRead) {
        LogPrint(kFontLogChannel, "font %s could not be read; its texts are not drawn", fontFile.c_str());
        return -1;
    }
    return 0;
}

void BitmapFont::Release() {
    m_data.clear();
    m_texture.clear();
    m_loaded = false;
    m_failed = false;
}

BitmapFont& GetMainFont() {
    static BitmapFont font;
    return font;
}

BitmapFont& GetRubyFont() {
    static BitmapFont font;
    return font;
}

void LoadFonts() {
    GetMainFont().Load(BitmapFont::kMainFontFile, BitmapFont::kMainTextureBase, -15, -9);
    GetRubyFont().Load(BitmapFont::kRubyFontFile, BitmapFont::kRubyTextureBase, -12, -6);
}

void UnloadFonts() {
    GetMainFont().Release();
    GetRubyFont().Release();
}

} // namespace Vantor::Velk
