#include "game/resource/MessageWindow.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexFormatList.h"
#include "game/battle/TouchTracker.h"
#include "game/data/ControllerKeyMap.h"
#include "game/data/SaveCommonData.h"
#include "game/menu/tutorial/TutorialManager.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/CpkBinderManager.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/SoundManager.h"
#include "game/resource/TextStyle.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kWindowLogChannel = "MessageWindow";
constexpr int32_t kWindowNone = MessageWindow::kNoButton;
constexpr float kWindowCentreX = 640.0f;
constexpr float kWindowCentreY = 360.0f;
constexpr float kWindowOpenWidth = 256.0f;
constexpr float kWindowOpenHeight = 128.0f;
constexpr int32_t kWindowMeasureStyle = 1;
constexpr float kWindowWrapWidth = 700.0f;
constexpr float kWindowWrapTrigger = 900.0f;
constexpr int32_t kWindowDimmerFormat = 1;
constexpr int32_t kWindowDimmerTechnique = 50;
constexpr uint32_t kWindowTriangleList = 4;

struct WindowStyleRow {
    int32_t buttons[3];
    int32_t defaultButton;
    int32_t frame;
    int32_t cancelButton; // 12: the cancel key does nothing
    int32_t cancelSound;  // -1 none
};

constexpr WindowStyleRow kWindowStyles[MessageWindow::kStyleCount] = {
    {{2, kWindowNone, kWindowNone}, 2, 0, 2, MessageWindow::kSoundDecide},
    {{0, 1, kWindowNone}, 0, 0, 1, MessageWindow::kSoundCancel},
    {{3, 4, kWindowNone}, 3, 0, 4, MessageWindow::kSoundCancel},
    {{0, 1, kWindowNone}, kWindowNone, 1, 1, MessageWindow::kSoundCancel},
    {{11, 6, 5}, 11, 0, 5, MessageWindow::kSoundCancel},
    {{8, kWindowNone, kWindowNone}, 8, 0, 8, -1},
    {{9, 10, kWindowNone}, 9, 0, 10, MessageWindow::kSoundCancel},
    {{kWindowNone, kWindowNone, kWindowNone}, kWindowNone, 0, kWindowNone, -1},
    {{kWindowNone, kWindowNone, kWindowNone}, kWindowNone, 1, kWindowNone, -1},
    {{0, 1, kWindowNone}, 1, 0, 1, MessageWindow::kSoundCancel},
    {{6, 5, kWindowNone}, 5, 0, 5, MessageWindow::kSoundCancel},
};

// The sound a chosen button makes: cancel for the negative choices, none for 7 and 8.
int32_t ChoiceSound(int32_t buttonId) {
    switch (buttonId) {
    case 1:
    case 4:
    case 5:
    case 10:
        return MessageWindow::kSoundCancel;
    case 7:
    case 8:
        return -1;
    default:
        return MessageWindow::kSoundDecide;
    }
}

// The common window and the notice window are each held in a slot of their own.
struct CommonWindowTag;
struct NoticeWindowTag;
using CommonWindowSlot = InstanceSlot<MessageWindow, CommonWindowTag>;
using NoticeWindowSlot = InstanceSlot<MessageWindow, NoticeWindowTag>;

} // namespace

// ---------------------------------------------------------------------------------------------
// NineSliceFrame

NineSliceFrame::NineSliceFrame(Texture* texture) : m_texture(texture) {
    for (int i = 0; i < 3; ++i) {
        const float cuts[4] = {0.0f, 0.33f, 0.66f, 1.0f};
        std::memcpy(uEdges[i], cuts, sizeof(cuts));
        std::memcpy(vEdges[i], cuts, sizeof(cuts));
        std::memset(xEdges[i], 0, sizeof(xEdges[i]));
        std::memset(yEdges[i], 0, sizeof(yEdges[i]));
    }
}

std::unique_ptr<NineSliceFrame> NineSliceFrame::Create(Texture* texture) {
    return std::unique_ptr<NineSliceFrame>(new NineSliceFrame(texture));
}

NineSliceFrame::~NineSliceFrame() {
    Texture::Release(m_texture);
}

void NineSliceFrame::SetWindowEdges() {
    const float rows[3][4] = {{0.0f, 0.19f, 0.2f, 1.0f}, {0.0f, 0.3f, 0.6f, 1.0f}, {0.0f, 0.8f, 0.81f, 1.0f}};
    const float columns[4] = {0.0f, 0.49f, 0.51f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(uEdges[i], rows[i], sizeof(rows[i]));
        std::memcpy(vEdges[i], columns, sizeof(columns));
    }
}

void NineSliceFrame::Draw(Kestra::EmDrawContext& context, float left, float top, float right, float bottom) {
    const float w = m_texture != nullptr ? static_cast<float>(m_texture->width) : 0.0f;
    const float h = m_texture != nullptr ? static_cast<float>(m_texture->height) : 0.0f;
    for (int r = 0; r < 3; ++r) {
        const float* u = uEdges[r];
        xEdges[r][0] = left;
        xEdges[r][1] = left + (u[1] - u[0]) * w;
        xEdges[r][2] = right - (u[3] - u[2]) * w;
        xEdges[r][3] = right;
    }
    for (int c = 0; c < 3; ++c) {
        const float* v = vEdges[c];
        yEdges[c][0] = top;
        yEdges[c][1] = top + (v[1] - v[0]) * h;
        yEdges[c][2] = bottom - (v[3] - v[2]) * h;
        yEdges[c][3] = bottom;
    }
    size_t at = 0;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            const float x0 = xEdges[r][c];
            const float x1 = xEdges[r][c + 1];
            const float y0 = yEdges[c][r];
            const float y1 = yEdges[c][r + 1];
            const float u0 = uEdges[r][c];
            const float u1 = uEdges[r][c + 1];
            const float v0 = vEdges[c][r];
            const float v1 = vEdges[c][r + 1];
            const Vertex topLeft{x0, y0, 0.0f, 0xFFFFFFFFu, u0, v0};
            const Vertex topRight{x1, y0, 0.0f, 0xFFFFFFFFu, u1, v0};
            const Vertex bottomLeft{x0, y1, 0.0f, 0xFFFFFFFFu, u0, v1};
            const Vertex bottomRight{x1, y1, 0.0f, 0xFFFFFFFFu, u1, v1};
            vertices[at++] = topLeft;
            vertices[at++] = topRight;
            vertices[at++] = bottomLeft;
            vertices[at++] = bottomLeft;
            vertices[at++] = topRight;
            vertices[at++] = bottomRight;
        }
    }
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    void* data = writer->AllocateAligned(static_cast<uint32_t>(sizeof(vertices)), 16);
    if (data == nullptr) {
        return;
    }
    std::memcpy(data, vertices.data(), sizeof(vertices));
    Texture::Bind(m_texture, context, 0);
    RenderPackets::WriteDrawUser(*writer, kWindowTriangleList, kVertexCount / 3, sizeof(Vertex), data);
}

// ---------------------------------------------------------------------------------------------
// MessageWindow: set-up and frames

MessageWindow::MessageWindow() : m_state(StepState::Create()), m_subStep(StepState::Create()) {
    if (!m_state) {
        m_state = std::make_shared<StepState>();
    }
    if (!m_subStep) {
        m_subStep = std::make_shared<StepState>();
    }
    m_state->link = m_subStep;
}

MessageWindow::~MessageWindow() {
    ReleaseFrameFiles();
    for (LayoutAnimHandle& button : m_buttons) {
        LayoutAnim::Release(&button);
    }
    CommonWindowSlot::ClearInstance(this);
    NoticeWindowSlot::ClearInstance(this);
}

MessageWindow* MessageWindow::GetCommon() {
    return CommonWindowSlot::GetInstance();
}

MessageWindow* MessageWindow::GetNotice() {
    return NoticeWindowSlot::GetInstance();
}

void MessageWindow::SetShared(MessageWindow* common, MessageWindow* notice) {
    CommonWindowSlot::SetInstance(common);
    NoticeWindowSlot::SetInstance(notice);
}

void MessageWindow::ReleaseFrameFiles() {
    for (FileHandle*& file : m_frameFiles) {
        if (file != nullptr) {
            FileLoader::GetInstance().Release(file);
            file->Destroy();
            file = nullptr;
        }
    }
}

void MessageWindow::RequestFrameFiles() {
    ReleaseFrameFiles();
    for (size_t i = 0; i < m_frameFiles.size(); ++i) {
        m_frameFiles[i] = FileLoader::GetInstance().Request(kFramePaths[i], kFileRequestFlags, nullptr, 0, 0);
        if (m_frameFiles[i] == nullptr) {
            LogPrint(kWindowLogChannel, "frame image %s could not be requested", kFramePaths[i]);
        }
    }
}

bool MessageWindow::AreFrameFilesLoaded() const {
    if (const NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance()) {
        if (registry->PendingCount() != 0) {
            return false;
        }
    }
    for (FileHandle* file : m_frameFiles) {
        if (file != nullptr && file->GetState() == 4) {
            return false;
        }
    }
    return true;
}

void MessageWindow::BuildFrame(int32_t index, const void* data, int64_t size) {
    m_frames[index].reset();
    if (data == nullptr || size <= 0 || size > INT32_MAX) {
        LogPrint(kWindowLogChannel, "frame image %s is missing; that frame is not drawn", kFramePaths[index]);
        return;
    }
    TextureDescription description;
    description.data = data;
    description.size = static_cast<uint32_t>(size);
    Texture* texture = Texture::Create(description);
    if (texture == nullptr) {
        LogPrint(kWindowLogChannel, "frame image %s is not a texture; that frame is not drawn", kFramePaths[index]);
        return;
    }
    ++texture->refCount;
    m_frames[index] = NineSliceFrame::Create(texture);
    m_frames[index]->SetWindowEdges();
}

void MessageWindow::BuildFrames() {
    if (m_frameFiles[0] == nullptr) {
        return;
    }
    for (int32_t i = 0; i < 2; ++i) {
        FileHandle* file = m_frameFiles[i];
        const bool loaded = file != nullptr && file->GetState() == 6;
        BuildFrame(i, loaded ? file->GetData() : nullptr, loaded ? file->GetSize() : 0);
    }
    ReleaseFrameFiles();
}

void MessageWindow::ReloadFrames() {
    ReleaseFrameFiles();
    for (int32_t i = 0; i < 2; ++i) {
        m_frames[i].reset();
        FileHandle* file = FileHandle::Create();
        if (file == nullptr) {
            continue;
        }
        const bool loaded = file->OpenSync(kFramePaths[i], kFileRequestFlags, nullptr, 0) == 1;
        BuildFrame(i, loaded ? file->GetData() : nullptr, loaded ? file->GetSize() : 0);
        file->Destroy();
    }
}

// ---------------------------------------------------------------------------------------------
// Text

void MessageWindow::MeasureTarget(const std::string& text) {
    m_targetWidth = 0.0f;
    m_targetHeight = 0.0f;
    const TextStyle* row = TextStyleTable::Get(m_textStyle);
    if (m_fitToText && row != nullptr) {
        auto size = m_text.Measure(row->baseCell, row->pitch, row->rubyCell, row->linePitch);
        const SaveCommonData* common = SaveCommonData::GetInstance();
        const bool japanese = common == nullptr || common->GetLanguage() == 0;
        if (!japanese && text.find('\n') == std::string::npos && size.first >= kWindowWrapTrigger) {
            m_text.wrapWidth = static_cast<int16_t>(kWindowWrapWidth);
            size = m_text.Measure(row->baseCell, row->pitch, row->rubyCell, row->linePitch);
        }
        m_targetWidth = size.first;
        m_targetHeight = size.second;
    }
    m_targetWidth = std::max(m_targetWidth + 100.0f, 512.0f);
    m_targetHeight = std::max(m_targetHeight + 100.0f, 256.0f);
}

void MessageWindow::SetText(const std::string& text, int32_t textStyle, bool fitToText) {
    if (textStyle != -1 && TextStyleTable::Get(textStyle) == nullptr) {
        LogPrint(kWindowLogChannel, "text style %d is outside 0..101; the text is not set", textStyle);
        return;
    }
    m_textStyle = textStyle;
    m_text.SetText(&GetMainFont(), text, &GetRubyFont(), false);
    m_text.wrapWidth = 0;
    m_text.maxWidth = 0;
    m_fitToText = fitToText;
    MeasureTarget(text);
}

void MessageWindow::SetTextOnly(const std::string& text) {
    m_text.SetText(&GetMainFont(), text, &GetRubyFont(), false);
}

std::pair<int32_t, int32_t> MessageWindow::MeasureText(const std::string& text) const {
    TextLayout layout;
    layout.SetText(&GetMainFont(), text, &GetRubyFont(), false);
    const TextStyle* row = TextStyleTable::Get(kWindowMeasureStyle);
    auto size = layout.Measure(row->baseCell, row->pitch, row->rubyCell, row->linePitch);
    const SaveCommonData* common = SaveCommonData::GetInstance();
    const bool japanese = common == nullptr || common->GetLanguage() == 0;
    if (!japanese && text.find('\n') == std::string::npos && size.first >= kWindowWrapTrigger) {
        layout.wrapWidth = static_cast<int16_t>(kWindowWrapWidth);
        size = layout.Measure(row->baseCell, row->pitch, row->rubyCell, row->linePitch);
    }
    return {static_cast<int32_t>(std::max(size.first + 100.0f, 512.0f)),
            static_cast<int32_t>(std::max(size.second + 100.0f, 256.0f))};
}

// ---------------------------------------------------------------------------------------------
// Running

int32_t MessageWindow::ButtonOfSlot(int32_t windowStyle, int32_t slot) {
    if (windowStyle < 0 || windowStyle >= kStyleCount || slot < 0 || slot > 2) {
        return kNoButton;
    }
    return kWindowStyles[windowStyle].buttons[slot];
}

int32_t MessageWindow::DefaultButtonOf(int32_t windowStyle) {
    return windowStyle >= 0 && windowStyle < kStyleCount ? kWindowStyles[windowStyle].defaultButton : kNoButton;
}

int32_t MessageWindow::SlotOfButton(int32_t buttonId) const {
    if (buttonId < 0 || buttonId == kNoButton) {
        return -1;
    }
    for (int32_t slot = 0; slot < 3; ++slot) {
        if (ButtonOfSlot(style, slot) == buttonId) {
            return slot;
        }
    }
    return -1;
}

int32_t MessageWindow::GetChosenButton() const {
    return selected == -1 ? kNoButton : ButtonOfSlot(style, selected);
}

void MessageWindow::SetState(int32_t state) {
    m_state->SetStep(state);
}

void MessageWindow::NextSubStep() {
    m_subStep->SetStep(m_subStep->currentStep + 1);
}

bool MessageWindow::Open(int32_t windowStyle, int32_t layer, float seconds, uint32_t dimmerColour) {
    if (windowStyle < 0 || windowStyle >= kStyleCount) {
        LogPrint(kWindowLogChannel, "style %d is outside 0..10; the window does not open", windowStyle);
        return false;
    }
    if (m_frameFiles[0] != nullptr) {
        BuildFrames();
    }
    style = windowStyle;
    m_layer = layer;
    defaultButton = DefaultButtonOf(windowStyle);
    selected = -1;
    m_frameIndex = kWindowStyles[windowStyle].frame;
    if (GetState() == kOpen) {
        SetState(kIdle);
    }
    RemoveButtons();
    m_duration = static_cast<int32_t>(seconds * 60.0f);
    m_dimmerColour = dimmerColour;
    m_width = 0.0f;
    m_height = 0.0f;
    inputMode = kInputKeysAndPad;
    pendingDecision = kNoButton;
    SetState(kOpening);
    return true;
}

void MessageWindow::Close() {
    if (GetState() == kOpen) {
        SetState(kIdle);
    }
    RemoveButtons();
    SetState(kClosing);
}

void MessageWindow::Update() {
    switch (GetState()) {
    case kOpening:
        UpdateOpening();
        break;
    case kOpen:
        UpdateInput();
        break;
    case kClosing:
        UpdateClosing();
        break;
    default:
        break;
    }
}

void MessageWindow::UpdateOpening() {
    const int32_t half = m_duration / 2;
    switch (GetSubStep()) {
    case 0:
        m_counter = 0;
        if (m_duration < 2) {
            m_width = m_targetWidth; // nothing to animate: full size at once
            m_height = m_targetHeight;
            m_subStep->SetStep(3);
            break;
        }
        m_width = kWindowOpenWidth;
        m_height = kWindowOpenHeight;
        NextSubStep();
        break;
    case 1:
        ++m_counter;
        m_width = (m_targetWidth - kWindowOpenWidth) * static_cast<float>(m_counter) / static_cast<float>(half) +
                  kWindowOpenWidth;
        if (m_counter >= half) {
            m_width = m_targetWidth;
            NextSubStep();
        }
        break;
    case 2:
        ++m_counter;
        m_height = static_cast<float>(m_counter - half) * (m_targetHeight - kWindowOpenHeight) /
                       static_cast<float>(half) +
                   kWindowOpenHeight;
        if (m_counter >= m_duration) {
            m_height = m_targetHeight;
            NextSubStep();
        }
        break;
    default:
        SetState(kOpen);
        break;
    }
}

LayoutAnimHandle MessageWindow::CreateButtonAnim(int32_t buttonId) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(0, kButtonSheet, kButtonLayoutFile, buttonId) : 0;
}

bool MessageWindow::HitTestButtonAnim(LayoutAnimHandle handle, float x, float y) const {
    return LayoutAnim::HitTest(handle, x, y) != 0;
}

void MessageWindow::CreateButtons() {
    m_buttonCount = 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        const int32_t id = ButtonOfSlot(style, slot);
        if (id == kNoButton) {
            continue;
        }
        LayoutAnim::Release(&m_buttons[id]);
        m_buttons[id] = CreateButtonAnim(id);
        if (m_buttons[id] == 0) {
            LogPrint(kWindowLogChannel, "button %d could not be made; it counts as shown", id);
        }
        if (LayoutAnim* record = LayoutAnim::FromHandle(m_buttons[id])) {
            record->flags &= ~LayoutAnimFlag::Loop;
        }
        LayoutAnim::SeekRange(m_buttons[id], 0.0f, 9.0f);
        LayoutAnim::SetLayer(m_buttons[id], m_layer);
        LayoutAnim::SetVisible(m_buttons[id], true);
        ++m_buttonCount;
    }
    const float bases[3] = {640.0f, 890.0f, 1140.0f};
    const auto n = static_cast<float>(m_buttonCount);
    for (int32_t slot = 0; slot < 3; ++slot) {
        const int32_t id = ButtonOfSlot(style, slot);
        if (id == kNoButton) {
            continue;
        }
        float x = bases[slot] - (n * 250.0f - 250.0f) / 2.0f;
        float y = m_height / 2.0f + 360.0f;
        if (style == 4) {
            if (id == 11) {
                x = 640.0f;
                y = m_height / 2.0f + 300.0f;
            } else {
                const float style4X[3] = {190.0f, 490.0f, 790.0f};
                x = style4X[slot];
                y = m_height / 2.0f + 400.0f;
            }
        }
        LayoutAnim::SetOffset(m_buttons[id], x, y, 0.0f);
    }
}

bool MessageWindow::ButtonReached(int32_t slot, float frame) const {
    const int32_t id = ButtonOfSlot(style, slot);
    if (id == kNoButton) {
        return true;
    }
    const LayoutAnim* record = LayoutAnim::FromHandle(m_buttons[id]);
    return record == nullptr || record->frame >= frame; // a button that could not be made has reached it
}

void MessageWindow::UpdateInput() {
    switch (GetSubStep()) {
    case 0:
        CreateButtons();
        NextSubStep();
        break;
    case 1:
        if (ButtonOfSlot(style, 0) == kNoButton) {
            break; // a style without buttons waits for Close
        }
        if (ButtonReached(0, 9.0f)) {
            SelectSlot(SlotOfButton(defaultButton), false);
            NextSubStep();
        }
        break;
    case 2:
        TakeInput();
        break;
    case 3:
        if (selected < 0 || ButtonReached(selected, 90.0f)) {
            RemoveButtons();
            NextSubStep();
        }
        break;
    default:
        SetState(kClosing);
        break;
    }
}

void MessageWindow::UpdateClosing() {
    if (GetSubStep() == 0) {
        SetState(kClosed);
    }
}

bool MessageWindow::IsTriggered(uint64_t mask) const {
    if (inputMode == kInputControllerOnly) {
        return ControllerKeyMap::secondInputLock == 0 && ControllerKeyMap::IsTriggered(mask);
    }
    return GameInput::IsButtonTriggered(mask);
}

void MessageWindow::TakeInput() {
    const Menu::TutorialManager* tutorial = Menu::TutorialManager::GetInstance();
    const bool blocked = tutorial != nullptr && tutorial->active != 0 && tutorial->paused == 0 &&
                         tutorial->pausedByMenu == 0 && tutorial->IsMessageWindowLocked();
    if (!blocked) {
        const int32_t touched = HitTestButtons();
        if (touched != kNoButton) {
            Decide(touched);
        } else if (IsTriggered(GameInput::kLeft)) {
            if (style == 4) {
                const int32_t current = GetChosenButton();
                const int32_t next = current == 5 ? 6 : current == 6 ? 5 : current == 11 ? 6 : kNoButton;
                if (next != kNoButton) {
                    SelectSlot(SlotOfButton(next), true);
                }
            } else if (selected == -1) {
                SelectSlot(m_buttonCount - 1, true);
            } else if (selected > 0) {
                SelectSlot(selected - 1, true);
            }
        } else if (IsTriggered(GameInput::kRight)) {
            if (style == 4) {
                const int32_t current = GetChosenButton();
                const int32_t next = current == 5 ? 6 : current == 6 ? 5 : current == 11 ? 5 : kNoButton;
                if (next != kNoButton) {
                    SelectSlot(SlotOfButton(next), true);
                }
            } else if (selected == -1) {
                SelectSlot(0, true);
            } else if (selected < m_buttonCount - 1) {
                SelectSlot(selected + 1, true);
            }
        } else if (style == 4 && (IsTriggered(GameInput::kUp) || IsTriggered(GameInput::kDown))) {
            const int32_t current = GetChosenButton();
            if (current == 5 || current == 6) {
                SelectSlot(0, true);
            } else if (current == 11) {
                SelectSlot(SlotOfButton(6), true);
            }
        } else if (IsTriggered(GameInput::kDecide)) {
            Decide(GetChosenButton());
        } else if (IsTriggered(GameInput::kCancel)) {
            CancelKey();
        }
    }
    if (pendingDecision != kNoButton) {
        const int32_t decision = pendingDecision;
        pendingDecision = kNoButton;
        Decide(decision);
    }
}

void MessageWindow::CancelKey() {
    const WindowStyleRow& row = kWindowStyles[style];
    const int32_t button = row.cancelButton;
    if (button == kNoButton) {
        return;
    }
    if (style == 1 || style == 3 || style == 9) {
        SelectButton(button);
        Decide(button);
        return;
    }
    SelectButton(button);
    if (!ChoiceAllowed()) {
        PlaySound(kSoundRefused);
        return;
    }
    StartChosen(button, row.cancelSound);
}

bool MessageWindow::ChoiceAllowed() const {
    if (inputMode != kInputKeysAndPad) {
        return true;
    }
    const Menu::TutorialManager* tutorial = Menu::TutorialManager::GetInstance();
    if (tutorial != nullptr && tutorial->active != 0 && tutorial->paused == 0 && tutorial->pausedByMenu == 0 &&
        !tutorial->IsWindowChoiceAllowed(selected)) {
        return false;
    }
    const Menu::MissionEditTutorial* missionEdit = Menu::MissionEditTutorial::GetInstance();
    return missionEdit == nullptr || missionEdit->AllowsWindowChoice(selected);
}

void MessageWindow::StartChosen(int32_t buttonId, int32_t sound) {
    const LayoutAnimHandle handle = GetButton(buttonId);
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags &= ~LayoutAnimFlag::Loop;
    }
    LayoutAnim::SeekRange(handle, 70.0f, 90.0f);
    PlaySound(sound);
    if (SoundManager* manager = SoundManager::GetInstance()) {
        manager->StopVoice();
    }
    m_subStep->SetStep(3);
}

void MessageWindow::Decide(int32_t buttonId) {
    selected = SlotOfButton(buttonId);
    if (selected < 0) {
        return; // 12, or a button the style does not have
    }
    if (!ChoiceAllowed()) {
        PlaySound(kSoundRefused);
        return;
    }
    StartChosen(buttonId, ChoiceSound(buttonId));
}

void MessageWindow::SelectSlot(int32_t slot, bool withSound) {
    for (int32_t s = 0; s < 3; ++s) {
        const int32_t id = ButtonOfSlot(style, s);
        if (id == kNoButton || m_buttons[id] == 0) {
            continue;
        }
        if (s == slot) {
            LayoutAnim::SetLoop(m_buttons[id], true, 100.0f, 140.0f);
        } else {
            if (LayoutAnim* record = LayoutAnim::FromHandle(m_buttons[id])) {
                record->flags &= ~LayoutAnimFlag::Loop;
            }
            LayoutAnim::SeekRange(m_buttons[id], 9.0f, 9.0f);
        }
    }
    selected = slot;
    if (withSound) {
        PlaySound(kSoundCursor);
    }
}

void MessageWindow::SelectButton(int32_t buttonId) {
    SelectSlot(SlotOfButton(buttonId), false);
}

void MessageWindow::RemoveButtons() {
    for (LayoutAnimHandle& button : m_buttons) {
        LayoutAnim::Hide(button);
        LayoutAnim::Release(&button);
    }
}

int32_t MessageWindow::HitTestButtons() {
    const TouchTracker* touches = TouchTracker::GetInstance();
    if (touches == nullptr) {
        return kNoButton;
    }
    for (const TouchPoint& touch : touches->touches) {
        if (touch.state != 1) {
            continue;
        }
        for (int32_t slot = 0; slot < 3; ++slot) {
            const int32_t id = ButtonOfSlot(style, slot);
            if (id == kNoButton || m_buttons[id] == 0 || !LayoutAnim::IsVisible(m_buttons[id])) {
                continue;
            }
            if (HitTestButtonAnim(m_buttons[id], static_cast<float>(touch.x), static_cast<float>(touch.y))) {
                return id;
            }
        }
    }
    return kNoButton;
}

void MessageWindow::PlaySound(int32_t sound) const {
    if (sound < 0) {
        return;
    }
    if (SoundManager* manager = SoundManager::GetInstance()) {
        manager->Play(-1, kMenuSoundSheet, sound, sound == kSoundCursor ? kPlayDuplicate : kPlayRestart);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MessageWindow::Draw(Kestra::EmDrawContext& context) {
    if (GetState() == kIdle || GetState() == kClosed) {
        return;
    }
    BitmapFont& font = GetMainFont();
    font.BeginDraw(context, true, true, BitmapFont::kTechniqueDecal, true, true);
    RenderCommandContext& commands = context.commandContext;
    if ((m_dimmerColour >> 24) != 0 && commands.HasWriter()) {
        VertexFormatList::GetInstance().Bind(context, kWindowDimmerFormat);
        TechniqueRegistry::GetInstance().Bind(context, kWindowDimmerTechnique);
        const float screen[4] = {0.0f, 0.0f, 2048.0f, 2048.0f};
        commands.GetSink().FillRect(screen, m_dimmerColour);
        VertexFormatList::GetInstance().Bind(context, 4);
        TechniqueRegistry::GetInstance().Bind(context, BitmapFont::kDecalTechnique);
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
            pool->Bind(context, 0, font.GetSampler());
        }
        commands.SetBlend(0, BitmapFont::kAlphaBlend);
    }
    const float offset = style == 4 ? -100.0f : -50.0f;
    if (m_width != 0.0f && m_height != 0.0f) {
        if (NineSliceFrame* frame = GetFrame(m_frameIndex)) {
            frame->Draw(context, kWindowCentreX - m_width / 2.0f, kWindowCentreY - m_height / 2.0f + offset,
                        kWindowCentreX + m_width / 2.0f, kWindowCentreY + m_height / 2.0f + offset);
        }
    }
    const TextStyle* row = TextStyleTable::Get(m_textStyle);
    if (GetState() != kOpen || row == nullptr) {
        return;
    }
    VertexFormatList::GetInstance().Bind(context, 5);
    TechniqueRegistry::GetInstance().Bind(context, TechniqueRegistry::GetInstance().Find("MultiChannelFont"));
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (row->alignment == 0) {
        const float position[4] = {kWindowCentreX - (m_targetWidth - 100.0f) / 2.0f, kWindowCentreY + offset, 0.0f,
                                   0.0f};
        m_text.DrawMiddleLeft(&context, position, row->baseCell, row->pitch, row->rubyCell, row->rubyOffset,
                              row->linePitch, white, true);
    } else {
        const float position[4] = {kWindowCentreX, kWindowCentreY + offset, 0.0f, 0.0f};
        m_text.DrawMiddleCentered(&context, position, row->baseCell, row->pitch, row->rubyCell, row->rubyOffset,
                                  row->linePitch, white, true);
    }
}

} // namespace Vantor::Velk
