// Price units and number texts.

#include <string>

#include "platform/grid/reports/report_pages.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/mask.h"
#include "platform/siblings/functions.h"

namespace sib {

double unit_factor(std::string_view unit) {
    if (unit == "吨") return 1;
    if (unit == "千克") return 1000;
    if (unit == "克") return 1000000;
    if (unit == "毫克") return 1000000000;
    return 1;
}

double getvalfunit(std::string_view unit_a, std::string_view unit_b) {
    return unit_factor(unit_b) / unit_factor(unit_a);
}

std::string getdecstr(const rt::Value& value, int decimals) {
    if (value.is_null() || !value.is_number()) return {};
    return getdecstr(value.as_double(), decimals);
}

std::string getdecstr(double value, int decimals) {
    std::string mask = "0";
    if (decimals > 0) mask += "." + std::string(static_cast<size_t>(decimals), '0');
    return rt::format(rt::Value(value), mask);
}

std::string getlenstr(std::string_view text, int width) {
    // The tab after the field takes at least one column of it.
    if (width <= 1) return {};
    const size_t field = static_cast<size_t>(width - 1);
    std::string out = rt::gbk_left(text, field);
    const size_t len = rt::gbk_length(out);
    if (len < field) out.append(field - len, ' ');
    return out;
}

int getpageandpagecount(std::string_view text, int& page, int& pagecount) {
    int64_t p = 0;
    int64_t n = 0;
    if (!dw::parse_page_text(text, p, n)) return -1;
    page = static_cast<int>(p);
    pagecount = static_cast<int>(n);
    return 1;
}

}  // namespace sib
