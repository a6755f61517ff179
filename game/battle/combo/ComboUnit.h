#pragma once
// The team combo unit a battle unit carries for its card: a named group of partner characters that,
// once the team's power gauge holds enough energy, can be activated once in the battle. The base holds
// the unit's data, the membership rules that find partners in a side list (ordinary: by character name
// and form; accessory: by the accessory set's leader and positions), the readiness and activation
// tests and the operations the activation scene presents with. What an activation does is the
// derived unit's Apply (the effect recipes and the unit mark). Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct BattleTeam;
struct BattleUnit;
class UnitActivationRecord;

// The units one side placed for its unit, owner first; empty entries allowed.
using ComboSideList = std::array<BattleUnit*, 9>;

// How a unit finds its partners.
enum class ComboMembership : int32_t {
    Ordinary = 0,  // the card's member names and forms
    Accessory = 1, // the parts of the owner's accessory set
};

class ComboUnit {
public:
    static constexpr int32_t kMaxMembers = 4;
    static constexpr int32_t kLinkedCount = 5;
    // The lasting character flag that keeps a unit from being ready.
    static constexpr int32_t kBlockFlag = 37;

    // Reads the owner's card: its unit row (name, threshold, cost, plate texts), its member names and
    // forms (up to the first empty name, at most four) and its unit index. One use; nothing linked.
    ComboUnit(BattleUnit* owner, ComboMembership membership);
    virtual ~ComboUnit();
    ComboUnit(const ComboUnit&) = delete;
    ComboUnit& operator=(const ComboUnit&) = delete;

    // Ordinary: the number of member names. Accessory: the owner's groupLast (at most 4, logged).
    virtual int32_t GetMemberCount() const;
    // Whether the candidate counts as member index (every member in order for a negative index).
    virtual bool IsMember(const BattleUnit* candidate, int32_t index) const;
    // linked[0] the owner, linked[1..] the partners found in the side list.
    virtual void LinkMembers(const ComboSideList& list);
    virtual int32_t GetUnitCount() const { return GetMemberCount() + 1; }
    // The activation's buff and debuff visuals (default: a buff on every present unit of the own team).
    virtual void PlayPresentation(const ComboSideList& list);
    virtual void Apply(const ComboSideList& list, UnitActivationRecord* record) = 0;
    virtual bool IsExtraConditionMet() const { return true; }
    // Whether the listed units make the unit's members. The ordinary rules take (remove) one entry per
    // member; with anyCount false the list must hold exactly GetMemberCount entries.
    virtual bool TryActivate(std::vector<BattleUnit*>* list, bool anyCount) const;

    // Uses left, the team's energy covers the threshold, the owner has stamina and no block flag.
    bool IsReady() const;
    // Whether the team's present partners (not the owner, with stamina, fighting) make the unit now.
    bool CanActivateNow() const;
    // linked[index] within the unit count, else null.
    BattleUnit* GetLinkedUnit(int32_t index) const;
    // True when every linked unit (empty entries skipped) has stamina.
    bool AreLinkedUnitsActive() const;
    // The names under which a candidate counts for the unit on the placement screen.
    std::string GetMemberDisplayName(const std::string& name, int32_t variant) const;
    std::string GetMemberFormName(const std::string& name, int32_t variant) const;

    // Shows the battle's effect plate for the owner's team (1 when shown).
    int32_t ShowNamePlate(int32_t which) const;
    // The cut-in of cutIn 1 or 2 (its cue and layout animation); 0 and nothing for other values.
    LayoutAnimHandle PlayCutIn() const;
    // Links the members and starts the unit's own demo with them as actors; false without a demo.
    bool StartDemo(const ComboSideList& list, UnitActivationRecord* record);
    // The unit music chosen by the unit's name.
    void PlayUnitBgm() const;

    // The owner's team and the other team (null when missing).
    BattleTeam* OwnTeam() const;
    BattleTeam* OtherTeam() const;
    // The team's energy lamps (0 without a power gauge).
    static int32_t TeamEnergy(const BattleTeam* team);
    // A unit's character name and variant from its card; false without a card.
    static bool ReadCandidate(const BattleUnit* unit, std::string* name, int32_t* variant);
    ComboMembership GetMembership() const { return m_membership; }

    int32_t usesLeft = 1;
    BattleUnit* owner = nullptr;
    std::string unitName;
    std::vector<std::string> memberNames;
    std::vector<int32_t> memberForms;
    std::string plateName;
    std::string displayName;
    std::string plateTextA;
    std::string plateTextB;
    int32_t threshold = 0;
    int32_t cost = 0;
    int32_t unitIndex = 0;
    std::array<BattleUnit*, kLinkedCount> linked{};
    int32_t hasDemo = 0;
    int32_t longIntro = 0;
    // 0 the own team, 1 the other team, any other value the whole field.
    int32_t cameraSide = 0;
    int32_t cutIn = 0;
    int32_t isAccessory = 0;

protected:
    // The buff or debuff effect on a unit when it is present (the unit's own skips apply).
    static void Buff(BattleUnit* unit);
    static void Debuff(BattleUnit* unit);

private:
    bool IsOrdinaryMember(const BattleUnit* candidate, int32_t index) const;
    bool IsAccessoryMember(const BattleUnit* candidate, int32_t index) const;
    // The first member that passes the name and form-pair tests for the candidate; -1 when none.
    int32_t FirstMatchingMember(const std::string& name, int32_t variant, std::string* sameName) const;

    ComboMembership m_membership = ComboMembership::Ordinary;
};

// A present unit: active and its character state below 16.
bool IsComboPresent(const BattleUnit* unit);
// The team's present units in slot order (none for null).
std::vector<BattleUnit*> PresentUnits(const BattleTeam* team);

} // namespace Vantor::Velk
