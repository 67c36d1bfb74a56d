#include "platform/grid/render/paint.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace dw::render {

namespace {

constexpr const char* kCjkFallback = "Noto Sans CJK SC";

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The face to ask Qt for, and its fallbacks.
QStringList families(const std::string& face) {
    if (face.empty() || iequals(face, "arial")) return {"Liberation Sans", kCjkFallback};
    if (face == "宋体") return {"Noto Serif CJK SC", kCjkFallback};
    if (face == "楷体") return {"AR PL UKai CN", kCjkFallback};
    return {qs(face), kCjkFallback};
}

Qt::PenStyle pen_style(long long style) {
    switch (style) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

Qt::BrushStyle brush_style(long long hatch) {
    switch (hatch) {
        case 0:
            return Qt::HorPattern;
        case 1:
            return Qt::BDiagPattern;
        case 2:
            return Qt::VerPattern;
        case 3:
            return Qt::CrossPattern;
        case 4:
            return Qt::FDiagPattern;
        case 5:
            return Qt::DiagCrossPattern;
        case 7:
            return Qt::NoBrush;
        default:
            return Qt::SolidPattern;
    }
}

}  // namespace

void install_fonts() {
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitutions("Arial", {"Liberation Sans", kCjkFallback});
    QFont::insertSubstitutions(QString::fromUtf8("宋体"), {"Noto Serif CJK SC", kCjkFallback});
    QFont::insertSubstitutions(QString::fromUtf8("楷体"), {"AR PL UKai CN", kCjkFallback});
}

std::optional<QColor> colour(long value) {
    switch (value) {
        case 536870912:
            return std::nullopt;
        case 33554432:
            return QColor(0, 0, 0);
        case 67108864:
            return QColor(192, 192, 192);
        case 1073741824:
            return QColor(255, 255, 255);
        default:
            break;
    }
    if (value < 0) return std::nullopt;
    return QColor(static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
                  static_cast<int>((value >> 16) & 0xff));
}

// Units of the layout to device pixels, with the margins.
struct PagePainter::Scale {
    double sx = 1, sy = 1;  // device pixels per unit
    double left = 0, top = 0;
    double point_scale = 1;  // device points per font point
    QRectF rect(double x, double y, double w, double h) const {
        return QRectF((left + x) * sx, (top + y) * sy, w * sx, h * sy);
    }
    QPointF point(double x, double y) const { return QPointF((left + x) * sx, (top + y) * sy); }
};

PagePainter::PagePainter(const PageLayout& layout) : layout_(layout) {
    install_fonts();
    const Definition& d = layout.grid().definition();
    long long lines = d.settings.get_long("grid.lines", 0);
    grid_lines_ = d.settings.get_long("processing", 0) == 1 && (lines == 0 || lines == 2);
}

QFont PagePainter::font_of(const Element& e, ReportEvaluator& ev, int64_t row, double point_scale) {
    bool fixed = true;
    for (const auto& [name, v] : e.props.items()) {
        if (name.size() > 5 && iequals(std::string_view(name).substr(0, 5), "font.") &&
            v.has_expression())
            fixed = false;
    }
    if (fixed && fonts_scale_ == point_scale) {
        if (auto it = fonts_.find(&e); it != fonts_.end()) return it->second;
    }
    QFont f;
    f.setFamilies(families(ev.property(e, "font.face", row, "Arial")));
    long long h = ev.number_property(e, "font.height", row, -9);
    if (h < 0)
        f.setPointSizeF(static_cast<double>(-h) * point_scale);
    else if (h > 0)  // in the definition's units down
        f.setPointSizeF(static_cast<double>(h) * layout_.setup().units.y_inch * 72.0 * point_scale);
    else
        f.setPointSizeF(9 * point_scale);
    int weight = static_cast<int>(
        std::clamp<long long>(ev.number_property(e, "font.weight", row, 400), 100, 900));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(ev.number_property(e, "font.italic", row, 0) != 0);
    f.setUnderline(ev.number_property(e, "font.underline", row, 0) != 0);
    f.setStrikeOut(ev.number_property(e, "font.strikethrough", row, 0) != 0);
    if (fixed) {
        if (fonts_scale_ != point_scale) {
            fonts_.clear();
            fonts_scale_ = point_scale;
        }
        fonts_.emplace(&e, f);
    }
    return f;
}

void PagePainter::paint(QPainter& p, int64_t page, double dpi_x, double dpi_y) {
    const LaidPage& lp = layout_.page(page);
    const PageSetup& setup = layout_.setup();
    Scale sc;
    sc.sx = setup.units.x_inch * dpi_x;
    sc.sy = setup.units.y_inch * dpi_y;
    sc.left = setup.margin_left;
    sc.top = setup.margin_top;
    double device_dpi = p.device() ? p.device()->logicalDpiY() : dpi_y;
    sc.point_scale = device_dpi > 0 ? dpi_y / device_dpi : 1.0;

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
    for (const Strip& s : lp.strips) paint_strip(p, s, sc);
}

void PagePainter::paint_strip(QPainter& p, const Strip& s, const Scale& sc) {
    if (s.height <= 0 && s.kind != BandKind::Background && s.kind != BandKind::Foreground) return;
    ReportEvaluator& ev = layout_.evaluator(*s.grid);
    if (auto c = colour(layout_.band_color(*s.grid, s.kind, s.level))) {
        p.fillRect(sc.rect(s.x, s.y, layout_.setup().body_width() - s.x, s.height), *c);
    }
    p.save();
    p.setClipRect(sc.rect(0, s.y, layout_.setup().body_width() + 1, s.height));
    for (const Element* e : layout_.objects(*s.grid, s.kind, s.level)) {
        double y = static_cast<double>(
            iequals(e->kind, "line") ? std::min(e->props.get_long("y1"), e->props.get_long("y2"))
                                     : e->props.get_long("y"));
        if (s.kind != BandKind::Background && s.kind != BandKind::Foreground &&
            (y < s.top || y >= s.top + s.height))
            continue;
        paint_object(p, s, *e, ev, sc);
    }
    p.restore();
}

void PagePainter::paint_object(QPainter& p, const Strip& s, const Element& e, ReportEvaluator& ev,
                               const Scale& sc) {
    const int64_t row = s.row;
    if (ev.property(e, "visible", row, "1") == "0") return;
    const double dy = s.y - s.top;
    auto num = [&](std::string_view name, long long fallback = 0) {
        return static_cast<double>(ev.number_property(e, name, row, fallback));
    };
    auto pen_of = [&]() {
        auto c = colour(static_cast<long>(num("pen.color", 0)));
        if (!c) return QPen(Qt::NoPen);
        QPen pen(*c);
        pen.setStyle(pen_style(static_cast<long long>(num("pen.style", 0))));
        pen.setWidthF(std::max(1.0, num("pen.width", 1) * sc.sx));
        return pen;
    };
    const std::string& kind = e.kind;
    if (iequals(kind, "line")) {
        p.setPen(pen_of());
        p.drawLine(sc.point(s.x + num("x1"), dy + num("y1")),
                   sc.point(s.x + num("x2"), dy + num("y2")));
        return;
    }
    QRectF r = sc.rect(s.x + num("x"), dy + num("y"), num("width"), num("height"));
    if (iequals(kind, "rectangle") || iequals(kind, "ellipse") || iequals(kind, "roundrectangle")) {
        p.setPen(pen_of());
        auto c = colour(static_cast<long>(num("brush.color", 16777215)));
        p.setBrush(c ? QBrush(*c, brush_style(static_cast<long long>(num("brush.hatch", 6))))
                     : QBrush(Qt::NoBrush));
        if (iequals(kind, "ellipse"))
            p.drawEllipse(r);
        else if (iequals(kind, "roundrectangle"))
            p.drawRoundedRect(r, num("ellipsewidth") * sc.sx, num("ellipseheight") * sc.sy);
        else
            p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        return;
    }
    const bool is_text =
        iequals(kind, "text") || iequals(kind, "column") || iequals(kind, "compute");
    if (!is_text) return;

    // Background: mode 1 (and no mode) is transparent.
    if (ev.property(e, "background.mode", row, "1") != "1") {
        if (auto c = colour(static_cast<long>(num("background.color", 536870912))))
            p.fillRect(r, *c);
    }
    const QColor thin_grey(128, 128, 128);
    if (grid_lines_ && s.kind != BandKind::Background && s.kind != BandKind::Foreground) {
        QPen pen(thin_grey);
        pen.setWidthF(std::max(1.0, sc.sx * 0.5));
        p.setPen(pen);
        p.drawRect(sc.rect(s.x + num("x"), s.y, num("width"), s.height));
    }
    QPen border_pen(QColor(0, 0, 0));
    border_pen.setWidthF(std::max(1.0, sc.sx * 0.5));
    switch (static_cast<int>(num("border", 0))) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
            p.setPen(border_pen);
            p.drawRect(r);
            break;
        case 4:
            p.setPen(border_pen);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        default:
            break;
    }
    auto text_colour = colour(static_cast<long>(num("color", 0)));
    if (iequals(kind, "column") && e.props.has("checkbox.on")) {
        long long id = e.props.get_long("id", 0);
        const Grid& g = ev.grid();
        if (row >= 1 && row <= g.RowCount() && id > 0) {
            bool on = rt::String(g.GetItem(static_cast<long>(row), static_cast<int>(id))) ==
                      e.props.get("checkbox.on");
            double side = std::min(r.width(), r.height()) * 0.6;
            QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
            p.setPen(QPen(text_colour.value_or(QColor(0, 0, 0))));
            p.drawRect(box);
            if (on) {
                p.drawLine(QPointF(box.left() + side * 0.2, box.center().y()),
                           QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2));
                p.drawLine(QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2),
                           QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
            }
        }
        return;
    }
    std::string text = ev.display_text(e, row);
    if (text.empty() || !text_colour) return;
    // CR LF inside a text breaks the line.
    QString qt = qs(text);
    qt.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    int flags = Qt::AlignVCenter;
    switch (static_cast<int>(num("alignment", 0))) {
        case 1:
            flags |= Qt::AlignRight;
            break;
        case 2:
            flags |= Qt::AlignHCenter;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    p.setFont(font_of(e, ev, row, sc.point_scale));
    p.setPen(*text_colour);
    QRectF inner = r.adjusted(2 * sc.sx, 0, -2 * sc.sx, 0);
    p.drawText(inner, flags, qt);
}

}  // namespace dw::render
