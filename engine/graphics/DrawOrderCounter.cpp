#include "engine/graphics/DrawOrderCounter.h"

namespace Vantor {

namespace {
int32_t g_drawOrderCounter = 0;
} // namespace

int32_t DrawOrderCounter::Get() {
    return g_drawOrderCounter;
}

void DrawOrderCounter::Reset() {
    g_drawOrderCounter = 0;
}

int32_t DrawOrderCounter::Advance() {
    g_drawOrderCounter += kStep;
    if (g_drawOrderCounter >= kLimit + 1) {
        g_drawOrderCounter = kLimit;
    }
    return g_drawOrderCounter;
}

} // namespace Vantor
