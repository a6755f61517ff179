#pragma once
// The draw context every drawing routine receives, one per view: the view's shader state, its
// render command context and its view settings. Belongs to the thread drawing that view.

#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/ViewState.h"

#include <array>
#include <cstdint>

namespace Vantor {
class MaterialSet;
class TexturePack;
} // namespace Vantor

namespace Vantor::Kestra {

class EmDrawContext {
public:
    // Defaults everywhere; the view state uploads through this context's command context.
    EmDrawContext() {
        viewState.commandContext = &commandContext;
        viewState.sink = &commandContext.GetSink();
    }
    EmDrawContext(const EmDrawContext&) = delete;
    EmDrawContext& operator=(const EmDrawContext&) = delete;

    void* devicePointers[2] = {}; // in context 0: the graphics device's native pair (not owned)
    ViewState viewState;
    RenderCommandContext commandContext;
    ViewSettings viewSettings;
    int32_t viewIndex = 0;
    MaterialSet* currentMaterialSet = nullptr; // the set the current draws take materials from (not owned)
    TexturePack* currentTexturePack = nullptr; // the pack the current draws take textures from (not owned)
    // Layers that materials move post-effect and blended draws into (entries 34-46; -1: none).
    std::array<int32_t, 47> bucketTable = MakeEmptyBucketTable();

private:
    static constexpr std::array<int32_t, 47> MakeEmptyBucketTable() {
        std::array<int32_t, 47> table{};
        table.fill(-1);
        return table;
    }
};

} // namespace Vantor::Kestra
