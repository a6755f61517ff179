#include "engine/graphics/MaterialVariantCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor {
namespace {

struct VariantCacheTestResource final : ModelMaterialSource {
    uint32_t materials = 0;
    uint32_t GetMaterialCount() const override { return materials; }
};

struct VariantCacheTestGroup final : ModelOverrideGroup {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void ApplyModelOverrideGroup(const ModelMaterialSource& resource) override {
        log->push_back(name + ":" + std::to_string(resource.GetMaterialCount()));
    }
};

struct VariantCacheTestInstance final : ModelOverrideTarget {
    uint32_t required = 0;
    std::vector<ModelOverrideGroup*> groups;
    uint32_t GetRequiredMaterialCount() const override { return required; }
    size_t GetOverrideGroupCount() const override { return groups.size(); }
    ModelOverrideGroup* GetOverrideGroup(size_t index) override { return groups[index]; }
};

TEST(MaterialOverridesTest, GroupsBindOnlyWhenTheResourceHasEnoughMaterials) {
    std::vector<std::string> log;
    VariantCacheTestGroup first;
    first.log = &log;
    first.name = "first";
    VariantCacheTestGroup second = first;
    second.name = "second";
    VariantCacheTestInstance instance;
    instance.required = 3;
    instance.groups = {&first, nullptr, &second};
    VariantCacheTestResource resource;
    resource.materials = 2;
    ApplyMaterialOverrides(instance, resource);
    EXPECT_TRUE(log.empty());
    resource.materials = 3;
    ApplyMaterialOverrides(instance, resource);
    EXPECT_EQ((std::vector<std::string>{"first:3", "second:3"}), log);
}

TEST(MaterialVariantCacheTest, FindReportsNoneForAnyKind) {
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(nullptr, MaterialVariantCache::GetInstance().Find(0, data, 4));
    EXPECT_EQ(nullptr, MaterialVariantCache::GetInstance().Find(7, nullptr, 0));
}

} // namespace
} // namespace Vantor
