#include "game/data/CupGroupNameTable.h"

namespace Vantor::Velk {

int32_t CupGroupNameTable::GetCount(int32_t row) {
    return row >= 0 && row < kRowCount ? kNamesPerRow : 0;
}

std::string CupGroupNameTable::GetName(int32_t row, int32_t position) {
    if (position < 0 || position >= GetCount(row)) {
        return {};
    }
    return "cup_group_" + std::to_string(row + 1) + "_" + std::to_string(position + 1);
}

void FillCupGroupPositions(int32_t row, std::map<std::string, int32_t>& positions) {
    for (int32_t position = 0; position < CupGroupNameTable::GetCount(row); ++position) {
        positions.emplace(CupGroupNameTable::GetName(row, position), position);
    }
}

} // namespace Vantor::Velk
