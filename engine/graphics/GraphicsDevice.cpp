#include "engine/graphics/GraphicsDevice.h"

#include "engine/graphics/FrameResources.h"

#include <algorithm>

namespace Vantor {

void FrameCommandContext::AppendPool(FrameResources* pool) {
    if (pool != nullptr && std::find(m_pools.begin(), m_pools.end(), pool) == m_pools.end()) {
        m_pools.push_back(pool);
    }
}

void FrameCommandContext::CloseFrame() {
    m_closed.clear();
    for (FrameResources* pool : m_pools) {
        m_closed.insert(m_closed.end(), pool->Words(), pool->Words() + pool->WordCount());
        pool->Clear();
    }
    m_pools.clear();
    ++m_closedCount;
}

void FrameCommandContext::Reset() {
    for (FrameResources* pool : m_pools) {
        pool->Clear();
    }
    m_pools.clear();
}

} // namespace Vantor
