#include "game/resource/PrepareImage.h"

#include <cstring>
#include <map>
#include <string>

namespace Vantor::Velk {

namespace {

constexpr uint8_t kPreparedMarker = '!';

void PrepareMouthKeys(uint8_t* /*image*/, size_t /*size*/) {}

std::map<std::string, ImagePreparation>& Preparations() {
    static std::map<std::string, ImagePreparation> routines = {{"AMK", &PrepareMouthKeys}};
    return routines;
}

} // namespace

bool PrepareImage(uint8_t* image, size_t size) {
    if (image == nullptr || size < 4) {
        return false;
    }
    if (image[0] == kPreparedMarker) {
        return true;
    }
    const auto found = Preparations().find(std::string(reinterpret_cast<const char*>(image + 1), 3));
    if (found == Preparations().end() || found->second == nullptr) {
        return false;
    }
    found->second(image, size);
    image[0] = kPreparedMarker;
    return true;
}

void RegisterImagePreparation(const char tag[3], ImagePreparation routine) {
    Preparations()[std::string(tag, 3)] = routine;
}

} // namespace Vantor::Velk
