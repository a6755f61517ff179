#pragma once
// The common save block: the save format stage, the text language setting, the sound volumes and
// the vibration level. The block most recently constructed is the process-wide instance
// (GetInstance) until it is destroyed. Main thread only.

#include "game/data/SaveBlock.h"

#include <cstdint>
#include <string_view>

namespace Vantor::Velk {

class SaveCommonData : public SaveBlock, public SaveBlockInstance<SaveCommonData> {
public:
    static constexpr uint32_t kImageSize = 48;
    static constexpr const char* kBlockName = "save_common_data";
    static constexpr uint32_t kBlockMask = 0x1;
    static constexpr int32_t kCurrentStage = 2;
    static constexpr uint8_t kDefaultBgmVolume = 50;
    static constexpr uint8_t kDefaultSeVolume = 50;
    static constexpr uint8_t kDefaultVibrationLevel = 2;
    static constexpr uint8_t kMaxVibrationLevel = 3;

    // The saved image, in file order.
    struct Image {
        int32_t stage; // format stage of the whole save
        uint32_t unused0;
        uint64_t heroTownWords[4];
        int32_t language;       // a Language
        uint8_t bgmVolume;      // percent 0..100
        uint8_t seVolume;       // percent 0..100
        uint8_t vibrationLevel; // 0..3; larger values count as 3
        uint8_t unused1;
    };
    static_assert(sizeof(Image) == kImageSize);

    // Resets the block (InitLanguage) and makes it the process-wide instance (GetInstance) until it is
    // destroyed.
    SaveCommonData();
    ~SaveCommonData() override = default;
    SaveCommonData(const SaveCommonData&) = delete;
    SaveCommonData& operator=(const SaveCommonData&) = delete;

    uint32_t GetSize() const override { return kImageSize; }
    void Serialize(uint8_t* destination) override;
    // Copies the image, then ValidateLanguage.
    void Deserialize(const uint8_t* bytes, uint32_t length) override;
    const char* GetName() const override { return kBlockName; }
    uint32_t GetBit() const override { return kBlockMask; }
    void Reset() override { InitLanguage(); }
    int32_t GetCurrentVersion() const override { return kCurrentStage; }
    int32_t GetStoredVersion(const uint8_t* bytes) const override { return ReadSaveWord(bytes, kImageSize, 0); }
    // An older stage keeps its data: the mark of the version check is cleared.
    void OnLoaded() override { SetLoadError(false); }

    // Resets the block: stage 1, the four words 0, language from the platform's UI language
    // (English when the platform is not started) made available (ValidateLanguage), volumes 50 and 50,
    // vibration 2.
    void InitLanguage();
    // The same reset with a given platform UI language name.
    void InitLanguage(std::string_view uiLanguageName);
    // When the language is not available: requested language := it, language := the first available
    // one (1 when none is).
    void ValidateLanguage();
    // Resets the settings of a common image held elsewhere (the options screen): language from the
    // platform, made available; volumes 50 and 50, vibration 2.
    static void ResetImageSettings(Image& image);

    int32_t GetLanguage() const { return m_image.language; }
    void SetLanguage(int32_t language) { m_image.language = language; }
    uint8_t GetBgmVolume() const { return m_image.bgmVolume; }
    void SetBgmVolume(uint8_t percent) { m_image.bgmVolume = percent; }
    uint8_t GetSeVolume() const { return m_image.seVolume; }
    void SetSeVolume(uint8_t percent) { m_image.seVolume = percent; }
    // The stored vibration level, clamped to 0..3.
    uint8_t GetVibrationLevel() const;
    void SetVibrationLevel(uint8_t level) { m_image.vibrationLevel = level; }

    Image& GetImage() { return m_image; }
    const Image& GetImage() const { return m_image; }

    // The language asked for that was replaced because it is not available; -1 when none.
    int32_t requestedLanguage = -1;

private:
    Image m_image{};
};

} // namespace Vantor::Velk
