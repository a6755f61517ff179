#include "game/menu/widgets/MenuDrawLayers.h"

#include "engine/core/Log.h"
#include "engine/core/SystemHelpers.h"
#include "game/menu/widgets/TextLabelRegistry.h"

#include <charconv>
#include <utility>

namespace Vantor::Velk::Menu {

namespace {
uint32_t g_labelCounter = 0;
constexpr float kColourScale = 0.003921569f;
} // namespace

LayerTextItem::LayerTextItem(MenuDrawLayers* owner, float x, float y, int32_t style, std::string text,
                             uint32_t colour, float parameterA, float parameterB, bool flag)
    : x(x), y(y), text(std::move(text)), style(style), owner(owner), colour(colour), parameterA(parameterA),
      parameterB(parameterB), flag(flag) {}

void LayerTextItem::Draw(Vantor::Kestra::EmDrawContext&, int32_t layer, int32_t) {
    owner->AddLayerLabel(x, y, style, text, layer, colour, parameterA, parameterB, flag);
}

MenuDrawLayers::MenuDrawLayers() : m_spare(std::make_unique<TextLabelRegistry>()) {
    for (std::unique_ptr<TextLabelRegistry>& registry : m_registries) {
        registry = std::make_unique<TextLabelRegistry>();
        registry->Clear();
    }
}

MenuDrawLayers::~MenuDrawLayers() {
    ResetLayers();
}

void MenuDrawLayers::ResetLayers() {
    for (size_t slot = 0; slot < kLayerCount; ++slot) {
        // Deleting an item may not queue another: take the list first.
        std::vector<QueuedItem> items;
        items.swap(m_items[slot]);
        for (const QueuedItem& queued : items) {
            if (!queued.pooled) {
                delete queued.item;
            }
        }
        items.clear();
        if (m_items[slot].empty()) {
            m_items[slot].swap(items); // keep the list's storage for the next frame
        }
        m_registries[slot]->Clear();
    }
    m_textsInUse = 0;
    m_singlePass = false;
    m_drawnInPass.fill(false);
}

void MenuDrawLayers::BeginSinglePass() {
    m_singlePass = true;
    if (++m_passNumber == 0) {
        m_passNumber = 1;
    }
    m_drawnInPass.fill(false);
}

void MenuDrawLayers::DrawLayer(Vantor::Kestra::EmDrawContext& context, int32_t layer) {
    const int32_t slot = SlotOf(layer);
    if (slot < 0) {
        return;
    }
    if (m_singlePass) {
        m_drawnInPass[static_cast<size_t>(slot)] = true;
    }
    // Items may queue more items while they draw; walk by index.
    std::vector<QueuedItem>& items = m_items[static_cast<size_t>(slot)];
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].pooled) {
            static_cast<LayerTextItem*>(items[i].item)->Draw(context, layer, 0); // no dispatch
        } else {
            items[i].item->Draw(context, layer, 0);
        }
    }
    m_registries[static_cast<size_t>(slot)]->Draw(context, 0, 1);
}

void MenuDrawLayers::QueueItem(int32_t layer, DrawItem* item) {
    std::unique_ptr<DrawItem> owned(item);
    const int32_t slot = SlotOf(layer);
    if (slot < 0) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            LogPrint("Menu", "draw layers: item for layer %d dropped (no such layer)", layer);
        }
        return;
    }
    if (owned) {
        m_items[static_cast<size_t>(slot)].push_back(QueuedItem{owned.get(), false});
        owned.release();
    }
}

void MenuDrawLayers::QueueText(float x, float y, int32_t style, std::string_view text, int32_t layer, uint32_t colour,
                               float parameterA, float parameterB, bool flag) {
    const int32_t slot = SlotOf(layer);
    if (slot < 0) {
        QueueItem(layer, nullptr);
        return;
    }
    if (m_singlePass && m_drawnInPass[static_cast<size_t>(slot)]) {
        return;
    }
    if (m_textsInUse == m_textPool.size()) {
        m_textPool.push_back(
            std::make_unique<LayerTextItem>(this, 0.0f, 0.0f, 0, std::string(), 0u, 0.0f, 0.0f, false));
    }
    LayerTextItem& item = *m_textPool[m_textsInUse];
    item.x = x;
    item.y = y;
    item.style = style;
    item.text.assign(text.data(), text.size());
    item.colour = colour;
    item.parameterA = parameterA;
    item.parameterB = parameterB;
    item.flag = flag;
    m_items[static_cast<size_t>(slot)].push_back(QueuedItem{&item, true});
    ++m_textsInUse;
}

float MenuDrawLayers::StyleAdjust(int32_t style) {
    switch (style) {
    case 26:
    case 27:
    case 85:
    case 86:
    case 88:
        return 6.0f;
    case 34:
    case 35:
    case 36:
    case 47:
    case 50:
        return 4.0f;
    default:
        return 0.0f; // 80 and 81 included
    }
}

void MenuDrawLayers::DrawText(float x, float y, int32_t style, std::string_view text, int32_t layer, uint32_t colour,
                              float parameterA, float parameterB, bool flag) {
    Instance().QueueText(x, y + StyleAdjust(style), style, text, layer, colour, parameterA, parameterB, flag);
}

void MenuDrawLayers::AddLayerLabel(float x, float y, int32_t style, const std::string& text, int32_t layer,
                                   uint32_t colour, float parameterA, float parameterB, bool flag) {
    TextLabelRegistry* registry = GetRegistry(layer);
    if (registry == nullptr) {
        return;
    }
    char digits[16];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof(digits), static_cast<int32_t>(++g_labelCounter));
    const std::string_view name(digits, static_cast<size_t>(written.ptr - digits));
    const float position[4] = {x, y, 0.0f, 0.0f};
    const auto component = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFFu) * kColourScale; };
    TextLabelEntry* entry = registry->SetLabelStyled(name, text, 0, position, style, component(24), component(16),
                                                     component(8), component(0));
    if (entry == nullptr) {
        return;
    }
    if (parameterB > 0.0f) {
        entry->wrapWidth = static_cast<int16_t>(static_cast<int32_t>(parameterB));
        entry->flattenLineBreaks = 0;
    }
    if (parameterA > 0.0f) {
        entry->maxWidth = static_cast<int16_t>(static_cast<int32_t>(parameterA));
    }
    if (flag) {
        entry->plainFlag = 1;
    }
}

TextLabelRegistry* MenuDrawLayers::GetRegistry(int32_t layer) {
    const int32_t slot = SlotOf(layer);
    return slot >= 0 ? m_registries[static_cast<size_t>(slot)].get() : nullptr;
}

size_t MenuDrawLayers::QueuedCount(int32_t layer) const {
    const int32_t slot = SlotOf(layer);
    return slot >= 0 ? m_items[static_cast<size_t>(slot)].size() : 0;
}

} // namespace Vantor::Velk::Menu
