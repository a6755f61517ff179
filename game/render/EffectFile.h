#pragma once
// The live contents of one effect of an effect package: its emitter parts (each with a particle
// effect) and its model parts (each with an optional animation player). The package loader fills
// it; the effect manager owns one per path-created instance. Game thread only.

#include "game/render/EffectObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

// Plays one clip of a model part's animation; the frame is 16.16 fixed point.
struct EffectAnimationPlayer {
    std::vector<int32_t> clipFrameCounts; // frame count per clip of the loaded animation
    int32_t clip = -1;                    // selected clip, -1 none
    uint32_t frame = 0;                   // 16.16 fixed point
    float frameTime = 0.0f;               // time within the frame, reset when the frame is set

    // Selects a clip; an index out of range selects none.
    void SelectClip(int32_t index);
    // The selected clip's frame count, 0 without a clip.
    int32_t GetFrameCount() const;
    // The start of the clip's last frame, (count << 16) - 0x10000; 0 for a clip without frames.
    uint32_t GetLastFrame() const;
};

struct EffectModelPart {
    std::unique_ptr<EffectAnimationPlayer> animation; // null without an animation file
    uint16_t clipIndex = 0;
    float speed = 1.0f; // frames per update
};

struct EffectEmitterPart {
    std::unique_ptr<EffectObject> effect; // null when the part's image was bad
};

class EffectFile {
public:
    // Loads effect `effectNumber` of the package at `path`: 0 on success, -1 (or the reader's own
    // negative code) on failure. Goes through the installed loader; without one every load fails.
    int32_t Load(const std::string& path, int32_t effectNumber);

    // The loader the battle installs (the package reader lives with it). Null removes it.
    using Loader = std::function<int32_t(EffectFile& file, const std::string& path, int32_t effectNumber)>;
    static void SetLoader(Loader loader);

    std::vector<EffectEmitterPart> emitters;
    std::vector<EffectModelPart> models;
};

// The path up to and including its last backslash; without one, up to and including its last slash;
// otherwise (or for an empty path) empty.
std::string GetDirectoryPart(const std::string& path);

} // namespace Vantor::Velk
