#pragma once
// The modal message window: a framed box centred on the 1280 x 720 screen that grows open, shows a
// text (with ruby and colour markup), offers up to three choice buttons, takes key, controller or
// touch input, plays the menu sounds and closes once a button is chosen. Two shared windows (the
// common and the notice window) live in the game data manager; the text entry holds a third. Also
// NineSliceFrame, the stretchable frame the window draws. Main thread only.
//
// Use: SetText, then Open(style, layer, seconds, dimmer); Update every step and Draw in the draw
// pass; when IsClosed, GetChosenButton tells the choice (12 = none).

#include "engine/core/StepState.h"
#include "game/data/GameDataManager.h"
#include "game/resource/TextLayout.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Vantor {
struct Texture;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class FileHandle;

class NineSliceFrame {
public:
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(Vertex) == 24);
    static constexpr uint32_t kVertexCount = 54;

    // A frame over the texture (taking over one reference the caller holds; null draws untextured)
    // with every cut at {0, 0.33, 0.66, 1}.
    static std::unique_ptr<NineSliceFrame> Create(Texture* texture);
    ~NineSliceFrame();
    NineSliceFrame(const NineSliceFrame&) = delete;
    NineSliceFrame& operator=(const NineSliceFrame&) = delete;

    // Sets the cuts of the message window's frames.
    void SetWindowEdges();
    // Draws the frame stretched over the rectangle: corners keep their texel size, the middle pieces
    // stretch. 54 vertices in the command stream, the texture at slot 0, one triangle-list draw.
    void Draw(Kestra::EmDrawContext& context, float left, float top, float right, float bottom);

    const Texture* GetTexture() const { return m_texture; }

    float uEdges[3][4]; // per row r: the horizontal cuts 0..1
    float vEdges[3][4]; // per column c: the vertical cuts 0..1
    float xEdges[3][4]; // computed per row
    float yEdges[3][4]; // computed per column
    std::array<Vertex, kVertexCount> vertices{};

private:
    explicit NineSliceFrame(Texture* texture);
    Texture* m_texture = nullptr; // one reference
};

class MessageWindow {
public:
    static constexpr int32_t kNoButton = 12;
    static constexpr int32_t kButtonIds = 13;
    static constexpr int32_t kStyleCount = 11;
    static constexpr int32_t kButtonSheet = 7;
    static constexpr int32_t kButtonLayoutFile = 2;
    static constexpr int32_t kMenuSoundSheet = 4;
    static constexpr const char* kFramePaths[2] = {"resource/mox7/test/CMN_WIN.dds",
                                                   "resource/mox7/test/CMN_WIN_ERROR.dds"};

    enum State : int32_t { kIdle = 0, kOpening = 1, kOpen = 2, kClosing = 3, kClosed = 4 };
    enum Sound : int32_t { kSoundCursor = 0, kSoundDecide = 1, kSoundRefused = 2, kSoundCancel = 3 };
    enum InputMode : int32_t { kInputKeysAndPad = 0, kInputControllerOnly = 2 };

    MessageWindow();
    virtual ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // The shared windows of the game data manager (null while they do not exist).
    static MessageWindow* GetCommon();
    static MessageWindow* GetNotice();
    static void SetShared(MessageWindow* common, MessageWindow* notice);

    // ---- Frame images ----
    void RequestFrameFiles();
    // False while the named resource registry loads or a frame file still loads; a failed file
    // counts as finished (its frame stays absent).
    bool AreFrameFilesLoaded() const;
    // Makes the textures and frames from the loaded files (only while the normal frame's file is held).
    void BuildFrames();
    // Drops files and textures, reads both frame files synchronously and builds the frames.
    void ReloadFrames();
    bool HasFrame(int32_t index) const { return index >= 0 && index < 2 && m_frames[index] != nullptr; }
    NineSliceFrame* GetFrame(int32_t index) const { return HasFrame(index) ? m_frames[index].get() : nullptr; }

    // ---- Text ----
    // Lays the text out in the text style row (0..101; -1: a window without text) and computes the
    // size the window grows to. A row outside that is refused (logged).
    void SetText(const std::string& text, int32_t textStyle, bool fitToText);
    // Lays the text out again; sizes unchanged.
    void SetTextOnly(const std::string& text);
    // The window size a text would need in text style 1; the window is not changed.
    std::pair<int32_t, int32_t> MeasureText(const std::string& text) const;

    // ---- Running ----
    // Starts opening. False (logged, nothing changes) for a style outside 0..10.
    bool Open(int32_t style, int32_t layer, float seconds, uint32_t dimmerColour);
    // Removes the buttons and closes.
    void Close();
    bool IsClosed() const { return GetState() == kClosed; }
    // Opening, open or closing.
    bool IsBusy() const { return GetState() != kIdle && GetState() != kClosed; }
    bool IsOpen() const { return GetState() == kOpen; }
    int32_t GetState() const { return m_state->currentStep; }
    int32_t GetSubStep() const { return m_subStep->currentStep; }
    // 12 when nothing is selected, else the style's button at the selected slot.
    int32_t GetChosenButton() const;
    // The per-step driver.
    void Update();
    // Dimmer, frame and (while open) text.
    void Draw(Kestra::EmDrawContext& context);

    void Decide(int32_t buttonId);
    void SelectSlot(int32_t slot, bool withSound);
    void SelectButton(int32_t buttonId);
    void RemoveButtons();
    // The button under a new touch, 12 when none.
    int32_t HitTestButtons();

    // The button id of a style's slot (12 = none).
    static int32_t ButtonOfSlot(int32_t style, int32_t slot);
    static int32_t DefaultButtonOf(int32_t style);
    // The slot of a button id in the current style, -1 when absent.
    int32_t SlotOfButton(int32_t buttonId) const;

    // ---- State read by callers ----
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetTargetWidth() const { return m_targetWidth; }
    float GetTargetHeight() const { return m_targetHeight; }
    // Raises the width the window grows to (nothing when it is already wider).
    void EnsureTargetWidth(float minimum) { m_targetWidth = m_targetWidth < minimum ? minimum : m_targetWidth; }
    int32_t GetDuration() const { return m_duration; }
    int32_t GetFrameIndex() const { return m_frameIndex; }
    int32_t GetButtonCount() const { return m_buttonCount; }
    int32_t GetTextStyle() const { return m_textStyle; }
    LayoutAnimHandle GetButton(int32_t id) const { return id >= 0 && id < kButtonIds ? m_buttons[id] : 0; }
    TextLayout& GetTextLayout() { return m_text; }

    // Fields callers read and write directly.
    int32_t selected = -1;
    int32_t style = 1;
    int32_t defaultButton = kNoButton;
    int32_t pendingDecision = kNoButton;
    int32_t inputMode = kInputKeysAndPad;

protected:
    // The button animation of an id (sheet 7, layout file 2, scene = id); 0 when none could be made.
    virtual LayoutAnimHandle CreateButtonAnim(int32_t buttonId);
    virtual bool HitTestButtonAnim(LayoutAnimHandle handle, float x, float y) const;

private:
    void SetState(int32_t state);
    void NextSubStep();
    void UpdateOpening();
    void UpdateInput();
    void UpdateClosing();
    void CreateButtons();
    void TakeInput();
    bool IsTriggered(uint64_t mask) const;
    void CancelKey();
    bool ChoiceAllowed() const;
    void StartChosen(int32_t buttonId, int32_t sound);
    bool ButtonReached(int32_t slot, float frame) const;
    void PlaySound(int32_t sound) const;
    void ReleaseFrameFiles();
    void BuildFrame(int32_t index, const void* data, int64_t size);
    void MeasureTarget(const std::string& text);

    std::shared_ptr<StepState> m_state;
    std::shared_ptr<StepState> m_subStep;
    std::array<std::unique_ptr<NineSliceFrame>, 2> m_frames;
    std::array<FileHandle*, 2> m_frameFiles{};
    TextLayout m_text;
    int32_t m_textStyle = 8;
    int32_t m_counter = 0;
    int32_t m_duration = 30;
    float m_width = 600.0f;
    float m_height = 400.0f;
    float m_targetWidth = 0.0f;
    float m_targetHeight = 0.0f;
    uint32_t m_dimmerColour = 0;
    bool m_fitToText = false;
    std::array<LayoutAnimHandle, kButtonIds> m_buttons{};
    int32_t m_frameIndex = 0;
    int32_t m_buttonCount = 0;
    int32_t m_layer = 8;
};

// The game data manager's member that owns the common and the notice window: made at start-up (the
// frame images are requested at once and registered as the shared windows), ready when both windows'
// frame files have finished, builds the frames at the start-up load and steps both windows every frame.
class SharedMessageWindows : public GameDataManagerMember {
public:
    SharedMessageWindows();
    ~SharedMessageWindows() override;

    bool IsReady() const override;
    void FinishStartupLoad() override;
    void Update() override;

    MessageWindow& Common() { return *m_common; }
    MessageWindow& Notice() { return *m_notice; }

private:
    std::unique_ptr<MessageWindow> m_common;
    std::unique_ptr<MessageWindow> m_notice;
};

} // namespace Vantor::Velk
