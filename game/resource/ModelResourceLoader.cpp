#include "game/resource/ModelResourceLoader.h"

namespace Vantor::Velk {

namespace {
ModelResourceLoader* g_modelResourceLoader = nullptr;
}

ModelResourceLoader::ModelResourceLoader() {
    g_modelResourceLoader = this;
}

ModelResourceLoader::~ModelResourceLoader() {
    if (g_modelResourceLoader == this) {
        g_modelResourceLoader = nullptr;
    }
}

ModelResourceLoader* ModelResourceLoader::GetInstance() {
    return g_modelResourceLoader;
}

void ModelResourceLoader::EndLoad() {
    if (m_loading > 0) {
        --m_loading;
    }
}

} // namespace Vantor::Velk
