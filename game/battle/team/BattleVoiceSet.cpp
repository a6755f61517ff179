#include "game/battle/team/BattleVoiceSet.h"

#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"
#include "game/battle/BattleContext.h"
#include "game/resource/GlobalRandom.h"
#include "game/resource/SoundManager.h"

#include <array>

namespace Vantor::Velk {

namespace {

// Each list's cues, then the lists of each set.
constexpr int32_t k0a[] = {192, 193};
constexpr int32_t k1a[] = {195}, k1b[] = {199}, k1c[] = {203}, k1d[] = {207}, k1e[] = {211};
constexpr int32_t k2a[] = {215, 216};
constexpr int32_t k3a[] = {197, 198}, k3b[] = {201, 202}, k3c[] = {205, 206}, k3d[] = {209, 210}, k3e[] = {213, 214};
constexpr int32_t k4a[] = {219, 220};
constexpr int32_t k5a[] = {221, 222}, k5b[] = {227, 228}, k5c[] = {231, 232}, k5d[] = {233, 234}, k5e[] = {239, 240},
                  k5f[] = {241, 242}, k5g[] = {245, 246}, k5h[] = {251, 252}, k5i[] = {255, 256}, k5j[] = {257, 258},
                  k5k[] = {263, 264};
constexpr int32_t k6a[] = {267};
constexpr int32_t k7a[] = {269};
constexpr int32_t k8a[] = {273};
constexpr int32_t k9a[] = {274}, k9b[] = {275, 276};
constexpr int32_t k10a[] = {277};
constexpr int32_t k11a[] = {279, 281, 282}, k11b[] = {283, 284};
constexpr int32_t k12a[] = {285, 286};
constexpr int32_t k13a[] = {287}, k13b[] = {289}, k13c[] = {288}, k13d[] = {290};

template <size_t N>
constexpr BattleVoiceList L(const int32_t (&cues)[N]) {
    return {cues, static_cast<uint32_t>(N)};
}

constexpr BattleVoiceList kSet0[] = {L(k0a)};
constexpr BattleVoiceList kSet1[] = {L(k1a), L(k1b), L(k1c), L(k1d), L(k1e)};
constexpr BattleVoiceList kSet2[] = {L(k2a)};
constexpr BattleVoiceList kSet3[] = {L(k3a), L(k3b), L(k3c), L(k3d), L(k3e)};
constexpr BattleVoiceList kSet4[] = {L(k4a)};
constexpr BattleVoiceList kSet5[] = {L(k5a), L(k5b), L(k5c), L(k5d), L(k5e), L(k5f),
                                     L(k5g), L(k5h), L(k5i), L(k5j), L(k5k)};
constexpr BattleVoiceList kSet6[] = {L(k6a)};
constexpr BattleVoiceList kSet7[] = {L(k7a)};
constexpr BattleVoiceList kSet8[] = {L(k8a)};
constexpr BattleVoiceList kSet9[] = {L(k9a), L(k9b)};
constexpr BattleVoiceList kSet10[] = {L(k10a)};
constexpr BattleVoiceList kSet11[] = {L(k11a), L(k11b)};
constexpr BattleVoiceList kSet12[] = {L(k12a)};
constexpr BattleVoiceList kSet13[] = {L(k13a), L(k13b), L(k13c), L(k13d)};

template <size_t N>
constexpr BattleVoiceSet S(const BattleVoiceList (&lists)[N]) {
    return {lists, static_cast<uint32_t>(N)};
}

constexpr BattleVoiceSet kSets[BattleVoiceSet::kSetCount] = {
    S(kSet0), S(kSet1), S(kSet2), S(kSet3), S(kSet4),  S(kSet5),  S(kSet6),
    S(kSet7), S(kSet8), S(kSet9), S(kSet10), S(kSet11), S(kSet12), S(kSet13)};

constexpr BattleVoiceBank kBank = {kSets, BattleVoiceSet::kSetCount};

constexpr int32_t kAbilityVoiceSet = 13;

} // namespace

const BattleVoiceBank& GetBattleVoiceBank() {
    return kBank;
}

int32_t BattleVoiceSet::ChooseList(int32_t set, int32_t index) {
    if (set < 0 || set >= kSetCount) {
        return -1;
    }
    const BattleVoiceSet& voices = kBank.sets[set];
    if (index >= 0) {
        return static_cast<uint32_t>(index) < voices.listCount ? index : 0;
    }
    if (voices.listCount < 2) {
        return 0;
    }
    BattleContext* context = GetBattleContext();
    if (context == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(context->random.NextUInt() % voices.listCount);
}

void BattleVoiceSet::Play(int32_t set, int32_t index, int32_t flag) {
    if (set < 0 || set >= kSetCount) {
        LogPrint("battle", "voice set %d does not exist: nothing played", set);
        return;
    }
    const int32_t chosen = ChooseList(set, index);
    SoundManager* sound = SoundManager::GetInstance();
    if (sound == nullptr) {
        return;
    }
    sound->StopVoice();
    const BattleVoiceList& list = kBank.sets[set].lists[chosen];
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t saved = sound->GetFlagWord();
        if (flag != 0) {
            sound->SetFlagWord(saved & ~1u);
        }
        sound->Play(kVoiceSlot, kCueSheet, list.cues[i], kPlayQueue);
        if (flag != 0) {
            sound->SetFlagWord(saved);
        }
    }
}

void PlayAbilityVoice(int32_t flag) {
    RandomGenerator* random = *GetGlobalRandom();
    const int32_t draw = random != nullptr ? static_cast<int32_t>(random->NextUInt() % 2u) : 0;
    BattleVoiceSet::Play(kAbilityVoiceSet, (flag != 0 ? 1 : 0) + 2 * draw, 0);
}

} // namespace Vantor::Velk
