#include "game/battle/RobotApp.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleSession.h"
#include "game/battle/ItemBox.h"
#include "game/resource/FormBinding.h"
#include "game/resource/form/FormPlayer.h"

namespace Vantor::Velk {

namespace {

constexpr RobotAppDemo kDemos[] = {
    {0, 17, 0, 3, "resource/form/scene/battle/demo/app/robo/sup/robo_sup_03.xml",
     "resource/form/scene/battle/demo/app/robo/sup/robo_sup_03.xml"},
    {0, 18, 0, 2, "resource/form/scene/battle/demo/app/robo/sup/robo_sup_02.xml",
     "resource/form/scene/battle/demo/app/robo/sup/robo_sup_02.xml"},
    {0, 19, 1, 2, "resource/form/scene/battle/demo/app/robo/atk/robo_atk_12.xml",
     "resource/form/scene/battle/demo/app/robo/atk/robo_atk_12.xml"},
    {0, 20, 2, 2, "resource/form/scene/battle/demo/app/robo/def/robo_def_22.xml",
     "resource/form/scene/battle/demo/app/robo/def/robo_def_22_big.xml"},
    {0, 31, 1, 4, "resource/form/scene/battle/demo/app/robo/vyq/robo_atk_vyq_00.xml",
     "resource/form/scene/battle/demo/app/robo/vyq/robo_atk_vyq_00.xml"},
    {0, 32, 0, 4, "resource/form/scene/battle/demo/app/robo/rumbo/robo_sup_04.xml",
     "resource/form/scene/battle/demo/app/robo/rumbo/robo_sup_04.xml"},
};

constexpr const char* kVariants[] = {"_default", "01", "02"};

} // namespace

const RobotAppDemo* RobotApp::FindDemo(int32_t kind, int32_t id) {
    for (const RobotAppDemo& demo : kDemos) {
        if (demo.kind == kind && demo.id == id) {
            return &demo;
        }
    }
    return nullptr;
}

void RobotApp::BindPetSlot(FormBindingSetHolder* owner, int32_t a, int32_t second, int32_t value, int32_t val) {
    if (owner == nullptr || owner->Get() == nullptr) {
        return;
    }
    FormBinding::Values values;
    values.names[0] = "PET";
    values.first[0] = value;
    values.second[0] = val;
    values.third[0] = a;
    values.fourth[0] = 0;
    FormBindingHolder binding;
    binding.SetValues(values);
    if (second == 0) {
        owner->SetFirstOfRow0(binding);
    } else {
        owner->SetFirstOfRow1(binding);
    }
}

RobotApp::AppearancePairs RobotApp::MakeAppearance(const std::array<int32_t, 3>& parts) {
    std::array<const char*, 3> variant{};
    for (size_t i = 0; i < parts.size(); ++i) {
        int32_t part = parts[i];
        if (part < 0 || part > 2) {
            LogPrint("battle", "robot appearance part %zu has value %d: read as 0", i, part);
            part = 0;
        }
        variant[i] = kVariants[part];
    }
    return {{{"mask", variant[0]},
             {"lmissile", variant[1]},
             {"rmissile", variant[1]},
             {"lshield", variant[2]},
             {"rshield", variant[2]}}};
}

std::array<int32_t, 3> RobotApp::ReadAppearance(int32_t opponent) {
    std::array<int32_t, 3> parts{};
    const ItemBox* box = ItemBox::GetCurrent();
    if (opponent == 1) {
        const BattleSession* session = BattleSession::GetInstance();
        const BattleContext* context = GetBattleContext();
        const int32_t peer = context != nullptr ? context->peerBattle : 0;
        uint8_t bytes[3] = {0, 0, 0};
        if (session != nullptr && session->IsRemoteOpponentMode() && peer != 1 && session->GetPeerAppearance(bytes)) {
            return {bytes[0], bytes[1], bytes[2]};
        }
        if (box != nullptr) {
            parts = {box->opponentAppearance[0], box->opponentAppearance[1], box->opponentAppearance[2]};
        }
        return parts;
    }
    if (box != nullptr) {
        const ItemEntry& app = box->sideItems[0].entry;
        parts = {app.values[0], app.values[1], app.values[2]};
    }
    return parts;
}

void RobotApp::ApplyAppearance(FormPlayer& player, int32_t opponent) {
    SendAppearance(player, MakeAppearance(ReadAppearance(opponent)));
}

void RobotApp::SendAppearance(FormPlayer& player, const AppearancePairs& pairs) {
    const int32_t groups = player.GroupCount();
    for (int32_t group = 0; group < groups; ++group) {
        for (const auto& [key, variant] : pairs) {
            player.SendToTracks(group, key, variant);
        }
    }
}

} // namespace Vantor::Velk
