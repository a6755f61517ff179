#include "game/menu/character/MenuCharaFaceHelper.h"

#include "engine/core/LogTestSupport.h"
#include "game/menu/character/CharaFormPairs.h"
#include "game/menu/character/MenuCharaFaceTestSupport.h"
#include "game/resource/layout/LayoutAnim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

using Testing::LogCount;

class MenuCharaFaceHelperTest : public TestSupport::MenuCharaFaceTest {
protected:
    void SetUp() override {
        TestSupport::MenuCharaFaceTest::SetUp();
        m_data = ::Velk::Tools::MakeSampleCharaData(::Velk::Tools::SampleAvatarRaceLabels());
        TestSupport::InstallCharaGameData(m_data, [](::Velk::Tools::GameDataWriter* writer) {
            writer->Set("CardRules", "FusedCharacterName", "Fused");
            writer->Set("CardRules", "FusedHalfName", "Half");
        });
        // The first form pair whose target form differs from its source form.
        for (const ::Velk::Tools::SampleCharaPair& pair : m_data.pairs) {
            if (pair.targetForm != pair.sourceForm && pair.sourceForm >= 0) {
                m_pair = pair;
                break;
            }
        }
        PublishCards({{"Kai", "ABC", "B12", 2},
                      {"Fused", "ABC", "B10", 0},
                      {"Half", "ABC", "B10", 0},
                      {m_pair.source, "DEF", "B23", 3},
                      {"Ghost", "GHI", "B10", 0}});
    }

    // Counts calls of the two callables.
    struct Calls {
        int shown = 0;
        int unavailable = 0;
    };
    static MenuCharaFaceHelper::Callback Count(int* counter) {
        return [counter](MenuCharaFaceHelper&) { ++*counter; };
    }

    static float PatternFrame(MenuCharaFaceHelper& helper) {
        const LayoutAnim* anim = LayoutAnim::FromHandle(helper.GetSlot().handle);
        return anim != nullptr ? anim->patternFrame : -100.0f;
    }

    // The target form of the first pair row with this source, or 0.
    int32_t ExpectedTarget(const std::string& name, int32_t form) const {
        for (const ::Velk::Tools::SampleCharaPair& pair : m_data.pairs) {
            if (pair.source == name && pair.sourceForm == form) {
                return pair.targetForm;
            }
        }
        return 0;
    }

    // A loader whose common layout and given faces have loaded.
    void LoadFaces(MenuCharaFaceLoader& loader, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            loader.RequestFace(path);
        }
        Step();
        ASSERT_TRUE(loader.IsAllLoaded());
    }

    ::Velk::Tools::SampleCharaData m_data;
    ::Velk::Tools::SampleCharaPair m_pair;
};

TEST_F(MenuCharaFaceHelperTest, LoadedFaceIsBuiltBeforeTheSetupReturns) {
    MenuCharaFaceLoader loader;
    LoadFaces(loader, {FaceAbc()});
    MenuCharaFaceHelper helper;
    Calls calls;
    helper.Setup(&loader, 0x1002, 5, 0, Count(&calls.shown), Count(&calls.unavailable));
    EXPECT_EQ(4, helper.GetState());
    EXPECT_EQ(1, calls.shown);
    EXPECT_EQ(0, calls.unavailable);
    EXPECT_EQ("BCABC", helper.GetNameKey());
    EXPECT_EQ(1, helper.GetVariantNumber());
    EXPECT_EQ(2, helper.GetFormNumber());
    EXPECT_EQ("ABC", helper.GetCharacterCode());
    EXPECT_EQ("B12", helper.GetVariantCode());
    EXPECT_EQ(FaceAbc(), helper.GetFacePath());
    ASSERT_NE(0u, helper.GetSlot().handle);
    const LayoutAnim* anim = LayoutAnim::FromHandle(helper.GetSlot().handle);
    EXPECT_EQ(5, anim->sceneIndex);
    EXPECT_EQ(0x1002, anim->layer); // passed through, extra bits included
    EXPECT_EQ(2.0f, anim->patternFrame);
    EXPECT_FALSE(LayoutAnim::IsVisible(helper.GetSlot().handle)); // the card setup creates it hidden
    EXPECT_EQ(0.0f, helper.GetSlot().GetFrame());
    EXPECT_TRUE(helper.HasFace());
    EXPECT_TRUE(helper.IsShowing("BCABC", 1, 2));
    EXPECT_FALSE(helper.IsShowing("BCABC", 1, 3));
    for (int i = 0; i < 3; ++i) {
        helper.Update();
    }
    EXPECT_EQ(4, helper.GetState());
    EXPECT_EQ(1, calls.shown);
}

TEST_F(MenuCharaFaceHelperTest, NewFaceWaitsUntilEveryFaceOfTheLoaderHasLoaded) {
    MenuCharaFaceLoader loader;
    Step(); // the layout
    Platform::Archive::Harness::SetStepsPerOperation(3);
    loader.RequestFace(FaceDef());
    Platform::Archive::Harness::SetStepsPerOperation(1);
    MenuCharaFaceHelper helper;
    Calls calls;
    helper.SetupByName(&loader, 2, 12, "Kai", 1, 4, true, Count(&calls.shown), Count(&calls.unavailable));
    EXPECT_EQ(1, helper.GetState());
    EXPECT_EQ(2u, loader.GetFaceCount());
    Step();
    helper.Update();
    EXPECT_TRUE(loader.IsLoaded(FaceAbc()));
    EXPECT_EQ(1, helper.GetState()); // the other face is still loading
    EXPECT_FALSE(helper.IsShowing("Kai", 1, 4));
    EXPECT_EQ(0, calls.shown);
    Step();
    Step();
    helper.Update();
    EXPECT_EQ(4, helper.GetState());
    EXPECT_EQ(1, calls.shown);
    EXPECT_TRUE(helper.IsShowing("Kai", 1, 4));
    EXPECT_TRUE(LayoutAnim::IsVisible(helper.GetSlot().handle));
    EXPECT_EQ(4.0f, PatternFrame(helper));
}

TEST_F(MenuCharaFaceHelperTest, PatternFrameFollowsFormScenesAndSpecialNames) {
    ASSERT_FALSE(m_pair.source.empty());
    MenuCharaFaceLoader loader;
    LoadFaces(loader, {FaceAbc(), FaceDef()});
    ASSERT_NE(m_pair.targetForm, m_pair.sourceForm);
    struct Case {
        std::string name;
        int32_t variant;
        int32_t form;
        int32_t scene;
        int32_t frame;
    } const cases[] = {
        {m_pair.source, 2, m_pair.sourceForm, 60, ExpectedTarget(m_pair.source, m_pair.sourceForm)},
        {m_pair.source, 2, m_pair.sourceForm, 82, m_pair.targetForm},
        {m_pair.source, 2, m_pair.sourceForm, 59, m_pair.sourceForm},
        {"Kai", 1, -1, 59, 0},
        {"Kai", 1, -1, 60, 0}, // no pair row for form 0
        {"Fused", 1, -1, 59, 1},
        {"Half", 1, -3, 59, 2},
        {"Kai", 1, 9, 29, 0}, // a form scene without a pair row
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name + " form " + std::to_string(test.form) + " scene " + std::to_string(test.scene));
        MenuCharaFaceHelper helper;
        helper.SetupByName(&loader, 2, test.scene, test.name, test.variant, test.form, false, nullptr, nullptr);
        ASSERT_EQ(4, helper.GetState());
        EXPECT_EQ(static_cast<float>(test.frame), PatternFrame(helper));
        EXPECT_EQ(test.form, helper.GetFormNumber()); // the field keeps its value
        EXPECT_FALSE(LayoutAnim::IsVisible(helper.GetSlot().handle));
    }
    EXPECT_EQ(m_pair.targetForm, GetCharaFormNumber(m_pair.source, m_pair.sourceForm));
}

TEST_F(MenuCharaFaceHelperTest, SetupByCodeReadsTheFormFromTheLastDigit) {
    MenuCharaFaceLoader loader;
    LoadFaces(loader, {FaceAbc()});
    struct Case {
        const char* variantCode;
        bool visible;
        int32_t form;
    } const cases[] = {{"B1C", true, 12}, {"B1c", false, 12}, {"B17", true, 7}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.variantCode);
        MenuCharaFaceHelper helper;
        int shown = 0;
        helper.SetupByCode(&loader, 3, 0, "ABC", test.variantCode, test.visible, Count(&shown), nullptr);
        ASSERT_EQ(4, helper.GetState());
        EXPECT_EQ(1, shown);
        EXPECT_EQ(test.form, helper.GetFormNumber());
        EXPECT_EQ(static_cast<float>(test.form), PatternFrame(helper));
        EXPECT_EQ(test.visible, LayoutAnim::IsVisible(helper.GetSlot().handle));
        EXPECT_EQ("", helper.GetNameKey());
        EXPECT_EQ(-1, helper.GetCardIndex());
    }
}

TEST_F(MenuCharaFaceHelperTest, FacesThatCannotBeShownEndUnavailable) {
    MenuCharaFaceLoader loader;
    Step();
    struct Case {
        const char* what;
        std::function<void(MenuCharaFaceHelper&, MenuCharaFaceHelper::Callback)> setup;
        bool requests;
    } const cases[] = {
        {"last character not hexadecimal",
         [&](MenuCharaFaceHelper& h, MenuCharaFaceHelper::Callback c) {
             h.SetupByCode(&loader, 2, 0, "ABC", "B1Z", true, nullptr, std::move(c));
         },
         false},
        {"empty variant code",
         [&](MenuCharaFaceHelper& h, MenuCharaFaceHelper::Callback c) {
             h.SetupByCode(&loader, 2, 0, "ABC", "", true, nullptr, std::move(c));
         },
         false},
        {"card outside the database",
         [&](MenuCharaFaceHelper& h, MenuCharaFaceHelper::Callback c) {
             h.Setup(&loader, 2, 0, 40, nullptr, std::move(c));
         },
         false},
        {"face files missing",
         [&](MenuCharaFaceHelper& h, MenuCharaFaceHelper::Callback c) {
             h.SetupByName(&loader, 2, 0, "Ghost", 1, 0, true, nullptr, std::move(c));
         },
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        loader.Clear();
        MenuCharaFaceHelper helper;
        int unavailable = 0;
        test.setup(helper, Count(&unavailable));
        if (test.requests) {
            Step(); // a missing file may fail at once, or with the server step
            helper.Update();
        }
        EXPECT_EQ(3, helper.GetState());
        EXPECT_EQ(1, unavailable);
        EXPECT_EQ(test.requests ? 1u : 0u, loader.GetFaceCount());
        EXPECT_EQ(0u, helper.GetSlot().handle);
        EXPECT_FALSE(helper.HasFace());
        helper.Update();
        EXPECT_EQ(1, unavailable); // on entry only
    }
    EXPECT_LE(1, LogCount("Menu", "invalid stoi argument"));

    // The loader's faces were cleared while the widget waited: no pack at the check.
    MenuCharaFaceHelper helper;
    int unavailable = 0;
    helper.SetupByName(&loader, 2, 0, "Kai", 1, 0, true, nullptr, Count(&unavailable));
    ASSERT_EQ(1, helper.GetState());
    loader.Clear();
    helper.Update();
    EXPECT_EQ(3, helper.GetState());
    EXPECT_EQ(1, unavailable);
}

TEST_F(MenuCharaFaceHelperTest, NullLoaderAndClearLeaveTheWidgetIdle) {
    MenuCharaFaceLoader loader;
    LoadFaces(loader, {FaceAbc()});
    MenuCharaFaceHelper helper;
    Calls calls;
    helper.SetupByName(nullptr, 2, 0, "Kai", 1, 0, true, Count(&calls.shown), Count(&calls.unavailable));
    EXPECT_EQ(-1, helper.GetState());
    helper.SetupByCode(nullptr, 2, 0, "ABC", "B1Z", true, Count(&calls.shown), Count(&calls.unavailable));
    EXPECT_EQ(-1, helper.GetState());
    helper.Update();
    EXPECT_EQ(0, calls.shown);
    EXPECT_EQ(0, calls.unavailable);
    EXPECT_EQ(1u, loader.GetFaceCount()); // nothing requested beyond the loaded face

    helper.SetupByName(&loader, 7, 3, "Kai", 1, 0, true, Count(&calls.shown), Count(&calls.unavailable));
    ASSERT_EQ(4, helper.GetState());
    const LayoutAnim* anim = LayoutAnim::FromHandle(helper.GetSlot().handle);
    ASSERT_NE(nullptr, anim);
    helper.Clear();
    EXPECT_NE(0u, anim->flags & LayoutAnimFlag::Release); // the anim was released
    helper.Clear();
    helper.Update();
    EXPECT_EQ(-1, helper.GetState());
    EXPECT_EQ(0u, helper.GetSlot().handle);
    EXPECT_EQ(nullptr, helper.GetLoader());
    EXPECT_EQ(2, helper.GetDrawLayer());
    EXPECT_EQ(0, helper.GetSceneIndex());
    EXPECT_TRUE(helper.IsVisible());
    EXPECT_EQ(-1, helper.GetCardIndex());
    EXPECT_EQ("", helper.GetNameKey());
    EXPECT_EQ("", helper.GetFacePath());
    EXPECT_FALSE(helper.IsShowing("", 0, 0));
    EXPECT_EQ(1, calls.shown);

    // A setup on a bound widget releases the old anim first.
    helper.SetupByName(&loader, 7, 3, "Kai", 1, 0, true, nullptr, nullptr);
    const LayoutAnim* first = LayoutAnim::FromHandle(helper.GetSlot().handle);
    ASSERT_NE(nullptr, first);
    helper.SetupByName(&loader, 7, 4, "Kai", 1, 0, true, nullptr, nullptr);
    const LayoutAnim* second = LayoutAnim::FromHandle(helper.GetSlot().handle);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(4, second->sceneIndex);
    EXPECT_NE(0u, first->flags & LayoutAnimFlag::Release);
    EXPECT_EQ(0u, second->flags & LayoutAnimFlag::Release);
}

} // namespace
} // namespace Vantor::Velk::Menu
