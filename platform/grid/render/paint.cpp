#include "platform/grid/render/paint.h"

#include <QPaintDevice>
#include <algorithm>

namespace dw::render {

// Units of the layout to device pixels, with the margins.
struct PagePainter::Scale {
    DeviceScale device;
    double left = 0, top = 0;  // the margins, in units
    QRectF rect(double x, double y, double w, double h) const {
        return QRectF((left + x) * device.sx, (top + y) * device.sy, w * device.sx, h * device.sy);
    }
    QPointF point(double x, double y) const {
        return QPointF((left + x) * device.sx, (top + y) * device.sy);
    }
};

PagePainter::PagePainter(const PageLayout& layout) : layout_(layout) {
    install_fonts();
    grid_lines_ = shows_grid_lines(layout.grid().definition());
}

PagePainter::~PagePainter() = default;

void PagePainter::set_log(PaintLog* log) {
    log_ = log;
    for (auto& [g, painter] : painters_) painter->set_log(log);
}

ObjectPainter& PagePainter::painter_of(const Grid& g) {
    auto it = painters_.find(&g);
    if (it != painters_.end()) return *it->second;
    auto painter = std::make_unique<ObjectPainter>(layout_.evaluator(g));
    painter->set_grid_lines(grid_lines_);
    painter->set_log(log_);
    return *painters_.emplace(&g, std::move(painter)).first->second;
}

void PagePainter::paint(QPainter& p, int64_t page, double dpi_x, double dpi_y) {
    const LaidPage& lp = layout_.page(page);
    const PageSetup& setup = layout_.setup();
    Scale sc;
    sc.device.sx = setup.units.x_inch * dpi_x;
    sc.device.sy = setup.units.y_inch * dpi_y;
    sc.left = setup.margin_left;
    sc.top = setup.margin_top;
    const double device_dpi = p.device() ? p.device()->logicalDpiY() : dpi_y;
    sc.device.point_scale = device_dpi > 0 ? dpi_y / device_dpi : 1.0;

    // Every grid with a strip on the page stands on it, also one that shows no row there (a
    // nested report's header or summary).
    const Grid* last = nullptr;
    for (const Strip& s : lp.strips) {
        if (s.grid == last) continue;
        last = s.grid;
        layout_.evaluator(*s.grid).set_page(
            PageContext{page, layout_.page_count(), lp.rows_of(s.grid)});
    }
    // The grid's background inside the margins.
    const Definition& d = layout_.grid().definition();
    if (auto c = colour(static_cast<long>(d.settings.get_long("color", 16777215)));
        c && *c != QColor(255, 255, 255)) {
        p.fillRect(sc.rect(0, 0, setup.body_width(), setup.body_height()), *c);
    }
    for (const Strip& s : lp.strips) paint_strip(p, s, sc, lp.slice);
}

void PagePainter::paint_strip(QPainter& p, const Strip& s, const Scale& sc, const Slice& slice) {
    if (s.height <= 0 && s.kind != BandKind::Background && s.kind != BandKind::Foreground) return;
    ObjectPainter& painter = painter_of(*s.grid);
    const double body_width = layout_.setup().body_width();
    painter.paint_band(p, layout_.band_color(*s.grid, s.kind, s.level),
                       sc.rect(s.x, s.y, body_width - s.x, s.height));
    const bool frame = s.kind == BandKind::Background || s.kind == BandKind::Foreground;
    painter.set_grid_lines(grid_lines_ && !frame);
    // The parts of the grid's width on the page: the repeated columns where they stand, then
    // the page's slice after them. A grid that fits its page is one part.
    struct Part {
        double from, to, at;
    };
    const bool across = layout_.across() > 1;
    Part parts[2];
    int count = 0;
    if (slice.fixed > 0) parts[count++] = Part{0, slice.fixed, 0};
    parts[count++] = Part{slice.from, slice.to, slice.fixed};
    for (int k = 0; k < count; ++k) {
        const Part& part = parts[k];
        p.save();
        p.setClipRect(sc.rect(part.at, s.y, part.to - part.from + (across ? 0 : 1), s.height));
        // The band's own top left corner: the strip shows the band from its `top`.
        const QPointF band = sc.point(s.x + part.at - part.from, s.y - s.top);
        const double band_height = s.height * sc.device.sy;
        for (const Element* e : layout_.objects(*s.grid, s.kind, s.level)) {
            const bool line = iequals(e->kind, "line");
            double y = static_cast<double>(
                line ? std::min(e->props.get_long("y1"), e->props.get_long("y2"))
                     : e->props.get_long("y"));
            if (!frame && (y < s.top || y >= s.top + s.height)) continue;
            if (across) {
                // Only what reaches into the part.
                const double left =
                    s.x + static_cast<double>(
                              line ? std::min(e->props.get_long("x1"), e->props.get_long("x2"))
                                   : e->props.get_long("x"));
                const double right =
                    line ? s.x + static_cast<double>(
                                     std::max(e->props.get_long("x1"), e->props.get_long("x2")))
                         : left + static_cast<double>(e->props.get_long("width"));
                if (right <= part.from || left >= part.to) continue;
            }
            painter.paint(p, *e, s.row, QPointF(band.x(), band.y()), band_height, sc.device);
        }
        p.restore();
    }
}

}  // namespace dw::render
