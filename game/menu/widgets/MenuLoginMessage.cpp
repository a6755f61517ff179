#include "game/menu/widgets/MenuLoginMessage.h"

#include "engine/core/Log.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/MessageTable.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk::Menu {

namespace {

constexpr int32_t kTextStyle = 1;
constexpr int32_t kScreen = 1;

} // namespace

MenuLoginMessage::MenuLoginMessage()
    : StepPart("card login message"), window(std::make_unique<LayoutAnimSlot>()), labels(std::make_unique<TextLabelRegistry>()) {}

MenuLoginMessage::~MenuLoginMessage() = default;

int32_t MenuLoginMessage::AnchorOfMessage(int32_t number) {
    switch (number) {
    case 5:
    case 6:
    case 10:
    case 13:
        return 1;
    case 2:
    case 4:
    case 11:
    case 12:
        return 2;
    case 3:
    case 9:
        return 3;
    default:
        return 0;
    }
}

std::string MenuLoginMessage::TextOfMessage(int32_t number) {
    switch (number) {
    case 4:
        return "[最新版]{さいしんばん}のデータがセーブされているので\nこのマシンでは[使]{つか}えません。";
    case 10:
        return "このゲームではおサイフケータイは[使用]{しよう}できません";
    default:
        break;
    }
    if (AnchorOfMessage(number) == 0) {
        return std::string();
    }
    const std::string label = "CARD_LOGIN_MSG_" + std::to_string(number);
    const std::string& text = MessageTable::GetInstance().GetTextByLabel(label, kMessageFile);
    if (text == label) {
        LogPrint("Menu", "card login message %d: no text labelled %s; shown empty", number, label.c_str());
        return std::string();
    }
    return text;
}

void MenuLoginMessage::Setup() {
    patternFrame = 0;
    window->Create(0, kSheet, kLayoutFile, 0, false);
    window->SetPatternFrame(static_cast<float>(patternFrame));
    for (int32_t i = 0; i < 3; ++i) {
        GetLayoutScenePosition(kSheet, kLayoutFile, 2 + i, anchors[i], true);
    }
}

void MenuLoginMessage::Show(int32_t number) {
    if (window->handle != 0) {
        SetPhase(kOpening);
        message = number;
    }
}

void MenuLoginMessage::Hide() {
    if (window->handle != 0) {
        SetPhase(kClosing);
    }
}

void MenuLoginMessage::UpdateOpening() {
    RunPhase(
        *window,
        [this] {
            window->SetVisible(true);
            window->Play(0.0f, kOpenFrame, false, false);
        },
        [this] {
            const int32_t anchor = AnchorOfMessage(message);
            const std::string text = TextOfMessage(message);
            if (anchor != 0 && !text.empty()) {
                labels->SetLabelStyled(kLabel, text, kScreen, anchors[anchor - 1], kTextStyle, 1.0f, 1.0f, 1.0f,
                                       1.0f);
            }
        },
        kIdle);
}

void MenuLoginMessage::UpdateClosing() {
    RunPhase(
        *window,
        [this] {
            labels->Remove(kLabel);
            window->Play(kOpenFrame, 0.0f, false, false);
        },
        [this] { window->SetVisible(false); }, kIdle);
}

} // namespace Vantor::Velk::Menu
