#include "game/resource/FormDrawLayer.h"

namespace Vantor::Velk {

namespace {
FormDrawLayer* g_instance = nullptr;
}

FormDrawLayer::FormDrawLayer() {
    g_instance = this;
}

FormDrawLayer::~FormDrawLayer() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

FormDrawLayer* FormDrawLayer::GetInstance() {
    return g_instance;
}

} // namespace Vantor::Velk
