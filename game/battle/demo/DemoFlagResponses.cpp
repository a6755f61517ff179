// The demo sequencer's responses to the form flags its cut forms raise.

#include "game/battle/ClashManager.h"
#include "game/battle/demo/DemoSequencer.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kPostCiSub = 5;
constexpr int32_t kPostCiOtherSub = 3;
constexpr int32_t kPlayerOneWon = 2;
constexpr int32_t kPlayerTwoWon = 3;

void SetGroupVisible(FormPlayer* player, int32_t visible) {
    if (player == nullptr) {
        return;
    }
    const int32_t count = player->FormCount(-1);
    for (int32_t form = 0; form < count; ++form) {
        player->SetVisible(form, visible);
    }
}

void Restart(FormPlayer* player) {
    if (player != nullptr) {
        player->SetFrame(FrameTime(0.0f), -1);
    }
}

} // namespace

void DemoSequencer::OnNextDemo() {
    if ((flags & (DemoFlag::RushArmed | DemoFlag::InsertMode)) != 0 || requests.empty() ||
        requests.front().cuts.empty()) {
        return;
    }
    DemoCut& cut = requests.front().cuts.front();
    const int32_t next = cut.currentActor + 1;
    if (cut.currentActor < 0 || next >= static_cast<int32_t>(cut.actors.size())) {
        return;
    }
    DemoActor& current = cut.actors[static_cast<size_t>(cut.currentActor)];
    SetGroupVisible(current.Form(0, current.subIndex), 0);
    SetGroupVisible(current.Form(1, current.subIndex), 0);
    current.MuteFlagKeys();
    DemoActor& following = cut.actors[static_cast<size_t>(next)];
    SetGroupVisible(following.Form(0, following.subIndex), 1);
    SetGroupVisible(following.Form(1, following.subIndex), 1);
    cut.currentActor = next;
}

void DemoSequencer::OnPostCi(const std::string& name) {
    if (requests.empty() || requests.front().cuts.empty()) {
        return;
    }
    const int32_t acting = ActingFlag();
    const int32_t outcome = ClashManager::GetInstance().GetOutcome();
    for (DemoActor& actor : requests.front().cuts.front().actors) {
        if (!actor.MatchesKeyName(name)) {
            continue;
        }
        int32_t sub = kPostCiSub;
        if (actor.isLast != 0) {
            if (outcome == kPlayerOneWon) {
                sub = acting != 0 ? kPostCiOtherSub : kPostCiSub;
            } else if (outcome == kPlayerTwoWon) {
                sub = acting == 1 ? kPostCiSub : kPostCiOtherSub;
            } else {
                sub = kPostCiOtherSub;
            }
        }
        actor.subIndex = sub;
        Restart(actor.Form(0, sub));
        Restart(actor.Form(1, sub));
    }
}

int32_t DemoSequencer::DidAttackerWinClash() {
    const int32_t outcome = ClashManager::GetInstance().GetOutcome();
    const int32_t acting = ActingFlag();
    return (outcome == kPlayerOneWon && acting != 0) || (outcome == kPlayerTwoWon && acting == 0) ? 1 : 0;
}

} // namespace Vantor::Velk
