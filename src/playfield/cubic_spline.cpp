/*
 * Fits a smooth curve of cubic pieces through knots and reads values or slopes off it. Fit solves
 * a tri-diagonal system for the slope at each knot and turns those slopes into two coefficients
 * per interval, a and b. Eval and EvalSlope then walk the intervals in step with their ascending
 * inputs through FindInterval, which keeps its place in _lastIndex; that field belongs to the
 * object, so two evaluations of one spline must not overlap. FitParametric runs two such splines
 * over travelled distance, one for x and one for y.
 */
#include "playfield/cubic_spline.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "playfield/tri_diagonal_matrix.h"

namespace brenvik {
namespace {
std::string Num(float v) {
    return FormatNumberItem(v, "");
}

// Both NaN when either is; otherwise the unit vector, refusing ones too short to scale.
void NormalizeVector(float& dx, float& dy) {
    // A half-given tangent counts as not given: (1, NaN) leaves that end free.
    if (std::isnan(dx) || std::isnan(dy)) {
        dx = dy = CubicSpline::kNaN;
        return;
    }
    const float d = std::sqrt(dx * dx + dy * dy);
    // (3, 4) has length 5 and becomes (0.6, 0.8); (0, 0) has no direction and is refused.
    if (!(d > std::numeric_limits<float>::denorm_min()))
        throw std::invalid_argument("The input vector is too small to be normalized.");
    dx /= d;
    dy /= d;
}
}  // namespace

CubicSpline::CubicSpline(std::span<const float> x, std::span<const float> y, float startSlope,
                         float endSlope, bool debug) {
    Fit(x, y, startSlope, endSlope, debug);
}

void CubicSpline::Fit(std::span<const float> x, std::span<const float> y, float startSlope,
                      float endSlope, bool debug) {
    if (std::isinf(startSlope) || std::isinf(endSlope))
        throw std::invalid_argument("startSlope and endSlope cannot be infinity.");
    if (x.size() != y.size()) throw std::invalid_argument("x and y must have the same length.");
    if (x.size() < 2) throw std::invalid_argument("At least two knots are needed to fit a spline.");

    xOrig.assign(x.begin(), x.end());
    yOrig.assign(y.begin(), y.end());
    const size_t n = x.size();
    // One equation per knot; the unknowns are the slopes k there. Each interval width is used as a
    // divisor below, so x has to be strictly ascending.
    TriDiagonalMatrixF m(static_cast<int>(n));
    std::vector<float> r(n);

    // A free end has zero second derivative, which gives 2 k0 / dx + k1 / dx = 3 dy / dx^2. A
    // given slope instead becomes the right-hand side of a row with 1 on the diagonal.
    if (std::isnan(startSlope)) {
        const float dx = x[1] - x[0];
        m.C[0] = 1.0f / dx;
        m.B[0] = 2.0f * m.C[0];
        r[0] = 3 * (y[1] - y[0]) / (dx * dx);
    } else {
        m.B[0] = 1;
        r[0] = startSlope;
    }
    // Each inner row makes the second derivatives of the two neighbouring pieces agree at their
    // shared knot. With two knots the loop is skipped, and two free ends then yield a straight
    // line.
    for (size_t i = 1; i + 1 < n; ++i) {
        const float dx1 = x[i] - x[i - 1];
        const float dx2 = x[i + 1] - x[i];
        m.A[i] = 1.0f / dx1;
        m.C[i] = 1.0f / dx2;
        m.B[i] = 2.0f * (m.A[i] + m.C[i]);
        const float dy1 = y[i] - y[i - 1];
        const float dy2 = y[i + 1] - y[i];
        r[i] = 3 * (dy1 / (dx1 * dx1) + dy2 / (dx2 * dx2));
    }
    if (std::isnan(endSlope)) {
        const float dx = x[n - 1] - x[n - 2];
        m.A[n - 1] = 1.0f / dx;
        m.B[n - 1] = 2.0f * m.A[n - 1];
        r[n - 1] = 3 * (y[n - 1] - y[n - 2]) / (dx * dx);
    } else {
        m.B[n - 1] = 1;
        r[n - 1] = endSlope;
    }
    if (debug) std::printf("Tri-diagonal matrix:\n%s", m.ToDisplayString(":0.0000", "  ").c_str());

    const std::vector<float> k = m.Solve(r);
    a.assign(n - 1, 0.0f);
    b.assign(n - 1, 0.0f);
    // Knots (0, 0), (1, 1), (2, 0) with free ends give k = 1.5, 0, -1.5, so a = 0.5, 1 and b = 1,
    // 0.5.
    for (size_t i = 1; i < n; ++i) {
        const float dx = x[i] - x[i - 1];
        const float dy = y[i] - y[i - 1];
        a[i - 1] = k[i - 1] * dx - dy;
        b[i - 1] = -k[i] * dx + dy;
    }
}

int CubicSpline::FindInterval(float x) {
    // The test is against the start of the current interval, not the previous input, so an input
    // below the first knot is refused as well.
    if (x < xOrig[static_cast<size_t>(_lastIndex)])
        throw std::invalid_argument("The X values to evaluate must be sorted.");
    const int n = static_cast<int>(xOrig.size());
    while (_lastIndex < n - 2 && x > xOrig[static_cast<size_t>(_lastIndex) + 1]) ++_lastIndex;
    // An x equal to an inner knot stays in the interval before it. With knots 0, 1, 2, both 1.5
    // and 5 land in interval 1; for 5 that means t = 4, an extrapolation.
    return _lastIndex;
}

std::vector<float> CubicSpline::Eval(std::span<const float> x, bool debug) {
    if (a.empty()) throw std::logic_error("Fit must be called before you can evaluate.");
    std::vector<float> y(x.size());
    _lastIndex = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const auto j = static_cast<size_t>(FindInterval(x[i]));
        const float dx = xOrig[j + 1] - xOrig[j];
        const float t = (x[i] - xOrig[j]) / dx;
        // A straight line between the knots plus a bend that vanishes at t = 0 and t = 1, so the
        // knots are met exactly. In the example at Fit, x = 0.5 gives 0.5 + 0.25 * 0.75 = 0.6875.
        y[i] = (1 - t) * yOrig[j] + t * yOrig[j + 1] + t * (1 - t) * (a[j] * (1 - t) + b[j] * t);
        if (debug) std::printf("xs = %s, j = %zu, t = %s\n", Num(x[i]).c_str(), j, Num(t).c_str());
    }
    return y;
}

std::vector<float> CubicSpline::EvalSlope(std::span<const float> x, bool debug) {
    if (a.empty()) throw std::logic_error("Fit must be called before you can evaluate.");
    std::vector<float> qPrime(x.size());
    _lastIndex = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const auto j = static_cast<size_t>(FindInterval(x[i]));
        const float dx = xOrig[j + 1] - xOrig[j];
        const float dy = yOrig[j + 1] - yOrig[j];
        const float t = (x[i] - xOrig[j]) / dx;
        // The derivative of the formula in Eval, divided by dx because t runs from 0 to 1 over the
        // interval. At t = 0 it reduces to (dy + a) / dx, the slope solved for that knot.
        qPrime[i] = dy / dx + (1 - 2 * t) * (a[j] * (1 - t) + b[j] * t) / dx +
                    t * (1 - t) * (b[j] - a[j]) / dx;
        if (debug)
            std::printf("[%zu]: xs = %s, j = %zu, t = %s\n", i, Num(x[i]).c_str(), j,
                        Num(t).c_str());
    }
    return qPrime;
}

std::vector<float> CubicSpline::FitAndEval(std::span<const float> x, std::span<const float> y,
                                           std::span<const float> xs, float startSlope,
                                           float endSlope, bool debug) {
    Fit(x, y, startSlope, endSlope, debug);
    return Eval(xs, debug);
}

std::vector<float> CubicSpline::Compute(std::span<const float> x, std::span<const float> y,
                                        std::span<const float> xs, float startSlope, float endSlope,
                                        bool debug) {
    CubicSpline spline;
    return spline.FitAndEval(x, y, xs, startSlope, endSlope, debug);
}

void CubicSpline::FitParametric(std::span<const float> x, std::span<const float> y,
                                int nOutputPoints, std::vector<float>& xs, std::vector<float>& ys,
                                float firstDx, float firstDy, float lastDx, float lastDy) {
    if (x.size() != y.size()) throw std::invalid_argument("x and y must have the same length.");
    if (nOutputPoints < 1) throw std::invalid_argument("nOutputPoints must be at least 1.");
    const size_t n = x.size();
    // Distance travelled serves as the common parameter, as it keeps growing even where x or y
    // turns back. Points (0, 0), (3, 4), (3, 10) give 0, 5, 11, and three output points are then
    // taken at 0, 5.5 and 11.
    std::vector<float> dists(n, 0.0f);
    for (size_t i = 1; i < n; ++i) {
        const float dx = x[i] - x[i - 1];
        const float dy = y[i] - y[i - 1];
        dists[i] = dists[i - 1] + std::sqrt(dx * dx + dy * dy);
    }
    const float totalDist = n ? dists[n - 1] : 0.0f;
    // One output point gives an infinite step, which turns given end slopes into 0.
    const float dt = totalDist / static_cast<float>(nOutputPoints - 1);
    std::vector<float> times(static_cast<size_t>(nOutputPoints), 0.0f);
    // Repeated adding may round the last time slightly past the total distance; Eval accepts that
    // by extending the last interval.
    for (size_t i = 1; i < times.size(); ++i) times[i] = times[i - 1] + dt;

    NormalizeVector(firstDx, firstDy);
    NormalizeVector(lastDx, lastDy);

    CubicSpline xSpline;
    xs = xSpline.FitAndEval(dists, x, times, firstDx / dt, lastDx / dt);
    CubicSpline ySpline;
    ys = ySpline.FitAndEval(dists, y, times, firstDy / dt, lastDy / dt);
}

}  // namespace brenvik
