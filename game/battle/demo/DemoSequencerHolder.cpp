#include "game/battle/demo/DemoSequencerHolder.h"

#include "game/battle/ClashManager.h"
#include "game/battle/demo/DemoSequencer.h"
#include "game/battle/load/RushDisplayHolder.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kHolderPromptMode = 3;

} // namespace

DemoSequencerHolder::DemoSequencerHolder(std::unique_ptr<DemoSequencer> given)
    : sequencer(given ? std::move(given) : std::make_unique<DemoSequencer>()) {
    if (ClashPrompt* prompt = ClashManager::GetInstance().CreatePrompt()) {
        prompt->mode = kHolderPromptMode;
    }
    if (RushDisplayHolder* rush = RushDisplayHolder::GetInstance()) {
        rush->Prepare();
    }
}

DemoSequencerHolder::~DemoSequencerHolder() {
    if (RushDisplayHolder* rush = RushDisplayHolder::GetInstance()) {
        rush->End();
    }
    ClashManager& clash = ClashManager::GetInstance();
    if (ClashPrompt* prompt = clash.GetPrompt()) {
        prompt->mode = 0;
    }
    clash.DeletePrompt();
    if (sequencer) {
        sequencer->Flush();
        sequencer.reset();
    }
}

} // namespace Vantor::Velk
