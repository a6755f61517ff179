#pragma once
// The records of the demo sequencer's queue: a request (one planned attack) holds its cuts (the hits,
// played one after the other) and its inserts (follow-up attacks of single units); a cut holds its
// actors (one character's scene forms each); rush scenes sit beside the queue. Every record owns its
// form players. Main thread only.

#include "game/battle/BattleField.h"
#include "game/battle/demo/DamageFigure.h"
#include "game/resource/FormBinding.h"
#include "game/resource/form/FormPlayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class BattleUnit;
class TableResource;

// A key found in a form: its frame (the start delay counter after preparation for playKey).
struct DemoKeyFrame {
    float frame = 0.0f;
};

// Deletes every form player of a record's slots (the slots stay, empty).
template <size_t Count>
void DeleteFormPlayers(std::array<std::unique_ptr<FormPlayer>, Count>& forms) {
    for (std::unique_ptr<FormPlayer>& form : forms) {
        form.reset();
    }
}

struct DemoActor {
    static constexpr int32_t kFormSlots = 12;
    static constexpr int32_t kSlotsPerBank = 6;

    std::array<std::unique_ptr<FormPlayer>, kFormSlots> forms;
    int32_t mainIndex = 0;
    int32_t subIndex = 1;
    // 0 ordinary actor, 1 support actor.
    int32_t kind = 0;
    int32_t placement = 0;
    int32_t visible = 0;
    std::string keyName;
    DemoKeyFrame playKey;
    DemoKeyFrame nextKey;
    DemoKeyFrame clashKey;
    int32_t isLast = 0;
    // The demo set file being loaded for this actor (none once its forms are made).
    std::shared_ptr<TableResource> pendingSet;
    // The character bindings the planner made for the forms.
    std::shared_ptr<FormBindingSet> bindings;

    // True for a key name of this actor: its keyName, or the bank-0 name of an actor whose keyName
    // is its bank-1 name (only bank-0 forms are stepped, so only they raise flags).
    bool MatchesKeyName(const std::string& name) const;
    // Disables the damage flags and sound keys ("Flag-dmg", "SndT-", "Snd-") of both main forms.
    void MuteFlagKeys();
    // True when a's "background_play" frame is later than b's.
    static bool CompareBackgroundFrame(const DemoActor& a, const DemoActor& b) { return a.playKey.frame > b.playKey.frame; }

    // Makes the forms once the demo set file has loaded: 1 when done (or nothing pending), 0 while
    // the file loads.
    int32_t LoadForms();

    FormPlayer* Form(int32_t bank, int32_t index) const {
        const int32_t slot = bank * kSlotsPerBank + index;
        return slot >= 0 && slot < kFormSlots ? forms[static_cast<size_t>(slot)].get() : nullptr;
    }
    void DeleteForms() { DeleteFormPlayers(forms); }
};

struct DemoCut {
    std::vector<DemoActor> actors;
    int32_t currentActor = 0;
    int32_t hpDamage = 0;
    int32_t bonusDamage = 0;
    int32_t staminaDamage = 0;
    OrderEntry attackerOrder;
    OrderEntry defenderOrder;
    int32_t team0Attacks = 0;

    // 1 when every actor has made its forms (tried in order, stopping at the first that is not done).
    int32_t AreActorsLoaded();
    // 1 when every form player of every actor is ready.
    int32_t AreFormsReady();
};

struct DemoInsert {
    static constexpr int32_t kFormSlots = 4;
    // Kinds.
    static constexpr int32_t kFormPair = 2;
    static constexpr int32_t kDemoScript = 3;

    std::array<std::unique_ptr<FormPlayer>, kFormSlots> forms;
    int32_t damage = 0;
    int32_t staminaDamage = 0;
    int32_t kind = kFormPair;
    int32_t active = 0;
    int32_t reserved = 0;
    int32_t holdAtEnd = 0;
    std::string keyName;
    int32_t attackerNumber = 0;
    BattleUnit* attacker = nullptr;
    BattleUnit* partner = nullptr;

    void DeleteForms() { DeleteFormPlayers(forms); }
};

struct DemoRequest {
    std::vector<DemoCut> cuts;
    std::vector<DemoInsert> inserts;
    int32_t insertIndex = 0;
    int32_t shownDamage = 0;
    int32_t insertStaminaDamage = 0;
    std::unique_ptr<DamageFigure> damageFigure;
    int32_t figureMark = 0;
    int32_t hasRushScene = 0;
    std::array<int32_t, 2> orderIndex{-1, -1};

    int32_t AreCutsLoaded();
};

struct DemoRushScene {
    static constexpr int32_t kPostKeys = 6;
    static constexpr int32_t kFormSlots = 24;
    static constexpr int32_t kSlotsPerBank = 12;

    std::array<DemoKeyFrame, kPostKeys> postKeys{};
    int32_t step = 0;
    std::array<std::unique_ptr<FormPlayer>, kFormSlots> forms;
    int32_t rushDamage = 0;
    int32_t formIndex = 0;
    int32_t reserved = 0;

    // Deletes the scene's forms and clears their references.
    void DeleteForms() { DeleteFormPlayers(forms); }
};

} // namespace Vantor::Velk
