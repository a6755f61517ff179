#include "game/menu/widgets/MenuDrawLayers.h"

#include "engine/core/Log.h"
#include "engine/core/SystemHelpers.h"
#include "game/menu/widgets/TextLabelRegistry.h"

#include <algorithm>
#include <cstdio>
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
    for (int32_t layer : kLayers) {
        m_items[layer].clear();
        auto registry = std::make_unique<TextLabelRegistry>();
        registry->Clear();
        m_registries[layer] = std::move(registry);
    }
}

MenuDrawLayers::~MenuDrawLayers() {
    ResetLayers();
}

MenuDrawLayers& MenuDrawLayers::Instance() {
    static MenuDrawLayers instance;
    return instance;
}

bool MenuDrawLayers::IsLayer(int32_t layer) {
    return std::find(kLayers.begin(), kLayers.end(), layer) != kLayers.end();
}

void MenuDrawLayers::ResetLayers() {
    for (int32_t layer : kLayers) {
        m_items[layer].clear();
        if (TextLabelRegistry* registry = GetRegistry(layer)) {
            registry->Clear();
        }
    }
}

void MenuDrawLayers::DrawLayer(Vantor::Kestra::EmDrawContext& context, int32_t layer) {
    auto found = m_items.find(layer);
    if (found != m_items.end()) {
        // Items may queue more items while they draw; walk by index.
        for (size_t i = 0; i < found->second.size(); ++i) {
            found->second[i]->Draw(context, layer, 0);
        }
    }
    if (TextLabelRegistry* registry = GetRegistry(layer)) {
        registry->Draw(context, 0, 1);
    }
}

void MenuDrawLayers::QueueItem(int32_t layer, DrawItem* item) {
    std::unique_ptr<DrawItem> owned(item);
    if (!IsLayer(layer)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            LogPrint("Menu", "draw layers: item for layer %d dropped (no such layer)", layer);
        }
        return;
    }
    if (owned) {
        m_items[layer].push_back(std::move(owned));
    }
}

void MenuDrawLayers::QueueText(float x, float y, int32_t style, std::string text, int32_t layer, uint32_t colour,
                               float parameterA, float parameterB, bool flag) {
    if (!IsLayer(layer)) {
        QueueItem(layer, nullptr);
        return;
    }
    QueueItem(layer, new LayerTextItem(this, x, y, style, std::move(text), colour, parameterA, parameterB, flag));
}

float MenuDrawLayers::StyleAdjust(int32_t style) {
    static const std::map<int32_t, float> adjust = {{80, 0.0f}, {81, 0.0f}, {85, 6.0f}, {26, 6.0f},
                                                    {34, 4.0f}, {50, 4.0f}, {88, 6.0f}, {36, 4.0f},
                                                    {86, 6.0f}, {27, 6.0f}, {35, 4.0f}, {47, 4.0f}};
    const auto found = adjust.find(style);
    return found != adjust.end() ? found->second : 0.0f;
}

void MenuDrawLayers::DrawText(float x, float y, int32_t style, std::string text, int32_t layer, uint32_t colour,
                              float parameterA, float parameterB, bool flag) {
    Instance().QueueText(x, y + StyleAdjust(style), style, std::move(text), layer, colour, parameterA, parameterB,
                         flag);
}

void MenuDrawLayers::AddLayerLabel(float x, float y, int32_t style, const std::string& text, int32_t layer,
                                   uint32_t colour, float parameterA, float parameterB, bool flag) {
    TextLabelRegistry* registry = GetRegistry(layer);
    if (registry == nullptr) {
        return;
    }
    char name[256];
    std::snprintf(name, sizeof(name), "%d", static_cast<int32_t>(++g_labelCounter));
    const float position[4] = {x, y, 0.0f, 0.0f};
    const auto component = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFFu) * kColourScale; };
    registry->SetLabelStyled(name, text, 0, position, style, component(24), component(16), component(8),
                             component(0));
    if (parameterB > 0.0f) {
        registry->SetFontParams(name, static_cast<int16_t>(static_cast<int32_t>(parameterB)), false);
    }
    if (parameterA > 0.0f) {
        registry->SetMaxWidth(name, static_cast<int16_t>(static_cast<int32_t>(parameterA)));
    }
    if (flag) {
        registry->SetDrawFlag(name, true);
    }
}

TextLabelRegistry* MenuDrawLayers::GetRegistry(int32_t layer) {
    const auto found = m_registries.find(layer);
    return found != m_registries.end() ? found->second.get() : nullptr;
}

size_t MenuDrawLayers::QueuedCount(int32_t layer) const {
    const auto found = m_items.find(layer);
    return found != m_items.end() ? found->second.size() : 0;
}

} // namespace Vantor::Velk::Menu
