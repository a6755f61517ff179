#pragma once
// The per-battle context: everything that lives exactly as long as one battle and is not the battle
// core's state. The game system creates it when a battle begins and deletes it when the battle ends;
// battle code reaches it through GetBattleContext and the battle manager through GetBattleManager.
// Main thread only.

#include "engine/core/RandomGenerator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

class BattleManager;
class BattleResourceUsers;
struct PowerPlates;
// An object a team-ability cinematic hands on to the attack scene; it stays with its creator.
class BattlePresentationObject;

// Bits of BattleContext::flags; set with bitwise or, never cleared while the battle lives.
enum BattleContextFlag : uint32_t {
    kBattleFlagSceneStepA = 0x1, // a battle scene's one-time step has run
    kBattleFlagOver = 0x2,       // the battle is over: the battle screen leaves with request code 1
    kBattleFlagSceneStepB = 0x4, // another battle scene's one-time step has run
    kBattleFlagRetired = 0x8,    // the player retired: request code 3 (wins over kBattleFlagOver)
};

// Three arrays of six values: 0, 0 and 100 each at creation.
struct BattleRateBlock {
    std::array<int32_t, 6> first{};
    std::array<int32_t, 6> second{};
    std::array<int32_t, 6> third{};
};
void InitRateBlock(BattleRateBlock* block);

// The sprite packages and cue sheets the context loads and releases. The production services use
// the named resource registry and the sound manager; tests install a recording double.
class BattleContextServices {
public:
    virtual ~BattleContextServices() = default;
    // A registry id (8 or more) for the package, or 0 or below when none.
    virtual int32_t AcquireSprites(const std::string& name) = 0;
    virtual void ReleaseSprites(int32_t id) = 0;
    virtual void LoadCueSheet(int32_t slot, const std::string& path) = 0;
    virtual void ReleaseCueSheet(int32_t slot) = 0;
};
// Installs services (null restores the production ones); the caller keeps ownership.
void SetBattleContextServices(BattleContextServices* services);
// The installed services, or the production ones.
BattleContextServices& GetBattleContextServices();

class BattleContext {
public:
    // Cue-sheet slots the context loads into and always releases.
    static constexpr int32_t kVexilCueSheetSlot = 15;
    static constexpr int32_t kStadiumCueSheetSlot = 19;

    // Seeds `random` from the clock, clears the fields (stage variant -1), fills the rate block and
    // creates the battle manager.
    BattleContext();
    // Releases the sprite packages and cue sheets in their fixed order (cue-sheet slots 15 and 19
    // even when nothing was loaded), then the manager, the rate block and the generator.
    virtual ~BattleContext();
    BattleContext(const BattleContext&) = delete;
    BattleContext& operator=(const BattleContext&) = delete;

    RandomGenerator random;
    std::unique_ptr<BattleManager> manager;
    int32_t peerBattleAtStart = 0;
    int32_t peerBattle = 0;
    // The battle kind chosen by the battle setup (0, 1 or another value; -1 until chosen).
    int32_t battleKind = -1;
    int32_t stageVariant = -1; // -1 none; 0 the giant's stage, 1 the wish wyrm's
    uint32_t flags = 0;        // BattleContextFlag bits
    int32_t vexilSprites = 0;
    int32_t stadiumSprites = 0;
    int32_t onlineMenuSprites = 0;
    int32_t vsStampSprites = 0;
    int32_t deckDataSprites = 0;
    BattlePresentationObject* presentationObject = nullptr; // not owned
    std::shared_ptr<BattleRateBlock> rateBlock;
    // The units' power plates (made with the context).
    std::shared_ptr<PowerPlates> powerPlates;
    // Installed on the battle resource table while the context exists.
    std::unique_ptr<BattleResourceUsers> resourceUsers;

    void SetFlag(BattleContextFlag flag) { flags |= flag; }
    bool HasFlag(BattleContextFlag flag) const { return (flags & flag) != 0; }

    // The peer flag of a battle begun now: 1 with a network manager whose connection is in session
    // state 3 in network mode 3 or 4, else 0.
    static int32_t ComputePeerFlag();
    // Writes the peer flag into peerBattle; without a network manager peerBattle keeps its value.
    void RefreshPeerFlag();
    // With a game system and a manager: for each unit of team 1 in slot order, a giant character
    // (special kind 12) with selection value 29 sets stage variant 0, a wish wyrm (13) with value 34
    // sets 1; a later slot overwrites an earlier one.
    void SelectStageVariant();
    // The tournament sprites, and the stadium cue sheet into slot 15.
    void LoadVexilSprites();
    // The stadium sprites, and the stadium cue sheet into slot 19.
    void LoadStadiumSprites();
    // The online menu, vs-stamp and deck data-window sprites, in this order. The online menu package
    // is not acquired a second time when LoadOnlineMenuSprites already holds it.
    void LoadOnlineSprites();
    // The online menu sprites (not a second time when already held).
    void LoadOnlineMenuSprites();
};

// The current battle context, or null without a game system or outside a battle.
BattleContext* GetBattleContext();
// One draw of the current battle context's generator; 0 without a battle.
uint32_t NextContextRandom();
// The current context's battle manager, or null.
BattleManager* GetBattleManager();

} // namespace Vantor::Velk
