#include "game/resource/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/core/Matrix44.h"
#include "engine/graphics/BmFontBlocks.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexFormatList.h"
#include "engine/graphics/ViewState.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"

#include <array>

namespace Vantor::Velk {

namespace {

constexpr const char* kFontLogChannel = "Font";
constexpr int32_t kFontSymbolEmpty = 0;
constexpr int32_t kFontSymbolSpace = 0x20;
constexpr int32_t kFontPrivateUseFirst = 0xF000;
constexpr int32_t kFontPrivateUseLast = 0xF8FF;
constexpr int32_t kFontNoBreakSpace = 0xA0;
constexpr int32_t kFontFixedScreenWidth = 1280;
constexpr int32_t kFontFixedScreenHeight = 720;

// The symbol glyphs placed below the file's glyphs, in order (0 = empty entry, 0x20 = space entry).
constexpr std::array<int32_t, 73> kFontSymbolTable = {
    0x2025, 0x21D2, 0x21D4,                                                          // 0-2
    0x2460, 0x2461, 0x2462, 0x2463, 0x2464, 0x2465, 0x2466, 0x2467, 0x2468,          // 3-11
    0x20,                                                                            // 12
    0x2469, 0x20, 0x246A, 0x20, 0x246B, 0x20, 0x246C, 0x20, 0x246D, 0x20, 0x246E,   // 13-23
    0x246F, 0x2470, 0x2471, 0x2472, 0x2473,                                          // 24-28
    0x32A7, 0x32A5, 0x32A8,                                                          // 29-31
    0x3349, 0x3322, 0x334D, 0x3314, 0x3318, 0x3327,                                  // 32-37
    0x2170, 0x2171, 0x2172, 0x2173, 0x2174, 0x2175, 0x2176, 0x2177, 0x2178, 0x2179,  // 38-47
    0,                                                                               // 48
    0x3351,                                                                          // 49
    0, 0, 0, 0,                                                                      // 50-53
    0x3303,                                                                          // 54
    0, 0, 0, 0,                                                                      // 55-58
    0x330D,                                                                          // 59
    0,                                                                               // 60
    0x3326, 0x3323, 0x332B, 0x334A, 0x3336, 0x3357, 0x333B, 0x339C,                  // 61-68
    0x20,                                                                            // 69
    0x339D, 0x339E,                                                                  // 70-71
    0,                                                                               // 72
};

// The whole file read synchronously; false when it cannot be read.
bool ReadFontFile(const std::string& path, std::vector<uint8_t>* out) {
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


const FontGlyph& EmptyMarkupGlyph() {
    static const FontGlyph glyph;
    return glyph;
}

} // namespace

uint32_t FontChannelMask(uint8_t channel) {
    switch (channel) {
    case 4:
        return 0x00FF0000u;
    case 2:
        return 0x0000FF00u;
    case 1:
        return 0x000000FFu;
    case 8:
        return 0xFF000000u;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// FontFileReader

int32_t FontFileReader::Read(const void* data, size_t size) {
    return ReadBlocks(data, size, false);
}

int32_t FontFileReader::ReadExtra(const void* data, size_t size) {
    return ReadBlocks(data, size, true);
}

int32_t FontFileReader::ReadBlocks(const void* data, size_t size, bool extra) {
    const char* problem = nullptr;
    const int32_t walked = WalkBmFontBlocks(data, size, [&](const BmFontBlock& block) {
        const uint8_t* content = block.content;
        switch (block.type) {
        case BmFontBlockType::kInfo:
        case BmFontBlockType::kPages:
            return true;
        case BmFontBlockType::kCommon:
            if (block.size < BmFontLayout::kCommonBytes) {
                problem = "a common block shorter than 8 bytes";
                return false;
            }
            if (!extra) {
                OnCommon(ReadBmFontU16(content), ReadBmFontU16(content + 2), ReadBmFontU16(content + 4),
                         ReadBmFontU16(content + 6));
            }
            return true;
        case BmFontBlockType::kChars:
            for (uint32_t at = 0; at + BmFontLayout::kCharBytes <= block.size; at += BmFontLayout::kCharBytes) {
                const uint8_t* r = content + at;
                const auto id = static_cast<int32_t>(ReadBmFontU32(r));
                const int32_t y = ReadBmFontU16(r + 6) + m_yShift;
                const int32_t yOffset = ReadBmFontI16(r + 14) + m_yOffsetAdjust;
                OnChar(id, ReadBmFontU16(r + 4), y, ReadBmFontU16(r + 8), ReadBmFontU16(r + 10), ReadBmFontI16(r + 12),
                       yOffset, ReadBmFontI16(r + 16), r[18], r[19]);
                if (id == 32) {
                    OnChar(kFontNoBreakSpace, ReadBmFontU16(r + 4), y, ReadBmFontU16(r + 8), ReadBmFontU16(r + 10),
                           ReadBmFontI16(r + 12), yOffset, ReadBmFontI16(r + 16), r[18], r[19]);
                }
            }
            if (block.size % BmFontLayout::kCharBytes != 0) {
                LogPrint(kFontLogChannel, "font chars block of %u bytes: the partial record at its end is ignored",
                         block.size);
            }
            return true;
        case BmFontBlockType::kKerning:
            for (uint32_t at = 0; at + BmFontLayout::kKerningBytes <= block.size; at += BmFontLayout::kKerningBytes) {
                const uint8_t* r = content + at;
                OnKerning(static_cast<int32_t>(ReadBmFontU32(r)), static_cast<int32_t>(ReadBmFontU32(r + 4)),
                          ReadBmFontI16(r + 8));
            }
            if (block.size % BmFontLayout::kKerningBytes != 0) {
                LogPrint(kFontLogChannel, "font kerning block of %u bytes: the partial record at its end is ignored",
                         block.size);
            }
            return true;
        default:
            problem = "an unknown block type";
            return false;
        }
    });
    switch (walked) {
    case BmFontWalk::kEnded:
        return 0;
    case BmFontWalk::kBadMagic:
        LogPrint(kFontLogChannel, "font data of %zu bytes is not a version 3 BMFont file", size);
        return -1;
    case BmFontWalk::kTruncated:
        LogPrint(kFontLogChannel, "font data of %zu bytes: a block runs past the end; reading stopped there", size);
        return -1;
    default:
        LogPrint(kFontLogChannel, "font data: %s; reading stopped there", problem != nullptr ? problem : "a bad block");
        return -1;
    }
}

void FontFileReader::OnCommon(int32_t lineHeight, int32_t base, int32_t textureWidth, int32_t textureHeight) {
    m_font.lineHeight = static_cast<uint16_t>(lineHeight);
    m_font.cellHeight = static_cast<uint16_t>(lineHeight + m_lineAdjust);
    m_font.base = static_cast<uint16_t>(base);
    m_font.textureWidth = static_cast<uint16_t>(textureWidth);
    m_font.textureHeight = static_cast<uint16_t>(textureHeight);
}

void FontFileReader::OnChar(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xOffset,
                            int32_t yOffset, int32_t xAdvance, int32_t page, int32_t channel) {
    if (id < 0) {
        return;
    }
    FontGlyph glyph;
    glyph.x = static_cast<uint16_t>(x);
    glyph.y = static_cast<uint16_t>(y);
    glyph.width = static_cast<uint16_t>(width);
    glyph.height = static_cast<uint16_t>(height);
    glyph.xOffset = static_cast<int16_t>(xOffset);
    glyph.yOffset = static_cast<int16_t>(yOffset);
    glyph.xAdvance = static_cast<int16_t>(xAdvance);
    glyph.verticalShift = static_cast<int16_t>(page);
    glyph.cellHeight = -1;
    glyph.channelMask = FontChannelMask(static_cast<uint8_t>(channel));
    if (id == BitmapFont::kDefaultGlyphCode) {
        m_font.defaultGlyph = glyph;
    }
    m_font.SetGlyph(id, std::move(glyph));
}

void FontFileReader::OnKerning(int32_t first, int32_t second, int32_t amount) {
    if (first > 255) {
        return;
    }
    const auto found = m_font.m_glyphs.find(first);
    if (found != m_font.m_glyphs.end()) {
        found->second.kerning.emplace_back(second, amount);
    }
}

// ---------------------------------------------------------------------------------------------
// BitmapFont

BitmapFont::BitmapFont() {
    EnsureSampler();
}

BitmapFont::~BitmapFont() {
    Release();
}

void BitmapFont::EnsureSampler() {
    if (m_sampler != GpuHandle::kNone) {
        return;
    }
    if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
        m_sampler = pool->Create(LinearClampSamplerDescription());
    }
}

int32_t BitmapFont::Load(const std::string& fontFile, const std::string& textureBase, int32_t lineAdjust,
                         int32_t yOffsetAdjust) {
    EnsureSampler();
    std::vector<uint8_t> bytes;
    int32_t result = -1;
    if (ReadFontFile(fontFile, &bytes)) {
        result = Parse(bytes.data(), bytes.size(), lineAdjust, yOffsetAdjust);
    } else {
        LogPrint(kFontLogChannel, "font %s could not be read; its texts are not drawn", fontFile.c_str());
    }
    const std::string texturePath = textureBase + ".dds";
    if (ReadFontFile(texturePath, &bytes)) {
        TextureDescription description;
        description.data = bytes.data();
        description.size = static_cast<uint32_t>(bytes.size());
        Texture* texture = Texture::Create(description);
        if (texture != nullptr) {
            ++texture->refCount;
            SetPageTexture(texture);
        } else {
            LogPrint(kFontLogChannel, "font page %s could not be made into a texture", texturePath.c_str());
        }
    } else {
        LogPrint(kFontLogChannel, "font page %s could not be read", texturePath.c_str());
    }
    m_loaded = true;
    m_failed = result != 0;
    return result;
}

int32_t BitmapFont::Parse(const void* data, size_t size, int32_t lineAdjust, int32_t yOffsetAdjust) {
    FontFileReader reader(*this, lineAdjust, yOffsetAdjust, 0);
    const int32_t result = reader.Read(data, size);
    m_batch = std::make_unique<GlyphBatch>();
    return result;
}

void BitmapFont::LoadCyrillic(int32_t yShift) {
    std::vector<uint8_t> bytes;
    if (!ReadFontFile(kCyrillicFontFile, &bytes)) {
        LogPrint(kFontLogChannel, "font %s could not be read; no Cyrillic glyphs", kCyrillicFontFile);
        return;
    }
    FontFileReader reader(*this, -15, -9, yShift);
    reader.ReadExtra(bytes.data(), bytes.size());
}

void BitmapFont::AddSymbolGlyph(int32_t codePoint, int32_t x, int32_t y) {
    FontGlyph glyph;
    glyph.x = static_cast<uint16_t>(x);
    glyph.y = static_cast<uint16_t>(y);
    glyph.width = kSymbolCell;
    glyph.height = kSymbolCell;
    glyph.xAdvance = kSymbolCell;
    glyph.verticalShift = -7;
    glyph.cellHeight = kSymbolCell;
    glyph.channelMask = 0;
    SetGlyph(codePoint, std::move(glyph));
}

void BitmapFont::SetGlyph(int32_t codePoint, FontGlyph glyph) {
    m_glyphs[codePoint] = std::move(glyph);
}

const FontGlyph* BitmapFont::FindGlyph(int32_t codePoint) const {
    const auto found = m_glyphs.find(codePoint);
    if (found != m_glyphs.end()) {
        return &found->second;
    }
    if (codePoint >= kFontPrivateUseFirst && codePoint <= kFontPrivateUseLast) {
        return &EmptyMarkupGlyph();
    }
    return nullptr;
}

const FontGlyph& BitmapFont::GlyphOrDefault(int32_t codePoint) const {
    const FontGlyph* glyph = FindGlyph(codePoint);
    return glyph != nullptr ? *glyph : defaultGlyph;
}

bool BitmapFont::ReplaceMissingGlyphs(std::u16string& text) const {
    bool replaced = false;
    for (char16_t& c : text) {
        const FontGlyph* glyph = FindGlyph(c);
        if (glyph == nullptr || glyph->verticalShift != 0) {
            c = static_cast<char16_t>(kDefaultGlyphCode);
            replaced = true;
        }
    }
    return replaced;
}

void BitmapFont::BeginDraw(Kestra::EmDrawContext& context, bool setMatrix, bool fixedScreen, int32_t techniqueKind,
                           bool bindSampler, bool setBlend) {
    RenderCommandContext& commands = context.commandContext;
    if (setMatrix) {
        const RenderCommandContext::Viewport& viewport = commands.GetState().viewport;
        ViewState& view = context.viewState;
        view.world = Matrix44::Identity();
        view.view = Matrix44::Identity();
        if (fixedScreen) {
            view.projection = Matrix44::OrthoOffCenter(0.0f, kFontFixedScreenWidth, kFontFixedScreenHeight, 0.0f,
                                                       viewport.minDepth, viewport.maxDepth);
        } else {
            view.projection = Matrix44::OrthoOffCenter(
                static_cast<float>(viewport.x), static_cast<float>(viewport.x + viewport.width),
                static_cast<float>(viewport.y + viewport.height), static_cast<float>(viewport.y), viewport.minDepth,
                viewport.maxDepth);
        }
        view.matrixDirty |= ViewDirty::kAllMatrices;
        Matrix44 transposed;
        GetWorldViewProjectionTransposed(view, &transposed);
        if (commands.HasWriter()) {
            commands.GetSink().SetVertexConstants(0, &transposed.m[0][0], 4);
        }
    }
    switch (techniqueKind) {
    case kTechniqueDecal:
        VertexFormatList::GetInstance().Bind(context, 4);
        TechniqueRegistry::GetInstance().Bind(context, kDecalTechnique);
        break;
    case kTechniqueMultiChannel:
        VertexFormatList::GetInstance().Bind(context, 5);
        TechniqueRegistry::GetInstance().Bind(context, TechniqueRegistry::GetInstance().Find("MultiChannelFont"));
        break;
    case kTechniqueMultiChannelRect:
        VertexFormatList::GetInstance().Bind(context, 5);
        TechniqueRegistry::GetInstance().Bind(context, TechniqueRegistry::GetInstance().Find("MultiChannelFontRect"));
        break;
    default:
        break;
    }
    if (bindSampler) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
            pool->Bind(context, 0, m_sampler);
        }
    }
    if (setBlend && commands.HasWriter()) {
        commands.SetBlend(0, kAlphaBlend);
    }
}

void BitmapFont::SetPageTexture(Texture* texture) {
    // Either way one of the two references (old page, new texture) is dropped.
    Texture::Release(m_texture);
    m_texture = texture;
}

void BitmapFont::BindPage(Kestra::EmDrawContext& context) const {
    Texture::Bind(m_texture, context, 0);
}

void BitmapFont::Release() {
    m_glyphs.clear();
    defaultGlyph = FontGlyph();
    Texture::Release(m_texture);
    m_texture = nullptr;
    if (m_sampler != GpuHandle::kNone) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
            pool->Release(m_sampler);
        }
        m_sampler = GpuHandle::kNone;
    }
    m_loaded = false;
    m_failed = false;
}

// ---------------------------------------------------------------------------------------------
// The two fonts

BitmapFont& GetMainFont() {
    static BitmapFont font;
    return font;
}

BitmapFont& GetRubyFont() {
    static BitmapFont font;
    return font;
}

void AddSymbolGlyphs(BitmapFont& font) {
    const int32_t width = font.textureWidth;
    const int32_t firstRow = font.textureHeight;
    int32_t x = 0;
    int32_t rowTop = firstRow;
    for (const int32_t entry : kFontSymbolTable) {
        if (entry == kFontSymbolEmpty) {
            continue;
        }
        if (entry != kFontSymbolSpace) {
            font.AddSymbolGlyph(entry, x, rowTop);
        }
        x += BitmapFont::kSymbolCell;
        if (x + BitmapFont::kSymbolCell > width) {
            x = 0;
            rowTop += BitmapFont::kSymbolCell;
        }
    }
    const int32_t rows = (rowTop - firstRow) / BitmapFont::kSymbolCell + 1;
    font.textureHeight = static_cast<uint16_t>(firstRow + rows * BitmapFont::kSymbolCell);
}

void LoadFonts() {
    BitmapFont& main = GetMainFont();
    main.Load(BitmapFont::kMainFontFile, BitmapFont::kMainTextureBase, -15, -9);
    AddSymbolGlyphs(main);
    main.LoadCyrillic(main.textureHeight);
    main.textureHeight = static_cast<uint16_t>(main.textureHeight + BitmapFont::kCyrillicRows);
    BitmapFont& ruby = GetRubyFont();
    ruby.Load(BitmapFont::kRubyFontFile, BitmapFont::kRubyTextureBase, -12, -6);
    LogPrint(kFontLogChannel, "fonts loaded: main %zu glyphs (symbols %s, Cyrillic %s), page %ux%u; ruby %zu glyphs",
             main.GlyphCount(), main.FindGlyph(0x2460) != nullptr ? "yes" : "no",
             main.FindGlyph(0x0416) != nullptr || main.FindGlyph(0x0410) != nullptr ? "yes" : "no", main.textureWidth,
             main.textureHeight, ruby.GlyphCount());
}

void UnloadFonts() {
    GetMainFont().Release();
    GetRubyFont().Release();
}

} // namespace Vantor::Velk
