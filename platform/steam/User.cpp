#include "platform/steam/User.h"

#include "platform/steam/Client.h"

namespace Platform::Steam {

SteamId User::GetSteamId() const {
    return MakeIndividualSteamId(m_client.GetAccountId());
}

bool User::IsLoggedOn() const {
    return m_client.IsLoggedOnConfigured();
}

} // namespace Platform::Steam
