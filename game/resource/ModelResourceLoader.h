#pragma once
// The model resource loader state: the counts of model resources that are loading and loaded. The game
// root creates and deletes it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class ModelResourceLoader {
public:
    ModelResourceLoader();
    ~ModelResourceLoader();
    ModelResourceLoader(const ModelResourceLoader&) = delete;
    ModelResourceLoader& operator=(const ModelResourceLoader&) = delete;

    static ModelResourceLoader* GetInstance();

    void BeginLoad() { ++m_loading; }
    // Ends one load started by BeginLoad (nothing when none is loading).
    void EndLoad();
    int32_t LoadingCount() const { return m_loading; }

private:
    int32_t m_loading = 0;
};

} // namespace Vantor::Velk
