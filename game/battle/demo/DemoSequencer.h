#pragma once
// The demo sequencer: turns the attacks of a battle into played cut-scenes. Each planned attack is one
// request in the queue (front = the one being played); a request holds its cuts and inserts, and the
// sequencer owns every form player of them, the copies of both sides' current order entries and a
// word of flag bits its operations share. One per battle, owned by the battle state's holder. This
// header holds the data and the queue discipline; the damage arithmetic lives in DemoDamage.
// Main thread only.

#include "game/battle/BattleField.h"
#include "game/battle/demo/DemoRecords.h"
#include "game/battle/demo/DemoTableSet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class BattleField;
class BattleUnit;
class FormBindingSet;
class HpPlate;
class TableResource;

namespace DemoFlag {
constexpr uint32_t ClashPending = 0x1;
constexpr uint32_t Finished = 0x2;
constexpr uint32_t PursuitLaunched = 0x4;
constexpr uint32_t PursuitDeclined = 0x8;
constexpr uint32_t InsertMode = 0x10;
constexpr uint32_t ResultApplied = 0x20;
constexpr uint32_t Ready = 0x80;
constexpr uint32_t Skippable = 0x200;
constexpr uint32_t SkipRequested = 0x400;
constexpr uint32_t RushArmed = 0x800;
constexpr uint32_t RushRunning = 0x1000;
constexpr uint32_t Timing27Tried = 0x4000;
constexpr uint32_t FinishCutPlaying = 0x10000;
constexpr uint32_t StockSoundPlayed = 0x20000;
constexpr uint32_t StockCheckPending = 0x40000;
constexpr uint32_t Timing30Tried = 0x80000;
constexpr uint32_t Timing29Tried = 0x200000;
constexpr uint32_t AbilityCinematic = 0x400000;
constexpr uint32_t FrameFiveDone = 0x800000;
constexpr uint32_t Timing26Tried = 0x1000000;
constexpr uint32_t DefenceAppTried = 0x2000000;
constexpr uint32_t DefenceAppOpen = 0x4000000;
} // namespace DemoFlag

class DemoSequencer {
public:
    // Unit markers hidden by HideUnitMarkers: slots 0-7 (the ninth keeps its mark).
    static constexpr int32_t kMarkedSlots = 8;
    static constexpr float kFirstStepLimit = 20.0f;

    // Requests the demo tables and both ratio tables.
    DemoSequencer();
    DemoSequencer(const DemoSequencer&) = delete;
    DemoSequencer& operator=(const DemoSequencer&) = delete;
    virtual ~DemoSequencer();

    // The battle state's two scene draw passes in sequencer mode (viewport 0 or 1): the companion
    // (sub) forms, then the main forms of whatever plays (rush, finish cut, pursuit, insert, cut).
    virtual void DrawCompanionForms(Kestra::EmDrawContext& context, int32_t viewport);
    virtual void DrawMainForms(Kestra::EmDrawContext& context, int32_t viewport);
    // The responses to the "next_demo", "post_ci" and "start_ci" form flags (key name: the flag's
    // second parameter).
    // "next_demo": the next actor of the front cut takes over the sub forms (ignored while RushArmed or
    // InsertMode is set and on the cut's last actor).
    virtual void OnNextDemo();
    // "post_ci": the named actors of the front cut switch their sub form (the last actor by the clash
    // outcome) and restart it.
    virtual void OnPostCi(const std::string& name);
    // "start_ci" (ignored while a clash is pending): both sides' status in the clash record; the cut's
    // last actor checks the team power, raises ClashPending and becomes the clash actor; any other
    // actor switches to variant 4.
    virtual void OnStartCi(const std::string& name);
    // 1 when the clash outcome favours the acting side.
    static int32_t DidAttackerWinClash();

    // ---- queue ----
    // Ends everything queued: markers hidden, every request and rush scene cleared, pursuit objects
    // released, every flag cleared.
    void Flush();
    // Ends the front request (its rush scene with it); only Ready survives.
    void DropFront();
    // Deletes the forms and sub-records of one request (insertStaminaDamage stays).
    void ClearRequest(DemoRequest& request);
    // Hides the row mark of the units in slots 0-7 of both teams.
    void HideUnitMarkers();

    // ---- planning ----
    // Plans the acting team's current order entry when it has one; always clears Ready.
    void RequestAttack();
    // Builds one request for the acting team's current entry and queues it with its figures.
    void PlanAttack();
    // The main target among the defending team's candidates: the leading attacker's targeting rule,
    // else a random pick, then its designated target when that is a candidate. Null without
    // candidates (no draw).
    BattleUnit* ChooseMainTarget();
    int32_t GetCandidateCount() const;
    BattleUnit* GetCandidate(int32_t i) const;
    BattleUnit* GetOrderedAttacker(int32_t i) const;
    BattleUnit* GetOrderedTarget(int32_t i) const;
    // 0 ordinary, 1 giant attacker, 2 giant target, 3 both, 4 boss attacker, 5 wyrm attacker.
    int32_t GetDemoKind() const;
    void AddCutActor(DemoCut& cut, const OrderEntry& attackers, const OrderEntry& defenders, int32_t* attackersLeft,
                     int32_t* targetsLeft);
    void AddFollowUpCut(DemoCut& cut, const OrderEntry& attackers, const OrderEntry& defenders, int32_t attackersLeft);
    void BindCutUnits(FormBindingSet& bindings, const OrderEntry& attackers, int32_t firstAttacker,
                      int32_t attackerCount, const OrderEntry& defenders, int32_t firstTarget,
                      int32_t targetCount) const;
    void PlanInserts(DemoRequest& request);
    // 1 when a rush scene was added for the request.
    int32_t PlanRushScene(DemoRequest& request);
    void MirrorRequestForms(DemoRequest& request);
    // A plain one-on-one cut for ability cut-scenes (no figures computed).
    void PlanDuel(BattleUnit* attacker, BattleUnit* target);
    // Per frame: sets Ready once the tables and every queued form can play and a clash prompt exists.
    void CheckLoaded();

    // ---- damage ----
    // Fills every queued request's first cut and inserts with their figures (drawing from the shared
    // battle seed), arms the defending plate with the first request's total and limits its first step
    // to 20 %.
    void ComputePlannedDamage();
    // Arms the defending plate with (amount, extra) and the front request's figure with
    // amount + extra + carried; answers amount + extra + carried.
    int32_t ShowDamageTotal(int32_t amount, int32_t extra, int32_t carried);

    // ---- the clash and the in-demo abilities ----
    // The stock check at the start of a clash (team 0's stock record enabled only).
    void CheckTeamPower();
    // While ClashPending: waitFrames count down, then the clash steps until it has a winner.
    void StepClash();
    // Once ClashPending and no wait: charge from the clash, the stock rule, timings 27 and 28, the
    // outcome on the defending plate and the clash actor's variant.
    void ResolveClash();
    // The charge levels of the units of the side's order entry: -1 resets a level of 2 to 0, other
    // amounts add up to 2. Slots above 8 are skipped.
    void AddChargeLevel(int32_t side, int32_t amount);
    // chargeLevel = the highest level of each side's entry; the clash prompt is reset with them.
    void UpdateChargeLevels();
    // Support actors (kind 1), cuts left empty and every insert leave the front request.
    void RemoveSupportActors();
    // The first qualifying ability for the timing (acting team first, slots 0-8, ability slots 0-9)
    // opens an ability scene; 1 when one was opened.
    int32_t SearchDemoAbility(int32_t timing);

    // ---- accessors of the battle flow scenes (front request) ----
    // The damage of the first insert of that character number; -1 without a request or insert.
    int32_t GetInsertDamage(int32_t characterNumber) const;
    void SetInsertDamage(int32_t characterNumber, int32_t value);
    // figureMark 2 for a = 1, else 1.
    void SetFigureMode(int32_t a);

    // The battle field of the running battle, or null; the acting flag (non-zero: team 0 attacks).
    static BattleField* Field();
    static int32_t ActingFlag();
    // The hit-point plate of the defending team, or null.
    static HpPlate* DefendingPlate();

    std::vector<DemoRequest> requests;
    DemoActor* clashActor = nullptr;
    std::vector<DemoRushScene> rushScenes;
    int32_t rushIndex = 0;
    std::vector<DemoCut> finishCuts;
    OrderEntry attackerOrder;
    OrderEntry defenderOrder;
    // Set to 1 when a stand-in took the attacked unit's place.
    int32_t substitutionValue = 0;
    uint32_t flags = 0;
    int32_t waitFrames = 0;
    std::array<int32_t, 2> chargeLevel{};
    int32_t abilityDelay = -1;
    int32_t rushHoldCount = 0;
    uint32_t restartRequested = 0;
    int32_t followUpActive = 0;
    int32_t skipPromptDelay = 0;
    int32_t clashOutcome = -1;
    std::array<std::shared_ptr<void>, 2> pursuitObjects;
    DemoTableSet tables;
    // Ratio rows and files of attack kind 0 and 1.
    std::array<std::vector<DemoRatioRow>, 2> ratioRows;
    std::array<std::shared_ptr<TableResource>, 2> ratioTables;
};

} // namespace Vantor::Velk
