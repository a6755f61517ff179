#pragma once
// The files of the sample resource tree that start-up waits for besides the card and battle data: the
// game shader pack, the input icon pack and the named sprite packages the title screen and menus
// acquire (empty EMB packages), all below root/"resource/..." inside archive folders.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velk::Tools {

// Writes them below root (the folder that holds "resource"). Run before WriteSampleArchives. False
// with *error when a file cannot be written.
bool WriteSampleSpineData(const std::filesystem::path& root, std::string* error);

// The two EMB images of a sprite package: its layouts (one per entry, every scene 100 frames long) and
// per layout an EMB of placeholder images.
struct SpritePackageImages {
    std::vector<uint8_t> layouts;
    std::vector<uint8_t> textures;
};
SpritePackageImages BuildSpritePackage(const std::vector<std::vector<std::string>>& scenes);

// The scene names of every layout file of the sample sprite packages: the battle sprites (sheet 0), the
// common menu sprites (sheet 6), the common windows (sheet 2), the menu sprites (sheet 1) and the
// product common sprites (sheet 7).
struct SampleSpriteLayouts {
    std::vector<std::vector<std::string>> battle;
    std::vector<std::vector<std::string>> menuCommon;
    std::vector<std::vector<std::string>> window;
    std::vector<std::vector<std::string>> menu;
    std::vector<std::vector<std::string>> title;
};
SampleSpriteLayouts MakeSampleSpriteLayouts();

} // namespace Velk::Tools
