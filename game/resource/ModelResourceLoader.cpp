#include "game/resource/ModelResourceLoader.h"

namespace Vantor::Velk {

namespace {
ModelResourceLoader* g_instance = nullptr;
}

ModelResourceLoader::ModelResourceLoader() {
    g_instance = this;
}

ModelResourceLoader::~ModelResourceLoader() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

ModelResourceLoader* ModelResourceLoader::GetInstance() {
    return g_instance;
}

void ModelResourceLoader::EndLoad() {
    if (m_loading > 0) {
        --m_loading;
    }
}

} // namespace Vantor::Velk
