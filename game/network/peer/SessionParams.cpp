#include "game/network/peer/SessionParams.h"

namespace Vantor::System::SteamNetwork {

void LobbySettings::Assign(const SessionParams& params) {
    gameMode = params.gameMode;
    teamGameMode = params.teamGameMode;
    maxMembers = params.maxMembers;
    teamMaxMembers = params.teamMaxMembers;
    extraValue = params.extraValue;
    friendMatch = params.friendMatch;
    keepJoinable = params.keepJoinable;
    useRating = params.useRating;
    attributeValue = params.attributeValue;
    attributeExact = params.attributeExact;
    attributeMinimum = params.attributeMinimum;
    attributeEnd = params.attributeEnd;
    allowedValues = params.allowedValues;
    allowedCount = params.allowedCount;
    rating = params.rating;
    teamRating = params.teamRating;
    keyword = params.keyword;
    sessionValues = params.sessionValues;
}

void LobbySettings::SetLocalName(const std::string& name) {
    localName = name.substr(0, 256);
}

} // namespace Vantor::System::SteamNetwork
