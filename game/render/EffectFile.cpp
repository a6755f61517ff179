#include "game/render/EffectFile.h"

namespace Vantor::Velk {

namespace {

EffectFile::Loader& EffectFileLoaderSlot() {
    static EffectFile::Loader loader;
    return loader;
}

} // namespace

void EffectAnimationPlayer::SelectClip(int32_t index) {
    clip = index >= 0 && static_cast<size_t>(index) < clipFrameCounts.size() ? index : -1;
}

int32_t EffectAnimationPlayer::GetFrameCount() const {
    return clip >= 0 ? clipFrameCounts[static_cast<size_t>(clip)] : 0;
}

uint32_t EffectAnimationPlayer::GetLastFrame() const {
    const int32_t count = GetFrameCount();
    return count > 0 ? (static_cast<uint32_t>(count) << 16) - 0x10000u : 0u;
}

int32_t EffectFile::Load(const std::string& path, int32_t effectNumber) {
    const Loader& loader = EffectFileLoaderSlot();
    return loader ? loader(*this, path, effectNumber) : -1;
}

void EffectFile::SetLoader(Loader loader) {
    EffectFileLoaderSlot() = std::move(loader);
}

std::string GetDirectoryPart(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) {
        cut = path.rfind('/');
    }
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace Vantor::Velk
