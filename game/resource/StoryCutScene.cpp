#include "game/resource/StoryCutScene.h"

namespace Vantor::Velk {

StoryDemoCommandKind ParseStoryDemoCommandKind(std::string_view name) {
    for (int32_t kind = 0; kind < kStoryDemoCommandKindCount; ++kind) {
        if (name == StoryDemoCommandKindNames[kind]) {
            return static_cast<StoryDemoCommandKind>(kind);
        }
    }
    return StoryDemoCommandKind::None;
}

const char* StoryDemoCommandKindName(int32_t kind) {
    // Compared unsigned, so a negative kind is out of range too.
    if (static_cast<uint32_t>(kind) >= static_cast<uint32_t>(kStoryDemoCommandKindCount)) {
        return StoryDemoCommandKindNames[0];
    }
    return StoryDemoCommandKindNames[kind];
}

} // namespace Vantor::Velk
