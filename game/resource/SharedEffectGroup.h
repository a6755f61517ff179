#pragma once
// The effect group the scene forms draw at the start of their pass, shared through one process-wide
// instance that the game root creates with its managers. Main thread only.

namespace Vantor {
class EffectNodeGroup;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class SharedEffectGroup {
public:
    // The instance becomes the process-wide one.
    SharedEffectGroup();
    // Deletes a remaining group; clears the process-wide pointer.
    ~SharedEffectGroup();
    SharedEffectGroup(const SharedEffectGroup&) = delete;
    SharedEffectGroup& operator=(const SharedEffectGroup&) = delete;

    // The live instance, or null.
    static SharedEffectGroup* GetInstance();

    // Makes the group (rendering set-up); false when the sprite renderer's pools have no room.
    bool CreateGroup();
    // Deletes the group (null afterwards).
    void DeleteGroup();
    EffectNodeGroup* GetGroup() const { return m_group; }

    // Nothing without a group. Otherwise BeginDraw, every entry drawn (the pending draw list sorted
    // in order 1 and flushed), every entry removed (the trees stay alive), SetDefaultState.
    void Draw(Kestra::EmDrawContext& context);

private:
    EffectNodeGroup* m_group = nullptr;
};

} // namespace Vantor::Velk
