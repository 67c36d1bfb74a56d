#pragma once

// Decimal digit strings shared by the runtime's number texts (String) and display masks.
// Internal to platform/runtime.

#include <cstdint>
#include <string>

namespace rt::detail {

// A non-negative decimal number with its sign kept apart: the value is 0.<digits> x 10^point,
// i.e. `point` digits stand before the decimal point. `digits` has no leading or trailing zeros;
// zero is an empty `digits` (and is never negative).
// Thread contract: a plain value type.
struct DecimalDigits {
    std::string digits;
    int point = 0;
    bool negative = false;

    bool is_zero() const { return digits.empty(); }
    // Digits before the point ("" for a value below 1).
    std::string integer_digits() const;
    // Digits after the point, with the leading zeros, without trailing zeros.
    std::string fraction_digits() const;
};

// x in its shortest round-trip form, limited to 15 significant digits (the runtime's precision,
// which also drops the noise of binary arithmetic: 0.1 + 0.2 gives "3", point 0). x is finite.
DecimalDigits decimal_digits(double x);
DecimalDigits decimal_digits(int64_t n);

// Rounds half away from zero so that at most `decimals` digits follow the point.
void round_digits(DecimalDigits& d, int decimals);

double to_double(const DecimalDigits& d);

}  // namespace rt::detail
