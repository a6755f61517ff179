#include "tools/SampleData.h"

#include <system_error>

namespace Velk::Tools {

bool SampleData::Write(const std::filesystem::path& root, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(root / "resource", ec);
    if (ec) {
        if (error) {
            *error = "cannot create " + (root / "resource").string() + ": " + ec.message();
        }
        return false;
    }
    return true;
}

} // namespace Velk::Tools
