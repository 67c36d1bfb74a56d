#include "platform/grid/render/page_setup.h"

#include <utility>

namespace dw::render {

Units Units::of(const Definition& d) {
    Units u;
    switch (d.settings.get_long("units", 0)) {
        case 1:
            u.x_inch = u.y_inch = 1.0 / 96.0;
            break;
        case 2:
            u.x_inch = u.y_inch = 1.0 / 1000.0;
            break;
        case 3:
            u.x_inch = u.y_inch = 1.0 / 2540.0;
            break;
        default:
            break;
    }
    return u;
}

PageSetup PageSetup::of(const Definition& d) {
    PageSetup s;
    s.units = Units::of(d);
    s.paper_code = static_cast<int>(d.settings.get_long("print.paper.size", 0));
    constexpr double mm = 1.0 / 25.4;
    switch (s.paper_code) {
        case 1:
            s.paper_width = 8.5, s.paper_height = 11.0;
            break;
        case 5:
            s.paper_width = 8.5, s.paper_height = 14.0;
            break;
        case 8:
            s.paper_width = 297 * mm, s.paper_height = 420 * mm;
            break;
        case 11:
            s.paper_width = 148 * mm, s.paper_height = 210 * mm;
            break;
        case 13:
            s.paper_width = 182 * mm, s.paper_height = 257 * mm;
            break;
        default:
            s.paper_width = 210 * mm, s.paper_height = 297 * mm;
            break;
    }
    s.landscape = d.settings.get_long("print.orientation", 0) == 1;
    if (s.landscape) std::swap(s.paper_width, s.paper_height);
    s.margin_left = static_cast<double>(d.settings.get_long("print.margin.left", 0));
    s.margin_right = static_cast<double>(d.settings.get_long("print.margin.right", 0));
    s.margin_top = static_cast<double>(d.settings.get_long("print.margin.top", 0));
    s.margin_bottom = static_cast<double>(d.settings.get_long("print.margin.bottom", 0));
    return s;
}

}  // namespace dw::render
