#include "game/data/HeroAvatarData.h"

namespace Vantor::Velk {

HeroAvatarData& HeroAvatarData::GetInstance() {
    static HeroAvatarData data;
    return data;
}

} // namespace Vantor::Velk
