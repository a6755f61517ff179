#pragma once
// A card's figures in battle as 21 layout animations whose current frame picks the picture: the
// battle type, the card kind, two numbers of up to five digits, a third value and the character
// count. The character count table is game data: section "CardCharacterCounts" of the game-data
// file, keys "Row.<n>.Name", "Row.<n>.Kind" and "Row.<n>.Count" for rows n = 1..21. Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct CharacterCountRow {
    std::string name;
    int32_t kind = 0;
    int32_t count = 0;
};

class DigitDisplay {
public:
    static constexpr int32_t kHandleCount = 21;
    static constexpr int32_t kCountRows = 21;
    static constexpr const char* kCountSection = "CardCharacterCounts";

    DigitDisplay() = default;
    virtual ~DigitDisplay();
    DigitDisplay(const DigitDisplay&) = delete;
    DigitDisplay& operator=(const DigitDisplay&) = delete;

    // Releases every handle, remembers the file and creates the 21 animations.
    void Create(int32_t playerType, int32_t layoutFile);
    // Fills the display from a card: pictures by battle type (+4 in mode 1) and kind, the character
    // count and the numbers. A card without a battle type (-2) hides the type pictures.
    void SetCard(int32_t cardId, int32_t playerType, int32_t layoutFile, int32_t mode);
    // Shows the two numbers (no leading zeros, five lowest digits) and the third value.
    void SetNumbers(int32_t first, int32_t second, int32_t third);
    void SetVisible(bool on);
    void SetPosition(float x, float y);
    void SetEnlarged();

    // The count of the first row with the name and kind, 0 when none.
    static int32_t FindCharacterCount(const std::string& name, int32_t kind);
    // The rows of the game data's table.
    static std::vector<CharacterCountRow> CharacterCounts();

    LayoutAnimHandle GetHandle(int32_t index) const { return index >= 0 && index < kHandleCount ? m_handles[index] : 0; }
    int32_t showExtra = 0;

protected:
    virtual LayoutAnimHandle CreateAnim(int32_t playerType, int32_t sheet, int32_t file, int32_t scene);

private:
    void SetFrame(int32_t index, float frame);
    void Show(int32_t index, bool on);
    void ShowDigits(int32_t value, const int32_t handles[5]);

    std::array<LayoutAnimHandle, kHandleCount> m_handles{};
    int32_t m_layoutFile = 0;
    int32_t m_values[3] = {0, 0, 0};
};

} // namespace Vantor::Velk
