#pragma once
// The base of animators that act on an object they must not keep alive: a weak reference, turned
// into a strong one for the length of each operation. Main thread only.

#include <memory>

namespace Vantor::Velk {

template <typename T> class WeakTargetAnimator {
public:
    explicit WeakTargetAnimator(const std::shared_ptr<T>& target) : m_target(target) {}
    virtual ~WeakTargetAnimator() { m_target.reset(); }

    // The target for the length of a call, empty once it is gone.
    std::shared_ptr<T> Lock() const { return m_target.lock(); }

private:
    std::weak_ptr<T> m_target;
};

} // namespace Vantor::Velk
