#include "engine/core/model/ModelInstanceRegistries.h"

#include "engine/core/model/Skeleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// An entry that records its index in a shared log when released.
class RecordingEntry : public ModelDataEntry {
public:
    RecordingEntry(std::vector<int>& log, int index) : m_log(log), m_index(index) {}
    ~RecordingEntry() override { m_log.push_back(m_index); }

private:
    std::vector<int>& m_log;
    int m_index;
};

class CountedModelData : public ModelDataInstance {
public:
    explicit CountedModelData(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedModelData() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

class CountedSkeleton : public Skeleton {
public:
    explicit CountedSkeleton(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedSkeleton() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(ModelInstanceRegistriesTest, ConstructionSetsAndDestructionClearsBothAccessPointers) {
    ASSERT_EQ(nullptr, ModelDataRegistry::GetInstance());
    ASSERT_EQ(nullptr, SkeletonRegistry::GetInstance());
    auto* registries = new ModelInstanceRegistries();
    ASSERT_NE(nullptr, registries);
    EXPECT_EQ(static_cast<ModelDataRegistry*>(registries), ModelDataRegistry::GetInstance());
    EXPECT_EQ(static_cast<SkeletonRegistry*>(registries), SkeletonRegistry::GetInstance());
    EXPECT_EQ(0, registries->ModelDataRegistry::Lock().Owner() + 1); // free: owner -1
    EXPECT_EQ(0, registries->SkeletonRegistry::Lock().Depth());
    delete registries;
    EXPECT_EQ(nullptr, ModelDataRegistry::GetInstance());
    EXPECT_EQ(nullptr, SkeletonRegistry::GetInstance());
    // Without registries the model code builds no instance.
    EXPECT_EQ(nullptr, CreateModelDataInstance());
    EXPECT_EQ(nullptr, CreateSkeleton(nullptr, 0, 0));
}

TEST(ModelInstanceRegistriesTest, LastOfSeveralReferencesDestroysExactlyOnceAndErases) {
    ModelInstanceRegistries registries;
    int destroyed = 0;
    auto* instance = new CountedModelData(destroyed);
    instance->header.instanceId = 0x80000001u; // above the signed range: compared unsigned
    instance->header.referenceCount.fetch_add(1);
    registries.ModelDataRegistry::Enter(instance);
    ASSERT_EQ(instance, registries.ModelDataRegistry::Find(0x80000001u));

    ReleaseSharedModelData(&registries, instance);
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(instance, registries.ModelDataRegistry::Find(0x80000001u));
    ReleaseSharedModelData(&registries, instance);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(0u, registries.ModelDataRegistry::Count());
}

TEST(ModelInstanceRegistriesTest, InstanceWithIdZeroIsDestroyedWithoutTouchingTheMap) {
    ModelInstanceRegistries registries;
    int destroyed = 0;
    auto* other = new CountedSkeleton(destroyed);
    other->header.instanceId = 7;
    registries.SkeletonRegistry::Enter(other);
    auto* unentered = new CountedSkeleton(destroyed);
    ReleaseSharedSkeleton(&registries, unentered);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(1u, registries.SkeletonRegistry::Count());
    ReleaseSharedSkeleton(&registries, other);
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0u, registries.SkeletonRegistry::Count());
}

TEST(ModelInstanceRegistriesTest, IdNotInTheMapOnlySkipsTheErase) {
    ModelInstanceRegistries registries;
    int destroyed = 0;
    auto* instance = new CountedModelData(destroyed);
    instance->header.instanceId = 42;
    ReleaseSharedModelData(&registries, instance);
    EXPECT_EQ(1, destroyed);
}

TEST(ModelInstanceRegistriesTest, ModelDataReleasesItsEntriesInIndexOrder) {
    ModelInstanceRegistries registries;
    std::vector<int> log;
    ModelDataInstance* instance = CreateModelDataInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(1, instance->header.referenceCount.load());
    EXPECT_EQ(0u, instance->header.instanceId);
    for (int i = 0; i < 3; ++i) {
        instance->AddEntry(new RecordingEntry(log, i));
    }
    ReleaseSharedModelData(&registries, instance);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), log);
}

TEST(ModelInstanceRegistriesTest, DestructionLeavesEnteredInstancesAlive) {
    int destroyed = 0;
    auto* instance = new CountedSkeleton(destroyed);
    instance->header.instanceId = 3;
    {
        ModelInstanceRegistries registries;
        registries.SkeletonRegistry::Enter(instance);
    }
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(0, instance->AddBone("root"));
    EXPECT_EQ(1, instance->AddBone("spine"));
    EXPECT_EQ(1, instance->FindBoneIndex("spine"));
    EXPECT_EQ(-1, instance->FindBoneIndex("tail"));
    ReleaseSharedSkeleton(nullptr, instance);
    EXPECT_EQ(1, destroyed);
}

} // namespace
} // namespace Vantor
