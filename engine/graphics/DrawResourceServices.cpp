#include "engine/graphics/DrawResourceServices.h"

#include <algorithm>

namespace Vantor {

DrawResourceServices::DrawResourceServices() = default;
DrawResourceServices::~DrawResourceServices() = default;

void DrawResourceServices::Keep(std::shared_ptr<void> resource) {
    m_resources.push_back(std::move(resource));
}

void DrawResourceServices::Update() {
    ++m_frames;
}

size_t DrawResourceServices::PurgeUnused() {
    const size_t before = m_resources.size();
    m_resources.erase(std::remove_if(m_resources.begin(), m_resources.end(),
                                     [](const std::shared_ptr<void>& resource) {
                                         return resource == nullptr || resource.use_count() == 1;
                                     }),
                      m_resources.end());
    return before - m_resources.size();
}

} // namespace Vantor
