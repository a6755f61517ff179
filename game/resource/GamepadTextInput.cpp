#include "game/resource/GamepadTextInput.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/VertexFormatList.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/LanguageText.h"
#include "game/resource/TextStyle.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/WindowMessageListeners.h"
#include "platform/steam/Callbacks.h"
#include "platform/steam/Steam.h"
#include "platform/steam/Utils.h"

#include <algorithm>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr const char* kTextEntryLogChannel = "TextEntry";
constexpr int32_t kTextEntryBoxFormat = 1;
constexpr int32_t kTextEntryBoxTechnique = 50;
constexpr int32_t kTextEntryBlinkFrames = 30;
constexpr float kTextEntryBoxBorder = 2.0f;
constexpr int32_t kTextEntryWindowStyle = 1;
constexpr int32_t kTextEntryWindowLayer = 0x10010;
constexpr float kTextEntryWindowSeconds = 0.25f;
constexpr int32_t kTextEntryWindowTextStyle = 8;
constexpr float kTextEntryMinimumWidth = 853.0f;
constexpr float kTextEntryFieldX = 320.0f;
constexpr float kTextEntryFieldY = 310.0f;
constexpr float kTextEntryFieldWidth = 640.0f;

} // namespace

// ---------------------------------------------------------------------------------------------
// TextInputField

TextInputField::TextInputField() {
    layout.flags = TextLayout::kFlagPlain;
    WindowMessageListeners::Add(&TextInputField::OnListenerMessage, this);
}

TextInputField::~TextInputField() {
    WindowMessageListeners::Remove(&TextInputField::OnListenerMessage, this);
}

void TextInputField::OnListenerMessage(uint32_t message, uint64_t wParam, int64_t, void* context) {
    static_cast<TextInputField*>(context)->OnWindowMessage(message, wParam);
}

void TextInputField::Touch() {
    caretShown = true;
    blinkCounter = 0;
}

void TextInputField::OnWindowMessage(uint32_t message, uint64_t wParam) {
    const auto length = static_cast<int32_t>(text.size());
    if (message == kKeyDown) {
        switch (wParam) {
        case 0x24: // Home
            caret = 0;
            break;
        case 0x23: // End
            caret = length;
            break;
        case 0x25: // Left
            caret = std::max(caret - 1, 0);
            break;
        case 0x27: // Right
            caret = std::min(caret + 1, length);
            break;
        case 0x2E: // Delete
            if (caret < length) {
                text.erase(static_cast<size_t>(caret), 1);
                Refresh();
            }
            break;
        default:
            return;
        }
        Touch();
        return;
    }
    if (message != kCharacter) {
        return;
    }
    const uint64_t c = wParam;
    if (c == 8) {
        if (caret > 0) {
            text.erase(static_cast<size_t>(caret - 1), 1);
            --caret;
            Refresh();
            Touch();
        }
    } else if (c == 13) {
        submitted = true;
    } else if (c == 27) {
        cancelled = true;
    } else if (c >= 1 && c <= 29) {
        return;
    } else if (c <= 0xFFFF && (maxLength == -1 || length < maxLength)) {
        text.insert(text.begin() + caret, static_cast<char16_t>(c));
        ++caret;
        Refresh();
        Touch();
    }
}

void TextInputField::SetText(const std::u16string& newText) {
    text = newText;
    caret = static_cast<int32_t>(text.size());
    Refresh();
}

void TextInputField::Refresh() {
    const std::string utf8 = WideToUtf8(text);
    text = Utf8ToWide(utf8);
    caret = std::min(caret, static_cast<int32_t>(text.size()));
    layout.SetText(&GetMainFont(), utf8, &GetRubyFont(), false);
}

void TextInputField::Layout() {
    const TextStyle* row = TextStyleTable::Get(textStyle);
    float left = x;
    float top = y;
    float height = 0.0f;
    if (row != nullptr) {
        TextLayout probe;
        probe.flags = layout.flags;
        probe.SetText(&GetMainFont(), "W", &GetRubyFont(), false);
        height = probe.Measure(row->baseCell, row->pitch, row->rubyCell, -1.0f).second * 1.2f;
        switch (row->alignment) {
        case 1:
        case 4:
            left = x - width / 2.0f;
            top = y - height / 2.0f;
            break;
        case 2:
            left = x - width;
            break;
        case 3:
            top = y - height / 2.0f;
            break;
        default:
            break;
        }
    }
    box[0] = left;
    box[1] = top;
    box[2] = left + width;
    box[3] = top + height;
    Refresh();
}

void TextInputField::Draw(Kestra::EmDrawContext& context) {
    const TextStyle* row = TextStyleTable::Get(textStyle);
    if (row == nullptr) {
        return;
    }
    RenderCommandContext& commands = context.commandContext;
    if (commands.HasWriter()) {
        VertexFormatList::GetInstance().Bind(context, kTextEntryBoxFormat);
        TechniqueRegistry::GetInstance().Bind(context, kTextEntryBoxTechnique);
        const float border[4] = {box[0] - kTextEntryBoxBorder, box[1] - kTextEntryBoxBorder,
                                 box[2] + kTextEntryBoxBorder, box[3] + kTextEntryBoxBorder};
        commands.GetSink().FillRect(border, 0xFFFFFFFFu);
        commands.GetSink().FillRect(box, boxColour);
    }
    if (blinkCounter > kTextEntryBlinkFrames) {
        blinkCounter = 0;
        caretShown = !caretShown;
    } else {
        ++blinkCounter;
    }
    layout.caretIndex = static_cast<int16_t>(caretShown ? caret : -1);
    VertexFormatList::GetInstance().Bind(context, 5);
    TechniqueRegistry::GetInstance().Bind(context, TechniqueRegistry::GetInstance().Find("MultiChannelFont"));
    const float position[4] = {x, y, 0.0f, 0.0f};
    switch (row->alignment) {
    case 0:
        layout.DrawLeft(&context, position, row->baseCell, row->pitch, row->rubyCell, row->rubyOffset, row->linePitch,
                        colour, false);
        break;
    case 1:
    case 4:
        layout.DrawMiddleCentered(&context, position, row->baseCell, row->pitch, row->rubyCell, row->rubyOffset,
                                  row->linePitch, colour, false);
        break;
    case 2:
        layout.DrawRight(&context, position, row->baseCell, row->pitch, row->rubyCell, row->rubyOffset,
                         row->linePitch, colour, false);
        break;
    default:
        layout.DrawMiddleLeft(&context, position, row->baseCell, row->pitch, row->rubyCell, row->rubyOffset,
                              row->linePitch, colour, false);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// GamepadTextInput

class GamepadTextInput::DismissCallback final : public Platform::Steam::CallbackBase {
public:
    explicit DismissCallback(GamepadTextInput& owner) : m_owner(owner) {}
    void Run(const void* payload, uint32_t size) override {
        if (payload == nullptr || size < sizeof(Platform::Steam::GamepadTextInputDismissed)) {
            return;
        }
        const auto* dismissed = static_cast<const Platform::Steam::GamepadTextInputDismissed*>(payload);
        m_owner.OnDismissed(dismissed->submitted, dismissed->length);
    }

private:
    GamepadTextInput& m_owner;
};

GamepadTextInput::GamepadTextInput() : m_dismissed(std::make_unique<DismissCallback>(*this)) {
    Platform::Steam::RegisterCallback(m_dismissed.get(), Platform::Steam::kGamepadTextInputDismissed);
    m_window.ReloadFrames();
    InstanceSlot<GamepadTextInput>::SetInstance(this);
}

GamepadTextInput::~GamepadTextInput() {
    m_field.reset();
    if (m_dismissed->RegisteredId() != 0) {
        Platform::Steam::UnregisterCallback(m_dismissed.get());
    }
    InstanceSlot<GamepadTextInput>::ClearInstance(this);
}

GamepadTextInput* GamepadTextInput::GetInstance() {
    return InstanceSlot<GamepadTextInput>::GetInstance();
}

void GamepadTextInput::Show(const std::string& initialText, const std::string& description, int32_t maxLength) {
    m_initialText = Utf8ToWide(initialText);
    m_resultText = m_initialText;
    m_description = Utf8ToWide(description);
    m_maxLength = maxLength;
    m_cleaned = false;
    state = kShowing;
    result = kNone;
    m_field.reset();
    Platform::Steam::Utils* utils = Platform::Steam::GetUtils();
    if (utils != nullptr && utils->IsSteamInBigPictureMode()) {
        const uint32_t limit = maxLength < 0 ? kMaxPlatformTextBytes : static_cast<uint32_t>(maxLength);
        utils->ShowGamepadTextInput(Platform::Steam::GamepadTextInputMode::Normal,
                                    Platform::Steam::GamepadTextLineMode::MultipleLines, description.c_str(), limit,
                                    initialText.c_str());
        state = kWaitingForPlatform;
        return;
    }
    m_window.SetText(description + "\n\n\n\n", kTextEntryWindowTextStyle, true);
    m_window.Open(kTextEntryWindowStyle, kTextEntryWindowLayer, kTextEntryWindowSeconds, 0);
    m_window.inputMode = MessageWindow::kInputControllerOnly;
    m_window.EnsureTargetWidth(kTextEntryMinimumWidth);
    GameInputLock = 1;
    state = kOwnWindow;
}

void GamepadTextInput::OnDismissed(bool submitted, uint32_t length) {
    Platform::Steam::Utils* utils = Platform::Steam::GetUtils();
    if (submitted && length > 0 && utils != nullptr) {
        const uint32_t bytes = std::min(length, kMaxPlatformTextBytes);
        std::vector<char> buffer(static_cast<size_t>(bytes) + 1, '\0');
        if (!utils->GetEnteredGamepadText(buffer.data(), bytes + 1)) {
            LogPrint(kTextEntryLogChannel, "the entered text was longer than %u bytes or unreadable; it is cut", bytes);
        }
        std::u16string wide = Utf8ToWide(buffer.data());
        if (m_maxLength >= 0 && wide.size() > static_cast<size_t>(m_maxLength)) {
            wide.resize(static_cast<size_t>(m_maxLength));
        }
        m_resultText = wide;
        result = kSubmitted;
    } else {
        result = kCancelled;
    }
    state = kDone;
}

void GamepadTextInput::UpdateEntry() {
    if (state != kOwnWindow) {
        return;
    }
    if (!m_field && m_window.GetState() != MessageWindow::kOpening) {
        m_field = std::make_unique<TextInputField>();
        m_field->x = kTextEntryFieldX;
        m_field->y = kTextEntryFieldY;
        m_field->textStyle = m_maxLength < 0 || m_maxLength >= 25 ? 13 : m_maxLength <= 10 ? 7 : 10;
        m_field->Layout();
        m_field->width = kTextEntryFieldWidth;
        m_field->Layout();
        m_field->maxLength = m_maxLength;
        m_field->SetText(m_initialText);
    }
    if (m_field) {
        // Each key is passed on once; Enter wins over Escape.
        if (m_field->cancelled) {
            m_window.pendingDecision = 1;
        }
        if (m_field->submitted) {
            m_window.pendingDecision = 0;
        }
        m_field->cancelled = false;
        m_field->submitted = false;
    }
    if (m_window.IsClosed()) {
        if (m_window.selected == -1 || m_window.GetChosenButton() != 0 || !m_field) {
            m_resultText = m_initialText;
            result = kCancelled;
        } else {
            result = kSubmitted;
            m_resultText = m_field->text;
        }
        state = kDone;
        m_field.reset();
        GameInputLock = 0;
    }
}

void GamepadTextInput::Update() {
    m_window.Update();
    UpdateEntry();
}

void GamepadTextInput::Clean() {
    if (m_cleaned) {
        return;
    }
    std::u16string wide = m_resultText;
    GetMainFont().ReplaceMissingGlyphs(wide);
    std::string utf8 = WideToUtf8(wide);
    ToFullWidthChars(utf8, "[]{}/");
    if (utf8.find_first_not_of(' ') == std::string::npos) {
        utf8.clear();
    }
    m_resultText = Utf8ToWide(utf8);
    m_cleaned = true;
}

std::string GamepadTextInput::GetText() {
    Clean();
    return WideToUtf8(m_resultText);
}

std::u16string GamepadTextInput::GetTextWide() {
    Clean();
    return m_resultText;
}

} // namespace Vantor::Velk
