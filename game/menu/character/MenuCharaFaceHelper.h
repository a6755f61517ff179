#pragma once
// One character's face on a menu screen: bound to the screen's face loader, the widget asks it for the
// face, waits until every face of the loader has loaded, then builds the face anim in its own slot (held
// at its first frame, shown or hidden as asked) and tells its owner. The owner plays, moves and updates
// the slot itself. The loader must outlive the binding (until Clear or destruction). Main thread only.
//
// States: -1 idle, 0 request, 1 loading, 2 check, 3 unavailable, 4 shown. A setup whose face path cannot
// be built (or, by code, whose variant code does not end in a hexadecimal digit) goes to 3 at once.

#include "game/resource/layout/LayoutAnimSlot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Vantor::Velk::Menu {

class MenuCharaFaceLoader;

// The scenes of the common menu character layout whose pattern frame is the target form of the
// character's form pair.
inline constexpr std::array<int32_t, 17> MenuCharaFaceFormScenes = {29, 30, 33, 43, 44, 48, 49, 50, 55,
                                                                     56, 57, 58, 60, 63, 64, 70, 82};

class MenuCharaFaceHelper {
public:
    using Callback = std::function<void(MenuCharaFaceHelper&)>;

    MenuCharaFaceHelper() = default;
    // Clear, then the members.
    virtual ~MenuCharaFaceHelper();
    MenuCharaFaceHelper(const MenuCharaFaceHelper&) = delete;
    MenuCharaFaceHelper& operator=(const MenuCharaFaceHelper&) = delete;

    // The face of a card of the card database, created hidden.
    void Setup(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex, int32_t cardIndex, Callback onShown,
               Callback onUnavailable);
    void SetupByName(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex, const std::string& name,
                     int32_t variantNumber, int32_t formNumber, bool visible, Callback onShown, Callback onUnavailable);
    void SetupByCode(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex, const std::string& code,
                     const std::string& variantCode, bool visible, Callback onShown, Callback onUnavailable);

    // Once per frame while bound: runs the state machine.
    void Update();

    // The slot holds an anim, the widget is bound and the loader has the face loaded.
    bool HasFace() const;
    // HasFace with this name key, variant number and form number.
    bool IsShowing(const std::string& name, int32_t variantNumber, int32_t formNumber) const;

    // Unbinds the widget and releases its anim.
    void Clear();

    LayoutAnimSlot& GetSlot() { return m_slot; }
    int32_t GetState() const { return m_state; }
    int32_t GetDrawLayer() const { return m_drawLayer; }
    int32_t GetSceneIndex() const { return m_sceneIndex; }
    bool IsVisible() const { return m_visible; }
    int32_t GetCardIndex() const { return m_cardIndex; }
    const std::string& GetNameKey() const { return m_nameKey; }
    int32_t GetVariantNumber() const { return m_variantNumber; }
    int32_t GetFormNumber() const { return m_formNumber; }
    const std::string& GetCharacterCode() const { return m_characterCode; }
    const std::string& GetVariantCode() const { return m_variantCode; }
    const std::string& GetFacePath() const { return m_facePath; }
    MenuCharaFaceLoader* GetLoader() const { return m_loader; }

private:
    void Bind(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex);
    // Takes the callables and starts the state machine (state 3 at once when `usable` is false).
    void Start(Callback onShown, Callback onUnavailable, bool usable);
    void SetState(int32_t state);
    void ShowFace();
    void BuildAnim(const LayoutFileResource* layout, Vantor::TexturePack* textures);

    MenuCharaFaceLoader* m_loader = nullptr;
    LayoutAnimSlot m_slot;
    int32_t m_playerType = 0;
    int32_t m_drawLayer = 2;
    int32_t m_sceneIndex = 0;
    bool m_visible = true;
    int32_t m_cardIndex = -1;
    std::string m_nameKey;
    int32_t m_variantNumber = 0;
    int32_t m_formNumber = 0;
    std::string m_characterCode;
    std::string m_variantCode;
    std::string m_facePath;
    int32_t m_state = -1;
    int32_t m_requestedState = -1;
    Callback m_onShown;
    Callback m_onUnavailable;
};

} // namespace Vantor::Velk::Menu
