#pragma once
// The names of the groups of a cup, one row per cup theme ("cup_theme_1" is row 0), five names per row:
// "cup_group_<row + 1>_<position + 1>". A group's position in its row is the slot the cup screens show
// it in.

#include <cstdint>
#include <map>
#include <string>

namespace Vantor::Velk {

class CupGroupNameTable {
public:
    static constexpr int32_t kRowCount = 12;
    static constexpr int32_t kNamesPerRow = 5;

    // The number of names of a row (0 outside 0..11).
    static int32_t GetCount(int32_t row);
    // The name at a position of a row; empty outside the table.
    static std::string GetName(int32_t row, int32_t position);
};

// Inserts each name of the row with its position; names the map already holds keep their value. A row
// outside 0..11 inserts nothing.
void FillCupGroupPositions(int32_t row, std::map<std::string, int32_t>& positions);

} // namespace Vantor::Velk
