/*
 * Stores three diagonals as arrays indexed by row, solves the system with one sweep down and one
 * back up, and prints the full square as text. Get and Set turn a (row, col) pair into one of the
 * arrays, and ToDisplayString reads through Get and passes each element to FormatNumberItem.
 */
#include "playfield/tri_diagonal_matrix.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "platform/float_text.h"

namespace brenvik {

TriDiagonalMatrixF::TriDiagonalMatrixF(int n) {
    if (n < 0) throw std::invalid_argument("The matrix size cannot be negative.");
    // N() is the size of A alone, so B and C must keep the same length: the other methods index
    // all three by it.
    A.assign(static_cast<size_t>(n), 0.0f);
    B.assign(static_cast<size_t>(n), 0.0f);
    C.assign(static_cast<size_t>(n), 0.0f);
}

// Rows outside the matrix have no storage; (0, -1) and (N - 1, N) address A[0] and C[N - 1].
float TriDiagonalMatrixF::Get(int row, int col) const {
    if (row < 0 || row >= N()) throw std::out_of_range("The row is outside the matrix.");
    const auto r = static_cast<size_t>(row);
    if (col == row + 1) return C[r];
    if (col == row - 1) return A[r];
    if (col == row) return B[r];
    return 0;
}

void TriDiagonalMatrixF::Set(int row, int col, float value) {
    if (row < 0 || row >= N()) throw std::out_of_range("The row is outside the matrix.");
    const auto r = static_cast<size_t>(row);
    // An element off the diagonals raises even when value is 0: with N = 3, Set(0, 2, 0) throws
    // while Get(0, 2) returns 0.
    if (col == row + 1)
        C[r] = value;
    else if (col == row - 1)
        A[r] = value;
    else if (col == row)
        B[r] = value;
    else
        throw std::invalid_argument("Only the main, super, and sub diagonals can be set.");
}

std::vector<float> TriDiagonalMatrixF::Solve(const std::vector<float>& d) const {
    const size_t n = static_cast<size_t>(N());
    if (d.size() != n)
        throw std::invalid_argument("The input d is not the same size as this matrix.");
    if (n == 0) return {};
    std::vector<float> cPrime(n), dPrime(n), x(n);
    cPrime[0] = C[0] / B[0];
    dPrime[0] = d[0] / B[0];
    for (size_t i = 1; i < n; ++i) {
        const float m = B[i] - cPrime[i - 1] * A[i];
        cPrime[i] = C[i] / m;
        dPrime[i] = (d[i] - dPrime[i - 1] * A[i]) / m;
    }
    x[n - 1] = dPrime[n - 1];
    // The test decrements i before the body runs, so the first row here is n - 2, row 0 is
    // included and n = 1 skips the loop.
    for (size_t i = n - 1; i-- > 0;) x[i] = dPrime[i] - cPrime[i] * x[i + 1];
    return x;
}

std::string FormatNumberItem(float value, const std::string& fmt) {
    // fmt: [",width"][":kind precision"], as in a composite format item.
    int width = 0;
    std::string kindAndPrecision;
    size_t pos = 0;
    if (pos < fmt.size() && fmt[pos] == ',') {
        size_t end = fmt.find(':', pos);
        std::string w =
            fmt.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
        if (ec != std::errc() || p != w.data() + w.size() || w.empty())
            throw std::invalid_argument("Invalid format alignment: " + fmt);
        // With no ':' after the width, pos becomes npos, which skips the next block and leaves the
        // default kind G.
        pos = end;
    }
    if (pos != std::string::npos && pos < fmt.size()) {
        if (fmt[pos] != ':') throw std::invalid_argument("Invalid format item: " + fmt);
        kindAndPrecision = fmt.substr(pos + 1);
    }

    std::string text;
    char kind = kindAndPrecision.empty() ? 'G' : kindAndPrecision[0];
    int precision = -1;
    if (kindAndPrecision.size() > 1) {
        const std::string digits = kindAndPrecision.substr(1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        if (ec != std::errc() || p != digits.data() + digits.size() || precision > 99)
            throw std::invalid_argument("Invalid format precision: " + fmt);
    }
    // Precision stops at 99, so the longest text fits: a sign, 39 digits for the largest float, a
    // point and 99 decimals make 140 characters plus the terminator.
    char buf[160];
    switch (kind) {
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 2 : precision, value);
            text = buf;
            break;
        case 'E':
        case 'e':
            std::snprintf(buf, sizeof buf, kind == 'E' ? "%.*E" : "%.*e",
                          precision < 0 ? 6 : precision, value);
            text = buf;
            break;
        case 'G':
        case 'g':
            if (precision <= 0) {
                // Shortest text that reads back as the same float.
                text = ShortestFloatText(value);
            } else {
                std::snprintf(buf, sizeof buf, kind == 'G' ? "%.*G" : "%.*g", precision, value);
                text = buf;
            }
            break;
        default:
            throw std::invalid_argument("Unsupported number format: " + fmt);
    }
    // A positive width pads on the left, a negative one on the right, and longer text is never
    // cut: 3.14159 with ",8:F2" becomes four spaces and "3.14".
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    else if (-width > static_cast<int>(text.size()))
        text.append(static_cast<size_t>(-width) - text.size(), ' ');
    return text;
}

// Every row ends in a newline, the last one too, but the text for an empty matrix does not. That
// early return also means fmt is not checked when N is 0.
std::string TriDiagonalMatrixF::ToDisplayString(const std::string& fmt,
                                                const std::string& prefix) const {
    const int n = N();
    if (n == 0) return prefix + "0x0 Matrix";
    std::string out;
    for (int row = 0; row < n; ++row) {
        out += prefix;
        for (int col = 0; col < n; ++col) {
            if (col > 0) out += ", ";
            out += FormatNumberItem(Get(row, col), fmt);
        }
        out += '\n';
    }
    return out;
}

}  // namespace brenvik
