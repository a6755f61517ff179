#include "engine/graphics/ModelReleaseList.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

std::vector<int>* g_released = nullptr;

void RecordRelease(void* object) {
    g_released->push_back(*static_cast<int*>(object));
}

TEST(ModelReleaseListTest, FinalReleaseRunsEveryEntryInOrderAndClearForgetsThem) {
    std::vector<int> released;
    g_released = &released;
    ModelReleaseList list;
    int values[3] = {1, 2, 3};
    list.Add(&values[0], RecordRelease);
    list.Add(nullptr, RecordRelease); // ignored
    list.Add(&values[1], nullptr);    // ignored
    EXPECT_EQ(1u, list.GetCount());
    list.Clear();
    EXPECT_EQ(0u, list.GetCount());
    list.Add(&values[1], RecordRelease);
    list.Add(&values[2], RecordRelease);
    EXPECT_EQ(2u, list.FinalRelease());
    EXPECT_EQ((std::vector<int>{2, 3}), released);
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(0u, list.FinalRelease());
    g_released = nullptr;
}

ModelReleaseList* g_list = nullptr;
int g_late = 7;

void QueueAnother(void* object) {
    RecordRelease(object);
    g_list->Add(&g_late, RecordRelease);
}

TEST(ModelReleaseListTest, EntriesQueuedByAReleaseAreReleasedInTheSamePass) {
    std::vector<int> released;
    g_released = &released;
    ModelReleaseList list;
    g_list = &list;
    int first = 1;
    list.Add(&first, QueueAnother);
    EXPECT_EQ(2u, list.FinalRelease());
    EXPECT_EQ((std::vector<int>{1, 7}), released);
    EXPECT_EQ(0u, list.GetCount());
    g_list = nullptr;
    g_released = nullptr;
}

} // namespace
} // namespace Vantor
