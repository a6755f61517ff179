#include "game/data/BgmSettings.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/data/CreationData.h"
#include "game/data/SaveDataLinks.h"
#include "game/data/SavePatch0Data.h"
#include "game/data/XmlDataTable.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/SoundManager.h"

#include <array>

namespace Vantor::Velk {

class BgmListTable : public XmlRowTable<BgmListRow> {
protected:
    std::string RootName() const override { return "BgmSettingBgmListTable"; }
    void ReadRow(const XmlNode& node, BgmListRow& row) override {
        ReadAttrInt(node, "id", row.id, 0);
        ReadAttrInt(node, "order", row.order, 0);
        ReadAttrInt(node, "name_msg_category", row.nameMessageCategory, 0);
        ReadAttrString(node, "name_text_id", row.nameTextId, std::string());
        ReadAttrInt(node, "bgm_category", row.kind, 0);
        ReadAttrInt(node, "bgm_id", row.cue, 0);
    }
};

namespace {

constexpr int32_t kBgmRandomFirst = 1000;
constexpr int32_t kBgmRandomLast = 1002;

struct BgmKindSheet {
    std::string path;
    int32_t sheet = -1;
};

// The cue sheet path and sheet slot of a kind (0..3); an empty path for any other kind.
BgmKindSheet SheetOfKind(int32_t kind) {
    switch (kind) {
    case 0:
        return {"resource/sound/CueSheet_BGM", 103};
    case 1:
        return {"resource/sound/CueSheet_BGMmenu", 103};
    case 2:
        return {AddOnManager::MakeAddOnPath(BgmSettings::kFirstMusicAddOn, "resource/sound/CueSheet_BGM_DLC1"), 104};
    case 3:
        return {AddOnManager::MakeAddOnPath(BgmSettings::kSecondMusicAddOn, "resource/sound/CueSheet_BGM_DLC2"),
                105};
    default:
        return {};
    }
}

uint32_t NextBgmRandom() {
    SaveDataLinks* links = SaveDataLinks::Get();
    return links != nullptr ? links->NextGeneralRandom() : 0;
}

} // namespace

BgmSettings::BgmSettings() : m_table(std::make_unique<BgmListTable>()) {
    if (!LoadDataTableFile(*m_table, kTablePath)) {
        LogPrint("Sound", "the BGM list table %s could not be read", kTablePath);
    }
    InstanceSlot<BgmSettings>::SetInstance(this);
}

BgmSettings::~BgmSettings() {
    InstanceSlot<BgmSettings>::ClearInstance(this);
}

BgmSettings* BgmSettings::GetInstance() {
    return InstanceSlot<BgmSettings>::GetInstance();
}

bool BgmSettings::LoadTableText(const std::string& xml) {
    m_table = std::make_unique<BgmListTable>();
    m_table->Parse(xml.data(), xml.size());
    return m_table->GetReadResult() == kXmlTableRead;
}

BgmSettings::Choice BgmSettings::SceneChoice(int32_t scene) {
    if (scene < 0 || scene >= kSceneCount) {
        return {-1, -1};
    }
    if (scene == 9 || scene == 10) {
        const CreationData* creation = CreationData::GetInstance();
        if (creation == nullptr) {
            return {-1, -1};
        }
        return scene == 9 ? Choice{creation->bgmKind9, creation->bgmCue9}
                          : Choice{creation->bgmKind10, creation->bgmCue10};
    }
    const SavePatch0Data* patch = SavePatch0Data::GetInstance();
    if (patch == nullptr) {
        return {-1, -1};
    }
    const BgmSceneEntry entry = patch->GetBgmEntry(scene);
    return {entry.kind, entry.cue};
}

BgmSettings::Choice BgmSettings::PickRandomTrack(int32_t kind) const {
    if (kind < kBgmRandomFirst || kind > kBgmRandomLast) {
        return {-1, -1};
    }
    static constexpr std::array<int32_t, 2> kBothKinds{2, 3};
    const int32_t first = kind == 1001 ? 3 : 2;
    const uint32_t candidates = kind == kBgmRandomLast ? 2 : 1;
    const uint32_t r1 = NextBgmRandom();
    const uint32_t r2 = NextBgmRandom();
    const int32_t chosen = kind == kBgmRandomLast ? kBothKinds[r1 % candidates] : first;
    std::vector<int32_t> cues;
    for (const std::unique_ptr<BgmListRow>& row : m_table->Rows()) {
        if (row->kind == chosen) {
            cues.push_back(row->cue);
        }
    }
    if (cues.empty()) {
        LogPrint("Sound", "no BGM row of kind %d: no random track", chosen);
        return {-1, -1};
    }
    return {chosen, cues[r2 % cues.size()]};
}

int32_t BgmSettings::PlayBgm(int32_t kind, int32_t cue) {
    if (kind >= kBgmRandomFirst && kind <= kBgmRandomLast) {
        const Choice track = PickRandomTrack(kind);
        kind = track.first;
        cue = track.second;
    }
    const BgmKindSheet sheet = SheetOfKind(kind);
    SoundManager* sound = SoundManager::GetInstance();
    if (sheet.path.empty() || sound == nullptr) {
        return -1;
    }
    for (int32_t slot = 0; slot < kSoundSheetCount; ++slot) {
        const SoundSheetSlot held = sound->GetSheet(slot);
        if (held.loaded && held.path == sheet.path) {
            return sound->PlayBgm(slot, cue);
        }
    }
    sound->LoadCueSheet(sheet.sheet, sheet.path);
    return sound->PlayBgm(sheet.sheet, cue);
}

int32_t BgmSettings::PlayForScene(int32_t scene, int32_t fallbackSheet, int32_t fallbackCue) {
    const Choice stored = SceneChoice(scene);
    if (scene >= 3 && scene <= 10) {
        const Choice& choice = scene % 2 == 0 ? choice2 : choice1;
        if (choice.first != -1) {
            const int32_t slot = PlayBgm(choice.first, choice.second);
            if (slot >= 0) {
                return slot;
            }
        }
    }
    const int32_t slot = PlayBgm(stored.first, stored.second);
    if (slot >= 0) {
        return slot;
    }
    if (fallbackSheet == -1) {
        return -1;
    }
    SoundManager* sound = SoundManager::GetInstance();
    return sound != nullptr ? sound->PlayBgm(fallbackSheet, fallbackCue) : -1;
}

void BgmSettings::PickRandomChoices(int32_t sceneP, int32_t sceneQ) {
    choice1 = PickRandomTrack(SceneChoice(sceneP).first);
    choice2 = PickRandomTrack(SceneChoice(sceneQ).first);
}

void BgmSettings::ReleaseSheets() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        for (int32_t sheet = 103; sheet <= 105; ++sheet) {
            sound->ReleaseCueSheet(sheet);
        }
    }
}

} // namespace Vantor::Velk
