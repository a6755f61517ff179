#include "game/spine/event/RootEvent.h"

#include "game/data/GameDataManager.h"
#include "game/data/SessionSelection.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/spine/event/MenuEventTable.h"

#include <gtest/gtest.h>

namespace Vantor::System::Event {
namespace {

using Vantor::Velk::NamedResourceRegistry;

TEST(StandardRootEventServices, ReleasesTheThreeMenuPackagesOnly) {
    NamedResourceRegistry registry;
    for (uint32_t slot = 0; slot < NamedResourceRegistry::kFixedSlotCount; ++slot) {
        registry.FixedId(slot) = 20 + static_cast<int32_t>(slot); // ids the registry does not hold
    }
    StandardRootEventServices().ReleaseMenuSprites();
    EXPECT_EQ(registry.FixedId(NamedResourceRegistry::kMenuSprites), -1);
    EXPECT_EQ(registry.FixedId(NamedResourceRegistry::kMenuCommonSprites), -1);
    EXPECT_EQ(registry.FixedId(NamedResourceRegistry::kCommonWindowSprites), -1);
    EXPECT_EQ(registry.FixedId(NamedResourceRegistry::kBattleSprites), 22);
    EXPECT_EQ(registry.FixedId(NamedResourceRegistry::kTechniqueSprites), 24);
    EXPECT_EQ(registry.FixedId(NamedResourceRegistry::kTitleSprites), 25);
}

TEST(StandardRootEventServices, ANewPlayResetsTheSessionSelection) {
    Velk::SessionSelection& selection = Velk::SessionSelection::GetInstance();
    selection.deckCards[0] = 7;
    const uint32_t playNumber = selection.playNumber;
    StandardRootEventServices().BeginNewPlay();
    EXPECT_EQ(selection.deckCards[0], -1);
    EXPECT_EQ(selection.playNumber, playNumber + 1);
}

TEST(StandardRootEventServices, RequestsAfterBattleAskTheNextMenuDecisions) {
    Velk::GameDataManager data;
    data.SetPlayMode(1); // a mission select battle
    EXPECT_EQ(StandardRootEventServices().SelectMenuAfterBattle(), 9u);
    EXPECT_EQ(StandardRootEventServices().SelectMenuAfterBattleReset(), 8u);
}

TEST(StandardRootEventServices, ThisPlatformNeverInterrupts) {
    RootEventServices& services = StandardRootEventServices();
    EXPECT_FALSE(services.HasError());
    EXPECT_FALSE(services.IsTestMode());
    EXPECT_FALSE(services.IsTestButtonDown());
}

} // namespace
} // namespace Vantor::System::Event
