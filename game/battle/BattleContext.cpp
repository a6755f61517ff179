#include "game/battle/BattleContext.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleResourceUsers.h"
#include "game/battle/BattleSession.h"
#include "game/battle/PowerPlates.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/SpriteSheets.h"

namespace Vantor::Velk {

namespace {

constexpr const char* kVexilSpritesName = "Battle/sprite/battle_sprite_vexil";
constexpr const char* kStadiumSpritesName = "Battle/sprite/battle_sprite_btl_stadium";
constexpr const char* kOnlineMenuSpritesName = "mox7/online/online_menu_battle_Steam";
constexpr const char* kVsStampSpritesName = "mox7/team_battle/menu_sprite_vs_stamp";
constexpr const char* kDeckDataSpritesName = "mox7/menu/deck_edit/menu_sprite_deck_edit_datawin_Steam";
constexpr const char* kStadiumCueSheet = "resource/sound/CueSheet_BBBTL_VEX";
constexpr int32_t kGiantStageValue = 29;
constexpr int32_t kWishWyrmStageValue = 34;

class RegistryContextServices : public BattleContextServices {
public:
    int32_t AcquireSprites(const std::string& name) override {
        NamedResourceRegistry* registry = NamedResourceRegistry::GetInstance();
        return registry != nullptr ? registry->Acquire(name, 0, 0) : 0;
    }
    void ReleaseSprites(int32_t id) override { ReleaseSpriteSheets(id); }
    void LoadCueSheet(int32_t slot, const std::string& path) override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->LoadCueSheet(slot, path);
        }
    }
    void ReleaseCueSheet(int32_t slot) override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->ReleaseCueSheet(slot);
        }
    }
};

BattleContextServices* g_contextServices = nullptr;


// Releases a held package and forgets its id.
void ReleaseHeldSprites(int32_t* id) {
    if (*id > 0) {
        GetBattleContextServices().ReleaseSprites(*id);
    }
    *id = 0;
}

} // namespace

void InitRateBlock(BattleRateBlock* block) {
    block->first.fill(0);
    block->second.fill(0);
    block->third.fill(100);
}

void SetBattleContextServices(BattleContextServices* services) {
    g_contextServices = services;
}

BattleContextServices& GetBattleContextServices() {
    static RegistryContextServices production;
    return g_contextServices != nullptr ? *g_contextServices : production;
}

BattleContext::BattleContext() {
    random.SetSeed(MakeClockSeed());
    rateBlock = std::make_shared<BattleRateBlock>();
    InitRateBlock(rateBlock.get());
    powerPlates = std::make_shared<PowerPlates>();
    manager = std::make_unique<BattleManager>();
    resourceUsers = std::make_unique<BattleResourceUsers>(manager.get());
    resourceUsers->Install();
}

BattleContext::~BattleContext() {
    if (resourceUsers) {
        resourceUsers->Uninstall();
    }
    ReleaseHeldSprites(&vexilSprites);
    GetBattleContextServices().ReleaseCueSheet(kVexilCueSheetSlot);
    ReleaseHeldSprites(&onlineMenuSprites);
    ReleaseHeldSprites(&vsStampSprites);
    ReleaseHeldSprites(&deckDataSprites);
    ReleaseHeldSprites(&stadiumSprites);
    GetBattleContextServices().ReleaseCueSheet(kStadiumCueSheetSlot);
    manager.reset();
    rateBlock.reset();
}

int32_t BattleContext::ComputePeerFlag() {
    // A battle begun now is played against the peer while the packet manager's session is
    // connected or ending and its connection is still up.
    const Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    if (network == nullptr) {
        return 0;
    }
    const int32_t state = network->GetSessionState();
    const Network::CommunicationBase* connection = network->GetActiveConnection();
    return (state == Network::NetworkManager::kConnected || state == Network::NetworkManager::kEnded) &&
                   connection != nullptr && connection->IsConnected()
               ? 1
               : 0;
}

void BattleContext::RefreshPeerFlag() {
    if (Network::NetworkManager::GetInstance() != nullptr) {
        peerBattle = ComputePeerFlag();
    }
}

void BattleContext::SelectStageVariant() {
    const BattleSession* session = BattleSession::GetInstance();
    if (session == nullptr || !manager) {
        return;
    }
    const int32_t value = session->GetSelectedBattleValue();
    const BattleTeam* team = manager->GetTeam(1).get();
    for (int32_t slot = 0; team != nullptr && slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit = team->GetUnit(slot);
        if (unit == nullptr) {
            continue;
        }
        if (unit->chara.specialKind == BattleChara::kSpecialGiant && value == kGiantStageValue) {
            stageVariant = 0;
        } else if (unit->chara.specialKind == BattleChara::kSpecialWishWyrm && value == kWishWyrmStageValue) {
            stageVariant = 1;
        }
    }
}

void BattleContext::LoadVexilSprites() {
    vexilSprites = GetBattleContextServices().AcquireSprites(kVexilSpritesName);
    GetBattleContextServices().LoadCueSheet(kVexilCueSheetSlot, kStadiumCueSheet);
}

void BattleContext::LoadStadiumSprites() {
    stadiumSprites = GetBattleContextServices().AcquireSprites(kStadiumSpritesName);
    GetBattleContextServices().LoadCueSheet(kStadiumCueSheetSlot, kStadiumCueSheet);
}

void BattleContext::LoadOnlineSprites() {
    LoadOnlineMenuSprites();
    vsStampSprites = GetBattleContextServices().AcquireSprites(kVsStampSpritesName);
    deckDataSprites = GetBattleContextServices().AcquireSprites(kDeckDataSpritesName);
}

void BattleContext::LoadOnlineMenuSprites() {
    // A second acquisition would overwrite the held id and leak its reference.
    if (onlineMenuSprites <= 0) {
        onlineMenuSprites = GetBattleContextServices().AcquireSprites(kOnlineMenuSpritesName);
    }
}

BattleContext* GetBattleContext() {
    BattleSession* session = BattleSession::GetInstance();
    return session != nullptr ? session->GetBattle() : nullptr;
}

uint32_t NextContextRandom() {
    BattleContext* context = GetBattleContext();
    return context != nullptr ? context->random.NextUInt() : 0u;
}

BattleManager* GetBattleManager() {
    BattleContext* context = GetBattleContext();
    return context != nullptr ? context->manager.get() : nullptr;
}

} // namespace Vantor::Velk
