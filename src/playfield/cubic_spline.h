#pragma once
// CubicSpline: an interpolating cubic spline through knots (x ascending, y), with natural ends
// or given end slopes, and a parametric fit that smooths a 2D path by its chord length.
//
// One object holds one fit. Errors are raised as std::invalid_argument (bad input) or
// std::logic_error (evaluating before fitting). Debug output goes to stdout.
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace brenvik {

class CubicSpline {
  public:
    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    // Per-interval coefficients and the fitted knots; empty until fitted.
    std::vector<float> a;
    std::vector<float> b;
    std::vector<float> xOrig;
    std::vector<float> yOrig;
    // The interval reached by the evaluation in progress.
    int _lastIndex = 0;

    CubicSpline() = default;
    // Fits at once.
    CubicSpline(std::span<const float> x, std::span<const float> y, float startSlope = kNaN,
                float endSlope = kNaN, bool debug = false);

    // Fits through (x[i], y[i]); a NaN slope leaves that end free (natural).
    void Fit(std::span<const float> x, std::span<const float> y, float startSlope = kNaN,
             float endSlope = kNaN, bool debug = false);
    // Values at x (ascending); beyond the last knot the last interval is extended.
    std::vector<float> Eval(std::span<const float> x, bool debug = false);
    // Slopes at x (ascending).
    std::vector<float> EvalSlope(std::span<const float> x, bool debug = false);
    std::vector<float> FitAndEval(std::span<const float> x, std::span<const float> y,
                                  std::span<const float> xs, float startSlope = kNaN,
                                  float endSlope = kNaN, bool debug = false);
    static std::vector<float> Compute(std::span<const float> x, std::span<const float> y,
                                      std::span<const float> xs, float startSlope = kNaN,
                                      float endSlope = kNaN, bool debug = false);

    // Samples nOutputPoints points, evenly spaced along the path's chord length, of splines of
    // x and of y over that length. The end tangents are directions (normalised here); NaN
    // leaves an end free.
    static void FitParametric(std::span<const float> x, std::span<const float> y, int nOutputPoints,
                              std::vector<float>& xs, std::vector<float>& ys, float firstDx = kNaN,
                              float firstDy = kNaN, float lastDx = kNaN, float lastDy = kNaN);

  private:
    // Moves _lastIndex on to the interval holding x and returns it.
    int FindInterval(float x);
};

}  // namespace brenvik
