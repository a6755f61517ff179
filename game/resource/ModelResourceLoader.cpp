#include "game/resource/ModelResourceLoader.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

ModelResourceLoader::ModelResourceLoader() {
    InstanceSlot<ModelResourceLoader>::SetInstance(this);
}

ModelResourceLoader::~ModelResourceLoader() {
    InstanceSlot<ModelResourceLoader>::ClearInstance(this);
}

ModelResourceLoader* ModelResourceLoader::GetInstance() {
    return InstanceSlot<ModelResourceLoader>::GetInstance();
}

void ModelResourceLoader::EndLoad() {
    if (m_loading > 0) {
        --m_loading;
    }
}

} // namespace Vantor::Velk
