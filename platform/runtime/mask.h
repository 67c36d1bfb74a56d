#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

// Display masks, as grids, edit masks and String(value, mask) apply them.
//
// Numbers: "0", "0.00", "0.##", "0.####", "#,##0.00", "####.####", ... A '0' is a digit always
// shown, '#' a digit shown when needed, ',' in the integer part groups thousands, '.' the point,
// which stays even when no decimal follows ("0.##" shows 12 as "12." and 0 as "0."); '%'
// multiplies by 100. Other characters, "quoted texts" and \-escaped characters are literal; those
// before the first digit sign lead, all others follow the number. Up to four sections separated
// by ';' give positive;negative;zero;null (a negative section shows the magnitude). The value is
// rounded half away from zero on its shortest decimal form (2.675 -> "2.68", 1.005 -> "1.01");
// a value that rounds to zero carries no minus sign.
// Dates and times: yyyy, yy, mm, m, dd, d, hh, h, mm or m after an hour (minutes), ss, s, f..ffffff
// (fraction of a second), literals as above ("yyyy-mm-dd", "yyyy.mm.dd", "hh:mm:ss").
// "[General]" (any case) or an empty mask gives String(v). A null shows as "" (or the null
// section). A number mask without any digit sign on a number, and a mask on a string or
// boolean, give String(v).
std::string format(const Value& v, std::string_view mask);

// The runtime's String(value, mask): same as format.
inline std::string String(const Value& v, std::string_view mask) {
    return format(v, mask);
}

// x rounded half away from zero at `decimals` places (negative: tens, hundreds, ...), on the
// shortest decimal form of x: round_half_away(2.675, 2) == 2.68. Non-finite values come back
// unchanged.
double round_half_away(double x, int decimals);

}  // namespace rt
