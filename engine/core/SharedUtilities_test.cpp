#include "engine/core/SharedUtilities.h"

#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vantor {
namespace {

TEST(SharedUtilitiesTest, DigitListsMatchTheirExamples) {
    struct Case {
        uint32_t value;
        int32_t digits;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {42, 4, {255, 255, 4, 2}},
        {0, 3, {255, 255, 0}},
        {12345, 3, {9, 9, 9}},
        {7, -1, {7}},
        {0, -1, {0}},
        {1000, -1, {1, 0, 0, 0}},
        {5, 0, {}},
        {12345, 0, {}},
        {999, 3, {9, 9, 9}},
        {1000, 3, {9, 9, 9}},
        {4294967295u, -1, {4, 2, 9, 4, 9, 6, 7, 2, 9, 5}},
        {4294967295u, 12, {255, 255, 4, 2, 9, 4, 9, 6, 7, 2, 9, 5}},
        {105, 5, {255, 255, 1, 0, 5}},
    };
    std::vector<uint8_t> out = {1, 2, 3};
    for (const Case& c : cases) {
        MakeDigitList(c.value, out, c.digits);
        EXPECT_EQ(out, c.expected) << c.value << " " << c.digits;
    }
}

TEST(SharedUtilitiesTest, Crc16IsXmodem) {
    EXPECT_EQ(ComputeCrc16(nullptr, 0), 0);
    EXPECT_EQ(ComputeCrc16("123456789", 9), 0x31C3);
    EXPECT_EQ(ComputeCrc16("A", 1), 0x58E5);
}

TEST(SharedUtilitiesTest, DecomposeIdentityAndScaledRotation) {
    const MatrixRows identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    std::array<float, 4> translation{};
    std::array<float, 3> angles{};
    std::array<float, 4> scale{};
    Matrix::Decompose(identity, translation, angles, scale);
    EXPECT_EQ(scale, (std::array<float, 4>{1, 1, 1, 1}));
    for (float a : angles) {
        EXPECT_NEAR(a, 0.0f, 1e-6f);
    }
    EXPECT_EQ(translation, (std::array<float, 4>{0, 0, 0, 1}));

    // Rotation of 90 degrees about Z (x maps to y), scaled by 2, 3, 4, moved to (5, 6, 7).
    const MatrixRows m = {{{0, 2, 0, 0}, {-3, 0, 0, 0}, {0, 0, 4, 0}, {5, 6, 7, 1}}};
    Matrix::Decompose(m, translation, angles, scale);
    EXPECT_NEAR(scale[0], 2.0f, 1e-6f);
    EXPECT_NEAR(scale[1], 3.0f, 1e-6f);
    EXPECT_NEAR(scale[2], 4.0f, 1e-6f);
    EXPECT_EQ(scale[3], 1.0f);
    EXPECT_NEAR(angles[0], 0.0f, 1e-3f);
    EXPECT_NEAR(angles[1], 0.0f, 1e-3f);
    EXPECT_NEAR(angles[2], 1.5707963f, 1e-3f);
    EXPECT_EQ(translation, (std::array<float, 4>{5, 6, 7, 1}));
}

TEST(SharedUtilitiesTest, QuaternionRoundTripsEulerAngles) {
    const float cases[][3] = {{0.3f, -0.4f, 1.1f}, {-1.2f, 0.7f, -2.5f}, {2.0f, 0.1f, 0.2f}, {0.0f, 0.0f, 3.0f}};
    for (const auto& e : cases) {
        // M = Rx(a) Ry(b) Rz(c) in the row-vector convention.
        const float ca = std::cos(e[0]), sa = std::sin(e[0]);
        const float cb = std::cos(e[1]), sb = std::sin(e[1]);
        const float cc = std::cos(e[2]), sc = std::sin(e[2]);
        const std::array<std::array<float, 3>, 3> rx = {{{1, 0, 0}, {0, ca, sa}, {0, -sa, ca}}};
        const std::array<std::array<float, 3>, 3> ry = {{{cb, 0, -sb}, {0, 1, 0}, {sb, 0, cb}}};
        const std::array<std::array<float, 3>, 3> rz = {{{cc, sc, 0}, {-sc, cc, 0}, {0, 0, 1}}};
        auto mul = [](const auto& x, const auto& y) {
            std::array<std::array<float, 3>, 3> r{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k)
                        r[i][j] += x[i][k] * y[k][j];
            return r;
        };
        Quaternion q;
        Quaternion::FromMatrix(&q, mul(mul(rx, ry), rz));
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        float a = 0, b = 0, c = 0;
        Quaternion::ToEulerAngles(q.x * 3, q.y * 3, q.z * 3, q.w * 3, &a, &b, &c); // normalised first
        EXPECT_NEAR(a, e[0], 1e-4f);
        EXPECT_NEAR(b, e[1], 1e-4f);
        EXPECT_NEAR(c, e[2], 1e-4f);
    }
    float a = 1, b = 1, c = 1;
    Quaternion::ToEulerAngles(0, 0, 0, 0, &a, &b, &c);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
}

TEST(SharedUtilitiesTest, MessageFileNamesCarryTheLanguageSuffix) {
    const std::pair<int32_t, const char*> cases[] = {{0, "msg_menu_jpn.msg"}, {1, "msg_menu_eng.msg"},
                                                     {6, "msg_menu_nsp.msg"}, {8, "msg_menu_rus.msg"},
                                                     {9, "msg_menu.msg"},     {-1, "msg_menu.msg"}};
    for (const auto& [language, expected] : cases) {
        EXPECT_EQ(MakeMessageFileName("msg_menu", language), expected) << language;
    }
}

} // namespace
} // namespace Vantor
