#pragma once
// TriDiagonalMatrixF: a square matrix whose only non-zero elements lie on the main diagonal
// (B), the one above it (C) and the one below it (A), solved in linear time.
//
// A[i] is the element at (i, i - 1), so A[0] is never read; C[i] is the element at (i, i + 1),
// so C[N - 1] is never read either. Errors are raised as std::invalid_argument unless noted.
#include <string>
#include <vector>

namespace brenvik {

class TriDiagonalMatrixF {
  public:
    std::vector<float> A;  // sub-diagonal
    std::vector<float> B;  // main diagonal
    std::vector<float> C;  // super-diagonal

    TriDiagonalMatrixF() = default;
    // An n x n matrix of zeros.
    explicit TriDiagonalMatrixF(int n);

    int N() const { return static_cast<int>(A.size()); }

    // The element at (row, col): 0 off the three diagonals. A row outside the matrix raises
    // std::out_of_range.
    float Get(int row, int col) const;
    // Sets an element of one of the three diagonals; anything else raises.
    void Set(int row, int col, float value);
    float operator()(int row, int col) const { return Get(row, col); }

    // Solves M x = d (Thomas algorithm); d must have N elements.
    std::vector<float> Solve(const std::vector<float>& d) const;

    // One line per row: prefix, then the row's N elements separated by ", ", each written with
    // the format item "{0" + fmt + "}" (fmt as ",width" and/or ":F2", ":E3", ":G", "" ...).
    std::string ToDisplayString(const std::string& fmt = "", const std::string& prefix = "") const;
};

// Formats one number the way a "{0<fmt>}" format item does (see ToDisplayString). Unknown
// format specifiers raise std::invalid_argument.
std::string FormatNumberItem(float value, const std::string& fmt);

}  // namespace brenvik
