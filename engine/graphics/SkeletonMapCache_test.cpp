#include "engine/graphics/SkeletonMapCache.h"

#include "engine/core/model/Skeleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

std::unique_ptr<Skeleton> MakeMapSkeleton(const std::vector<std::string>& names, int32_t id0, int32_t id1) {
    auto skeleton = std::make_unique<Skeleton>();
    for (const std::string& name : names) {
        skeleton->AddBone(name);
    }
    skeleton->SetIdentity(id0, id1);
    return skeleton;
}

struct SkeletonMapCacheReleaser {
    void operator()(SkeletonMapCache* cache) const { cache->Release(); }
};

TEST(SkeletonMapCacheTest, MapsBonesByNameIgnoringCase) {
    auto self = MakeMapSkeleton({"Root", "Arm", "Leg", "Tail"}, 1, 1);
    auto same = MakeMapSkeleton({"root", "ARM", "Leg", "Tail"}, 2, 1);
    auto swapped = MakeMapSkeleton({"Root", "Leg", "Arm"}, 3, 1);
    std::unique_ptr<SkeletonMapCache, SkeletonMapCacheReleaser> cache(SkeletonMapCache::Create(self.get(), nullptr));
    ASSERT_NE(nullptr, cache);

    const SkeletonMap* identity = cache->Get(same.get());
    EXPECT_EQ(1, identity->IsIdentity());
    EXPECT_NE(&SkeletonMap::GetIdentity(), identity); // built, not the shared one
    const SkeletonMap* map = cache->Get(swapped.get());
    EXPECT_EQ(0, map->IsIdentity());
    EXPECT_EQ(0, map->Map(0));
    EXPECT_EQ(2, map->Map(1));
    EXPECT_EQ(1, map->Map(2));
    EXPECT_EQ(-1, map->Map(3)); // only in this skeleton
    // Equal identifiers (zeros included) give the shared identity map.
    auto twin = MakeMapSkeleton({"x"}, 1, 1);
    EXPECT_EQ(&SkeletonMap::GetIdentity(), cache->Get(twin.get()));
    EXPECT_EQ(5, SkeletonMap::GetIdentity().Map(5));
}

TEST(SkeletonMapCacheTest, SeventeenSkeletonsRebuildTheFirstAndKeepTheSixteenth) {
    auto self = MakeMapSkeleton({"Root"}, 100, 100);
    std::vector<std::unique_ptr<Skeleton>> others;
    for (int32_t i = 0; i < 17; ++i) {
        others.push_back(MakeMapSkeleton({"root"}, i + 1, 7));
    }
    alignas(16) static unsigned char place[sizeof(SkeletonMapCache)];
    SkeletonMapCache* cache = SkeletonMapCache::Create(self.get(), place);
    ASSERT_EQ(reinterpret_cast<SkeletonMapCache*>(place), cache);
    for (const auto& other : others) {
        cache->Get(other.get());
    }
    EXPECT_EQ(17, cache->GetBuildCount());
    cache->Get(others[15].get());
    EXPECT_EQ(17, cache->GetBuildCount()); // the sixteenth is still cached
    cache->Get(others[0].get());
    EXPECT_EQ(18, cache->GetBuildCount()); // the first was dropped
    cache->Release();                      // placed: only destroyed
}

} // namespace
} // namespace Vantor
