#include "platform/window/DropFiles.h"

#include "platform/window/WindowTestSupport.h"

namespace Platform::Window {
namespace {

class DropFilesTest : public Testing::WindowTest {};

TEST_F(DropFilesTest, DroppedFilesAreReadThroughTheHandle) {
    WindowHandle refusing = MakeWindow();
    EXPECT_FALSE(Harness::InjectDropFiles(refusing, Point{1, 2}, {"a.txt"}));
    WindowHandle window = MakeWindow(Style::kOverlappedWindow, Rect{0, 0, 300, 300}, ExStyle::kAcceptFiles);
    EXPECT_FALSE(Harness::InjectDropFiles(window, Point{1, 2}, {}));
    ASSERT_TRUE(Harness::InjectDropFiles(window, Point{10, 20}, {"C:\\data\\deck.txt", "b"}));

    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 1u);
    EXPECT_EQ(pumped[0].message, Msg::kDropFiles);
    auto drop = reinterpret_cast<DropHandle>(pumped[0].wParam);
    EXPECT_EQ(DragQueryFile(drop, kDropFileCount, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 16u);
    char name[8];
    EXPECT_EQ(DragQueryFile(drop, 0, name, sizeof(name)), 7u); // cut and terminated
    EXPECT_STREQ(name, "C:\\data");
    EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof(name)), 0u);
    Point point;
    ASSERT_TRUE(DragQueryPoint(drop, &point));
    EXPECT_EQ(point, (Point{10, 20}));
    EXPECT_EQ(Harness::OpenDrops(), 1u);
    DragFinish(drop);
    EXPECT_EQ(Harness::OpenDrops(), 0u);
    EXPECT_FALSE(DragQueryPoint(drop, &point));
}

} // namespace
} // namespace Platform::Window
