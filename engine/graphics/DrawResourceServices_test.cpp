#include "engine/graphics/DrawResourceServices.h"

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

} // namespace
} // namespace Vantor
