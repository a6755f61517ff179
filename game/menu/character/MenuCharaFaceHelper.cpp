#include "game/menu/character/MenuCharaFaceHelper.h"

#include "engine/core/Log.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/menu/character/CharaFormPairs.h"
#include "game/menu/character/MenuCharaFaceLoader.h"
#include "game/menu/character/MenuCharaSpritePath.h"
#include "game/render/SharedFileCache.h"
#include "game/resource/StringUtil.h"
#include "game/resource/layout/LayoutAnim.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>
#include <utility>

namespace Vantor::Velk::Menu {

namespace {

constexpr int32_t kIdle = -1;
constexpr int32_t kRequest = 0;
constexpr int32_t kLoading = 1;
constexpr int32_t kCheck = 2;
constexpr int32_t kUnavailable = 3;
constexpr int32_t kShown = 4;

bool IsFormScene(int32_t scene) {
    return std::find(MenuCharaFaceFormScenes.begin(), MenuCharaFaceFormScenes.end(), scene) !=
           MenuCharaFaceFormScenes.end();
}

} // namespace

MenuCharaFaceHelper::~MenuCharaFaceHelper() {
    Clear();
}

void MenuCharaFaceHelper::Bind(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex) {
    Clear();
    m_loader = loader;
    m_playerType = 0;
    m_drawLayer = drawLayer;
    m_sceneIndex = sceneIndex;
}

void MenuCharaFaceHelper::Setup(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex,
                                int32_t cardIndex, Callback onShown, Callback onUnavailable) {
    Bind(loader, drawLayer, sceneIndex);
    m_visible = false;
    m_cardIndex = cardIndex;
    if (const CardDatabase* database = CardDatabase::GetInstance()) {
        m_nameKey = database->GetCharaResourceId(cardIndex);
        m_variantNumber = database->ParseHexField(cardIndex);
        m_formNumber = database->GetFormNumber(cardIndex);
        m_characterCode = database->GetCharacterCode(cardIndex);
        m_variantCode = database->GetVariantCode(cardIndex);
    }
    m_facePath = MenuCharaSpritePathByCard(cardIndex);
    Start(std::move(onShown), std::move(onUnavailable), !m_facePath.empty());
}

void MenuCharaFaceHelper::SetupByName(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex,
                                      const std::string& name, int32_t variantNumber, int32_t formNumber,
                                      bool visible, Callback onShown, Callback onUnavailable) {
    Bind(loader, drawLayer, sceneIndex);
    m_visible = visible;
    m_nameKey = name;
    m_variantNumber = variantNumber;
    m_formNumber = formNumber;
    m_facePath = MenuCharaSpritePathByName(name, variantNumber);
    Start(std::move(onShown), std::move(onUnavailable), !m_facePath.empty());
}

void MenuCharaFaceHelper::SetupByCode(MenuCharaFaceLoader* loader, int32_t drawLayer, int32_t sceneIndex,
                                      const std::string& code, const std::string& variantCode, bool visible,
                                      Callback onShown, Callback onUnavailable) {
    Bind(loader, drawLayer, sceneIndex);
    m_visible = visible;
    m_characterCode = code;
    m_variantCode = variantCode;
    bool usable = true;
    if (!variantCode.empty()) {
        const int32_t form = HexDigitValue(variantCode.back());
        if (form < 0) {
            LogPrint("Menu", "invalid stoi argument");
            usable = false;
        } else {
            m_formNumber = form;
        }
    }
    m_facePath = MenuCharaSpritePath(code, variantCode); // empty (logged) for an empty variant code
    Start(std::move(onShown), std::move(onUnavailable), usable && !m_facePath.empty());
}

void MenuCharaFaceHelper::Start(Callback onShown, Callback onUnavailable, bool usable) {
    m_onShown = std::move(onShown);
    m_onUnavailable = std::move(onUnavailable);
    if (m_loader == nullptr) {
        return;
    }
    if (!usable) {
        SetState(kUnavailable);
        return;
    }
    m_requestedState = m_loader->IsLoaded(m_facePath) ? kCheck : kRequest;
    Update();
}

void MenuCharaFaceHelper::SetState(int32_t state) {
    m_requestedState = state;
    Update();
}

void MenuCharaFaceHelper::Update() {
    bool entered = false;
    if (m_requestedState != kIdle) {
        m_state = m_requestedState;
        m_requestedState = kIdle;
        entered = true;
    }
    if (m_loader == nullptr) {
        return;
    }
    switch (m_state) {
    case kRequest:
        m_loader->RequestFace(m_facePath);
        SetState(kLoading);
        break;
    case kLoading:
        if (m_loader->IsAllLoaded()) {
            SetState(kCheck);
        }
        break;
    case kCheck: {
        const SharedFile layout = m_loader->GetLayout();
        const bool ready = layout != nullptr && m_loader->GetFaceTexturePack(m_facePath) != nullptr;
        SetState(ready ? kShown : kUnavailable);
        break;
    }
    case kUnavailable:
        if (entered && m_onUnavailable) {
            m_onUnavailable(*this);
        }
        break;
    case kShown:
        if (entered) {
            ShowFace();
        }
        break;
    default:
        break;
    }
}

void MenuCharaFaceHelper::ShowFace() {
    const SharedFile layout = m_loader->GetLayout();
    BuildAnim(m_loader->GetLayoutFile(), m_loader->GetFaceTexturePack(m_facePath));
    if (m_onShown) {
        m_onShown(*this);
    }
}

void MenuCharaFaceHelper::BuildAnim(const LayoutFileResource* layout, Vantor::TexturePack* textures) {
    int32_t form = m_formNumber;
    if (form < 0) {
        const CardRules& rules = CardRules::Get();
        if (!m_nameKey.empty() && m_nameKey == rules.fusedCharacterName) {
            form = 1;
        } else if (!m_nameKey.empty() && m_nameKey == rules.fusedHalfName) {
            form = 2;
        } else {
            form = 0;
        }
    }
    m_slot.CreateFromLayout(m_playerType, layout, textures, m_sceneIndex, m_visible);
    if (m_slot.handle != 0 && LayoutAnimManager::GetInstance() != nullptr) {
        const int32_t frame = IsFormScene(m_sceneIndex) ? GetCharaFormNumber(m_nameKey, form) : form;
        m_slot.SetPatternFrame(static_cast<float>(frame));
        LayoutAnim::SetLayer(m_slot.handle, m_drawLayer);
    }
    m_slot.Stop();
}

bool MenuCharaFaceHelper::HasFace() const {
    return m_slot.handle != 0 && m_loader != nullptr && m_loader->IsLoaded(m_facePath);
}

bool MenuCharaFaceHelper::IsShowing(const std::string& name, int32_t variantNumber, int32_t formNumber) const {
    return HasFace() && m_nameKey == name && m_variantNumber == variantNumber && m_formNumber == formNumber;
}

void MenuCharaFaceHelper::Clear() {
    m_loader = nullptr;
    m_slot.Release();
    m_playerType = 0;
    m_drawLayer = 2;
    m_sceneIndex = 0;
    m_visible = true;
    m_cardIndex = -1;
    m_nameKey.clear();
    m_characterCode.clear();
    m_variantCode.clear();
    m_facePath.clear();
    m_variantNumber = 0;
    m_formNumber = 0;
    m_onShown = nullptr;
    m_onUnavailable = nullptr;
    m_state = kIdle;
    m_requestedState = kIdle;
}

} // namespace Vantor::Velk::Menu
