#include "engine/graphics/DrawResourceServices.h"
#include "engine/graphics/PostEffectService.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(DrawResourceServices, PurgeDropsEmptyEntriesAndThoseOnlyTheListHolds) {
    DrawResourceServices service;
    auto held = std::make_shared<int>(1);
    service.Keep(held);
    service.Keep(std::make_shared<int>(2)); // held by the list alone
    service.Keep(nullptr);
    service.Update();
    EXPECT_EQ(service.PurgeUnused(), 2u);
    EXPECT_EQ(service.Count(), 1u);
    held.reset();
    EXPECT_EQ(service.PurgeUnused(), 1u);
    EXPECT_EQ(service.Count(), 0u);
}

TEST(PostEffectService, StepZeroShutsDownAndTheDisableValueKeepsItOff) {
    PostEffectService service;
    for (int32_t step = 0; step < PostEffectService::kPassCount; ++step) {
        service.SetUpPass(step);
    }
    service.SetEnabled(true);
    EXPECT_TRUE(service.IsEnabled());
    service.SetUpPass(0);
    EXPECT_TRUE(service.IsPassSetUp(0));
    EXPECT_FALSE(service.IsPassSetUp(4));
    EXPECT_FALSE(service.IsEnabled());
    service.SetDisabled(true);
    service.SetEnabled(true);
    EXPECT_FALSE(service.IsEnabled());
}

} // namespace
} // namespace Vantor
