#include "game/resource/form/FormInstance.h"

#include "game/resource/form/TimelineTrack.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/core/Heap.h"
#include "engine/core/Matrix44.h"
#include "engine/graphics/DrawContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

// Records what it was asked; writes a fixed attach matrix element when it knows the name.
class FormInstanceTestTrack : public TimelineTrack {
public:
    FormInstanceTestTrack(std::vector<std::string>& log, std::string label, float value)
        : m_log(log), m_label(std::move(label)), m_value(value) {}

    void GetValue(FrameTime& out, int32_t, const FormResource*, int32_t) override { out = FrameTime(m_value); }
    void SetColor(uint8_t red, uint8_t green, uint8_t blue) override {
        m_log.push_back(m_label + " colour " + std::to_string(red) + "," + std::to_string(green) + "," +
                        std::to_string(blue));
    }
    void GetAttachMatrix(Matrix44& matrix, int32_t key, int32_t subKey, const std::string& name) override {
        m_log.push_back(m_label + " matrix " + std::to_string(key) + "," + std::to_string(subKey) + " " + name);
        if (name == m_label) {
            matrix[12] = 5.0f;
        }
    }
    void EnableRestartSync() override { m_log.push_back(m_label + " restart"); }

private:
    std::vector<std::string>& m_log;
    std::string m_label;
    float m_value;
};

std::shared_ptr<FormResource> MakeFormInstanceResource() {
    auto resource = std::make_shared<FormResource>();
    EXPECT_EQ(0, resource->GetData()->AddLine("a", LineType::Sprite));
    EXPECT_EQ(0, resource->GetData()->AddLine("b", LineType::Movie));
    EXPECT_EQ(0, resource->GetData()->AddLine("c", LineType::Flag));
    return resource;
}

TEST(FormInstanceTest, ActiveLinesByName) {
    FormInstance instance;
    auto resource = MakeFormInstanceResource();
    instance.SetResource(resource);
    EXPECT_EQ(1, instance.IsLineActive(0)); // no states: active
    instance.InitActiveLines(*resource);
    ASSERT_EQ(3u, instance.GetLineStates()->size());
    (*instance.GetLineStates())["b"].enabled = 0;
    EXPECT_EQ(1, instance.IsLineActive(0));
    EXPECT_EQ(0, instance.IsLineActive(1));
    EXPECT_EQ(1, instance.IsLineActive(7)); // the empty name has no state

    // A table with entries is left alone.
    resource->GetData()->AddLine("d", LineType::Group);
    instance.InitActiveLines(*resource);
    EXPECT_EQ(3u, instance.GetLineStates()->size());
    EXPECT_EQ(0, instance.IsLineActive(1));
    (*instance.GetLineStates())[""].enabled = 0;
    EXPECT_EQ(0, instance.IsLineActive(-1));
}

TEST(FormInstanceTest, TrackOperationsInLineOrder) {
    std::vector<std::string> log;
    FormInstance instance;
    instance.SetResource(MakeFormInstanceResource());
    instance.AppendTrack(std::make_unique<FormInstanceTestTrack>(log, "a", 1.5f));
    instance.AppendTrack(nullptr); // a line without a track
    instance.AppendTrack(std::make_unique<FormInstanceTestTrack>(log, "c", 7.0f));
    instance.AppendTrack(std::make_unique<FormInstanceTestTrack>(log, "d", 9.0f));

    instance.SetColor(0x1FF, 256, -1);
    EXPECT_EQ((std::vector<std::string>{"a colour 255,0,255", "c colour 255,0,255", "d colour 255,0,255"}), log);

    log.clear();
    Matrix44 matrix = Matrix44::Identity();
    instance.FindAttachMatrix(matrix, 3, "c");
    EXPECT_EQ((std::vector<std::string>{"a matrix 3,0 c", "c matrix 3,0 c"}), log); // stops after c
    EXPECT_EQ(5.0f, matrix[12]);
    log.clear();
    Matrix44 none = Matrix44::Identity();
    instance.FindAttachMatrix(none, 0, "x");
    EXPECT_EQ(3u, log.size());
    EXPECT_EQ(Matrix44::Identity(), none);

    log.clear();
    instance.EnableRestartSync();
    EXPECT_EQ((std::vector<std::string>{"a restart", "c restart", "d restart"}), log);

    struct Case {
        int32_t line;
        float value;
    };
    for (const Case& c : {Case{0, 1.5f}, Case{1, 0.0f}, Case{2, 7.0f}, Case{4, 0.0f}, Case{-1, 0.0f}}) {
        FrameTime out(-3.0f);
        instance.GetValue(out, c.line);
        EXPECT_EQ(c.value, out.frames) << c.line;
    }
}

TEST(FormInstanceTest, BaseTrackAnswersNothingAndMissingTrackSetDoesNothing) {
    TimelineTrack base;
    FrameTime value(4.0f);
    base.GetValue(value, 0, nullptr, 0);
    EXPECT_EQ(0.0f, value.frames);
    Matrix44 matrix = Matrix44::Identity();
    base.GetAttachMatrix(matrix, 0, 0, "x");
    EXPECT_EQ(Matrix44::Identity(), matrix);

    HeapFaults::FailNextAllocations(1);
    FormInstance instance;
    HeapFaults::FailNextAllocations(0);
    EXPECT_FALSE(instance.HasTrackSet());
    std::vector<std::string> log;
    instance.AppendTrack(std::make_unique<FormInstanceTestTrack>(log, "a", 1.0f));
    EXPECT_EQ(0u, instance.TrackCount());
    auto resource = MakeFormInstanceResource();
    instance.InitActiveLines(*resource);
    EXPECT_EQ(nullptr, instance.GetLineStates());
    EXPECT_EQ(0, instance.IsLineActive(0));
    instance.SetColor(1, 2, 3);
    instance.EnableRestartSync();
    FrameTime out(2.0f);
    instance.GetValue(out, 0);
    EXPECT_EQ(0.0f, out.frames);
    EXPECT_TRUE(log.empty());
}

// Records binds, updates and draws with its label.
class FormInstanceProtocolTrack : public TimelineTrack {
public:
    explicit FormInstanceProtocolTrack(std::vector<std::string>& log) : m_log(log) {}
    int32_t Bind(int32_t index, const std::shared_ptr<FormResource>& resource) override {
        TimelineTrack::Bind(index, resource);
        m_log.push_back("bind " + label + " " + std::to_string(index));
        return 1;
    }
    void Evaluate(const FormResource*, FrameTime frame, const FormPlacement&) override {
        m_log.push_back("update " + label + " " + std::to_string(static_cast<int32_t>(frame.frames)));
    }
    void Draw(Kestra::EmDrawContext&, const FormResource*, const FormPlacement&) override {
        m_log.push_back("draw " + label);
    }

private:
    std::vector<std::string>& m_log;
};

TEST(FormInstanceTest, TracksByLineTypeWithEmptySlotsAndLinesDisabledByName) {
    std::vector<std::string> log;
    FormInstance::SetTrackMaker(LineType::Camera, [&log] { return std::make_unique<FormInstanceProtocolTrack>(log); });
    FormInstance::SetTrackMaker(LineType::Sound, [&log] { return std::make_unique<FormInstanceProtocolTrack>(log); });
    auto resource = std::make_shared<FormResource>();
    ASSERT_EQ(0, resource->GetData()->AddLine("cam", LineType::Camera));
    ASSERT_EQ(0, resource->GetData()->AddLine("light", LineType::Light)); // no track class here
    ASSERT_EQ(0, resource->GetData()->AddLine("se", LineType::Sound));
    FormInstance instance;
    instance.SetResource(resource);
    instance.InitActiveLines(*resource);
    ASSERT_EQ(1, instance.BuildTracks());
    FormInstance::SetTrackMaker(LineType::Camera, nullptr);
    FormInstance::SetTrackMaker(LineType::Sound, nullptr);

    ASSERT_EQ(3u, instance.TrackCount());
    EXPECT_NE(nullptr, instance.GetTrack(0));
    EXPECT_EQ(nullptr, instance.GetTrack(1));
    EXPECT_EQ((std::vector<std::string>{"bind cam 0", "bind se 2"}), log);
    EXPECT_EQ(&instance, instance.GetTrack(2)->GetOwner());
    EXPECT_EQ(instance.GetTrack(2), instance.FindTrackByLabel("se"));

    Kestra::EmDrawContext context;
    log.clear();
    (*instance.GetLineStates())["se"].enabled = 0;
    instance.SetFrame(FrameTime(3.0f));
    instance.Draw(context);
    EXPECT_EQ((std::vector<std::string>{"update cam 3", "draw cam"}), log);
    log.clear();
    (*instance.GetLineStates())["se"].enabled = 1; // resumes without binding again
    instance.SetFrame(FrameTime(4.0f));
    instance.Draw(context);
    EXPECT_EQ((std::vector<std::string>{"update cam 4", "update se 4", "draw cam", "draw se"}), log);
}

TEST(FormInstanceTest, EveryLineTypeWithATrackClassGetsOne) {
    FormInstance instance;
    const int32_t withTracks[] = {1, 2, 4, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19, 20, 21, 23, 24};
    const int32_t without[] = {0, 3, 5, 6, 12, 13, 14, 22, 25, 26, -1};
    for (const int32_t type : withTracks) {
        EXPECT_NE(nullptr, instance.CreateTrack(type)) << type;
    }
    for (const int32_t type : without) {
        EXPECT_EQ(nullptr, instance.CreateTrack(type)) << type;
    }
}

TEST(FormInstanceTest, EmbeddingChainComparesFileNamesWithoutTheirExtension) {
    FormInstance top;
    top.SetSource("resource/form/a.frm", nullptr);
    FormInstance middle;
    middle.SetSource("resource/form/b.frm", &top);
    EXPECT_TRUE(middle.IsOnEmbeddingChain("resource/form/a.xml"));
    EXPECT_TRUE(middle.IsOnEmbeddingChain("resource/form/b.frm"));
    EXPECT_FALSE(middle.IsOnEmbeddingChain("resource/form/c.frm"));
    EXPECT_FALSE(top.IsOnEmbeddingChain("resource/form/b.frm"));
}

} // namespace
} // namespace Vantor::Velk
