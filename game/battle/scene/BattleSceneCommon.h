#pragma once
// What the battle flow scenes share: the session's side flag, the team-battle mode test, the
// hand-over to a ready pending scene, and the battle's team walk. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class BattleManager;
class BattleScene;
struct BattleTeam;

// The battle sprite sheet and the cue sheets of the sound effects and the announcer.
constexpr int32_t kBattleSpriteSheet = 0;
constexpr int32_t kSeCueSheet = 1;
constexpr int32_t kAnnouncerCueSheet = 2;

// The battle-table kinds of the live battles (102 and 105).
bool IsLiveBattleKind(int32_t kind);

// The local session's side flag: 1 on the guest's machine of a peer session, 0 otherwise (also
// without a network manager). Both peers invert their shared draws by it to agree on one side.
int32_t GetSessionSideFlag();
// Play mode 3, or play mode 4 with sub-mode 3 (the team battles).
bool IsTeamBattleMode();
// Play mode 4 with sub-mode 3 (the online team battle).
bool IsOnlineTeamBattle();
// True in a battle against a peer (the battle context's peer flag).
bool IsPeerBattle();
// The battle's team of a side (0 or 1), or null without a battle or team.
BattleTeam* SceneTeam(BattleManager& manager, int32_t side);
// When the pending scene of the current level exists and reports ready: applies the change and
// returns true.
bool ApplyPendingWhenReady(BattleManager& manager);

} // namespace Vantor::Velk
