#include "game/resource/DigitDisplay.h"

#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardInfo.h"
#include "game/resource/GameData.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <cstdlib>

namespace Vantor::Velk {

namespace {

constexpr int32_t kDigitFileSheetLayout = -1; // the layout file given to Create

struct DigitHandleRow {
    int32_t sheet;
    int32_t file; // kDigitFileSheetLayout: the display's file
    int32_t scene;
};

constexpr DigitHandleRow kDigitHandles[DigitDisplay::kHandleCount] = {
    {0, 9, 0},   {0, 9, 1},   {0, 9, 2},   {0, 9, 3},   {0, 9, 7},  {0, 9, 6},  {0, 9, 5},
    {0, 9, 4},   {0, 9, 16},  {0, 9, 11},  {0, 9, 10},  {0, 9, 9},  {0, 9, 8},  {0, 9, 17},
    {3, kDigitFileSheetLayout, 25}, {3, kDigitFileSheetLayout, 26}, {3, kDigitFileSheetLayout, 27},
    {3, kDigitFileSheetLayout, 28}, {4, kDigitFileSheetLayout, 4},  {0, 9, 15}, {0, 9, 18},
};

constexpr int32_t kDigitCreationOrder[DigitDisplay::kHandleCount] = {0,  1,  2,  3,  8,  7,  6,  5,  4,  13, 12,
                                                                     11, 10, 9,  14, 15, 16, 17, 18, 19, 20};
constexpr int32_t kDigitFirstHandles[5] = {4, 5, 6, 7, 8};
constexpr int32_t kDigitSecondHandles[5] = {9, 10, 11, 12, 13};
constexpr int32_t kDigitNoBattleType = -2;

} // namespace

DigitDisplay::~DigitDisplay() {
    for (LayoutAnimHandle& handle : m_handles) {
        LayoutAnim::Release(&handle);
    }
}

LayoutAnimHandle DigitDisplay::CreateAnim(int32_t playerType, int32_t sheet, int32_t file, int32_t scene) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(playerType, sheet, file, scene) : 0;
}

void DigitDisplay::Create(int32_t playerType, int32_t layoutFile) {
    for (LayoutAnimHandle& handle : m_handles) {
        LayoutAnim::Release(&handle);
    }
    m_layoutFile = layoutFile;
    for (const int32_t index : kDigitCreationOrder) {
        const DigitHandleRow& row = kDigitHandles[index];
        m_handles[index] = CreateAnim(playerType, row.sheet, row.file == kDigitFileSheetLayout ? layoutFile : row.file,
                                      row.scene);
    }
}

void DigitDisplay::SetFrame(int32_t index, float frame) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(m_handles[index])) {
        record->frame = frame;
    }
}

void DigitDisplay::Show(int32_t index, bool on) {
    LayoutAnim::SetVisible(m_handles[index], on);
}

std::vector<CharacterCountRow> DigitDisplay::CharacterCounts() {
    std::vector<CharacterCountRow> rows;
    const GameDataFile& data = GameData::Get();
    for (int32_t n = 1; n <= kCountRows; ++n) {
        const std::string prefix = "Row." + std::to_string(n) + ".";
        const std::string* name = data.Find(kCountSection, prefix + "Name");
        const std::string* kind = data.Find(kCountSection, prefix + "Kind");
        const std::string* count = data.Find(kCountSection, prefix + "Count");
        if (name == nullptr || kind == nullptr || count == nullptr) {
            continue;
        }
        rows.push_back({*name, static_cast<int32_t>(std::strtol(kind->c_str(), nullptr, 10)),
                        static_cast<int32_t>(std::strtol(count->c_str(), nullptr, 10))});
    }
    return rows;
}

int32_t DigitDisplay::FindCharacterCount(const std::string& name, int32_t kind) {
    for (const CharacterCountRow& row : CharacterCounts()) {
        if (row.name == name && row.kind == kind) {
            return row.count;
        }
    }
    return 0;
}

void DigitDisplay::SetCard(int32_t cardId, int32_t playerType, int32_t layoutFile, int32_t mode) {
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t index = database != nullptr ? database->FindIndexById(cardId) : -1;
    int32_t battleType = kDigitNoBattleType;
    int32_t kind = 0;
    int32_t values[3] = {0, 0, 0};
    std::string character;
    if (database != nullptr && index >= 0) {
        const CardInfo info(index, 0);
        battleType = database->GetBattleTypeByIndex(index);
        if (info.record != nullptr) {
            kind = info.record->formNumber;
            values[0] = info.record->battleParameter1;
            values[1] = info.record->battleParameter2;
            values[2] = info.record->battleParameter3;
        }
        character = database->GetCharacterName(index);
    }
    Create(playerType, layoutFile);
    SetFrame(0, static_cast<float>(battleType + (mode == 1 ? 4 : 0)));
    SetFrame(1, static_cast<float>(battleType + (mode == 1 ? 4 : 0)));
    SetFrame(2, static_cast<float>(battleType));
    SetFrame(14, static_cast<float>(kind));
    SetFrame(15, static_cast<float>(kind));
    const int32_t count = FindCharacterCount(character, kind);
    SetFrame(16, static_cast<float>(count));
    SetFrame(17, static_cast<float>(count));
    SetFrame(19, static_cast<float>(values[2]));
    SetFrame(18, 0.0f);
    Show(20, false);
    SetNumbers(values[0], values[1], values[2]);
    Show(1, false);
    Show(0, battleType != kDigitNoBattleType);
    if (battleType == kDigitNoBattleType) {
        Show(2, false); // no picture of a type the card does not have
    }
    Show(15, false);
    Show(14, true);
    Show(17, false);
    Show(16, true);
}

void DigitDisplay::ShowDigits(int32_t value, const int32_t handles[5]) {
    int32_t divisor = 1;
    for (int32_t place = 0; place < 5; ++place, divisor *= 10) {
        const int32_t digit = value / divisor - (value / (divisor * 10)) * 10;
        SetFrame(handles[place], static_cast<float>(digit));
        Show(handles[place], place == 0 || value >= divisor);
    }
}

void DigitDisplay::SetNumbers(int32_t first, int32_t second, int32_t third) {
    ShowDigits(first, kDigitFirstHandles);
    ShowDigits(second, kDigitSecondHandles);
    SetFrame(19, static_cast<float>(third));
    m_values[0] = first;
    m_values[1] = second;
    m_values[2] = third;
}

void DigitDisplay::SetVisible(bool on) {
    for (int32_t index = 0; index < kHandleCount; ++index) {
        Show(index, on);
    }
    Show(1, false);
    Show(15, false);
    Show(17, false);
    if (showExtra == 1) {
        Show(20, true);
    }
    if (on) {
        SetNumbers(m_values[0], m_values[1], m_values[2]);
    }
}

void DigitDisplay::SetPosition(float x, float y) {
    for (const LayoutAnimHandle handle : m_handles) {
        if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
            record->flags |= LayoutAnimFlag::Offset;
            record->offset[0] = x;
            record->offset[1] = y;
        }
    }
}

void DigitDisplay::SetEnlarged() {
    for (const LayoutAnimHandle handle : m_handles) {
        if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
            record->flags |= LayoutAnimFlag::Scale;
            record->scaleX = 1.2f;
            record->scaleY = 1.2f;
        }
    }
}

} // namespace Vantor::Velk
