#pragma once
// The process-wide instance of a class that registers itself: its constructor calls SetInstance
// (this), its destructor ClearInstance(this), and its static GetInstance answers GetInstance here.
// Reads and writes are atomic, so a reader on another thread sees either the old or the new object.
// A class with two such instances tells them apart by a tag type.

#include <atomic>

namespace Vantor {

template <class T, class Tag = T> class InstanceSlot {
public:
    // The current instance, or null.
    static T* GetInstance() { return s_instance.load(std::memory_order_acquire); }
    // Makes object the instance (null withdraws whatever is there).
    static void SetInstance(T* object) { s_instance.store(object, std::memory_order_release); }
    // Withdraws object when it is the instance; a later instance is left alone.
    static void ClearInstance(T* object) { RestoreInstance(object, nullptr); }
    // For instances that stack: makes object the instance and answers the one it replaces, which
    // RestoreInstance (object, that one) brings back when object goes while still the instance.
    static T* ReplaceInstance(T* object) { return s_instance.exchange(object, std::memory_order_acq_rel); }
    static void RestoreInstance(T* object, T* previous) {
        T* expected = object;
        s_instance.compare_exchange_strong(expected, previous, std::memory_order_acq_rel);
    }

private:
    static inline std::atomic<T*> s_instance{nullptr};
};

} // namespace Vantor
