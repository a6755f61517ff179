#include "engine/graphics/Model.h"

#include "engine/graphics/Animation.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/ModelData.h"
#include "engine/graphics/ModelResourceCache.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderManager.h"
#include "tools/AnimationImageWriter.h"
#include "tools/ModelImageWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::AnimationImageClip;
using Velk::Tools::AnimationImageTrack;
using Velk::Tools::AnimationImageWriter;
using Velk::Tools::ModelImageBone;
using Velk::Tools::ModelImageIkRecord;
using Velk::Tools::ModelImageMesh;
using Velk::Tools::ModelImageMeshGroup;
using Velk::Tools::ModelImageSubmesh;
using Velk::Tools::ModelImageWriter;

struct ModelDestroyer {
    void operator()(Model* model) const { Model::Destroy(model); }
};
using ModelPtr = std::unique_ptr<Model, ModelDestroyer>;

std::array<float, 16> Translation(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

ModelImageBone Bone(const std::string& name, int16_t parent, std::array<float, 16> matrix, float length = 0.0f) {
    ModelImageBone bone;
    bone.name = name;
    bone.parent = parent;
    bone.matrix = matrix;
    std::memcpy(&bone.value32, &length, 4);
    return bone;
}

// Fills the child and sibling links from the parents.
void LinkBones(ModelImageWriter& writer) {
    std::vector<ModelImageBone>& bones = writer.bones;
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].links = {-1, -1, -1};
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        const int16_t parent = bones[i].parent;
        if (parent < 0) {
            continue;
        }
        int16_t* link = &bones[static_cast<size_t>(parent)].links[0];
        while (*link >= 0) {
            link = &bones[static_cast<size_t>(*link)].links[1];
        }
        *link = static_cast<int16_t>(i);
    }
}

ModelImageMesh BoxMesh(std::array<float, 12> bounds) {
    ModelImageMesh mesh;
    mesh.formatValue = 0x77;
    mesh.vertexCount = 3;
    mesh.stride = 32;
    mesh.bounds = bounds;
    mesh.textureTablesFlag = false;
    ModelImageSubmesh submesh;
    submesh.material = "Skin";
    submesh.indices = {0, 1, 2};
    mesh.submeshes.push_back(submesh);
    return mesh;
}

// A chain Root -> Hip (at 0, 2, 0) -> Waist (at 1, 0, 0 of it), one mesh group on Hip.
ModelImageWriter ChainWriter(bool waist = true) {
    ModelImageWriter writer;
    writer.bones.push_back(Bone("Root", -1, Translation(0, 0, 0)));
    writer.bones.push_back(Bone("Hip", 0, Translation(0, 2, 0)));
    writer.bones.push_back(Bone(waist ? "Waist" : "Chest", 1, Translation(1, 0, 0)));
    LinkBones(writer);
    ModelImageMeshGroup group;
    group.subGroups.push_back({1, {BoxMesh({0, 0, 0, 1, -1, -1, -1, 1, 1, 1, 1, 1})}});
    writer.groups.push_back({{group}});
    writer.capacity = 4;
    return writer;
}

// Runs one empty clip through the model, so that its pose pass (and the solvers after it) runs on
// the rest pose.
void ApplyEmptyClip(Model& model) {
    AnimationImageWriter empty;
    empty.clips.push_back({});
    const std::vector<uint8_t> clipImage = empty.Write();
    std::unique_ptr<Animation> animation(Animation::Create());
    ASSERT_EQ(0, animation->Load(clipImage.data(), clipImage.size()));
    animation->Evaluate();
    model.ApplyAnimation(animation.get());
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_device.Create());
        Start(0);
    }
    void TearDown() override {
        Model::SetDrawHook(nullptr);
        RenderManager::GetInstance().Shutdown();
        m_objects.Shutdown();
        m_device.Destroy();
    }
    void Start(int32_t flags) {
        RenderManagerParams params;
        params.flags = flags;
        params.textureTableSize = 4;
        params.samplerPoolSize = 6;
        params.vertexBufferTableSize = 4;
        params.indexBufferTableSize = 4;
        RenderManager::GetInstance().Initialize(params);
    }
    // The image stays alive with the fixture (instances point into it).
    ModelPtr Create(std::vector<uint8_t> image) {
        m_images.push_back(std::move(image));
        return ModelPtr(Model::CreateFromEmo(m_images.back().data(), m_images.back().size()));
    }

    PublishedTestDevice m_device;
    GpuObjectManager m_objects;
    std::vector<std::vector<uint8_t>> m_images;
};

void ExpectRow(const Matrix44& matrix, int32_t row, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(x, matrix.m[row][0], tolerance) << "row " << row;
    EXPECT_NEAR(y, matrix.m[row][1], tolerance) << "row " << row;
    EXPECT_NEAR(z, matrix.m[row][2], tolerance) << "row " << row;
}

TEST_F(ModelTest, RefusesImagesWithoutTheModelHeaderOrOutsideTheirSize) {
    const std::vector<uint8_t> image = ChainWriter().Write();
    std::vector<uint8_t> old = image;
    std::memcpy(old.data(), "VMDL", 4);
    std::vector<uint8_t> marker = image;
    marker[4] = 0;
    std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(image.size() / 2));
    for (const std::vector<uint8_t>* bad : {&old, &marker, &cut}) {
        EXPECT_EQ(nullptr, Model::CreateFromEmo(bad->data(), bad->size()));
    }
    EXPECT_EQ(nullptr, Model::CreateFromEmo(nullptr, 100));
    EXPECT_EQ(0, ModelResourceCache::GetInstance().GetCount());
}

TEST_F(ModelTest, InstancesOfOneImageShareOneResourceUntilBothAreReleased) {
    const std::vector<uint8_t> image = ChainWriter().Write();
    const std::vector<uint8_t> other = ChainWriter(false).Write();
    ModelResourceCache& cache = ModelResourceCache::GetInstance();
    Model* first = Model::CreateFromEmo(image.data(), image.size());
    Model* second = Model::CreateFromEmo(image.data(), image.size());
    ModelPtr third = Create(other);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(first->GetResource(), second->GetResource());
    EXPECT_NE(first->GetResource(), third->GetResource());
    EXPECT_EQ(2, cache.GetCount());
    EXPECT_EQ(2, first->GetResource()->referenceCount.load());
    ModelData* shared = first->GetResource();
    first->Release(); // no deferred deletion: destroyed at once
    EXPECT_TRUE(cache.Contains(shared));
    second->Release();
    EXPECT_FALSE(cache.Contains(shared));
    EXPECT_EQ(1, cache.GetCount());
}

TEST_F(ModelTest, DeferredDeletionWaitsOnTheModelInstanceQueueUntilDrained) {
    RenderManager::GetInstance().Shutdown();
    Start(RenderManager::kDeferModelInstances);
    const std::vector<uint8_t> image = ChainWriter().Write();
    Model* model = Model::CreateFromEmo(image.data(), image.size());
    ASSERT_NE(nullptr, model);
    ModelData* resource = model->GetResource();
    model->Release();
    DeferredReleaseQueue& queue = RenderManager::GetInstance().GetReleaseQueue(RenderManager::kModelInstanceQueue);
    EXPECT_EQ(1u, queue.GetCount());
    EXPECT_TRUE(ModelResourceCache::GetInstance().Contains(resource));
    EXPECT_EQ(1u, Model::DrainDeferred());
    EXPECT_EQ(0u, queue.GetCount());
    EXPECT_FALSE(ModelResourceCache::GetInstance().Contains(resource));

    // One still waiting at shutdown goes with the shutdown's flush.
    model = Model::CreateFromEmo(image.data(), image.size());
    ASSERT_NE(nullptr, model);
    model->Release();
    RenderManager::GetInstance().Shutdown();
    EXPECT_EQ(0, ModelResourceCache::GetInstance().GetCount());
}

TEST_F(ModelTest, FramesRotateOnlyBetweenMatchingBeginAndEnd) {
    const std::vector<uint8_t> image = ChainWriter().Write();
    ModelPtr model = Create(image);
    ASSERT_NE(nullptr, model);
    struct Step {
        char op; // 'B' BeginFrame, 'E' EndFrame
        int32_t current, lastClosed, older, closedCount;
        bool closed;
    };
    const Step steps[] = {
        {'E', 0, 0, 0, 1, true},  // after the first EndFrame the older frame is the current one
        {'E', 0, 0, 0, 1, true},  // a second EndFrame changes nothing
        {'B', 1, 0, 0, 1, false}, {'B', 1, 0, 0, 1, false}, // a second BeginFrame changes nothing
        {'E', 1, 1, 0, 2, true},  {'B', 2, 1, 1, 2, false}, {'E', 2, 2, 1, 3, true},
        {'B', 0, 2, 2, 3, false}, {'E', 0, 0, 2, 3, true},
    };
    EXPECT_FALSE(model->IsClosed());
    EXPECT_EQ(-1, model->GetLastClosedIndex());
    for (const Step& step : steps) {
        if (step.op == 'B') {
            model->BeginFrame(ModelKeep::kBeforeWorld);
        } else {
            model->EndFrame();
        }
        SCOPED_TRACE(testing::Message() << step.op << " to " << step.current);
        EXPECT_EQ(step.current, model->GetCurrentIndex());
        EXPECT_EQ(step.lastClosed, model->GetLastClosedIndex());
        EXPECT_EQ(step.older, model->GetOlderIndex());
        EXPECT_EQ(step.closedCount, model->GetClosedFrameCount());
        EXPECT_EQ(step.closed, model->IsClosed());
        EXPECT_EQ(model->GetFrame(step.current), model->GetCurrentFrame());
    }
}

TEST_F(ModelTest, BeginFrameCopiesWhatTheKeepMaskSelects) {
    const Matrix44 world = Matrix44::Identity() * Matrix44::Perspective(1.0f, 1.5f, 1.0f, 10.0f);
    struct Case {
        uint32_t mask;
        bool world, inverse, bones, parts, records;
    };
    const Case cases[] = {
        {ModelKeep::kBeforePose, true, true, false, true, true},
        {ModelKeep::kBeforeRecords, true, true, true, true, false},
        {ModelKeep::kBeforeWorld, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // A fresh frame (two frames on, the same contents as at creation) for every case.
        ModelPtr fresh = Create(ChainWriter().Write());
        fresh->World() = world;
        fresh->InverseWorld() = world;
        fresh->BoneMatrices()[1].m[3][0] = 7.0f;
        fresh->PartValues()[0] = 3;
        fresh->Records()[2].overrideMask = 0x5;
        fresh->EndFrame();
        fresh->BeginFrame(c.mask);
        EXPECT_EQ(c.world, fresh->World() == world);
        EXPECT_EQ(c.inverse, fresh->InverseWorld() == world);
        EXPECT_EQ(c.bones, fresh->BoneMatrices()[1].m[3][0] == 7.0f);
        EXPECT_EQ(c.parts, fresh->PartValues()[0] == 3);
        EXPECT_EQ(c.records, fresh->Records()[2].overrideMask == 0x5u);
    }
}

TEST_F(ModelTest, BoundsAndReferenceSphereFollowTheBindPoseAndTheWaistBone) {
    // The mesh sits on Hip (0, 2, 0): its unit box spans -1..1 around it.
    ModelPtr withWaist = Create(ChainWriter(true).Write());
    ASSERT_NE(nullptr, withWaist);
    EXPECT_EQ(Vector4({-1, 1, -1, 1}), withWaist->GetBoundsMinimum());
    EXPECT_EQ(Vector4({1, 3, 1, 1}), withWaist->GetBoundsMaximum());
    EXPECT_EQ(2, withWaist->GetWaistBone());
    EXPECT_EQ(Vector4({1, 2, 0, 1}), withWaist->GetReferenceCentre()); // the Waist's bind translation
    EXPECT_FLOAT_EQ(std::sqrt(12.0f) / 2.0f, withWaist->GetReferenceRadius());
    EXPECT_FLOAT_EQ(3.0f, withWaist->GetReferenceRadiusSquared());

    ModelPtr noWaist = Create(ChainWriter(false).Write());
    EXPECT_EQ(-1, noWaist->GetWaistBone());
    EXPECT_EQ(Vector4({0, 2, 0, 1}), noWaist->GetReferenceCentre()); // the box's middle

    ModelImageWriter flat = ChainWriter(false);
    flat.groups[0].subObjects[0]->subGroups[0].meshes[0].bounds = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    ModelPtr point = Create(flat.Write());
    EXPECT_EQ(1.5f, point->GetReferenceRadius());
    EXPECT_EQ(2.25f, point->GetReferenceRadiusSquared());
}

TEST_F(ModelTest, SkinningIsTheTableTimesTheBoneMatrixTransposed) {
    ModelImageWriter writer = ChainWriter();
    for (size_t b = 0; b < writer.bones.size(); ++b) {
        writer.skinningMatrices.push_back(Translation(-1.0f * static_cast<float>(b), 0, 5));
    }
    ModelPtr skinned = Create(writer.Write());
    ASSERT_NE(nullptr, skinned);
    ASSERT_NE(nullptr, skinned->SkinningMatrices());
    skinned->EndFrame();
    EXPECT_EQ(1, skinned->GetCurrentFrame()->IsSkinned());
    for (int32_t b = 0; b < 3; ++b) {
        Matrix44 table;
        const std::array<float, 16> rows = Translation(-1.0f * static_cast<float>(b), 0, 5);
        std::memcpy(&table.m[0][0], rows.data(), 64);
        EXPECT_EQ((table * skinned->BoneMatrices()[b]).Transpose(), skinned->SkinningMatrices()[b]) << b;
    }
    ModelPtr rigid = Create(ChainWriter().Write());
    EXPECT_EQ(nullptr, rigid->SkinningMatrices());
    EXPECT_EQ(0, rigid->ComputeSkinning());
}

TEST_F(ModelTest, DrawClosesTheFrameCullsSkinnedModelsAsASphereAndCallsTheHook) {
    ModelImageWriter writer = ChainWriter();
    for (size_t b = 0; b < writer.bones.size(); ++b) {
        writer.skinningMatrices.push_back(Translation(0, 0, 0));
    }
    const std::vector<uint8_t> image = writer.Write();
    static Model* hooked = nullptr;
    Model::SetDrawHook([](Kestra::EmDrawContext*, Model* model) { hooked = model; });
    struct Case {
        float z;
        bool drawn;
    };
    // An identity view looks down +z from the origin; the default frustum reaches from 0.1 to
    // 1000.
    for (const Case c : {Case{10.0f, true}, Case{-1000.0f, false}}) {
        SCOPED_TRACE(c.z);
        ModelPtr model = Create(image);
        ASSERT_NE(nullptr, model);
        model->World() = Matrix44::Identity();
        model->World().m[3][2] = c.z;
        RecordingDrawContext recording(4096);
        recording.draw.modelDrawFlags = ModelDrawFlag::kCull;
        recording.draw.viewState.view = Matrix44::Identity();
        hooked = nullptr;
        model->Draw(&recording.draw);
        EXPECT_TRUE(model->IsClosed());
        EXPECT_EQ(model.get(), hooked);
        // A skinned part that draws takes the frame's world matrix as its own.
        EXPECT_EQ(c.drawn ? 1 : 0, recording.draw.worldFromPose);
        EXPECT_EQ(c.drawn, recording.draw.viewState.world == model->World());
    }
}

TEST_F(ModelTest, DrawSimpleWithoutItsTechniqueDrawsNothing) {
    ModelPtr model = Create(ChainWriter().Write());
    ASSERT_NE(nullptr, model);
    model->EndFrame();
    RecordingDrawContext recording(4096);
    const uint32_t flags = recording.draw.viewSettings.flags;
    const PosePair frames{model->GetCurrentFrame(), model->GetCurrentFrame()};
    model->DrawSimple(&recording.draw, frames);
    EXPECT_EQ(0u, recording.Words());
    EXPECT_EQ(flags, recording.draw.viewSettings.flags);
    Model::SetTechniqueSubstitution([](int32_t) { return -1; });
    model->DrawSimple(&recording.draw, frames);
    EXPECT_EQ(0u, recording.Words());
    Model::SetTechniqueSubstitution(nullptr);
}

// ---- pose and inverse kinematics ----

// Root at the origin; Upper at (0, 0, 0) with length 2; Lower at (2, 0, 0) of it with length 2;
// Goal, Pole and a Hand under Lower; A and B for constraints; C constrained.
ModelImageWriter PoseWriter(std::vector<ModelImageIkRecord> records) {
    ModelImageWriter writer;
    writer.bones.push_back(Bone("Root", -1, Translation(0, 0, 0)));          // 0
    writer.bones.push_back(Bone("Upper", 0, Translation(0, 0, 0), 2.0f));    // 1
    writer.bones.push_back(Bone("Lower", 1, Translation(2, 0, 0), 2.0f));    // 2
    writer.bones.push_back(Bone("Hand", 2, Translation(2, 0, 0)));           // 3
    writer.bones.push_back(Bone("Goal", 0, Translation(10, 0, 0)));          // 4
    writer.bones.push_back(Bone("Pole", 0, Translation(0, 5, 0)));           // 5
    writer.bones.push_back(Bone("A", 0, Translation(0, 0, 0)));              // 6
    writer.bones.push_back(Bone("B", 0, Translation(4, 8, 0)));              // 7
    writer.bones.push_back(Bone("C", 0, Translation(9, 9, 9)));              // 8
    writer.bones.push_back(Bone("CChild", 8, Translation(0, 1, 0)));         // 9
    LinkBones(writer);
    writer.ikRecords = std::move(records);
    writer.identifiers = {7, 7};
    return writer;
}

TEST_F(ModelTest, PoseInputsComposeWithTheParentUnlessGivenAbsolute) {
    ModelPtr model = Create(PoseWriter({}).Write());
    ASSERT_NE(nullptr, model);
    model->BeginFrame(ModelKeep::kBeforePose); // no frame closed yet: the open frame stays
    model->PoseInput(-1).flags = ModelPoseFlag::kComputed;
    // Root moved and turned 90 degrees about z; Upper flags 0 takes its rest transform; Lower's
    // rotation is absolute (no parent rotation) with a relative scale.
    ModelPoseInput& root = model->PoseInput(0);
    root.flags = ModelPoseFlag::kTranslation | ModelPoseFlag::kRotation | ModelPoseFlag::kScale;
    root.translation = {1, 0, 0, 1};
    root.rotation = {0, 0, 90, 0};
    root.scale = {2, 2, 2, 1};
    model->PoseInput(1).flags = 0;
    ModelPoseInput& lower = model->PoseInput(2);
    lower.flags = ModelPoseFlag::kAbsoluteRotation | ModelPoseFlag::kTranslation;
    lower.translation = {2, 0, 0, 1};
    lower.rotation = {0, 0, 0, 0};
    for (int32_t b = 0; b < 3; ++b) {
        ASSERT_EQ(1, model->EvaluateBone(b)) << b;
    }
    const Matrix44* bones = model->BoneMatrices();
    ExpectRow(bones[0], 3, 1, 0, 0);
    ExpectRow(bones[0], 0, 0, 2, 0); // x axis turned onto y, scaled by 2
    ExpectRow(bones[1], 3, 1, 0, 0); // rest offset 0 under the parent
    ExpectRow(bones[2], 3, 1, 4, 0); // (2, 0, 0) through the parent: turned and doubled
    ExpectRow(bones[2], 0, 2, 0, 0); // absolute rotation (none) with the parent's scale 2
    EXPECT_EQ(2.0f, model->BoneTransform(2).scale.x);
    ASSERT_EQ(1, model->EvaluateBone(3));
    ExpectRow(bones[3], 3, 5, 4, 0); // (2, 0, 0) through Lower (scale 2, no rotation)
    // A bone whose parent is not computed waits; EnsureBone computes the parent first.
    EXPECT_EQ(0, model->EvaluateBone(9));
    model->EnsureBone(9);
    EXPECT_NE(0u, model->PoseInput(8).flags & ModelPoseFlag::kComputed);
    ExpectRow(bones[8], 3, -17, 18, 18); // (9, 9, 9) turned, doubled and moved by the root
    ExpectRow(bones[9], 3, -19, 18, 18);
}

TEST_F(ModelTest, AimTurnsTheBoneTowardsItsGoalAndKeepsItWhenAlreadyAimed) {
    ModelImageIkRecord aim;
    aim.kind = 0;
    aim.solver = 0;
    aim.bones = {0, 1, 2, 5, -1}; // from Root, Upper aims at the Pole bone (0, 5, 0)
    ModelPtr model = Create(PoseWriter({aim}).Write());
    ASSERT_NE(nullptr, model);
    ApplyEmptyClip(*model);
    EXPECT_EQ(1, model->HasPose());
    const Matrix44& upper = model->BoneMatrices()[1];
    ExpectRow(upper, 0, 0, 1, 0);
    ExpectRow(upper, 3, 0, 0, 0);
    EXPECT_EQ(0xC0030000u, model->PoseInput(1).flags & 0xC0030003u);
    EXPECT_NE(0u, model->PoseInput(5).flags & ModelPoseFlag::kGoal);
    // Lower follows its re-posed parent: (2, 0, 0) along the new x axis.
    ExpectRow(model->BoneMatrices()[2], 3, 0, 2, 0);

    // Aimed already: the goal on the bone's own direction leaves the matrix, still solver-owned.
    ModelImageIkRecord straight = aim;
    straight.bones = {0, 1, 2, 4, -1}; // Goal at (10, 0, 0), on x
    ModelPtr aimed = Create(PoseWriter({straight}).Write());
    ApplyEmptyClip(*aimed);
    EXPECT_EQ(Matrix44::Identity(), aimed->BoneMatrices()[1]);
    EXPECT_EQ(0xC0030000u, aimed->PoseInput(1).flags & 0xC0030000u);
}

TEST_F(ModelTest, TwoBoneChainBendsTowardsThePoleAndLiesStraightBeyondReach) {
    ModelImageIkRecord chain;
    chain.kind = 0;
    chain.solver = 2;
    chain.bones = {1, 1, 2, 4, 5}; // R Upper, U Upper, L Lower, G Goal, P Pole
    ModelImageWriter writer = PoseWriter({chain});
    struct Case {
        float goalX;
        float endX; // where G is put: the end of the lower segment
        bool straight;
    };
    for (const Case c : {Case{10.0f, 4.0f, true}, Case{2.0f, 2.0f, false}}) {
        SCOPED_TRACE(c.goalX);
        writer.bones[4].matrix = Translation(c.goalX, 0, 0);
        ModelPtr model = Create(writer.Write());
        ASSERT_NE(nullptr, model);
        ApplyEmptyClip(*model);
        const Matrix44& goal = model->BoneMatrices()[4];
        ExpectRow(goal, 3, c.endX, 0, 0, 1e-4f);
        EXPECT_EQ(ModelPoseFlag::kAbsoluteTranslation, model->PoseInput(4).flags & 0x10001u);
        EXPECT_NE(0u, model->PoseInput(5).flags & ModelPoseFlag::kPole);
        const Vector4 elbow{model->BoneMatrices()[2].m[3][0], model->BoneMatrices()[2].m[3][1], 0, 0};
        if (c.straight) {
            EXPECT_NEAR(2.0f, elbow.x, 1e-4f);
            EXPECT_NEAR(0.0f, elbow.y, 1e-4f);
        } else {
            // Upper and Lower of length 2 reach a goal 2 away: an equilateral bend, the elbow off
            // the line by sqrt(3) on the pole's side (+y).
            EXPECT_NEAR(1.0f, elbow.x, 1e-4f);
            EXPECT_NEAR(std::sqrt(3.0f), elbow.y, 1e-4f);
        }
        // The hand follows the lower segment.
        ExpectRow(model->BoneMatrices()[3], 3, c.endX, 0, 0, 1e-4f);
    }
}

TEST_F(ModelTest, ConstraintBlendsItsSourcesByTheWeights) {
    ModelImageIkRecord constraint;
    constraint.kind = 1;
    constraint.bones = {8, 6, 7, -1, -1};
    struct Case {
        uint8_t flags;
        float weight;
        Vector4 position;
    };
    const Case cases[] = {
        {1, 0.5f, {2, 4, 0, 1}},  // halfway between A (0, 0, 0) and B (4, 8, 0)
        {1, 0.25f, {1, 2, 0, 1}},
        {0, 0.5f, {9, 9, 9, 1}},  // no position flag: the rest position under the parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        constraint.flags = c.flags;
        constraint.weights = {c.weight, 1.0f, c.weight};
        ModelPtr model = Create(PoseWriter({constraint}).Write());
        ASSERT_NE(nullptr, model);
        ApplyEmptyClip(*model);
        ExpectRow(model->BoneMatrices()[8], 3, c.position.x, c.position.y, c.position.z);
        EXPECT_EQ(0x80070000u, model->PoseInput(8).flags & 0x80070007u);
        ExpectRow(model->BoneMatrices()[9], 3, c.position.x, c.position.y + 1.0f, c.position.z);
    }
}

// A clip of two frames over the skeleton {"lower", "root"} moving "root" from x 0 to x 3.
std::vector<uint8_t> RootClipImage() {
    AnimationImageWriter writer;
    Velk::Tools::ModelSkeletonDescription skeleton;
    skeleton.bones.push_back(Bone("lower", -1, Translation(0, 0, 0)));
    skeleton.bones.push_back(Bone("root", -1, Translation(0, 0, 0)));
    skeleton.identifiers = {1, 2};
    writer.skeleton = skeleton;
    AnimationImageClip clip;
    clip.frameCount = 2;
    clip.values = {0.0f, 3.0f};
    AnimationImageTrack track;
    track.bone = 1; // "root" in the clip's skeleton
    track.component = 0;
    track.frames = {0, 1};
    track.keyIndices = {0, 1};
    clip.tracks.push_back(track);
    writer.clips.push_back(clip);
    return writer.Write();
}

TEST_F(ModelTest, AnimationOfAnotherSkeletonDrivesBonesOfTheSameName) {
    ModelPtr model = Create(PoseWriter({}).Write());
    ASSERT_NE(nullptr, model);
    const std::vector<uint8_t> image = RootClipImage();
    std::unique_ptr<Animation> animation(Animation::Create());
    ASSERT_EQ(0, animation->Load(image.data(), image.size()));
    EXPECT_EQ(0, model->IsNodeAnimated(0)); // no pose yet
    std::vector<float> rootX;
    for (uint32_t time : {0u, 0x10000u}) {
        animation->SetTime(time);
        animation->Evaluate();
        model->EndFrame();
        model->ApplyAnimation(animation.get());
        rootX.push_back(model->BoneMatrices()[0].m[3][0]);
    }
    EXPECT_EQ(0.0f, rootX[0]);
    EXPECT_EQ(3.0f, rootX[1]);
    EXPECT_EQ(1, model->IsNodeAnimated(0));
    EXPECT_EQ(0, model->IsNodeAnimated(4)); // only in the model
    ExpectRow(model->BoneMatrices()[4], 3, 13, 0, 0); // Goal rests at (10, 0, 0) under the root
}

TEST_F(ModelTest, BonesThePoseLeftUncomputedArePendingUntilRun) {
    ModelImageWriter writer = PoseWriter({});
    writer.bones[8].value16 = Model::kBoneSkipFlags & 0x4; // "C" is skipped by the pose pass
    ModelPtr model = Create(writer.Write());
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(0, model->HasPendingUpdates()); // no pose yet
    model->RunPendingUpdates();
    EXPECT_EQ(0u, model->PoseInput(8).flags & ModelPoseFlag::kComputed);

    const std::vector<uint8_t> image = RootClipImage();
    std::unique_ptr<Animation> animation(Animation::Create());
    ASSERT_EQ(0, animation->Load(image.data(), image.size()));
    animation->SetTime(0x10000u);
    animation->Evaluate();
    model->ApplyAnimation(animation.get());
    // "C" and its child wait; every other bone is computed.
    EXPECT_EQ(1, model->HasPendingUpdates());
    for (int32_t bone = 0; bone < model->GetBoneCount(); ++bone) {
        const bool waiting = bone == 8 || bone == 9;
        EXPECT_EQ(waiting, (model->PoseInput(bone).flags & ModelPoseFlag::kComputed) == 0) << bone;
    }
    model->RunPendingUpdates();
    EXPECT_EQ(0, model->HasPendingUpdates());
    ExpectRow(model->BoneMatrices()[8], 3, 12, 9, 9);  // rest (9, 9, 9) under the moved root
    ExpectRow(model->BoneMatrices()[9], 3, 12, 10, 9); // and its child one up
}

TEST_F(ModelTest, MaterialClipsWriteTheRecordsOfTheOpenFrame) {
    ModelPtr model = Create(ChainWriter().Write());
    ASSERT_NE(nullptr, model);
    AnimationImageWriter writer;
    writer.components = 8;
    Velk::Tools::ModelSkeletonDescription materials; // material clips count records as bones
    for (const char* name : {"m0", "m1", "m2"}) {
        materials.bones.push_back(Bone(name, -1, Translation(0, 0, 0)));
    }
    writer.skeleton = materials;
    AnimationImageClip clip;
    clip.frameCount = 1;
    clip.kind = 3;
    clip.values = {0.75f};
    AnimationImageTrack track;
    track.bone = 1; // material record 1
    track.component = 2;
    track.frames = {0};
    track.keyIndices = {0};
    clip.tracks.push_back(track);
    writer.clips.push_back(clip);
    const std::vector<uint8_t> image = writer.Write();
    std::unique_ptr<Animation> animation(Animation::Create());
    ASSERT_EQ(0, animation->Load(image.data(), image.size()));
    animation->Evaluate();
    model->EndFrame();
    model->ApplyAnimation(animation.get());
    EXPECT_FALSE(model->IsClosed());
    EXPECT_EQ(1, model->GetCurrentIndex());
    EXPECT_EQ(0x4u, model->Records()[1].overrideMask & 0xFFu);
    EXPECT_EQ(0.75f, model->Records()[1].vectors[2][0]);
    EXPECT_EQ(0u, model->Records()[0].overrideMask);
}

} // namespace
} // namespace Vantor
