#include "game/battle/BattleStage.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/render/PostEffectStageSwitch.h"
#include "game/render/PostEffects.h"
#include "game/resource/FileHandle.h"
#include "game/resource/FileLoader.h"
#include "game/resource/FormBinding.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/core/Log.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/TexturePack.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kStageBattleFolder = "resource/form/scene/battle/bg/";
constexpr const char* kStageProductFolder = "resource/mox7/form/scene/bg/";
constexpr const char* kStageFlatPanel = "resource/form/scene/battle/bg/bg_flat_panel.xml";
constexpr const char* kStageSkyPanel = "resource/form/scene/battle/bg/bg_sky_panel.xml";
constexpr const char* kStageVictoryPanel = "resource/form/scene/battle/bg/bg_victory_panel.xml";
constexpr const char* kStageSlugCharacter = "resource/form/scene/battle/bg/slg/bg_slg_chr.xml";
constexpr const char* kStageWyrmCharacter = "resource/form/scene/battle/bg/tmh/bg_tmh_chr.xml";
constexpr const char* kStageMonitorPackage = "resource/Battle/Bg/bts/bg_bts_btl_monitor.emb";
constexpr int32_t kStageResult = -4;
constexpr int32_t kStageMonitorPeriod = 300;

size_t StageCodeLength(int32_t stageId) {
    if (stageId == 45) {
        return 7;
    }
    if ((stageId >= 46 && stageId <= 52) || stageId == 54) {
        return 6;
    }
    return 3;
}

bool IsSafeStageCode(const std::string& code) {
    return code.find("..") == std::string::npos && code.find('/') == std::string::npos &&
           code.find('\\') == std::string::npos;
}

// The group frame plus one: wrapped to 0 at the length, or held at the length minus one.
void StepStageFrame(FormPlayer* player, bool wrap) {
    if (player == nullptr) {
        return;
    }
    FrameTime frame;
    FrameTime length;
    player->GetFrame(frame, -1);
    player->GetLength(length, -1);
    float next = frame.frames + 1.0f;
    if (wrap && next >= length.frames) {
        next = 0.0f;
    } else if (!wrap) {
        next = std::min(next, length.frames - 1.0f);
    }
    player->SetFrame(FrameTime(next), -1);
}

} // namespace

BattleStage::BattleStage() = default;

BattleStage::~BattleStage() {
    // The stage's post effects go with it: its switch and the effect passes a scene turned on.
    PostEffects::SetStageSwitch(0);
    PostEffects::ResetSwitches();
    if (monitorLoader != nullptr) {
        monitorLoader->Destroy();
        monitorLoader = nullptr;
    }
    TexturePack::Destroy(monitorTextures);
    monitorTextures = nullptr;
    for (std::unique_ptr<FormPlayer>& form : m_forms) {
        form.reset();
    }
    for (int32_t index = 0; index < 2 && specialEffect != 0; ++index) {
        if (EffectManager* manager = BattleEffect::GetManager(index)) {
            if (EffectInstance* instance = manager->Get(specialEffect)) {
                instance->flags |= kEffectKill;
            }
        }
    }
}

FormPlayer* BattleStage::GetForm(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_forms[static_cast<size_t>(slot)].get() : nullptr;
}

void BattleStage::SetForm(int32_t slot, std::unique_ptr<FormPlayer> player) {
    if (slot >= 0 && slot < kSlotCount) {
        m_forms[static_cast<size_t>(slot)] = std::move(player);
    }
}

std::unique_ptr<FormPlayer> BattleStage::MakeStageForm(const std::string& path) const {
    auto player = std::make_unique<FormPlayer>();
    std::string label;
    if (player->Load(label, path, 0) != 1) {
        return nullptr;
    }
    player->Rebind();
    return player;
}

int32_t BattleStage::Load(int32_t stageId) {
    productFolder = stageId >= 44 && stageId <= 54;
    const std::string folder = productFolder ? kStageProductFolder : kStageBattleFolder;
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    const char* name = table != nullptr ? table->GetBgName(stageId) : "";
    // The code ends at its first zero character: padding never reaches a path.
    stageCode = std::string(name != nullptr ? name : "");
    stageCode.resize(StageCodeLength(stageId), '\0');
    stageCode.resize(std::strlen(stageCode.c_str()));
    if (!IsSafeStageCode(stageCode)) {
        LogPrint("battle", "BattleStage: stage code \"%s\" refused", stageCode.c_str());
        stageCode.clear();
        return kStageResult;
    }
    std::string lower = stageCode;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string base = folder + lower + "/bg_" + lower;
    FormLoader& loader = FormSet::GetLoader();
    if (stageCode.empty() || loader.Exists(base + ".xml") == 0) {
        return kStageResult;
    }
    if (table != nullptr) {
        const int32_t common = table->FindFileIndex(1, "CMN");
        if (common >= 0) {
            table->AssignSlot(1, 1, common, -1);
            table->LoadSlot(1, 1);
        }
        const int32_t own = table->FindFileIndex(1, stageCode.c_str());
        if (own >= 0) {
            table->AssignSlot(1, 0, own, -1);
            table->LoadSlot(1, 0);
        }
    }
    int32_t result = 0;
    const auto fill = [this, &result](int32_t slot, const std::string& path, bool required) {
        m_forms[static_cast<size_t>(slot)] = MakeStageForm(path);
        if (!m_forms[static_cast<size_t>(slot)] && required) {
            result = kStageResult;
        }
    };
    fill(kMain0, base + ".xml", true);
    for (const auto& [slot, suffix] : {std::pair<int32_t, const char*>{kCharaLight, "_chr_light.xml"},
                                       std::pair<int32_t, const char*>{kStageLight, "_bg_light.xml"}}) {
        if (loader.Exists(base + suffix) != 0) {
            fill(slot, base + suffix, true);
        }
    }
    fill(kFlat0, kStageFlatPanel, true);
    fill(kFlat1, kStageFlatPanel, true);
    if (stageId == 22 || stageId == 33) {
        fill(kSky, kStageSkyPanel, false);
    }
    fill(kVictory0, kStageVictoryPanel, true);
    fill(kVictory1, kStageVictoryPanel, true);
    LoadStageCharacter();
    if (stageId == kMonitorStage) {
        monitorLoader = FileLoader::GetInstance().Request(kStageMonitorPackage, 0x4000, nullptr, 0, 0);
        PostEffects::SetStageSwitch(0);
        monitorPattern = kMonitorPatternRest;
    }
    return result;
}

void BattleStage::LoadStageCharacter() {
    const BattleContext* context = GetBattleContext();
    if (context == nullptr || (context->stageVariant != 0 && context->stageVariant != 1)) {
        return;
    }
    const BattleGameData& data = BattleGameData::Get();
    const std::string& code = context->stageVariant == 0 ? data.giantSlugCode : data.wishWyrmCode;
    const char* form = context->stageVariant == 0 ? kStageSlugCharacter : kStageWyrmCharacter;
    BattleTeam* team = context->manager ? context->manager->GetTeam(1).get() : nullptr;
    for (int32_t slot = 0; team != nullptr && !code.empty() && slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = team->GetUnit(slot);
        if (unit == nullptr || unit->chara.GetCharacterCode() != code) {
            continue;
        }
        FormBindingSet bindings;
        unit->chara.FillFormBinding(0, *bindings.Get(0, 0), unit);
        auto player = std::make_unique<FormPlayer>();
        std::string label;
        player->Load(label, form, 0);
        player->SetBindings(bindings);
        player->Rebind();
        m_forms[kStageCharacter] = std::move(player);
        return;
    }
}

int32_t BattleStage::IsReady() {
    if ((flags & kReady) != 0) {
        return 1;
    }
    for (const std::unique_ptr<FormPlayer>& form : m_forms) {
        if (form && form->IsReady() != 1) {
            return 0;
        }
    }
    for (int32_t slot : {kFlat0, kFlat1, kVictory0, kVictory1, kSky}) {
        if (FormPlayer* panel = GetForm(slot)) {
            FrameTime length;
            panel->GetLength(length, -1);
            panel->SetLoop(0.0f, length.frames);
        }
    }
    SetPanelRotation({0.0f, 180.0f, 0.0f, 1.0f});
    if (stageCode == "HKD" && specialEffect == 0) {
        if (EffectManager* first = BattleEffect::GetManager(0)) {
            specialEffect = first->CreateWithMode(1, 0, 2, 1);
        }
        bool placed = false;
        for (int32_t index = 0; index < 2 && specialEffect != 0; ++index) {
            EffectManager* manager = BattleEffect::GetManager(index);
            EffectInstance* instance = manager != nullptr ? manager->Get(specialEffect) : nullptr;
            if (instance == nullptr) {
                continue;
            }
            if (!placed) {
                instance->position = Vector4{10.0f, 0.0f, 0.0f, 1.0f};
                instance->flags |= kEffectCameraSpace;
                placed = true;
            }
            instance->flags |= kEffectKeep;
        }
    }
    if (monitorLoader != nullptr) {
        if (!monitorLoader->IsLoaded() && !monitorLoader->IsFailed()) {
            return 0;
        }
        monitorTextures = TexturePack::Create();
        const auto* data = static_cast<const uint8_t*>(monitorLoader->GetData());
        const int64_t size = monitorLoader->GetSize();
        // A package without the magic leaves the pack without textures.
        if (monitorTextures != nullptr && data != nullptr && size >= 4 && std::memcmp(data, "#EMB", 4) == 0) {
            monitorTextures->Load(data, static_cast<size_t>(size));
        }
        monitorLoader->Destroy();
        monitorLoader = nullptr;
    }
    if (FormPlayer* character = GetForm(kStageCharacter)) {
        FrameTime value;
        character->GetLineValue(value, -1, 0);
        std::shared_ptr<FormResource> first;
        if (character->GetForm(0, first) == 0 && first && first->GetData() != nullptr) {
            for (const std::string& name : first->GetData()->GetLineNames()) {
                FrameTime start;
                FrameTime end;
                if (!name.empty() && first->GetData()->GetKey(name, 0, start, end) == 0) {
                    first->GetData()->MoveFirstKey(name, FrameTime(0.0f), value);
                }
            }
            character->SetLength(-1, value);
            character->NotifyTracks(first);
        }
        character->SetLoop(0.0f, static_cast<float>(static_cast<int32_t>(value.frames)));
        FormPlayer::SetGroupVisible(character, 0);
    }
    flags |= kReady;
    return 1;
}

void BattleStage::Update() {
    StepStageFrame(GetForm(kMain0), true);
    StepStageFrame(GetForm(kMain1), true);
    StepStageFrame(GetForm(kTransition), false);
    for (FormPlayer* looping : {GetForm((flags & kVictory0Shown) != 0 ? kVictory0 : kFlat0),
                                GetForm((flags & kVictory1Shown) != 0 ? kVictory1 : kFlat1), GetForm(kSky),
                                GetForm(kStageCharacter)}) {
        if (looping != nullptr) {
            looping->Advance(1);
        }
    }
    StepStageFrame(GetForm(kCharaLight), false);
    StepStageFrame(GetForm(kStageLight), false);
    UpdateMonitor();
}

void BattleStage::UpdateMonitor() {
    if (monitorTextures == nullptr) {
        return;
    }
    if (monitorCountdown > 0) {
        if (monitorCountdown % 5 == 0) {
            if (monitorPattern >= 0 && monitorPattern < kMonitorPatternRest) {
                monitorPattern ^= 1; // within its pair
            }
        } else if (monitorCountdown == 1) {
            monitorPattern = kMonitorPatternRest;
        }
        --monitorCountdown;
    }
    if (++frameCounter < kStageMonitorPeriod) {
        flags &= ~kMonitorTick;
    } else {
        flags |= kMonitorTick;
        frameCounter = 0;
    }
}

void BattleStage::Draw(Kestra::EmDrawContext& context) {
    FormPlayer* main = GetForm(context.viewIndex == 1 ? kMain1 : kMain0);
    if (main == nullptr) {
        return;
    }
    main->DrawSetup(context);
    main->Draw(context);
    if (context.viewIndex != 0) {
        return;
    }
    for (FormPlayer* form : {GetForm((flags & kVictory0Shown) != 0 ? kVictory0 : kFlat0),
                             GetForm((flags & kVictory1Shown) != 0 ? kVictory1 : kFlat1), GetForm(kSky),
                             GetForm(kTransition), GetForm(kStageCharacter)}) {
        if (form != nullptr) {
            form->Draw(context);
        }
    }
}

void BattleStage::SetFormVisible(int32_t slot, int32_t value) {
    // Slots outside 0-10 are ignored.
    FormPlayer::SetGroupVisible(GetForm(slot), value);
}

void BattleStage::SetPanelsVisible(int32_t value) {
    SetFormVisible((flags & kVictory0Shown) != 0 ? kVictory0 : kFlat0, value);
    SetFormVisible((flags & kVictory1Shown) != 0 ? kVictory1 : kFlat1, value);
    SetFormVisible(kSky, value);
}

void BattleStage::HideStageCharacter(const std::string& key) {
    FormPlayer* character = GetForm(kStageCharacter);
    if (character == nullptr) {
        return;
    }
    savedVisibility.emplace(key, FormPlayer::GetGroupVisible(character));
    FormPlayer::SetGroupVisible(character, 0);
}

std::array<float, 4> BattleStage::GetFadeColour() const {
    const FormPlayer* main = GetForm(kMain0);
    const FormSet* set = main != nullptr ? main->GetFormSet() : nullptr;
    return set != nullptr ? set->fadeColor : std::array<float, 4>{};
}

void BattleStage::StartFade(const std::array<float, 4>& colour) {
    constexpr int32_t kStageFadeMode = 2;
    constexpr float kStageFadeSpeed = 1.0f;
    if (FormPlayer* main = GetForm(kMain0)) {
        main->StartFade(kStageFadeMode, kStageFadeSpeed, colour);
    }
}

void BattleStage::ResetFade() {
    if (FormPlayer* main = GetForm(kMain0)) {
        main->ClearFade();
    }
}

void BattleStage::SetMainLineValue(int32_t value) {
    FormPlayer* main = GetForm(kMain0);
    const FormSet* set = main != nullptr ? main->GetFormSet() : nullptr;
    const FormSet::Group* group = set != nullptr ? set->CurrentGroup() : nullptr;
    if (group == nullptr || group->empty() || !group->front().instance || !group->front().resource ||
        group->front().resource->GetData() == nullptr || group->front().resource->GetData()->GetLineNames().empty()) {
        return;
    }
    group->front().instance->SetLineValue(group->front().resource->GetData()->GetLineNames().front(), value);
}

void BattleStage::SetPanelRotation(const std::array<float, 4>& rotation) {
    // Line 1's frame-0 key of each viewport-1 panel holds the panel's transform.
    for (int32_t slot : {kFlat1, kVictory1}) {
        FormPlayer* panel = GetForm(slot);
        std::shared_ptr<FormResource> form;
        if (panel == nullptr || panel->GetForm(0, form) != 0 || !form) {
            continue;
        }
        std::shared_ptr<KeyInfo> record;
        if (form->GetLineKeyInfo(1, FrameTime(0.0f), record) != 0) {
            continue;
        }
        if (auto* transform = dynamic_cast<TransformTargetInfo*>(record.get())) {
            for (TransformValue& value : transform->Transforms) {
                value.Rotate = rotation;
            }
        }
    }
}

void BattleStage::ResetForms() {
    for (std::unique_ptr<FormPlayer>& form : m_forms) {
        if (form) {
            form->ResetTracks();
            form->SetFrame(FrameTime(0.0f), -1);
        }
    }
}

} // namespace Vantor::Velk
