#pragma once
// The base of every scene on the battle's scene stack. The stack (BattleState) starts a scene on the
// first update that finds it running, clears its per-update value and counts its wait down before
// every update, terminates it once when it is replaced, popped or applied away, and deletes it on
// the next update. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class BattleScene {
public:
    // Bits of flags.
    static constexpr uint32_t kStarted = 0x1;
    static constexpr uint32_t kChangeAllowed = 0x2; // the scene lets the pending scene take its place
    static constexpr uint32_t kTerminated = 0x8;
    static constexpr uint32_t kAbilityCinematic = 0x800;

    explicit BattleScene(std::string name) : m_name(std::move(name)) {}
    virtual ~BattleScene() = default;
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    // Called once when the scene first runs (and by scenes that restart themselves): sets kStarted.
    virtual void Start() { flags |= kStarted; }
    // One update while the scene is on top of the stack.
    virtual void Update() = 0;
    // Called by the battle event on the top scene after each battle step; nothing in the base.
    virtual void LateUpdate() {}
    // The scene's own end; reached only through Terminate. `successor` is the scene that replaces it
    // (null when none is known); not owned.
    virtual void OnTerminate(BattleScene* successor) = 0;
    // Once: when kTerminated is clear, sets it and calls OnTerminate with the same argument.
    virtual void Terminate(BattleScene* successor);
    // The three draw passes (the battle's two form passes and the 2D overlay pass); nothing in the base.
    virtual void DrawPass1(Kestra::EmDrawContext* /*context*/) {}
    virtual void DrawPass2(Kestra::EmDrawContext* /*context*/) {}
    virtual void DrawPass3(Kestra::EmDrawContext* /*context*/) {}
    // Called when the scene is requested as a successor; it may start loading. Nothing in the base.
    virtual void Prepare() {}
    // Asked of a pending scene before it may take over: 1 when ready (the base is always ready).
    virtual int32_t IsReady() { return 1; }
    // Called on the scene that is on top again after the scene above it was popped (code 0), or by
    // scenes that cover it with their own codes. Nothing in the base.
    virtual void Resume(int32_t /*code*/) {}

    // The common 2D pass: the battle's effect plate, unless the draw context suppresses 2D.
    void DrawEffectPlates(Kestra::EmDrawContext* context);

    // The scene's class name, for example "BattleSceneAbilityField" (a copy).
    std::string GetName() const { return m_name; }
    bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }

    // Free for the derived scene.
    int32_t step = 0;
    // Set to 0 by the stack before every update.
    int32_t updateValue = 0;
    uint32_t flags = 0;
    // While positive, the stack decrements it by one before every update.
    int32_t wait = 0;
    // The length of the wait the scene set last.
    int32_t waitLength = 0;

private:
    std::string m_name;
};

// Whether a draw pass may draw 2D overlays into the context: the battle's passes draw 2D into every
// context they are given; a missing context draws nothing.
bool BattleDrawAllows2D(const Kestra::EmDrawContext* context);

} // namespace Vantor::Velk
