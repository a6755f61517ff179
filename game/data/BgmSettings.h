#pragma once
// The BGM of each BGM scene: the player's stored choice for the scene (the patch0 save block, or the
// creation data for scenes 9 and 10), random tracks of the music add-ons, and the cue sheet that holds
// the track, found or loaded before the track starts in the BGM slot. The game root creates the one
// instance (the constructor registers it, the destructor clears it). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk {

// One row of the BGM list table.
struct BgmListRow {
    int32_t id = 0;
    int32_t order = 0;
    int32_t nameMessageCategory = 0;
    std::string nameTextId;
    int32_t kind = 0; // "bgm_category"
    int32_t cue = 0;  // "bgm_id"
};

class BgmListTable;

class BgmSettings {
public:
    static constexpr const char* kTablePath = "resource/mox7/bgm_setting/data/BgmSettingBgmListTable.xml";
    static constexpr int32_t kFirstMusicAddOn = 4709340;
    static constexpr int32_t kSecondMusicAddOn = 4709341;
    static constexpr int32_t kSceneCount = 32;
    using Choice = std::pair<int32_t, int32_t>; // kind, cue

    // Loads the list table (a missing table leaves it empty, logged).
    BgmSettings();
    ~BgmSettings();
    BgmSettings(const BgmSettings&) = delete;
    BgmSettings& operator=(const BgmSettings&) = delete;

    static BgmSettings* GetInstance();

    // Plays a track of a kind (1000..1002 first become a random track): the BGM slot, or -1 for another
    // kind or when nothing starts.
    int32_t PlayBgm(int32_t kind, int32_t cue);
    // Plays the scene's BGM (choices 1 and 2 first for scenes 3..10), else the fallback sheet and cue
    // (a fallback sheet of -1 plays nothing).
    int32_t PlayForScene(int32_t scene, int32_t fallbackSheet, int32_t fallbackCue);
    // Fixes choices 1 and 2 for a battle: random tracks for the kinds of scenes p and q.
    void PickRandomChoices(int32_t sceneP, int32_t sceneQ);
    // A random track of kind 1000 (add-on 1), 1001 (add-on 2) or 1002 (either); (-1, -1) for other kinds
    // and when the table has no row of the kind.
    Choice PickRandomTrack(int32_t kind) const;
    // Releases sheet slots 103, 104 and 105.
    void ReleaseSheets();

    // The stored choice of a scene; (-1, -1) outside 0..31.
    static Choice SceneChoice(int32_t scene);
    Choice choice1{-1, -1};
    Choice choice2{-1, -1};

    // Replaces the table's rows (data made by tools and tests rather than read from the archives).
    bool LoadTableText(const std::string& xml);

private:
    std::unique_ptr<BgmListTable> m_table;
};

} // namespace Vantor::Velk
