#pragma once
// The menus' per-frame queue of drawables and texts on numbered draw layers (0-8 and the overlay
// layers 0x10004-0x10006). Parts queue texts while they update and draw; the scene draws each layer
// in ascending order (DrawLayer: the queued items, then the layer's labels) and throws everything
// away after the last layer (ResetLayers). One instance for the process (Instance). Main thread only.

#include "engine/core/Heap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class TextLabelRegistry;

// Something drawn on a layer: deleted through its virtual destructor by its owner.
class DrawItem : public Vantor::HeapObject {
public:
    DrawItem() = default;
    virtual ~DrawItem() = default;
    DrawItem(const DrawItem&) = delete;
    DrawItem& operator=(const DrawItem&) = delete;

    virtual void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer, int32_t argument) = 0;
};

class MenuDrawLayers;

// A text queued for one frame: drawn, it becomes a label of the layer it is drawn for. The layers
// keep the text items they make and reuse them frame after frame.
class LayerTextItem final : public DrawItem {
public:
    LayerTextItem(MenuDrawLayers* owner, float x, float y, int32_t style, std::string text, uint32_t colour,
                  float parameterA, float parameterB, bool flag);

    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer, int32_t argument) override;

    float x;
    float y; // the style adjustment included
    std::string text;
    int32_t style;
    MenuDrawLayers* owner;
    uint32_t colour;
    float parameterA;
    float parameterB;
    bool flag;
};

class MenuDrawLayers {
public:
    static constexpr size_t kLayerCount = 12;
    static constexpr std::array<int32_t, kLayerCount> kLayers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0x10004, 0x10005, 0x10006};
    static constexpr int32_t kOrdinaryLayerCount = 9;

    MenuDrawLayers();
    virtual ~MenuDrawLayers();
    MenuDrawLayers(const MenuDrawLayers&) = delete;
    MenuDrawLayers& operator=(const MenuDrawLayers&) = delete;

    // The process-wide instance, made on first use (inline: one instance for the whole program).
    static MenuDrawLayers& Instance() {
        static MenuDrawLayers instance;
        return instance;
    }
    static bool IsLayer(int32_t layer) { return SlotOf(layer) >= 0; }

    // Deletes every queued item and clears every layer's labels; ends a single pass.
    void ResetLayers();
    // Starts a pass that draws each layer at most once and ends with ResetLayers: a text queued (QueueText)
    // for a layer already drawn in it could never be drawn, and is dropped at once.
    void BeginSinglePass();
    // False when a text queued for the layer now would be dropped as above.
    bool AcceptsText(int32_t layer) const {
        if (!m_singlePass) {
            return true;
        }
        const int32_t slot = SlotOf(layer);
        return slot < 0 || !m_drawnInPass[static_cast<size_t>(slot)];
    }
    // A number of the single pass under way, new for each pass (never 0); 0 outside a pass. Nothing
    // loads while a pass draws, so what is looked up once in a pass holds to its end.
    uint32_t SinglePassNumber() const { return m_singlePass ? m_passNumber : 0; }
    // Draws the layer's items in queue order, then its labels (screen 0).
    void DrawLayer(Vantor::Kestra::EmDrawContext& context, int32_t layer);
    // Appends a text item to the layer (a layer outside the twelve is dropped with a log line).
    void QueueText(float x, float y, int32_t style, std::string_view text, int32_t layer, uint32_t colour,
                   float parameterA, float parameterB, bool flag);
    // Appends an item to the layer; the queue owns it (deleted at once for a layer outside the twelve).
    void QueueItem(int32_t layer, DrawItem* item);
    // QueueText on the instance with the style's vertical adjustment added to y.
    static void DrawText(float x, float y, int32_t style, std::string_view text, int32_t layer, uint32_t colour,
                         float parameterA, float parameterB, bool flag);
    // The vertical adjustment of a text style (0 for styles without one).
    static float StyleAdjust(int32_t style);
    // Adds one label, named by the process-wide label counter, to the layer's registry.
    void AddLayerLabel(float x, float y, int32_t style, const std::string& text, int32_t layer, uint32_t colour,
                       float parameterA, float parameterB, bool flag);

    // The layer's registry, or null for a layer outside the twelve.
    TextLabelRegistry* GetRegistry(int32_t layer);
    TextLabelRegistry& GetSpareRegistry() { return *m_spare; }
    size_t QueuedCount(int32_t layer) const;

private:
    // One queued item; text items from the pool are handed back at the reset, others deleted.
    struct QueuedItem {
        DrawItem* item;
        bool pooled;
    };

    // Position of the layer in kLayers, or -1.
    static constexpr int32_t SlotOf(int32_t layer) {
        if (layer >= 0 && layer < kOrdinaryLayerCount) {
            return layer;
        }
        for (size_t slot = kOrdinaryLayerCount; slot < kLayerCount; ++slot) {
            if (kLayers[slot] == layer) {
                return static_cast<int32_t>(slot);
            }
        }
        return -1;
    }

    std::array<std::vector<QueuedItem>, kLayerCount> m_items;
    std::array<std::unique_ptr<TextLabelRegistry>, kLayerCount> m_registries;
    std::unique_ptr<TextLabelRegistry> m_spare;
    // Text items made so far; the first m_textsInUse are queued this frame.
    std::vector<std::unique_ptr<LayerTextItem>> m_textPool;
    size_t m_textsInUse = 0;
    // Within a single pass: the layers drawn so far.
    bool m_singlePass = false;
    uint32_t m_passNumber = 0;
    std::array<bool, kLayerCount> m_drawnInPass{};
};

} // namespace Vantor::Velk::Menu
