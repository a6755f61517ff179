#include "game/battle/BattleTeamSet.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSession.h"
#include "game/data/CardDatabase.h"
#include "game/data/GameDataManager.h"
#include "game/network/NetworkManager.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/resource/form/FormPlayer.h"

#include "engine/core/JobGroup.h"
#include "engine/core/JobSystem.h"

#include <cmath>

namespace Vantor::Velk {

const char* const BattleTeamSet::kOnlineLinkLossProfile =
    "\xE9\x80\x9A\xE4\xBF\xA1\xE4\xB8\x8D\xE8\x83\xBD\xE6\x99\x82\xEF\xBC\xA3\xEF\xBC\xAF\xEF\xBC\xAD\xEF\xBC\x88"
    "\xE3\x82\xAA\xE3\x83\xB3\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE5\xAF\xBE\xE6\x88\xA6\xEF\xBC\x89\xE2\x80\xBB"
    "\xEF\xBC\xA3\xEF\xBC\xA9\xE5\xBC\xB7\xE5\xBA\xA6\xE3\x81\xAE\xE3\x81\xBF\xE5\x8F\x82\xE7\x85\xA7";
const char* const BattleTeamSet::kStoreLinkLossProfile =
    "\xE9\x80\x9A\xE4\xBF\xA1\xE4\xB8\x8D\xE8\x83\xBD\xE6\x99\x82\xEF\xBC\xA3\xEF\xBC\xAF\xEF\xBC\xAD\xEF\xBC\x88"
    "\xE5\xBA\x97\xE5\x86\x85\xE5\xAF\xBE\xE6\x88\xA6\xEF\xBC\x89\xE2\x80\xBB\xEF\xBC\xA3\xEF\xBC\xA9\xE5\xBC\xB7"
    "\xE5\xBA\xA6\xE3\x81\xAE\xE3\x81\xBF\xE5\x8F\x82\xE7\x85\xA7";

namespace {

BattleTeamSet::Hooks& TeamSetHooks() {
    static BattleTeamSet::Hooks hooks;
    return hooks;
}

// A job that calls one function of the team set with its subject.
class TeamSetJob : public JobCallable {
public:
    explicit TeamSetJob(std::function<void()> work) : m_work(std::move(work)) {}
    void Run(Job& /*job*/, JobContext& /*context*/) override { m_work(); }

private:
    std::function<void()> m_work;
};

constexpr std::array<std::array<float, 4>, 9> kOpponentPlacements = {{
    {0.0f, 0.0f, 10.0f, 1.0f},
    {1.0f, 0.0f, 6.0f, 1.0f},
    {-3.0f, 0.0f, 1.0f, 1.0f},
    {-2.0f, 0.0f, 4.0f, 1.0f},
    {3.0f, 0.0f, 2.0f, 1.0f},
    {4.0f, 0.0f, 4.0f, 1.0f},
    {6.0f, 0.0f, 4.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
}};

int32_t TeamSetPlayMode() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr ? data->GetPlayMode() : 0;
}

} // namespace

void BattleTeamSet::SetHooks(Hooks hooks) {
    TeamSetHooks() = std::move(hooks);
}

BattleTeamSet::BattleTeamSet() {
    for (int32_t side = 0; side < 2; ++side) {
        m_teams[static_cast<size_t>(side)] = std::make_shared<BattleTeam>(side);
    }
    if (JobSystem* system = JobSystem::GetInstance()) {
        m_teamGroup = system->CreateGroup(kTeamGroupName);
        m_unitGroup = system->CreateGroup(kUnitGroupName);
    }
    for (int32_t flag : {1, 0}) {
        JobEntry entry;
        entry.sideFlag = flag;
        if (m_teamGroup != nullptr) {
            BattleTeam* team = m_teams[flag == 1 ? 0 : 1].get();
            entry.job = m_teamGroup->AddJob(std::make_unique<TeamSetJob>([team] { team->Update(); }), nullptr);
        }
        m_teamJobs.push_back(entry);
    }
}

BattleTeamSet::~BattleTeamSet() {
    for (std::list<JobEntry>* jobs : {&m_teamJobs, &m_unitJobs}) {
        for (const JobEntry& entry : *jobs) {
            JobGroup* group = jobs == &m_teamJobs ? m_teamGroup : m_unitGroup;
            if (group != nullptr && entry.job != nullptr) {
                group->RemoveJob(entry.job);
            }
        }
        jobs->clear();
    }
    for (JobGroup* group : {m_teamGroup, m_unitGroup}) {
        if (group != nullptr) {
            group->Release();
        }
    }
    m_teams = {};
}

std::shared_ptr<BattleTeam> BattleTeamSet::GetTeam(int32_t side) const {
    return side == 0 || side == 1 ? m_teams[static_cast<size_t>(side)] : nullptr;
}

std::array<float, 4> BattleTeamSet::GetOpponentPlacement(int32_t slot) {
    return slot >= 0 && slot < 9 ? kOpponentPlacements[static_cast<size_t>(slot)] : std::array<float, 4>{0, 0, 0, 1};
}

void BattleTeamSet::CreatePlayerUnit(int32_t slot) {
    const BattleSession* session = BattleSession::GetInstance();
    std::shared_ptr<PlayerCardList> deck = session != nullptr ? session->GetSideWeak(0).lock() : nullptr;
    const int32_t card =
        deck && slot >= 0 && static_cast<size_t>(slot) < deck->GetCount() ? deck->Get(static_cast<size_t>(slot)) : -1;
    if (card <= 0) {
        return;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    const CardData::CardRecord* record = database != nullptr ? database->GetCardRecord(card) : nullptr;
    const int32_t typeValue = record != nullptr ? record->typeValues[0] : 0;
    BattleTeam& team = *m_teams[0];
    // A unit replaced in its slot takes its job with it.
    RemoveUnitJob(team.GetUnit(slot));
    if (team.CreateUnit(0, slot, card, typeValue, slot) != 1) {
        return;
    }
    BattleUnit* unit = team.GetUnit(slot);
    FormPlayer* player = unit->chara.GetFormPlayer();
    if (player != nullptr && (player->GetCurrentGroup() != 0 || player->GetFormSet()->previousGroup == -1)) {
        unit->chara.PlayMotion(0, 1, 1, 1);
    }
    AddUnitJob(unit);
}

int32_t BattleTeamSet::ChooseOpponentCard(int32_t slot) {
    const BattleSession* session = BattleSession::GetInstance();
    const CardDatabase* database = CardDatabase::GetInstance();
    const GameDataManager* modes = GameDataManager::GetInstance();
    const Network::NetworkManager* network = Network::NetworkManager::GetInstance();
    const int32_t mode = TeamSetPlayMode();
    BattleTeam& team = *m_teams[1];
    bool linkUp = true;
    if (modes != nullptr && modes->IsOnlineSubMode3()) {
        const Network::CommunicationBase* connection = network != nullptr ? network->GetActiveConnection() : nullptr;
        linkUp = connection != nullptr && connection->IsMember(network->partner);
    }
    const BattleContext* context = GetBattleContext();
    if (context != nullptr && context->peerBattle == 1 && linkUp) {
        std::shared_ptr<PlayerCardList> deck = session != nullptr ? session->GetSideWeak(1).lock() : nullptr;
        if (database != nullptr) {
            if (const auto* profile =
                    database->FindCiProfile(mode == 4 ? kOnlineLinkLossProfile : kStoreLinkLossProfile)) {
                team.cpuProfile = profile;
            }
        }
        return deck && slot >= 0 && static_cast<size_t>(slot) < deck->GetCount() ? deck->Get(static_cast<size_t>(slot))
                                                                                 : -1;
    }
    if (session != nullptr && session->IsTournamentBattle()) {
        std::shared_ptr<const std::vector<int32_t>> data = session->GetOpponentDataWeak().lock();
        // Opponent data shorter than slot + 3 gives no card.
        if (!data || database == nullptr || slot < 0 || data->size() < static_cast<size_t>(slot) + 3) {
            return -1;
        }
        return database->FindIndexById((*data)[static_cast<size_t>(slot) + 2]);
    }
    if (database == nullptr) {
        return -1;
    }
    const int32_t opponent = session != nullptr ? session->GetOpponentId() : -1;
    const CardData::CpuProfileRecord* profile = nullptr;
    if (opponent < 0) {
        profile = team.cpuProfile != nullptr ? team.cpuProfile : database->FindCiProfile(kStoreLinkLossProfile);
        if (profile == nullptr) {
            return -1;
        }
    } else {
        profile = database->GetCpuProfile(database->GetMissionProfileRow(opponent));
        if (profile == nullptr) {
            profile = database->GetCpuProfile(0);
        }
    }
    team.cpuProfile = profile;
    if (profile == nullptr || slot < 0 || slot >= 8) {
        return -1;
    }
    const int32_t id = profile->cardIds[slot];
    if (id == -1) {
        return -1;
    }
    return database->FindIndexById(id);
}

void BattleTeamSet::CreateOpponentUnit(int32_t slot) {
    const int32_t card = ChooseOpponentCard(slot);
    const CardDatabase* database = CardDatabase::GetInstance();
    // Indexes outside the database (a peer's deck among them) create nothing.
    if (card <= 0 || database == nullptr || card >= database->GetCardCount()) {
        return;
    }
    BattleTeam& team = *m_teams[1];
    RemoveUnitJob(team.GetUnit(slot));
    if (team.CreateUnit(1, slot, card, 0, -1) == 1) {
        AddUnitJob(team.GetUnit(slot));
    }
}

int32_t BattleTeamSet::PrepareUnit(int32_t side, int32_t slot) {
    const std::shared_ptr<BattleTeam> team = GetTeam(side);
    BattleUnit* unit = team && slot < 9 ? team->GetUnit(slot) : nullptr;
    if (unit == nullptr) {
        return 1;
    }
    BattleChara& chara = unit->chara;
    if (chara.IsLoaded() != 1) {
        return 0;
    }
    chara.AlignMotionLengths();
    chara.PlayMotion(0, 1, 1, 0);
    const int32_t kind = chara.specialKind;
    if (side == 1) {
        std::array<float, 4> place = GetOpponentPlacement(slot);
        if (kind == 3 || kind == 4) {
            place = {-11.0f, 0.0f, 6.0f, 1.0f};
        } else if (kind == BattleChara::kSpecialGiant) {
            place = {0.0f, 0.0f, 137.0f, 1.0f};
        } else if (kind == BattleChara::kSpecialWishWyrm) {
            place = {0.0f, 0.0f, 41.0f, 1.0f};
        }
        chara.SetPosition(place.data(), 0, 1, 0);
    } else if (kind == 3 || kind == 4) {
        const float place[4] = {11.0f, 0.0f, -6.0f, 1.0f};
        chara.SetPosition(place, 0, 1, 0);
        float turn[4] = {0.0f, static_cast<float>(M_PI), 0.0f, 0.0f};
        chara.SetRotation(turn, 0);
    }
    return 1;
}

void BattleTeamSet::BuildTeamHud() {
    const Hooks& hooks = TeamSetHooks();
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam& team = *m_teams[static_cast<size_t>(side)];
        team.CreateHud(side);
        if (hooks.buildPowerPlate) {
            hooks.buildPowerPlate(team, side);
        }
        team.CreateSlotMarkers();
    }
    m_teams[0]->CreateExtraObjects();
}

void BattleTeamSet::AddUnitJob(BattleUnit* unit) {
    if (unit == nullptr) {
        return;
    }
    JobEntry entry;
    entry.subject = unit;
    if (m_unitGroup != nullptr) {
        entry.job = m_unitGroup->AddJob(std::make_unique<TeamSetJob>([unit] { unit->Update(); }), unit);
    }
    m_unitJobs.push_back(entry);
}

void BattleTeamSet::RemoveUnitJob(BattleUnit* unit) {
    if (unit == nullptr) {
        return;
    }
    for (auto entry = m_unitJobs.begin(); entry != m_unitJobs.end(); ++entry) {
        if (entry->subject == unit) {
            if (m_unitGroup != nullptr && entry->job != nullptr) {
                m_unitGroup->RemoveJob(entry->job);
            }
            m_unitJobs.erase(entry);
            return;
        }
    }
}

void BattleTeamSet::RunTeamUpdates() {
    if (m_teamGroup != nullptr) {
        m_teamGroup->Run();
        return;
    }
    for (const JobEntry& entry : m_teamJobs) {
        m_teams[entry.sideFlag == 1 ? 0 : 1]->Update();
    }
}

void BattleTeamSet::RunUnitUpdates() {
    if (m_unitGroup != nullptr) {
        m_unitGroup->Run();
        return;
    }
    for (const JobEntry& entry : m_unitJobs) {
        static_cast<BattleUnit*>(entry.subject)->Update();
    }
}

void BattleTeamSet::Update() {
    const Hooks& hooks = TeamSetHooks();
    RunTeamUpdates();
    for (const JobEntry& entry : m_unitJobs) {
        if (hooks.firstPostStep) {
            hooks.firstPostStep(*static_cast<BattleUnit*>(entry.subject));
        }
    }
    RunUnitUpdates();
    for (const JobEntry& entry : m_unitJobs) {
        if (hooks.secondPostStep) {
            hooks.secondPostStep(*static_cast<BattleUnit*>(entry.subject));
        }
    }
}

} // namespace Vantor::Velk
