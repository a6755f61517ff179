#pragma once
// The battle state's owner of the demo sequencer. While it exists the clash prompt (mode value 3) and
// the perfect rush display exist too; it flushes the sequencer before deleting it. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class DemoSequencer;

class DemoSequencerHolder {
public:
    // A new sequencer (or the one given), the clash prompt made if absent with mode value 3, and the
    // perfect rush display prepared.
    explicit DemoSequencerHolder(std::unique_ptr<DemoSequencer> given = nullptr);
    // Ends the rush display, clears the prompt's mode value and deletes the prompt, flushes the
    // sequencer and destroys it.
    ~DemoSequencerHolder();
    DemoSequencerHolder(const DemoSequencerHolder&) = delete;
    DemoSequencerHolder& operator=(const DemoSequencerHolder&) = delete;

    DemoSequencer* Get() const { return sequencer.get(); }

    std::unique_ptr<DemoSequencer> sequencer;
};

} // namespace Vantor::Velk
