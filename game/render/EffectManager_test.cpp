#include "game/render/EffectManager.h"

#include "engine/graphics/Animation.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/TexturePack.h"
#include "game/render/EffectObjectTestSupport.h"
#include "game/resource/form/FormDrawLayer.h"
#include "tools/AnimationImageWriter.h"
#include "tools/ModelImageWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// A particle effect double: records what the manager asked of it into a shared log.
class RecordingEffectObject : public EffectObject {
public:
    RecordingEffectObject(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    ~RecordingEffectObject() override { m_log->push_back("destroy " + m_name); }
    void Update() override { m_log->push_back("update " + m_name); }
    void Draw(Kestra::EmDrawContext*) override { m_log->push_back("draw " + m_name); }
    bool IsFinished() const override { return finished; }
    void SetSpeed(float speed) override { m_log->push_back("speed " + m_name + " " + std::to_string(speed)); }
    void SetScale(float) override {}
    void SetMatrix(const Matrix44& world, int) override { lastWorld = world; }

    bool finished = false;
    Matrix44 lastWorld;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EffectManager::SetTableEffectFactory([this](int32_t category, int32_t slot, int32_t id, float) {
            calls.push_back(std::to_string(category) + "/" + std::to_string(slot) + "/" + std::to_string(id));
            std::unique_ptr<EffectObject> effect;
            if (id != 404 && !(category == 1 && slot == 5)) {
                auto object = std::make_unique<RecordingEffectObject>("e" + std::to_string(id), &log);
                last = object.get();
                effect = std::move(object);
            }
            return effect;
        });
    }
    void TearDown() override { EffectManager::SetTableEffectFactory(nullptr); }

    std::vector<std::string> log;
    std::vector<std::string> calls;
    RecordingEffectObject* last = nullptr;
};

TEST_F(EffectManagerTest, HandlesNameLiveRecordsOnly) {
    EffectManager manager;
    EXPECT_EQ(manager.Get(0), nullptr);
    const EffectHandle handle = manager.CreateScaled(0, 0, 7, 1.0f);
    ASSERT_NE(handle, 0u);
    EffectInstance* instance = manager.Get(handle);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->position, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(instance->scale, (Vector4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(instance->drawLayer, 1);
    // One record past the pool, and an address inside a record, name nothing.
    EXPECT_EQ(manager.Get(EffectManager::HandleOf(manager.GetRecord(127) + 1)), nullptr);
    EXPECT_EQ(manager.Get(~(reinterpret_cast<uintptr_t>(instance) + 4)), nullptr);
    // Released: the handle is dead until the record is reused, then names the new occupant.
    instance->flags |= kEffectKill;
    manager.Update();
    EXPECT_EQ(manager.Get(handle), nullptr);
    EXPECT_EQ(manager.CreateScaled(0, 0, 8, 1.0f), handle);
    EXPECT_EQ(manager.Get(handle)->effectId, 8);
}

TEST_F(EffectManagerTest, FullPoolRefusesAndTheFreedRecordIsTakenNext) {
    EffectManager manager;
    std::vector<EffectHandle> handles;
    for (size_t i = 0; i < EffectManager::kPoolSize; ++i) {
        handles.push_back(manager.CreateWithMode(0, 0, static_cast<int32_t>(i), 0));
        ASSERT_NE(handles.back(), 0u) << i;
    }
    EXPECT_EQ(manager.CreateWithMode(0, 0, 1, 0), 0u);
    manager.Get(handles[40])->flags |= kEffectKill;
    manager.Update();
    EXPECT_EQ(manager.CreateWithMode(0, 0, 1, 0), handles[40]);
}

TEST_F(EffectManagerTest, TableCreationFallsBackToSlotOneOnlyForCategoryOne) {
    EffectManager manager;
    EXPECT_NE(manager.CreateScaled(1, 5, 9, 1.0f), 0u);
    EXPECT_EQ(manager.CreateScaled(2, 5, 404, 1.0f), 0u);
    EXPECT_EQ(manager.CreateScaled(13, 0, 9, 1.0f), 0u); // categories stop at 12
    EXPECT_EQ(calls, (std::vector<std::string>{"1/5/9", "1/1/9", "2/5/404"}));
    EXPECT_EQ(manager.GetFirstListSize(), 1u);
}

TEST_F(EffectManagerTest, OnlyFirstListInstancesEndByThemselves) {
    EffectManager manager;
    const EffectHandle first = manager.CreateScaled(0, 0, 1, 1.0f);
    RecordingEffectObject* firstEffect = last;
    const EffectHandle second = manager.CreateWithMode(0, 0, 2, 1);
    RecordingEffectObject* secondEffect = last;
    const EffectHandle timed = manager.CreateScaled(0, 0, 3, 1.0f);
    manager.Get(timed)->life = 1;
    firstEffect->finished = true;
    secondEffect->finished = true;
    log.clear();
    manager.Update();
    EXPECT_EQ(manager.Get(first), nullptr);
    EXPECT_EQ(manager.Get(timed), nullptr); // life 1 counts to 0 and goes in the same update
    EXPECT_NE(manager.Get(second), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"update e1", "update e3", "update e2", "destroy e1", "destroy e3"}));
    manager.KillAll();
    manager.Update();
    EXPECT_EQ(manager.Get(second), nullptr);
}

TEST_F(EffectManagerTest, KillAllSparesKeptInstancesAndKilledOnesAreNotAdvanced) {
    EffectManager manager;
    const EffectHandle kept = manager.CreateWithMode(0, 0, 1, 0);
    manager.Get(kept)->flags |= kEffectKeep;
    const EffectHandle other = manager.CreateWithMode(0, 0, 2, 0);
    manager.KillAll();
    log.clear();
    manager.Update();
    EXPECT_NE(manager.Get(kept), nullptr);
    EXPECT_EQ(manager.Get(other), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"update e1", "destroy e2"}));
}

TEST_F(EffectManagerTest, DrawByLayerSkipsHiddenAndAttachmentsDrawOnLayerOne) {
    struct Group : EffectDrawableGroup {
        explicit Group(std::vector<std::string>* log) : log(log) {}
        void Draw(Kestra::EmDrawContext*) override { log->push_back("group"); }
        std::vector<std::string>* log;
    };
    struct Pose : EffectPoseSource {
        explicit Pose(std::vector<std::string>* log) : log(log) {}
        void ApplyPose(int32_t flag) override { log->push_back("pose " + std::to_string(flag)); }
        std::vector<std::string>* log;
    };
    EffectManager manager;
    const EffectHandle layerOne = manager.CreateScaled(0, 0, 1, 1.0f);
    manager.CreateWithMode(0, 0, 2, 2);
    const EffectHandle hidden = manager.CreateWithMode(0, 0, 3, 1);
    manager.Get(hidden)->flags |= kEffectHidden;
    manager.Get(layerOne)->position = {1.0f, 2.0f, 3.0f, 1.0f};
    RecordingEffectObject* placed = static_cast<RecordingEffectObject*>(manager.Get(layerOne)->effect.get());
    auto pose = std::make_shared<Pose>(&log);
    manager.AddAttachment(std::make_shared<Group>(&log), pose, 1);
    log.clear();
    manager.Draw(nullptr, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"draw e2"}));
    log.clear();
    manager.Draw(nullptr, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"draw e1", "pose 1", "group"}));
    EXPECT_EQ(placed->lastWorld[12], 1.0f);
    EXPECT_EQ(placed->lastWorld[14], 3.0f);
    log.clear();
    manager.DrawAttachmentsOf(nullptr, pose.get());
    EXPECT_EQ(log, (std::vector<std::string>{"pose 1", "group"}));
    manager.Update();
    EXPECT_EQ(manager.GetAttachmentCount(), 0u);
}

TEST_F(EffectManagerTest, PackageAnimationsAdvanceHoldOnTheLastFrameAndMoveTheModel) {
    // A one-bone model and a clip of three frames moving the bone from x 0 (frame 0) to 4 (frame 2).
    ::Velk::Tools::ModelImageWriter modelWriter;
    modelWriter.bones.push_back({});
    modelWriter.bones[0].name = "root";
    ::Velk::Tools::AnimationImageWriter clipWriter;
    ::Velk::Tools::AnimationImageClip clip;
    clip.frameCount = 3;
    clip.values = {0.0f, 4.0f};
    ::Velk::Tools::AnimationImageTrack track;
    track.frames = {0, 2};
    track.keyIndices = {0, 1};
    clip.tracks.push_back(track);
    clipWriter.clips.push_back(clip);
    auto modelImage = std::make_shared<std::vector<uint8_t>>(modelWriter.Write());
    auto clipImage = std::make_shared<std::vector<uint8_t>>(clipWriter.Write());
    EffectFile::SetLoader([&](EffectFile& file, const std::string& path, int32_t) {
        if (path == "missing.eepk") {
            return -1;
        }
        EffectModelPart part;
        part.modelFile = modelImage;
        part.animationFile = clipImage;
        part.model.reset(Model::CreateFromEmo(modelImage->data(), modelImage->size()));
        part.animation.reset(Animation::Create());
        part.animation->Load(clipImage->data(), clipImage->size());
        part.speed = 1.5f;
        file.models.push_back(std::move(part));
        return 0;
    });
    EffectManager manager;
    EXPECT_EQ(manager.CreateFromFile("missing.eepk", 0, 1), nullptr);
    EffectInstance* instance = manager.CreateFromFile("dir\\fx.eepk", 4, 1);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->path, "dir\\fx.eepk");
    EXPECT_EQ(instance->effectId, 4);
    manager.AddToSecondList(instance);
    EffectModelPart& part = instance->file->models[0];
    ASSERT_NE(nullptr, part.model);
    ASSERT_NE(nullptr, part.animation);
    const struct {
        uint32_t time;
        float low;
        float high;
    } steps[] = {{0x18000u, 0.5f, 3.9f},  // 1.5 frames: between the keys
                 {0x20000u, 4.0f, 4.0f}}; // held at the start of frame 2, the last: the last key
    for (const auto& step : steps) {
        manager.Update();
        EXPECT_EQ(part.animation->GetTime(), step.time);
        const float x = part.model->BoneMatrices()[0].m[3][0]; // the model's bone moved
        EXPECT_GE(x, step.low);
        EXPECT_LE(x, step.high);
        manager.Draw(nullptr, 1); // closes the model's frame
    }
    EXPECT_EQ(1, part.model->HasPose());
    EffectFile::SetLoader(nullptr);
}

TEST_F(EffectManagerTest, CameraLockedInstancesFollowTheCameraAlsoWhilePaused) {
    Camera camera; // eye (0, 0, -3) looking at the origin
    bool paused = false;
    EffectManager::SetCameraSource([&camera] { return &camera; });
    EffectManager::SetPausedQuery([&paused] { return paused; });
    EffectManager manager;
    EffectInstance* locked = manager.Get(manager.CreateWithMode(3, 0, 1, 0));
    EffectInstance* plain = manager.Get(manager.CreateWithMode(3, 0, 2, 0));
    ASSERT_NE(nullptr, locked);
    locked->flags |= kEffectCameraLocked;
    locked->cameraOffset = Vector4{0.0f, 0.0f, 2.0f, 0.0f};
    log.clear();
    manager.Update();
    // The rotation is the camera's turned half about Y: offset z runs against the view direction.
    EXPECT_NEAR(0.0f, locked->position.x, 1e-5f);
    EXPECT_NEAR(0.0f, locked->position.y, 1e-5f);
    EXPECT_NEAR(-5.0f, locked->position.z, 1e-5f);
    EXPECT_EQ(0.0f, plain->position.x);
    EXPECT_EQ((std::vector<std::string>{"update e1", "update e2"}), log);

    paused = true;
    camera.eye = Vector4{0.0f, 0.0f, -5.0f, 1.0f};
    camera.dirty |= Camera::kDirtyView;
    log.clear();
    manager.Update();
    EXPECT_TRUE(log.empty()); // nothing advanced
    EXPECT_NEAR(-7.0f, locked->position.z, 1e-5f); // still placed
    EffectManager::SetCameraSource(nullptr);
    EffectManager::SetPausedQuery(nullptr);
}

TEST_F(EffectManagerTest, CameraSpaceInstancesDrawInFrontOfTheCameraAndRestoreTheWorld) {
    EffectManager manager;
    EffectInstance* near = manager.Get(manager.CreateWithMode(3, 0, 1, 2));
    ASSERT_NE(nullptr, near);
    near->flags |= kEffectCameraSpace;
    near->cameraOffset = Vector4{4.0f, 0.0f, 0.0f, 0.0f};
    Kestra::EmDrawContext context;
    context.viewState.view = Matrix44::Identity();
    Matrix44 world = Matrix44::Identity();
    world.m[3][1] = 9.0f;
    context.viewState.world = world;
    // Observes the world matrix the instance is drawn with.
    class WorldProbe : public RenderTesting::IdleEffectObject {
    public:
        explicit WorldProbe(Kestra::EmDrawContext* context) : m_context(context) {}
        void Draw(Kestra::EmDrawContext*) override { seen = m_context->viewState.world; }
        Matrix44 seen;

    private:
        Kestra::EmDrawContext* m_context;
    };
    auto probe = std::make_unique<WorldProbe>(&context);
    WorldProbe* seen = probe.get();
    near->effect = std::move(probe);
    manager.Draw(&context, 2);
    // Camera forward (0, 0, 1) x 4 in front of the half-turned camera.
    EXPECT_NEAR(4.0f, seen->seen.m[3][2], 1e-5f);
    EXPECT_NEAR(-1.0f, seen->seen.m[0][0], 1e-5f);
    EXPECT_EQ(world, context.viewState.world); // restored
}

TEST_F(EffectManagerTest, InstancesDrawInTheEffectLayerByDepthWithTheirPartsTexturesAndMaterials) {
    EffectManager manager;
    EffectInstance* table = manager.Get(manager.CreateWithMode(3, 0, 1, 2));
    ASSERT_NE(nullptr, table);
    table->position = Vector4{0.0f, 0.0f, 51.0f, 1.0f};
    Kestra::EmDrawContext context;
    context.viewState.view = Matrix44::Identity();
    context.viewState.projection = Matrix44::Perspective(0.8f, 1.5f, 1.0f, 101.0f);
    context.commandContext.SetLayer(4);
    // Observes the state and the context's current pack and set while drawn.
    class StateProbe : public RenderTesting::IdleEffectObject {
    public:
        explicit StateProbe(Kestra::EmDrawContext* context) : m_context(context) {}
        void Draw(Kestra::EmDrawContext*) override {
            layer = m_context->commandContext.GetState().layer;
            group = m_context->commandContext.GetState().group;
            order = m_context->commandContext.GetState().order;
            pack = m_context->currentTexturePack;
            set = m_context->currentMaterialSet;
        }
        uint32_t layer = 0;
        uint32_t group = 0;
        uint32_t order = 0;
        const TexturePack* pack = reinterpret_cast<const TexturePack*>(1);
        const MaterialSet* set = reinterpret_cast<const MaterialSet*>(1);

    private:
        Kestra::EmDrawContext* m_context;
    };
    auto probe = std::make_unique<StateProbe>(&context);
    StateProbe* seen = probe.get();
    table->effect = std::move(probe);
    manager.Draw(&context, 2);
    EXPECT_EQ(15u, seen->layer); // the Effect line's layer with no form draw layer
    EXPECT_EQ(6u, seen->group);
    const Matrix44& projection = context.viewState.projection;
    EXPECT_EQ(FormDrawLayer::DepthKeyOf(51.0f, projection.m[2][2], projection.m[3][2]), seen->order);
    EXPECT_EQ(nullptr, seen->pack);
    EXPECT_EQ(nullptr, seen->set);
    EXPECT_EQ(4u, context.commandContext.GetState().layer); // popped
    EXPECT_EQ(0u, context.commandContext.GetStackDepth());

    // A package part draws with its own pack and set, under a raised base layer.
    FormDrawLayer drawLayer;
    drawLayer.SetState(20);
    EffectInstance* package = manager.Get(manager.CreateWithMode(3, 0, 2, 5));
    ASSERT_NE(nullptr, package);
    package->effect.reset();
    package->file = std::make_unique<EffectFile>();
    auto partProbe = std::make_unique<StateProbe>(&context);
    StateProbe* partSeen = partProbe.get();
    EffectEmitterPart part(std::move(partProbe));
    part.textures.reset(TexturePack::Create());
    part.materials.reset(MaterialSet::Create());
    const TexturePack* pack = part.textures.get();
    const MaterialSet* set = part.materials.get();
    package->file->emitters.push_back(std::move(part));
    manager.Draw(&context, 5);
    EXPECT_EQ(23u, partSeen->layer);
    EXPECT_EQ(pack, partSeen->pack);
    EXPECT_EQ(set, partSeen->set);
}

TEST(EffectFileTest, DirectoryPartEndsAtTheLastBackslashFirst) {
    const std::pair<std::string, std::string> cases[] = {
        {"a/b\\c/d.eepk", "a/b\\"}, {"a/b/c.eepk", "a/b/"}, {"c.eepk", ""}, {"", ""}, {"x\\", "x\\"}};
    for (const auto& [path, directory] : cases) {
        EXPECT_EQ(GetDirectoryPart(path), directory) << path;
    }
}

} // namespace
} // namespace Vantor::Velk
