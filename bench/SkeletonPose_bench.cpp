// One frame of skeletal animation: a 100-node skeleton (with inverse bind matrices, two blend
// constraints and a part set whose palettes use every node) under a 100-track motion of half-float
// keys (translation, rotation and scale per node, 30 keys over 60 frames): SetFrame, Apply,
// CopyMotionPose, UpdateWorld, ApplyConstraints, UpdateMatrices and UpdateSkinning(0). Against it,
// in the same iterations, a plain loop over flat arrays doing the same key search, half conversion,
// interpolation (lerp and slerp), transform composition and matrix products. The counter
// "vs_plain_loop" is the summed engine time divided by the summed plain time. Goal: at most 2.

#include "engine/core/Matrix44.h"
#include "engine/core/Quaternion.h"
#include "engine/core/model/ModelInstanceRegistries.h"
#include "engine/graphics/HalfToFloat.h"
#include "engine/graphics/MotionPlayer.h"
#include "engine/graphics/SkeletonInstance.h"
#include "tools/MotionSetImageWriter.h"
#include "tools/SkeletonImageWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = 100;
constexpr int kKeys = 30;
constexpr uint32_t kFrames = 60;

uint16_t Half(float value) {
    // Values here are small normal numbers or zero: sign, rebased exponent, top mantissa bits.
    if (value == 0.0f) {
        return 0;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = ((bits >> 23) & 0xFFu) - 112u;
    return static_cast<uint16_t>(sign | (exponent << 10) | ((bits >> 13) & 0x3FFu));
}

int16_t Parent(int node) {
    return static_cast<int16_t>(node == 0 ? -1 : (node - 1) / 2);
}

struct Scene {
    std::vector<uint8_t> skeletonImage;
    std::vector<uint8_t> motionImage;
    // The plain loop's flat copies.
    std::vector<uint16_t> keyFrames;           // [node][key]
    std::vector<std::array<uint16_t, 4>> halves; // [node][channel][key]
    std::vector<Vantor::Matrix44> inverseBind;
};

Scene MakeScene() {
    Scene scene;
    Velk::Tools::SkeletonImageWriter skeleton;
    Velk::Tools::MotionSetImageWriter motions;
    Velk::Tools::MotionSetMotion motion;
    motion.format = 1;
    motion.keyWidth = 1;
    motion.frameCount = kFrames;
    Velk::Tools::GeometryPartSpec part;
    part.name = "body";
    for (int n = 0; n < kNodes; ++n) {
        const std::string name = "node" + std::to_string(n);
        Velk::Tools::SkeletonImageNode node;
        node.name = name;
        node.parent = Parent(n);
        node.rest.translation = {0.1f * static_cast<float>(n % 7), 1.0f, 0.0f, 1.0f};
        skeleton.nodes.push_back(node);
        skeleton.inverseBind.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -static_cast<float>(n), 0, 1});
        motions.nodes.push_back({name});
        if (n % 24 == 0) {
            part.indexLists.push_back({});
        }
        part.indexLists.back().names.push_back(name);

        Velk::Tools::MotionSetTrack track;
        track.node = static_cast<uint16_t>(n);
        for (uint8_t type : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
            Velk::Tools::MotionSetChannel channel;
            channel.type = type;
            for (int k = 0; k < kKeys; ++k) {
                channel.frames.push_back(2 * k);
                const float phase = 0.1f * static_cast<float>(k + n);
                std::array<float, 4> value = {std::sin(phase), 1.0f, std::cos(phase), 1.0f};
                if (type == 1) {
                    value = {0.0f, std::sin(phase / 2.0f), 0.0f, std::cos(phase / 2.0f)};
                } else if (type == 2) {
                    value = {1.0f, 1.0f + 0.25f * std::sin(phase), 1.0f, 1.0f};
                }
                std::array<uint16_t, 4> half{};
                for (int lane = 0; lane < 4; ++lane) {
                    half[static_cast<size_t>(lane)] = Half(value[static_cast<size_t>(lane)]);
                }
                channel.halves.push_back(half);
                scene.halves.push_back(half);
            }
            track.channels.push_back(channel);
        }
        for (int k = 0; k < kKeys; ++k) {
            scene.keyFrames.push_back(static_cast<uint16_t>(2 * k));
        }
        motion.tracks.push_back(track);
        Vantor::Matrix44 inverse = Vantor::Matrix44::Identity();
        inverse.m[3][1] = -static_cast<float>(n);
        scene.inverseBind.push_back(inverse);
    }
    skeleton.constraints.push_back({1, 40, 20, 21, {0.5f, 0.5f, 0.5f}});
    skeleton.constraints.push_back({7, 90, 44, 45, {0.25f, 0.25f, 0.25f}});
    Velk::Tools::GeometrySpec parts;
    parts.groups.push_back({"body", {Velk::Tools::GeometryMeshSpec{{}, "node0", {part}}}});
    skeleton.parts = parts;
    motions.motions.push_back(motion);
    scene.skeletonImage = skeleton.Write();
    scene.motionImage = motions.Write();
    return scene;
}

struct Transform {
    Vantor::Vector4 t;
    Vantor::Quaternion r;
    Vantor::Vector4 s;
};

Vantor::Vector4 RotateVector(const Vantor::Quaternion& q, const Vantor::Vector4& v) {
    Vantor::Quaternion turned = q;
    turned.Multiply(Vantor::Quaternion{v.x, v.y, v.z, 0.0f});
    turned.Multiply(Vantor::Quaternion{-q.x, -q.y, -q.z, q.w});
    return {turned.x, turned.y, turned.z, 0.0f};
}

// The same work over flat arrays: key search, half conversion, interpolation, composition,
// matrices and skinning products.
void PlainFrame(const Scene& scene, float frame, std::vector<Transform>& world, std::vector<Vantor::Matrix44>& matrices,
                std::vector<Vantor::Matrix44>& skinning) {
    const auto target = static_cast<int32_t>(frame);
    for (int n = 0; n < kNodes; ++n) {
        const uint16_t* keys = scene.keyFrames.data() + static_cast<size_t>(n) * kKeys;
        int lo = 0;
        int hi = kKeys - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (keys[mid] <= target) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        const int l = lo < kKeys - 1 ? lo : kKeys - 2;
        const float u = (frame - static_cast<float>(keys[l])) / static_cast<float>(keys[l + 1] - keys[l]);
        float values[3][2][4];
        for (int c = 0; c < 3; ++c) {
            for (int side = 0; side < 2; ++side) {
                const auto& half = scene.halves[(static_cast<size_t>(n) * 3 + c) * kKeys + l + side];
                for (int lane = 0; lane < 4; ++lane) {
                    values[c][side][lane] = Vantor::HalfToFloat(half[static_cast<size_t>(lane)]);
                }
            }
        }
        Transform local;
        float* t = &local.t.x;
        float* s = &local.s.x;
        for (int lane = 0; lane < 4; ++lane) {
            t[lane] = values[0][0][lane] + (values[0][1][lane] - values[0][0][lane]) * u;
            s[lane] = values[2][0][lane] + (values[2][1][lane] - values[2][0][lane]) * u;
        }
        Vantor::Quaternion::Slerp(&local.r, {values[1][0][0], values[1][0][1], values[1][0][2], values[1][0][3]},
                                  {values[1][1][0], values[1][1][1], values[1][1][2], values[1][1][3]}, u);
        const int p = Parent(n);
        const Transform parent = p >= 0 ? world[static_cast<size_t>(p)]
                                        : Transform{{0, 0, 0, 1}, {}, {1, 1, 1, 1}};
        Transform& out = world[static_cast<size_t>(n)];
        const Vantor::Vector4 offset =
            RotateVector(parent.r, {local.t.x * parent.s.x, local.t.y * parent.s.y, local.t.z * parent.s.z, 0});
        out.t = {parent.t.x + offset.x, parent.t.y + offset.y, parent.t.z + offset.z, parent.t.w};
        out.r = parent.r;
        out.r.Multiply(local.r);
        out.s = {local.s.x * parent.s.x, local.s.y * parent.s.y, local.s.z * parent.s.z, local.s.w * parent.s.w};
        Vantor::Matrix44& matrix = matrices[static_cast<size_t>(n)];
        matrix.FromQuaternion(out.r);
        const float scale[3] = {out.s.x, out.s.y, out.s.z};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                matrix.m[row][column] *= scale[row];
            }
        }
        std::memcpy(matrix.m[3], &out.t.x, 16);
        skinning[static_cast<size_t>(n)] = (scene.inverseBind[static_cast<size_t>(n)] * matrix).Transpose();
    }
}

void BM_SkeletonPose(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Vantor::ModelInstanceRegistries registries;
    const Scene scene = MakeScene();
    Vantor::SkeletonInstance* instance =
        Vantor::SkeletonInstance::Create(scene.skeletonImage.data(), scene.skeletonImage.size());
    Vantor::MotionPlayer* player = Vantor::MotionPlayer::Create(scene.motionImage.data(), scene.motionImage.size());
    if (instance == nullptr || player == nullptr || instance->FindAttachment(0) == nullptr) {
        state.SkipWithError("scene not built");
        Vantor::SkeletonInstance::Delete(instance);
        Vantor::MotionPlayer::Destroy(player);
        return;
    }
    player->SetMotion(0);
    player->loop = 1;
    std::vector<Transform> world(kNodes);
    std::vector<Vantor::Matrix44> matrices(kNodes);
    std::vector<Vantor::Matrix44> skinning(kNodes);
    float frame = 1.0f;
    double engine = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        frame = frame + 0.37f < static_cast<float>(kFrames - 2) ? frame + 0.37f : 1.0f;
        const auto start = Clock::now();
        player->SetFrame(frame);
        player->Apply();
        Vantor::CopyMotionPose(player, *instance);
        instance->UpdateWorld();
        instance->ApplyConstraints();
        instance->UpdateMatrices();
        instance->UpdateSkinning(0);
        benchmark::DoNotOptimize(instance->SkinningMatrices());
        const auto middle = Clock::now();
        PlainFrame(scene, frame, world, matrices, skinning);
        benchmark::DoNotOptimize(skinning.data());
        const auto end = Clock::now();
        engine += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["vs_plain_loop"] = plain > 0.0 ? engine / plain : 0.0;
    state.counters["engine_ns"] = engine * 1e9 / static_cast<double>(state.iterations());
    state.counters["plain_ns"] = plain * 1e9 / static_cast<double>(state.iterations());
    Vantor::SkeletonInstance::Delete(instance);
    Vantor::MotionPlayer::Destroy(player);
}
BENCHMARK(BM_SkeletonPose);

} // namespace
