#pragma once
// Sprite sheets: a sheet id and a layout file index name the layout data and texture set from which
// layout animations are made. Eight ids are fixed; every other id is a registry id of a package
// loaded by name. Also keeps the fixed packages loaded per kind of screen and looks up scenes by name
// and their placed positions. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

enum class SpriteSheetId : int32_t {
    Battle = 0,
    Menu = 1,
    CommonWindow = 2,
    Character = 3,
    Technique = 4,
    AvatarParts = 5,
    CommonMenu = 6,
    ProductCommon = 7,
};

// Both outputs null first; null layout when the sheet, slot or file is not available.
void GetSpriteLayout(const uint8_t** layoutData, Vantor::TexturePack** textures, int32_t sheetId, int32_t fileIndex);
// Acquires the fixed packages of a kind synchronously into their empty slots: 0 battle (2 and 4),
// 1 menu (3 and 1), 2 common window (0), 7 product common (5). Other kinds do nothing.
void LoadSpriteSheets(int32_t kind);
// Acquires a full sprite package by name; the registry id serves as a sheet id.
int32_t LoadSpriteSheet(const std::string& name, bool async);
// Kinds 0, 1, 2 as in LoadSpriteSheets; any other value is a registry id.
bool IsSpriteSheetReady(int32_t kindOrId);
bool IsMenuSpriteSheetsReady();
// Kinds 0, 1, 2, 7 release their fixed slots; any other value is released as a registry id.
void ReleaseSpriteSheets(int32_t kindOrId);
// The first scene of the layout with exactly that name, or -1.
int32_t FindLayoutScene(int32_t sheetId, int32_t fileIndex, const std::string& name);
// The position (x, y, z, w) of the scene's drawable at the first key of its position track; z is 0
// unless keepZ. False for a missing layout, a scene outside the layout, no drawable or no keys.
bool GetLayoutScenePosition(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, float out[4], bool keepZ);
// The rectangle (left, top, right, bottom) of the layout's element (node record) at the index. False,
// out untouched, for a missing layout or an index outside its elements.
bool GetLayoutElementRect(int32_t sheetId, int32_t fileIndex, int32_t elementIndex, float out[4]);

} // namespace Vantor::Velk
