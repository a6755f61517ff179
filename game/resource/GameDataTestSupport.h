#pragma once
// Test support (header-only; production code does not use it): installs the game data a tools writer
// holds as the process's game data.

#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace Vantor::Velk::TestSupport {

inline void InstallGameDataWriter(const ::Velk::Tools::GameDataWriter& writer) {
    std::string text;
    std::string error;
    ASSERT_TRUE(writer.Build(&text, &error)) << error;
    GameDataFile file;
    ASSERT_TRUE(file.Parse(text, &error)) << error;
    GameData::Install(std::move(file));
}

} // namespace Vantor::Velk::TestSupport
