#pragma once
// The line effect of a linked or aimed ability: a start effect at the owner, a line and two end
// effects at the unit it links to or aims at, with two animation phases, a frame counter and a shown
// flag. The support set of effects serves the support links (variant 1 for a link with priority), the
// aim set the aimed abilities. Owned by the ability; deleting it ends the effects. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class CardAbility;

class AbilityLinkEffect {
public:
    // Start at (x, y) (screen point, or world x and depth with the world flag), facing `angle`
    // radians; the line is hidden until an end is set.
    AbilityLinkEffect(int32_t variant, int32_t team, float startX, float startY, float angle, CardAbility* ability,
                      int32_t worldFlag);
    virtual ~AbilityLinkEffect() = default;

    void SetStart(float x, float y, float angle);
    // Ends the line at a world point (x, depth z) and shows it.
    void SetEndWorld(float x, float z);
    // Ends the line at a screen point.
    void SetEndScreen(float x, float y);
    // Places the two end effects at a world position, at the two heights.
    void SetEndEffects(const std::array<float, 4>& position, float lowHeight, float highHeight);
    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }
    // One frame: the counter, and the two phases by 0.007 and 0.015 while shown (else 0.003 and
    // 0.006), each wrapped below 1.
    void Advance();
    // Draws the start effect and the line from the start along (end - start).
    virtual void DrawLine(Kestra::EmDrawContext* context);
    // Draws the start effect only.
    virtual void Draw(Kestra::EmDrawContext* context);

    int32_t GetVariant() const { return m_variant; }
    int32_t GetTeam() const { return m_team; }
    bool UsesSupportSet() const { return m_supportSet; }
    bool IsWorldPlaced() const { return m_world != 0; }
    const std::array<float, 2>& GetStart() const { return m_start; }
    const std::array<float, 2>& GetEnd() const { return m_end; }
    bool IsEndWorld() const { return m_endWorld; }
    float GetAngle() const { return m_angle; }
    const std::array<float, 2>& GetPhases() const { return m_phases; }
    int32_t GetFrame() const { return m_frame; }
    const std::array<float, 4>& GetLowEnd() const { return m_lowEnd; }
    const std::array<float, 4>& GetHighEnd() const { return m_highEnd; }
    int32_t GetLineDraws() const { return m_lineDraws; }
    int32_t GetDraws() const { return m_draws; }

private:
    int32_t m_variant = 0;
    int32_t m_team = 0;
    bool m_supportSet = false;
    int32_t m_world = 0;
    std::array<float, 2> m_start{};
    std::array<float, 2> m_end{};
    bool m_endWorld = false;
    float m_angle = 0.0f;
    std::array<float, 2> m_phases{};
    int32_t m_frame = 0;
    bool m_shown = false;
    std::array<float, 4> m_lowEnd{};
    std::array<float, 4> m_highEnd{};
    int32_t m_lineDraws = 0;
    int32_t m_draws = 0;
};

} // namespace Vantor::Velk
