#pragma once
// Test support (header-only; product code does not use it): the "ModelCodes" game data every test of this
// module installs before the hero-switch codes are first read. The codes are built once per process, so
// all tests must install the same ones: codes 1 to 10 except 8, in mixed case.

#include "game/resource/GameData.h"

#include <string>

namespace Vantor::Velk::Testing {

inline bool InstallTestModelCodes(std::string* error) {
    GameDataFile data;
    if (!data.Parse("[ModelCodes]\n"
                    "HeroSwitchCode.1 = Qaa\nHeroSwitchCode.2 = QBB\nHeroSwitchCode.3 = qcc\n"
                    "HeroSwitchCode.4 = qdd\nHeroSwitchCode.5 = qee\nHeroSwitchCode.6 = qff\n"
                    "HeroSwitchCode.7 = qgg\nHeroSwitchCode.9 = qii\nHeroSwitchCode.10 = qjj\n",
                    error)) {
        return false;
    }
    GameData::Install(std::move(data));
    return true;
}

} // namespace Vantor::Velk::Testing
