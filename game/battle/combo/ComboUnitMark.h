#pragma once
// The mark unit: activating it changes no value but puts the unit mark (a persistent HUD animation)
// on its battle team, which the battle flow spends later for the super unit attack. Built by the
// factory for every mark card, over either membership (the accessory one is the accessory mark); it
// is ready only with a full gauge and empties it. Main thread only.

#include "game/battle/combo/ComboUnit.h"

namespace Vantor::Velk {

class ComboUnitMark : public ComboUnit {
public:
    static constexpr int32_t kMarkLayout = 13;
    static constexpr int32_t kAnnounceLayout = 15;
    static constexpr int32_t kFullGauge = 10;

    // The base unit, then keptThreshold = threshold and threshold = cost = 10.
    ComboUnitMark(BattleUnit* owner, ComboMembership membership);
    // Releases the mark animation and stops being its team's mark unit.
    ~ComboUnitMark() override;

    // A buff on the placed units.
    void PlayPresentation(const ComboSideList& list) override;
    void Apply(const ComboSideList& list, UnitActivationRecord* record) override { PlaceMark(list, record); }

    // Becomes the team's mark unit (releasing the former one's animation) and shows the mark.
    void PlaceMark(const ComboSideList& list, UnitActivationRecord* record);
    // Shows the mark being spent.
    void ShowMarkUse();
    // Announces the super unit attack for the side; returns the announcement's animation.
    LayoutAnimHandle AnnounceActivation(int32_t side);

    LayoutAnimHandle markHandle = 0;
    int32_t keptThreshold = 0;

private:
    // The scene of the mark layout for the owner's team; -1 (logged) when the layout lacks the name.
    int32_t MarkScene(const char* name) const;
};

} // namespace Vantor::Velk
