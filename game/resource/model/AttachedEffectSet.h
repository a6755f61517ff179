#pragma once
// The attached effects of a character slot: one effect per "EffectInfo" binding of the character's
// description (a ShinyEyeEffect for the group "SHINYEYE"), built once the effect package the shared
// file cache holds for the slot has loaded. Poll answers 1 once every effect is ready, setting each
// ready one up in order; the animator updates them every stepped frame and the character drawing
// draws them. Main thread only.

#include "game/render/SharedFileCache.h"
#include "game/resource/model/CharacterResourceAdapter.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class AttachedEffect;
class CharacterRig;

class AttachedEffectSet {
public:
    AttachedEffectSet();
    virtual ~AttachedEffectSet();
    AttachedEffectSet(const AttachedEffectSet&) = delete;
    AttachedEffectSet& operator=(const AttachedEffectSet&) = delete;

    // 0 before the effects exist (they are built once the package has loaded or failed); then 1
    // when every effect is ready, setting each one up while all before it were ready.
    int32_t Poll();
    void UpdateAll(CharacterRig* character, int32_t mode);
    static void UpdateIfAny(const std::shared_ptr<AttachedEffectSet>& holder, CharacterRig* character, int32_t mode);
    // Releases and deletes every effect, then the set.
    static void Destroy(std::shared_ptr<AttachedEffectSet>& holder);

    std::vector<std::unique_ptr<AttachedEffect>> effects;
    SharedFile package;
    std::vector<CharacterEffectEntry> bindings;
    std::string packagePath;
    int32_t built = 0;
    int32_t counter = 0;

private:
    void Build();
};

} // namespace Vantor::Velk
