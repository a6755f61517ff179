#include "game/menu/stadium/BattleStadiumManager.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/GameData.h"

namespace Vantor::Velk::Menu::BattleStadium {

void BattleStadiumPlayer::Reset() {
    name.clear();
    race = 0;
    variant = 0;
    bodyType = 1;
    appearance1 = 0;
    appearance2 = 0;
    shopId = 0;
    shopName.clear();
    shopName.reserve(kShopNameCapacity);
    points = 0;
    packetKind = 0;
    rating = 0;
    extraFlag = 0;
}

BattleStadiumManager::BattleStadiumManager() {
    for (auto& player : m_players) {
        player = std::make_shared<BattleStadiumPlayer>();
        player->Reset();
    }
    InstanceSlot<BattleStadiumManager>::SetInstance(this);
}

BattleStadiumManager::~BattleStadiumManager() {
    InstanceSlot<BattleStadiumManager>::ClearInstance(this);
}

BattleStadiumManager* BattleStadiumManager::Instance() {
    return InstanceSlot<BattleStadiumManager>::GetInstance();
}

std::shared_ptr<BattleStadiumPlayer> BattleStadiumManager::GetPlayer(int32_t side) const {
    return side == 0 || side == 1 ? m_players[static_cast<size_t>(side)] : nullptr;
}

void BattleStadiumManager::ResetSession() {
    for (auto& player : m_players) {
        player->Reset();
    }
    savedEventId = 0;
    savedPoints = 0;
    savedRating = 0;
    eventChanged = false;
    computerOpponent = false;
}

std::string BattleStadiumManager::DefaultShopName(int32_t index) {
    if (index < 0 || index >= kDefaultShopNameCount) {
        return std::string();
    }
    const std::string* name = GameData::Get().Find("Stadium", "DefaultShopName." + std::to_string(index));
    return name != nullptr ? *name : std::string();
}

} // namespace Vantor::Velk::Menu::BattleStadium
