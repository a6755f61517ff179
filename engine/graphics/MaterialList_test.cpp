#include "engine/graphics/MaterialList.h"

#include "engine/graphics/GpuObject.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

class ListedObject final : public GpuObject {
public:
    ListedObject() : GpuObject(GpuObjectKind::Texture) {}
};

TEST(MaterialListTest, ReleaseDropsTheReferenceOfEveryEntry) {
    MaterialList list;
    list.Initialize();
    EXPECT_TRUE(list.IsInitialized());
    auto* object = new ListedObject();
    object->AddRef(); // the test's own
    EXPECT_EQ(0, list.Add(object));
    EXPECT_EQ(-1, list.Add(nullptr));
    EXPECT_EQ(object, list.Get(0));
    EXPECT_EQ(nullptr, list.Get(1));
    list.Release();
    EXPECT_FALSE(list.IsInitialized());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(1, object->GetRefCount());
    object->Release();
}

} // namespace
} // namespace Vantor
