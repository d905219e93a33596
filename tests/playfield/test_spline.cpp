// CubicSpline and TriDiagonalMatrixF: fits against values worked out by hand, the parametric
// fit, and every error text.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "playfield/cubic_spline.h"
#include "playfield/tri_diagonal_matrix.h"

using namespace brenvik;

namespace {

template <class E, class Fn>
void ExpectError(Fn fn, const std::string& text) {
    try {
        fn();
        ADD_FAILURE() << "no error, expected: " << text;
    } catch (const E& e) {
        EXPECT_EQ(std::string(e.what()), text);
    }
}

TEST(TriDiagonalMatrixF, SolvesAndAddressesOnlyItsDiagonals) {
    TriDiagonalMatrixF m(3);
    EXPECT_EQ(m.N(), 3);
    m.A = {99, 1, 1};  // A[0] is outside the matrix and never read
    m.B = {2, 2, 2};
    m.C = {1, 1, 0};
    const std::vector<float> x = m.Solve({3, 4, 3});
    ASSERT_EQ(x.size(), 3u);
    for (float v : x) EXPECT_NEAR(v, 1, 1e-6);
    // Another system, checked by multiplying back.
    TriDiagonalMatrixF n(3);
    n.A = {0, 1, 1};
    n.B = {4, 4, 4};
    n.C = {1, 1, 0};
    const std::vector<float> d{6, -2, 9};
    const std::vector<float> y = n.Solve(d);
    for (int r = 0; r < 3; ++r) {
        float sum = 0;
        for (int c = 0; c < 3; ++c) sum += n(r, c) * y[static_cast<size_t>(c)];
        EXPECT_NEAR(sum, d[static_cast<size_t>(r)], 1e-5);
    }

    m.Set(1, 2, 7);
    m.Set(2, 1, 8);
    m.Set(0, 0, 9);
    EXPECT_EQ(m(1, 2), 7);
    EXPECT_EQ(m(2, 1), 8);
    EXPECT_EQ(m(0, 0), 9);
    EXPECT_EQ(m(0, 2), 0);
    ExpectError<std::invalid_argument>([&] { m.Set(0, 2, 1); },
                                       "Only the main, super, and sub diagonals can be set.");
    ExpectError<std::invalid_argument>(
        [&] {
            m.Solve({1, 2});
        },
        "The input d is not the same size as this matrix.");
}

TEST(TriDiagonalMatrixF, DisplayString) {
    TriDiagonalMatrixF m(3);
    m.B = {1, 2, 3};
    m.C = {0.5f, 0.25f, 0};
    m.A = {0, -1, -2};
    EXPECT_EQ(m.ToDisplayString(":F2", "> "),
              "> 1.00, 0.50, 0.00\n> -1.00, 2.00, 0.25\n> 0.00, -2.00, 3.00\n");
    EXPECT_EQ(m.ToDisplayString("", ""), "1, 0.5, 0\n-1, 2, 0.25\n0, -2, 3\n");
    EXPECT_EQ(m.ToDisplayString(",5:F1", "").substr(0, 18), "  1.0,   0.5,   0.");
    EXPECT_EQ(TriDiagonalMatrixF().ToDisplayString("", "M: "), "M: 0x0 Matrix");
    EXPECT_EQ(TriDiagonalMatrixF(0).ToDisplayString(":F2", ""), "0x0 Matrix");
    EXPECT_THROW(m.ToDisplayString(":Q", ""), std::invalid_argument);
}

TEST(CubicSpline, NaturalFitMatchesHandWorkedValues) {
    // Through (0,0), (1,1), (2,0) with free ends: S(x) = 1.5x - 0.5x^3 on [0, 1] and the mirror
    // image on [1, 2]; beyond 2 the last cubic goes on.
    const std::vector<float> x{0, 1, 2}, y{0, 1, 0};
    CubicSpline s;
    s.Fit(x, y);
    const std::vector<float> at{0, 0.5f, 1, 1.5f, 2, 2.5f};
    const std::vector<float> want{0, 0.6875f, 1, 0.6875f, 0, -0.6875f};
    const std::vector<float> got = s.Eval(at);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << at[i];
    const std::vector<float> slopeAt{0, 0.5f, 1, 2};
    const std::vector<float> slope = s.EvalSlope(slopeAt);
    const std::vector<float> wantSlope{1.5f, 1.125f, 0, -1.5f};
    for (size_t i = 0; i < slope.size(); ++i)
        EXPECT_NEAR(slope[i], wantSlope[i], 1e-5) << slopeAt[i];
    EXPECT_EQ(s._lastIndex, 1);  // the evaluation ended in the last interval
}

TEST(CubicSpline, GivenEndSlopesAndCompute) {
    // Flat ends between (0,0) and (1,1): the smoothstep 3t^2 - 2t^3.
    const std::vector<float> x{0, 1}, y{0, 1}, at{0.25f, 0.5f, 0.75f};
    const std::vector<float> got = CubicSpline::Compute(x, y, at, 0, 0);
    EXPECT_NEAR(got[0], 0.15625f, 1e-6);
    EXPECT_NEAR(got[1], 0.5f, 1e-6);
    EXPECT_NEAR(got[2], 0.84375f, 1e-6);
    // A straight line with its own slopes at both ends stays straight.
    const std::vector<float> lx{0, 2, 5}, ly{1, 5, 11}, lat{1, 3, 4.5f};
    const std::vector<float> line = CubicSpline().FitAndEval(lx, ly, lat, 2, 2);
    for (size_t i = 0; i < lat.size(); ++i) EXPECT_NEAR(line[i], 1 + 2 * lat[i], 1e-5);
}

TEST(CubicSpline, Errors) {
    const std::vector<float> x{0, 1, 2}, y{0, 1, 0};
    const float inf = std::numeric_limits<float>::infinity();
    ExpectError<std::invalid_argument>([&] { CubicSpline().Fit(x, y, inf); },
                                       "startSlope and endSlope cannot be infinity.");
    ExpectError<std::invalid_argument>([&] { CubicSpline().Fit(x, y, CubicSpline::kNaN, -inf); },
                                       "startSlope and endSlope cannot be infinity.");
    ExpectError<std::logic_error>([&] { CubicSpline().Eval(x); },
                                  "Fit must be called before you can evaluate.");
    ExpectError<std::logic_error>([&] { CubicSpline().EvalSlope(x); },
                                  "Fit must be called before you can evaluate.");
    CubicSpline s(x, y);
    const std::vector<float> descending{1.5f, 0.5f};
    ExpectError<std::invalid_argument>([&] { s.Eval(descending); },
                                       "The X values to evaluate must be sorted.");
    ExpectError<std::invalid_argument>([&] { s.EvalSlope(descending); },
                                       "The X values to evaluate must be sorted.");
    // Input that would read past the knots is refused rather than read.
    const std::vector<float> one{1};
    EXPECT_THROW(CubicSpline().Fit(one, one), std::invalid_argument);
    EXPECT_THROW(CubicSpline().Fit(x, one), std::invalid_argument);
    std::vector<float> xs, ys;
    ExpectError<std::invalid_argument>(
        [&] { CubicSpline::FitParametric(x, y, 5, xs, ys, 0, 0, 1, 0); },
        "The input vector is too small to be normalized.");
}

TEST(CubicSpline, ParametricFitSamplesEvenlyAlongThePath) {
    // Collinear points with uneven gaps come out evenly spaced on the same line.
    const std::vector<float> x{0, 1, 4, 6}, y{0, 0.5f, 2, 3};
    std::vector<float> xs, ys;
    CubicSpline::FitParametric(x, y, 4, xs, ys);
    ASSERT_EQ(xs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs[i], 2.0f * static_cast<float>(i), 1e-4);
        EXPECT_NEAR(ys[i], static_cast<float>(i), 1e-4);
    }
    // A bent path: the samples start and end on its ends and pass through its corner region.
    const std::vector<float> bx{0, 100, 100}, by{0, 0, 100};
    CubicSpline::FitParametric(bx, by, 9, xs, ys);
    ASSERT_EQ(xs.size(), 9u);
    EXPECT_NEAR(xs.front(), 0, 1e-3);
    EXPECT_NEAR(ys.front(), 0, 1e-3);
    EXPECT_NEAR(xs.back(), 100, 1e-2);
    EXPECT_NEAR(ys.back(), 100, 1e-2);
    EXPECT_NEAR(xs[4], 100, 1e-2);  // halfway along the chords is the middle knot
    EXPECT_NEAR(ys[4], 0, 1e-2);
    // Given end directions are normalised, so their length does not matter.
    std::vector<float> xs2, ys2, xs3, ys3;
    CubicSpline::FitParametric(bx, by, 9, xs2, ys2, 1, 0, 0, 1);
    CubicSpline::FitParametric(bx, by, 9, xs3, ys3, 50, 0, 0, 50);
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(xs2[i], xs3[i], 1e-4);
}

}  // namespace
