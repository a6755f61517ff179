#pragma once
// The line effect drawn from an ability's owner to the unit it is linked to or aims at. Owned by the
// ability; deleting it ends the line. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class AbilityLinkEffect {
public:
    AbilityLinkEffect(const std::array<float, 4>& from, const std::array<float, 4>& to) : m_from(from), m_to(to) {}
    virtual ~AbilityLinkEffect() = default;

    void SetEnds(const std::array<float, 4>& from, const std::array<float, 4>& to) {
        m_from = from;
        m_to = to;
    }
    const std::array<float, 4>& GetFrom() const { return m_from; }
    const std::array<float, 4>& GetTo() const { return m_to; }
    // Counts the draws of the line.
    virtual void Draw(Kestra::EmDrawContext* /*context*/) { ++m_draws; }
    int32_t GetDrawCount() const { return m_draws; }

private:
    std::array<float, 4> m_from;
    std::array<float, 4> m_to;
    int32_t m_draws = 0;
};

} // namespace Vantor::Velk
