#include "game/menu/stadium/ChatStampService.h"

namespace Vantor::Velk {

namespace {
ChatStampService* g_instance = nullptr;
}

ChatStampService::ChatStampService() {
    g_instance = this;
}

ChatStampService::~ChatStampService() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

ChatStampService* ChatStampService::GetInstance() {
    return g_instance;
}

} // namespace Vantor::Velk
