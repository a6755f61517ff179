#include "game/resource/FormBinding.h"

#include "game/resource/model/CharacterResourceAdapter.h"
#include "game/resource/model/CharacterResourceHolder.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

void FormBindingTestModel(FormBinding& binding, const char* resourceName) {
    CharacterResourceHolder model;
    model.Get()->GetData()->name = resourceName;
    EXPECT_EQ(resourceName, binding.AttachModel(model));
}

TEST(FormBindingTest, CopiesAreDeepAndModelsFollowTheirSlotNames) {
    FormBindingSetHolder set = FormBindingSetHolder::Create();
    FormBinding::Values values;
    values.names = {"Rin", "", "Kai", "", "", "Kai", "", ""};
    values.first[2] = 17;
    int subject = 0;
    values.subjects[2] = &subject;
    ASSERT_EQ(0, set.Get()->At(0, 0).SetValues(values));
    FormBinding* binding = set.Get()->At(0, 0).Get();
    FormBindingTestModel(*binding, "Kai");
    ASSERT_NE(nullptr, binding->GetModel(2));
    ASSERT_NE(nullptr, binding->GetModel(5));
    EXPECT_EQ(nullptr, binding->GetModel(0));

    FormBindingSetHolder copy = set;
    FormBinding* copied = copy.Get()->At(0, 0).Get();
    ASSERT_NE(binding, copied);
    EXPECT_EQ(17, copied->GetValues().first[2]);
    EXPECT_EQ(&subject, copied->GetValues().subjects[2]);
    ASSERT_NE(nullptr, copied->GetModel(2));
    EXPECT_NE(binding->GetModel(2), copied->GetModel(2)); // never shared
    EXPECT_EQ("Kai", copied->GetModel(5)->GetName());
    EXPECT_EQ(nullptr, copied->GetModel(0));
    copied->GetValues().names[0] = "Ash";
    EXPECT_EQ("Rin", binding->GetValues().names[0]);

    // Self-assignment changes nothing; a model without a resource name matches only empty slots.
    set = set;
    EXPECT_EQ(binding, set.Get()->At(0, 0).Get());
    CharacterResourceHolder nameless;
    EXPECT_EQ("", binding->AttachModel(nameless));
    EXPECT_NE(nullptr, binding->GetModel(1));
}

TEST(FormBindingTest, HoldersWithoutASetOrBindingReportAndCopyEmpty) {
    FormBindingSetHolder empty;
    FormBindingHolder binding;
    EXPECT_EQ(-5, empty.SetFirstOfRow0(binding));
    EXPECT_EQ(-5, empty.SetFirstOfRow1(binding));
    FormBindingSetHolder copy = empty;
    EXPECT_EQ(nullptr, copy.Get());
    FormBindingSetHolder set = FormBindingSetHolder::Create();
    set = empty;
    EXPECT_EQ(nullptr, set.Get());

    FormBindingHolder none;
    none.Reset();
    EXPECT_EQ(-1, none.SetValues(FormBinding::Values{}));
    FormBindingHolder fromNone = none;
    EXPECT_EQ(nullptr, fromNone.Get());

    FormBindingSetHolder full = FormBindingSetHolder::Create();
    FormBinding::Values values;
    values.fourth[7] = 301;
    binding.SetValues(values);
    EXPECT_EQ(0, full.SetFirstOfRow1(binding));
    EXPECT_EQ(301, full.Get()->At(1, 0).Get()->GetValues().fourth[7]);
    EXPECT_NE(binding.Get(), full.Get()->At(1, 0).Get());

    SceneRenderTargets targets;
    CreateSceneRenderTargets(targets); // no render manager tables: both -1
    EXPECT_EQ(0xFFFFFFFFu, targets.colour);
    EXPECT_EQ(0xFFFFFFFFu, targets.depth);
}

} // namespace
} // namespace Vantor::Velk
