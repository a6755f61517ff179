#include "platform/steam/Utils.h"

#include "platform/steam/Client.h"

namespace Platform::Steam {

std::string Utils::GetUiLanguage() const {
    return m_client.Config().uiLanguage;
}

} // namespace Platform::Steam
