#include "game/battle/demo/DemoRecords.h"

#include "game/battle/demo/DemoTableSet.h"
#include "game/resource/form/TableResource.h"

#include "engine/core/Log.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kDemoRecordsLogChannel = "battle";

// A form player of the file, bound to the set and rebound; null for an empty or refused path.
std::unique_ptr<FormPlayer> MakeBoundForm(const std::string& path, const FormBindingSet* bindings) {
    if (path.empty()) {
        return nullptr;
    }
    if (!IsContainedResourcePath(path)) {
        LogPrint(kDemoRecordsLogChannel, "DemoActor: refused form path \"%s\"", path.c_str());
        return nullptr;
    }
    auto player = std::make_unique<FormPlayer>();
    std::string label;
    player->Load(label, path, 0);
    if (bindings != nullptr) {
        player->SetBindings(*bindings);
    }
    player->Rebind();
    return player;
}

} // namespace

int32_t DemoActor::LoadForms() {
    if (!pendingSet) {
        return 1;
    }
    if (pendingSet->PollLoad() == 0) {
        return 0;
    }
    const Table* table = pendingSet->GetTable();
    const int32_t perBank = kind == 1 ? 2 : kSlotsPerBank;
    for (int32_t bank = 0; bank < 2; ++bank) {
        for (int32_t slot = 0; slot < perBank; ++slot) {
            const size_t row = static_cast<size_t>(bank * perBank + slot);
            if (table == nullptr || row >= table->rows.size()) {
                continue;
            }
            forms[static_cast<size_t>(bank * kSlotsPerBank + slot)] =
                MakeBoundForm(table->rows[row].param, bindings.get());
        }
    }
    pendingSet.reset();
    return 1;
}

int32_t DemoCut::AreActorsLoaded() {
    for (DemoActor& actor : actors) {
        if (actor.LoadForms() == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t DemoCut::AreFormsReady() {
    for (DemoActor& actor : actors) {
        for (std::unique_ptr<FormPlayer>& form : actor.forms) {
            if (form && form->IsReady() == 0) {
                return 0;
            }
        }
    }
    return 1;
}

int32_t DemoRequest::AreCutsLoaded() {
    for (DemoCut& cut : cuts) {
        if (cut.AreActorsLoaded() == 0) {
            return 0;
        }
    }
    return 1;
}

bool DemoActor::MatchesKeyName(const std::string& name) const {
    if (name == keyName) {
        return true;
    }
    const std::string bankOne = "key_name_1_";
    if (keyName.rfind(bankOne, 0) != 0 || !forms[kSlotsPerBank]) {
        return false;
    }
    return name == "key_name_0_" + keyName.substr(bankOne.size());
}

void DemoActor::MuteFlagKeys() {
    for (int32_t bank = 0; bank < 2; ++bank) {
        FormPlayer* player = Form(bank, mainIndex);
        if (player == nullptr) {
            continue;
        }
        const int32_t count = player->FormCount(-1);
        for (int32_t form = 0; form < count; ++form) {
            FormInstance::LineStates states;
            player->GetLineStates(form, states);
            for (auto& [name, state] : states) {
                if (name.find("Flag-dmg") != std::string::npos || name.find("SndT-") != std::string::npos ||
                    name.find("Snd-") != std::string::npos) {
                    state.enabled = 0;
                }
            }
            player->SetLineStates(form, states);
        }
    }
}

} // namespace Vantor::Velk
