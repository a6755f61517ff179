#include "game/resource/form/FormFlagHandlers.h"

#include "game/resource/form/FormFlagRegistry.h"
#include "game/resource/form/FormGlobalState.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/model/CharacterAura.h"
#include "game/resource/model/CharacterRig.h"
#include "game/resource/model/HeroSwitchModel.h"
#include "game/resource/model/LipSync.h"
#include "game/resource/timeline/ControlInfo.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleEffect.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleStage.h"
#include "game/battle/BattleState.h"
#include "game/battle/HpPlate.h"
#include "game/battle/PerfectRushController.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/demo/DemoSequencerHolder.h"
#include "game/battle/load/RushDisplayHolder.h"
#include "game/menu/storystep/StageBackgroundSet.h"
#include "game/menu/title/AuraEffectOption.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/SoundManager.h"

#include "engine/core/Log.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/lexical_cast.hpp>

#include <array>
#include <cstdint>
#include <functional>

namespace Vantor::Velk {

namespace {

using Params = FormFlagHandler::Params;

constexpr int32_t kCharacterCount = 16;
constexpr int32_t kSlotsPerRow = 8;
constexpr float kRaisedAuraScale = 1.25f;
constexpr float kBurstIntensity = 4.0f;
constexpr int32_t kBurstEffectId = 33;
constexpr int32_t kMenuBgmSheet = 0;
constexpr int32_t kBattleBgmSheet = 103;
// The battle stage's background form players that "bg_pos" and "bg_rot" place.
constexpr int32_t kStageMainForm = 0;
constexpr int32_t kStageCharacterForm = 10;

uint32_t AsUnsigned(const std::string& text) {
    return boost::lexical_cast<uint32_t>(text);
}

int32_t AsInt(const std::string& text) {
    return boost::lexical_cast<int32_t>(text);
}

float AsFloat(const std::string& text) {
    return boost::lexical_cast<float>(text);
}

// Runs one handler action; a parameter that does not convert abandons it with a log line.
void Guarded(const char* name, const std::function<void()>& action) {
    try {
        action();
    } catch (const boost::bad_lexical_cast&) {
        LogPrint("Form", "Flag \"%s\": a parameter is not a number; the action is skipped", name);
    }
}

BattleState* CurrentBattleState() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

// The character-resource index of character n (row n / 8, slot n % 8 of the row's first binding),
// or -1 when there is none.
int32_t ResourceIndexOf(const FormBindingSet& bindings, int32_t row, int32_t slot) {
    const FormBinding* binding = bindings.Get(row, 0);
    if (binding == nullptr || slot < 0 || slot >= kSlotsPerRow) {
        return -1;
    }
    return binding->GetValues().third[static_cast<size_t>(slot)];
}

// The empty operations every handler has unless it overrides them.
class BasicFlagHandler : public FormFlagHandler {
public:
    void Initialize(int32_t /*value*/) override {}
    void Finalize(int32_t /*value*/) override {}
    void OnBind(const Params& /*params*/) override {}
    void Fire(const Params& /*params*/) override {}
    void OnDraw(Kestra::EmDrawContext& /*context*/, const Params& /*params*/) override {}
    void OnUnbind(const Params& /*params*/) override {}
};

// Handlers that act on the characters of the form that bound them last.
class CharacterFlagHandler : public BasicFlagHandler {
public:
    void SetBindings(const FormBindingSet& bindings) override { m_bindings.Assign(bindings); }

protected:
    FormBindingSet m_bindings;
};

class CameraFlipInvalidFlag : public BasicFlagHandler {
public:
    void Fire(const Params& params) override { Apply(params); }
    void Update(const Params& params, FrameTime /*frame*/) override { Apply(params); }
    void OnUnbind(const Params& /*params*/) override {
        if (FormGlobalFlags* flags = FormGlobalFlags::GetInstance()) {
            flags->word &= ~FormGlobalFlags::kCameraFlipDisabled;
        }
    }

private:
    static void Apply(const Params& params) {
        FormGlobalFlags* flags = FormGlobalFlags::GetInstance();
        if (flags == nullptr) {
            return;
        }
        if (params[0] == "start") {
            flags->word |= FormGlobalFlags::kCameraFlipDisabled;
        } else if (params[0] == "end") {
            flags->word &= ~FormGlobalFlags::kCameraFlipDisabled;
        }
    }
};

class DamageAddFlag : public BasicFlagHandler {
public:
    void Fire(const Params& params) override {
        Guarded("damage_add", [&params] {
            if (params[0].empty()) {
                return;
            }
            const float percent = AsFloat(params[0]);
            if (!(percent > 0.0f) || percent > 100.0f) {
                return;
            }
            const bool noKill = boost::iequals(params[1], "no_dead");
            const bool reverse = boost::iequals(params[2], "reverse");
            BattleState* state = CurrentBattleState();
            if (state == nullptr || !state->field) {
                return;
            }
            const int32_t acting = state->field->orders[0].acting;
            int32_t team = 0;
            if (acting == 0 || acting == 1) {
                team = reverse ? 1 - acting : acting;
            }
            HpPlate& plate = state->hpPlates[static_cast<size_t>(team)];
            if (noKill) {
                plate.keepAliveRequest = 1;
            }
            plate.StepDamage(percent);
        });
    }
};

class DemoControlFlag : public BasicFlagHandler {
public:
    void Fire(const Params& params) override {
        BattleManager* manager = GetBattleManager();
        if (manager == nullptr) {
            return;
        }
        BattleState& state = manager->GetState();
        const std::string& command = params[0];
        if (boost::iequals(command, "background_play")) {
            return;
        }
        if (boost::iequals(command, "next_demo")) {
            if (state.demoSequencer && state.demoSequencer->Get() != nullptr) {
                state.demoSequencer->Get()->OnNextDemo();
            }
        } else if (boost::iequals(command, "post_ci")) {
            if (state.demoSequencer && state.demoSequencer->Get() != nullptr) {
                state.demoSequencer->Get()->OnPostCi(params[1]);
            }
        } else if (boost::iequals(command, "start_ci")) {
            if (boost::iequals(params[2], "slag")) {
                // The boss's cut-in belongs to the boss final attack scene, which is not built here:
                // without it running there is nothing to start.
                LogPrint("Form", "Flag \"demo_control\" start_ci: no boss final attack scene is running");
            } else if (state.demoSequencer && state.demoSequencer->Get() != nullptr) {
                state.demoSequencer->Get()->OnStartCi(params[1]);
            }
        } else if (boost::iequals(command, "start_pr")) {
            RushDisplayHolder* holder = RushDisplayHolder::GetInstance();
            RushState* rush = holder != nullptr ? holder->GetRush() : nullptr;
            if (rush != nullptr && rush->display) {
                rush->flag = 0;
                rush->display->Start();
            }
        } else if (boost::iequals(command, "bg_on") || boost::iequals(command, "bg_off")) {
            if (state.stage) {
                state.stage->SetFormVisible(kStageMainForm, boost::iequals(command, "bg_on") ? 1 : 0);
            }
        } else if (boost::iequals(command, "panel_on") || boost::iequals(command, "panel_off")) {
            if (state.stage) {
                state.stage->SetPanelsVisible(boost::iequals(command, "panel_on") ? 1 : 0);
            }
        }
    }
};

class DemoSettingFlag : public CharacterFlagHandler {
public:
    void Fire(const Params& params) override {
        Guarded("demo_setting", [this, &params] { Act(params); });
        Guarded("demo_setting", [&params] {
            if (boost::iequals(params[0], "chara_effect_visible")) {
                const int32_t visible = AsInt(params[1]);
                if (FormGlobalFlags* flags = FormGlobalFlags::GetInstance()) {
                    if (visible == 0) {
                        flags->word |= FormGlobalFlags::kCharacterEffectsHidden;
                    } else {
                        flags->word &= ~FormGlobalFlags::kCharacterEffectsHidden;
                    }
                }
            }
        });
    }

private:
    void Act(const Params& params) {
        const std::string& command = params[0];
        if (boost::iequals(command, "secondary_reset")) {
            ResetSecondaryMotions();
        } else if (boost::iequals(command, "bg_pos") || boost::iequals(command, "bg_rot")) {
            Place(params, boost::iequals(command, "bg_pos"));
        } else if (boost::iequals(command, "bg_visible")) {
            BattleStage* battleStage = BattleStageOf();
            StageBackground* story = StageBackgroundSet::GetCurrentStage();
            if (battleStage == nullptr && story == nullptr) {
                return;
            }
            const int32_t visible = AsInt(params[1]) != 0 ? 1 : 0;
            if (battleStage != nullptr) {
                battleStage->SetFormVisible(kStageMainForm, visible);
            }
            if (story != nullptr) {
                story->SetActive(visible);
            }
        } else if (boost::iequals(command, "bg_color")) {
            const uint32_t red = static_cast<uint32_t>(AsInt(params[1])) & 0xFFu;
            const uint32_t green = static_cast<uint32_t>(AsInt(params[2])) & 0xFFu;
            const uint32_t blue = static_cast<uint32_t>(AsInt(params[3])) & 0xFFu;
            if (DemoPlayer* player = DemoPlayer::GetInstance()) {
                player->clearColour = 0xFF000000u + red * 65536u + green * 256u + blue;
            }
        }
    }

    void ResetSecondaryMotions() {
        CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
        if (slots == nullptr) {
            return;
        }
        for (int32_t row = 0; row < FormBindingSet::kRows; ++row) {
            for (int32_t slot = 0; slot < kSlotsPerRow; ++slot) {
                const int32_t index = ResourceIndexOf(m_bindings, row, slot);
                if (index < 0) {
                    continue;
                }
                if (CharacterRig* animator = slots->GetAnimationPlayer(index)) {
                    animator->secondaryMotionReset = 1;
                }
            }
        }
    }

    static BattleStage* BattleStageOf() {
        BattleState* state = CurrentBattleState();
        return state != nullptr ? state->stage.get() : nullptr;
    }

    static void Place(const Params& params, bool position) {
        BattleStage* battleStage = BattleStageOf();
        StageBackground* story = StageBackgroundSet::GetCurrentStage();
        if (battleStage == nullptr && story == nullptr) {
            return;
        }
        const std::array<float, 4> value{AsFloat(params[1]), AsFloat(params[2]), AsFloat(params[3]), 1.0f};
        if (battleStage != nullptr) {
            for (const int32_t slot : {kStageMainForm, kStageCharacterForm}) {
                if (FormPlayer* form = battleStage->GetForm(slot)) {
                    if (position) {
                        form->SetPlacementPosition(value);
                    } else {
                        form->SetPlacementRotation(value);
                    }
                }
            }
        }
        if (story != nullptr) {
            if (position) {
                story->position = value;
                if (story->mainForm != nullptr) {
                    story->mainForm->SetPlacementPosition(value);
                }
                story->ApplyEffectPosition();
            } else {
                story->rotation = {value[0], value[1], value[2]};
                if (story->mainForm != nullptr) {
                    story->mainForm->SetPlacementRotation(value);
                }
                story->ApplyEffectRotation();
            }
        }
    }
};

class MergeLoadFlag : public BasicFlagHandler {};

class MergeSaveFlag : public BasicFlagHandler {
public:
    std::string GetMergeKey(const FlagInfo& info) override { return info.Params[0]; }
    void SaveMerge(const FlagInfo& info, const FormMergeRecord& record) override {
        if (record.motions == nullptr) {
            return;
        }
        std::shared_ptr<void> motion;
        if (record.keyIndex >= 0 && static_cast<size_t>(record.keyIndex) < record.motions->size()) {
            motion = (*record.motions)[static_cast<size_t>(record.keyIndex)];
        }
        if (FormMergeStore* store = FormMergeStore::GetInstance()) {
            store->Put(info.Params[0] + info.Params[1], std::move(motion));
        }
    }
};

class StopFrameFlag : public BasicFlagHandler {
public:
    void Initialize(int32_t /*value*/) override { ResetStop(); }
    void Finalize(int32_t /*value*/) override { ResetStop(); }
    void OnUnbind(const Params& /*params*/) override { ResetStop(); }
    void Update(const Params& params, FrameTime frame) override {
        FormStopFrame* stop = FormStopFrame::GetInstance();
        if (stop != nullptr && params[0] == "start") {
            stop->stopFrame = frame;
        }
    }
    void Fire(const Params& params) override {
        FormStopFrame* stop = FormStopFrame::GetInstance();
        if (stop == nullptr) {
            return;
        }
        if (params[0] == "start") {
            if (stop->active == 0) {
                stop->freshStart = 1;
                stop->elapsed = FrameTime();
            }
            stop->active = 1;
        } else if (params[0] == "end") {
            stop->Reset();
        }
    }

private:
    static void ResetStop() {
        if (FormStopFrame* stop = FormStopFrame::GetInstance()) {
            stop->Reset();
        }
    }
};

class ChangeBgmFlag : public BasicFlagHandler {
public:
    void Update(const Params& params, FrameTime /*frame*/) override {
        Guarded("change_bgm", [&params] {
            const uint32_t cue = AsUnsigned(params[1]);
            AsUnsigned(params[2]);
            SoundManager* sound = SoundManager::GetInstance();
            if (sound == nullptr) {
                return;
            }
            if (params[0] == "play") {
                sound->PlayBgm(params[3] == "menu" ? kMenuBgmSheet : kBattleBgmSheet, static_cast<int32_t>(cue));
            } else if (params[0] == "stop") {
                sound->StopBgm();
            }
        });
    }
};

class CharaAuraFlag : public CharacterFlagHandler {
public:
    void Update(const Params& params, FrameTime /*frame*/) override {
        Guarded("chara_aura", [this, &params] {
            const uint32_t raise = AsUnsigned(params[0]);
            const uint32_t lower = AsUnsigned(params[1]);
            for (int32_t n = 0; n < kCharacterCount; ++n) {
                const uint32_t bit = 1u << n;
                if (((raise | lower) & bit) == 0) {
                    continue;
                }
                CharacterAura* aura = AuraOf(n);
                if (aura == nullptr) {
                    continue;
                }
                if ((raise & bit) != 0) {
                    Raise(*aura);
                } else {
                    aura->current = aura->normal;
                    aura->scale = 1.0f;
                    aura->Stop();
                }
            }
        });
    }

private:
    CharacterAura* AuraOf(int32_t n) const {
        CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
        const int32_t index = ResourceIndexOf(m_bindings, n / kSlotsPerRow, n % kSlotsPerRow);
        return slots != nullptr && index >= 0 ? slots->GetAura(index).get() : nullptr;
    }

    static void Raise(CharacterAura& aura) {
        aura.current = aura.raised;
        aura.scale = kRaisedAuraScale;
        aura.Stop();
        if (aura.enabled == 0) {
            return;
        }
        aura.restartCounter = -1;
        if (AuraEffectOption::Get().enabled == 0 || aura.running != 0) {
            return;
        }
        aura.running = 1;
        aura.effect = aura.burst;
        aura.intensity = kBurstIntensity;
        if (aura.burstEffect == 0 || BattleEffect::IsFinished(aura.burstEffect)) {
            BattleEffect::Kill(&aura.burstEffect);
            if (EffectManager* manager = BattleEffect::GetManager(0)) {
                aura.burstEffect = manager->CreateWithMode(0, 0, kBurstEffectId, 1);
            }
        }
    }
};

class CharaSettingFlag : public CharacterFlagHandler {
public:
    void Update(const Params& params, FrameTime /*frame*/) override {
        Guarded("chara_setting", [this, &params] {
            const uint32_t n = AsUnsigned(params[0]);
            if (params[1].empty()) {
                return;
            }
            const uint32_t pattern = AsUnsigned(params[1]);
            CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
            const int32_t index =
                ResourceIndexOf(m_bindings, n >= kSlotsPerRow ? 1 : 0, static_cast<int32_t>(n % kSlotsPerRow));
            if (slots == nullptr || index < 0) {
                return;
            }
            LipSync* lipSync = slots->GetLipSync(index).get();
            if (slots->GetModel(index) == nullptr || lipSync == nullptr) {
                return;
            }
            lipSync->flags[1] = 0;
            if (lipSync->hasPatterns && pattern < static_cast<uint32_t>(lipSync->patternCount)) {
                lipSync->mouthPattern = static_cast<int32_t>(pattern);
            }
        });
    }
};

class CharaHeroSwitchFlag : public CharacterFlagHandler {
public:
    void Update(const Params& params, FrameTime /*frame*/) override {
        Guarded("chara_hero_switch", [this, &params] {
            const uint32_t on = AsUnsigned(params[0]);
            const uint32_t off = AsUnsigned(params[1]);
            CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
            if (slots == nullptr) {
                return;
            }
            for (int32_t n = 0; n < kCharacterCount; ++n) {
                const uint32_t bit = 1u << n;
                if (((on | off) & bit) == 0) {
                    continue;
                }
                const int32_t index = ResourceIndexOf(m_bindings, n / kSlotsPerRow, n % kSlotsPerRow);
                if (HeroSwitchModel* model = index >= 0 ? slots->GetHeroSwitch(index).get() : nullptr) {
                    model->visible = (on & bit) != 0 ? 1 : 0;
                }
            }
        });
    }
};

} // namespace

std::shared_ptr<FormFlagHandler> MakeFormFlagHandler(const std::string& name) {
    if (name == "camera_filp_invalid") {
        return std::make_shared<CameraFlipInvalidFlag>();
    }
    if (name == "damage_add") {
        return std::make_shared<DamageAddFlag>();
    }
    if (name == "demo_control") {
        return std::make_shared<DemoControlFlag>();
    }
    if (name == "demo_setting") {
        return std::make_shared<DemoSettingFlag>();
    }
    if (name == "merge_load") {
        return std::make_shared<MergeLoadFlag>();
    }
    if (name == "merge_save") {
        return std::make_shared<MergeSaveFlag>();
    }
    if (name == "stop_frame") {
        return std::make_shared<StopFrameFlag>();
    }
    if (name == "change_bgm") {
        return std::make_shared<ChangeBgmFlag>();
    }
    if (name == "chara_aura") {
        return std::make_shared<CharaAuraFlag>();
    }
    if (name == "chara_setting") {
        return std::make_shared<CharaSettingFlag>();
    }
    if (name == "chara_hero_switch") {
        return std::make_shared<CharaHeroSwitchFlag>();
    }
    return nullptr;
}

} // namespace Vantor::Velk
