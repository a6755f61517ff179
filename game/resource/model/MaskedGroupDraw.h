#pragma once
// The two node-group draws of material-filtered mesh drawing (MaskedMeshDraw.h): every mesh of the
// selected list, the hidden ones skipped or each tinted. Both always answer 1, so the caller's walk
// over the node groups never stops early. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct MaskedDrawPass;
struct MaskedNodeGroup;

class MaskedGroupDraw {
public:
    static int32_t DrawUnlessHidden(MaskedNodeGroup& group, MaskedDrawPass& pass);
    static int32_t DrawTinted(MaskedNodeGroup& group, MaskedDrawPass& pass);
};

} // namespace Vantor::Velk
