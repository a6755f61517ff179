#pragma once
// Marquee texts: named one-line texts, each in its own label registry so that it is drawn clipped to
// its own rectangle; a text wider than its box scrolls left at a fixed speed, holds at its end, jumps
// back and holds again, for ever. Owners add their texts once, fit and enable them, update the group
// every frame and draw it from their draw step. Main thread only.

#include "engine/core/Heap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Vantor {
struct Viewport;
}

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class TextLabelRegistry;

// The ticker of one text.
struct alignas(16) MarqueeScroller : HeapObject {
    MarqueeScroller() = default;
    virtual ~MarqueeScroller() = default;

    // One update: clears `fitted`; while enabled waits `waitStart` updates, scrolls by `step` down to
    // `minimum`, waits `waitEnd` updates and starts over at offset 0.
    void Update();

    int32_t enabled = 0;
    int32_t phase = 0; // 0 waiting at the start, 1 scrolling, 2 waiting at the end
    float offset = 0.0f;
    float minimum = 0.0f;
    float step = -1.3f;
    int32_t frameCount = 0;
    int32_t waitStart = 40;
    int32_t waitEnd = 70;
    uint8_t fitted = 0;
    float* output = nullptr; // receives the offset
};

// One text: its registry with the one label `name`, its clip rectangle (left, top, right, bottom in the
// 1280 x 720 layout space) and the scroll offset the label adds to its position.
struct alignas(16) MarqueeText : HeapObject {
    MarqueeText();
    ~MarqueeText();
    MarqueeText(const MarqueeText&) = delete;
    MarqueeText& operator=(const MarqueeText&) = delete;

    std::string name;
    std::unique_ptr<TextLabelRegistry> registry;
    float clipRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float scrollOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<MarqueeScroller> scroller;
};

class MarqueeTextGroup {
public:
    MarqueeTextGroup() = default;
    virtual ~MarqueeTextGroup();
    MarqueeTextGroup(const MarqueeTextGroup&) = delete;
    MarqueeTextGroup& operator=(const MarqueeTextGroup&) = delete;

    // Adds the text (new registry and scroller, zero rectangle and offset) or, for a known name, sets
    // its text, screen, position and style keeping rectangle and scroller; white, style placement.
    void AddText(const std::string& name, std::string_view text, int32_t screen, const float position[4],
                 int32_t styleIndex);
    bool Has(const std::string& name) const;
    // Empty for an unknown name. The per-name operations ignore unknown names.
    std::string GetText(const std::string& name) const;
    // The scroller is not refitted.
    void SetText(const std::string& name, std::string_view text);
    void SetClipRect(const std::string& name, const float rect[4]);
    // The scroller's minimum from the measured text, `extra` and the anchor's shift against the box;
    // neither restarts nor enables the scroller.
    void FitText(const std::string& name, float extra);
    void UpdateScrollEnable(const std::string& name);
    void RestartScroll(const std::string& name);
    void DisableScroll(const std::string& name);
    MarqueeScroller* GetScroller(const std::string& name);
    TextLabelRegistry* GetRegistry(const std::string& name);
    // Every scroller once, in name order.
    void Update();
    // Every text in name order, clipped: with setClip, its rectangle is uploaded for viewport 0 first;
    // without, the rectangle last uploaded stays in force. Nothing while the shader pack is not ready.
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t screen, bool setClip);
    void Clear();
    size_t GetCount() const { return m_texts.size(); }

    // The pixel-shader register that holds the clip rectangle, and its value for a viewport
    // (x + w·left/1280, x + w·right/1280, y + h·top/720, y + h·bottom/720).
    static constexpr uint32_t kClipRegister = 120;
    static void ClipRegisterValue(const Viewport& viewport, const float rect[4], float out[4]);

private:
    MarqueeText* Find(const std::string& name) const;

    std::map<std::string, std::unique_ptr<MarqueeText>, std::less<>> m_texts;
};

} // namespace Vantor::Velk::Menu
