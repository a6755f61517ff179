#include "game/menu/widgets/MarqueeTextGroup.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ViewportLayout.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GameShaderPack.h"
#include "game/menu/widgets/TextLabelRegistry.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

namespace {

constexpr float kFitTolerance = 1.1920929e-7f;

} // namespace

void MarqueeScroller::Update() {
    fitted = 0;
    if (enabled != 1) {
        return;
    }
    switch (phase) {
    case 0:
        if (frameCount >= waitStart) {
            phase = 1;
            frameCount = 0;
        } else {
            ++frameCount;
        }
        break;
    case 1:
        offset = std::max(offset + step, minimum);
        if (output != nullptr) {
            *output = offset;
        }
        if (minimum >= offset) {
            phase = 2;
            frameCount = 0;
        }
        break;
    case 2:
        if (frameCount >= waitEnd) {
            phase = 0;
            frameCount = 0;
            offset = 0.0f;
            if (output != nullptr) {
                *output = 0.0f;
            }
        } else {
            ++frameCount;
        }
        break;
    default:
        break;
    }
}

MarqueeText::MarqueeText()
    : registry(std::make_unique<TextLabelRegistry>()), scroller(std::make_unique<MarqueeScroller>()) {
    scroller->output = &scrollOffset[0];
}

MarqueeText::~MarqueeText() = default;

MarqueeTextGroup::~MarqueeTextGroup() {
    Clear();
}

MarqueeText* MarqueeTextGroup::Find(const std::string& name) const {
    const auto found = m_texts.find(name);
    return found != m_texts.end() ? found->second.get() : nullptr;
}

void MarqueeTextGroup::AddText(const std::string& name, std::string_view text, int32_t screen,
                               const float position[4], int32_t styleIndex) {
    MarqueeText* entry = Find(name);
    if (entry == nullptr) {
        std::unique_ptr<MarqueeText> created(new MarqueeText());
        if (created == nullptr) {
            LogPrint("Menu", "marquee: no room for the text \"%s\"", name.c_str());
            return;
        }
        created->name = name;
        entry = created.get();
        m_texts.emplace(name, std::move(created));
    }
    entry->registry->SetLabelStyled(name, text, screen, position, styleIndex, 1.0f, 1.0f, 1.0f, 1.0f);
    entry->registry->SetOffsetSource(name, entry->scrollOffset);
}

bool MarqueeTextGroup::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

std::string MarqueeTextGroup::GetText(const std::string& name) const {
    const MarqueeText* entry = Find(name);
    return entry != nullptr ? entry->registry->GetText(name) : std::string();
}

void MarqueeTextGroup::SetText(const std::string& name, std::string_view text) {
    if (MarqueeText* entry = Find(name)) {
        entry->registry->SetText(name, text);
    }
}

void MarqueeTextGroup::SetClipRect(const std::string& name, const float rect[4]) {
    if (MarqueeText* entry = Find(name)) {
        std::copy(rect, rect + 4, entry->clipRect);
    }
}

void MarqueeTextGroup::FitText(const std::string& name, float extra) {
    MarqueeText* entry = Find(name);
    const TextLabelEntry* label = entry != nullptr ? entry->registry->Find(name) : nullptr;
    if (label == nullptr) {
        LogPrint("Menu", "marquee: FitText for \"%s\", which was never added; nothing fitted", name.c_str());
        return;
    }
    const float width = MeasureTextStyled(label->text, label->styleIndex, false);
    const float anchorShift = label->anchor != nullptr ? label->anchor[0] - entry->clipRect[0] : 0.0f;
    const float overflow = width + extra + anchorShift - (entry->clipRect[2] - entry->clipRect[0]);
    MarqueeScroller& scroller = *entry->scroller;
    scroller.minimum = -std::max(overflow, 0.0f);
    if (scroller.minimum >= -kFitTolerance) {
        scroller.minimum = 0.0f;
    }
    scroller.fitted = 1;
}

void MarqueeTextGroup::UpdateScrollEnable(const std::string& name) {
    if (MarqueeText* entry = Find(name)) {
        entry->scroller->enabled = entry->scroller->minimum < 0.0f ? 1 : 0;
    }
}

void MarqueeTextGroup::RestartScroll(const std::string& name) {
    if (MarqueeText* entry = Find(name)) {
        MarqueeScroller& scroller = *entry->scroller;
        scroller.phase = 0;
        scroller.frameCount = 0;
        scroller.offset = 0.0f;
        if (scroller.output != nullptr) {
            *scroller.output = 0.0f;
        }
    }
}

void MarqueeTextGroup::DisableScroll(const std::string& name) {
    if (MarqueeText* entry = Find(name)) {
        entry->scroller->enabled = 0;
    }
}

MarqueeScroller* MarqueeTextGroup::GetScroller(const std::string& name) {
    MarqueeText* entry = Find(name);
    return entry != nullptr ? entry->scroller.get() : nullptr;
}

TextLabelRegistry* MarqueeTextGroup::GetRegistry(const std::string& name) {
    MarqueeText* entry = Find(name);
    return entry != nullptr ? entry->registry.get() : nullptr;
}

void MarqueeTextGroup::Update() {
    for (auto& [name, entry] : m_texts) {
        entry->scroller->Update();
    }
}

void MarqueeTextGroup::ClipRegisterValue(const Viewport& viewport, const float rect[4], float out[4]) {
    const auto x = static_cast<float>(viewport.x);
    const auto y = static_cast<float>(viewport.y);
    const auto width = static_cast<float>(viewport.width);
    const auto height = static_cast<float>(viewport.height);
    out[0] = x + width * rect[0] / 1280.0f;
    out[1] = x + width * rect[2] / 1280.0f;
    out[2] = y + height * rect[1] / 720.0f;
    out[3] = y + height * rect[3] / 720.0f;
}

void MarqueeTextGroup::Draw(Vantor::Kestra::EmDrawContext& context, int32_t screen, bool setClip) {
    GameShaderPack* shaders = GameShaderPack::GetInstance();
    if (shaders == nullptr || shaders->IsReady() == 0) {
        return;
    }
    for (auto& [name, entry] : m_texts) {
        if (setClip) {
            const Application* application = Application::GetInstance();
            const Viewport viewport = application != nullptr ? application->GetViewport(0) : Viewport{};
            float value[4];
            ClipRegisterValue(viewport, entry->clipRect, value);
            context.commandContext.GetSink().SetPixelConstants(kClipRegister, value, 1);
        }
        entry->registry->Draw(context, screen, true, true);
    }
}

void MarqueeTextGroup::Clear() {
    for (auto& [name, entry] : m_texts) {
        entry->registry->Clear();
    }
    m_texts.clear();
}

} // namespace Vantor::Velk::Menu
