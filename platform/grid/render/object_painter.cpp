#include "platform/grid/render/object_painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/runtime/value.h"

namespace dw::render {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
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

bool is_line(const Element& e) {
    return iequals(e.kind, "line");
}

bool is_shape(const Element& e) {
    return iequals(e.kind, "rectangle") || iequals(e.kind, "ellipse") ||
           iequals(e.kind, "roundrectangle");
}

bool is_text(const Element& e) {
    return iequals(e.kind, "text") || iequals(e.kind, "column") || iequals(e.kind, "compute");
}

const QColor kShadow(128, 128, 128);
const QColor kLight(255, 255, 255);
const QColor kBlack(0, 0, 0);

}  // namespace

double DeviceScale::round(double v) {
    return std::floor(v + 0.5);
}

bool shows_grid_lines(const Definition& d) {
    const long long lines = d.settings.get_long("grid.lines", 0);
    return d.settings.get_long("processing", 0) == 1 && (lines == 0 || lines == 2);
}

ObjectPainter::ObjectPainter(ReportEvaluator& evaluator)
    : ev_(evaluator), units_(Units::of(evaluator.grid().definition())) {
    install_fonts();
}

double ObjectPainter::number(const Element& e, std::string_view name, int64_t row,
                             long long fallback) {
    return static_cast<double>(ev_.number_property(e, name, row, fallback));
}

std::optional<QColor> ObjectPainter::colour_of(const Element& e, std::string_view name, int64_t row,
                                               long long fallback) {
    return colour(static_cast<long>(ev_.number_property(e, name, row, fallback)), system_);
}

bool ObjectPainter::visible(const Element& object, int64_t row) {
    return ev_.property(object, "visible", row, "1") != "0";
}

QRectF ObjectPainter::rect(const Element& e, int64_t row, QPointF band, const DeviceScale& sc) {
    if (is_line(e)) {
        const QPointF a(band.x() + sc.across(number(e, "x1", row, 0)),
                        band.y() + sc.down(number(e, "y1", row, 0)));
        const QPointF b(band.x() + sc.across(number(e, "x2", row, 0)),
                        band.y() + sc.down(number(e, "y2", row, 0)));
        return QRectF(a, b).normalized();
    }
    return QRectF(band.x() + sc.across(number(e, "x", row, 0)),
                  band.y() + sc.down(number(e, "y", row, 0)), sc.across(number(e, "width", row, 0)),
                  sc.down(number(e, "height", row, 0)));
}

QFont ObjectPainter::font(const Element& e, int64_t row, double point_scale) {
    bool fixed = true;
    for (const auto& [name, v] : e.props.items()) {
        if (name.size() > 5 && iequals(std::string_view(name).substr(0, 5), "font.") &&
            v.has_expression())
            fixed = false;
    }
    if (fixed && fonts_scale_ == point_scale) {
        if (auto it = fonts_.find(&e); it != fonts_.end()) return it->second;
    }
    const long long h = ev_.number_property(e, "font.height", row, -9);
    double points = 9;
    if (h < 0)
        points = static_cast<double>(-h);
    else if (h > 0)  // in the definition's units down
        points = static_cast<double>(h) * units_.y_inch * 72.0;
    FontStyle style;
    style.weight = static_cast<int>(
        std::clamp<long long>(ev_.number_property(e, "font.weight", row, 400), 100, 900));
    style.italic = ev_.number_property(e, "font.italic", row, 0) != 0;
    style.underline = ev_.number_property(e, "font.underline", row, 0) != 0;
    style.strike_out = ev_.number_property(e, "font.strikethrough", row, 0) != 0;
    QFont f = make_font(ev_.property(e, "font.face", row, "Arial"), points * point_scale, style);
    if (fixed) {
        if (fonts_scale_ != point_scale) {
            fonts_.clear();
            fonts_scale_ = point_scale;
        }
        fonts_.emplace(&e, f);
    }
    return f;
}

void ObjectPainter::paint_band(QPainter& p, long colour_number, const QRectF& r) const {
    if (auto c = colour(colour_number, system_)) p.fillRect(r, *c);
}

void ObjectPainter::paint_border(QPainter& p, int border, const QRectF& r, double px) const {
    if (border < 1 || border > 6) return;
    // The frame stands inside the object's rectangle: its right and bottom lines on the last
    // pixels of the object.
    const QRectF f = r.adjusted(0, 0, -px, -px);
    auto pen = [&](const QColor& c) {
        QPen pn(c);
        pn.setWidthF(px);
        p.setPen(pn);
    };
    switch (border) {
        case 1:  // a box with a shadow along its right and bottom edges
            pen(kBlack);
            p.drawRect(f.adjusted(0, 0, -px, -px));
            pen(kShadow);
            p.drawLine(QPointF(f.left() + px, f.bottom()), f.bottomRight());
            p.drawLine(QPointF(f.right(), f.top() + px), f.bottomRight());
            break;
        case 2:
        case 3:
            pen(kBlack);
            p.drawRect(f);
            break;
        case 4:
            pen(kBlack);
            p.drawLine(f.bottomLeft(), f.bottomRight());
            break;
        case 5:
        case 6: {  // lowered: dark top and left, light bottom and right; raised the other way
            const bool lowered = border == 5;
            pen(lowered ? kShadow : kLight);
            p.drawLine(f.topLeft(), f.topRight());
            p.drawLine(f.topLeft(), f.bottomLeft());
            pen(lowered ? kLight : kShadow);
            p.drawLine(f.bottomLeft(), f.bottomRight());
            p.drawLine(f.topRight(), f.bottomRight());
            break;
        }
        default:
            break;
    }
}

void ObjectPainter::paint_check_box(QPainter& p, const QRectF& r, bool on,
                                    const QColor& pen) const {
    const double side = std::min(r.width(), r.height()) * 0.7;
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p.fillRect(box, kLight);
    p.setPen(QPen(pen));
    p.drawRect(box);
    if (!on) return;
    QPen tick(pen);
    tick.setWidthF(std::max(1.0, side / 7));
    p.setPen(tick);
    p.drawLine(QPointF(box.left() + side * 0.2, box.center().y()),
               QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2));
    p.drawLine(QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2),
               QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
}

void ObjectPainter::log(const Element& e, int64_t row, const QRectF& r, std::string text) {
    if (log_ == nullptr) return;
    log_->push_back(PaintedObject{&ev_.grid(), e.kind, e.name(), row, r, std::move(text)});
}

void ObjectPainter::paint(QPainter& p, const Element& e, int64_t row, QPointF band,
                          double band_height, const DeviceScale& sc) {
    const bool line = is_line(e), shape = is_shape(e), text_kind = is_text(e);
    if ((!line && !shape && !text_kind) || !visible(e, row)) return;
    const QRectF r = rect(e, row, band, sc);
    auto pen_of = [&]() {
        auto c = colour_of(e, "pen.color", row, 0);
        if (!c) return QPen(Qt::NoPen);
        QPen pen(*c);
        pen.setStyle(pen_style(static_cast<long long>(number(e, "pen.style", row, 0))));
        pen.setWidthF(std::max(1.0, sc.across(number(e, "pen.width", row, 1))));
        return pen;
    };
    if (line) {
        p.setPen(pen_of());
        p.drawLine(QPointF(band.x() + sc.across(number(e, "x1", row, 0)),
                           band.y() + sc.down(number(e, "y1", row, 0))),
                   QPointF(band.x() + sc.across(number(e, "x2", row, 0)),
                           band.y() + sc.down(number(e, "y2", row, 0))));
        log(e, row, r, {});
        return;
    }
    if (shape) {
        p.setPen(pen_of());
        auto c = colour_of(e, "brush.color", row, 16777215);
        p.setBrush(
            c ? QBrush(*c, brush_style(static_cast<long long>(number(e, "brush.hatch", row, 6))))
              : QBrush(Qt::NoBrush));
        if (iequals(e.kind, "ellipse"))
            p.drawEllipse(r);
        else if (iequals(e.kind, "roundrectangle"))
            p.drawRoundedRect(r, sc.across(number(e, "ellipsewidth", row, 0)),
                              sc.down(number(e, "ellipseheight", row, 0)));
        else
            p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        log(e, row, r, {});
        return;
    }

    // Background: mode 1 (and no mode) is transparent, any other mode opaque.
    if (ev_.property(e, "background.mode", row, "1") != "1") {
        if (auto c = colour_of(e, "background.color", row, 16777215)) p.fillRect(r, *c);
    }
    // Frames and grid lines are one pixel wide at 96 dpi, on every device.
    const double px = sc.snap ? 1.0 : std::max(1.0, sc.sx / (units_.x_inch * 96.0));
    if (grid_lines_) {
        QPen pen(kShadow);
        pen.setWidthF(px);
        p.setPen(pen);
        p.drawRect(QRectF(r.left(), band.y(), r.width(), band_height).adjusted(0, 0, -px, -px));
    }
    paint_border(p, static_cast<int>(number(e, "border", row, 0)), r, px);
    auto text_colour = colour_of(e, "color", row, 0);
    if (iequals(e.kind, "column") && e.props.has("checkbox.on")) {
        const Grid& g = ev_.grid();
        const long long id = e.props.get_long("id", 0);
        int column = id > 0 ? static_cast<int>(id) : g.column_number(e.name());
        if (row >= 1 && row <= g.RowCount() && column > 0 &&
            column <= static_cast<int>(g.columns().size())) {
            const std::string value = rt::String(g.GetItem(static_cast<long>(row), column));
            paint_check_box(p, r, value == e.props.get("checkbox.on"),
                            text_colour.value_or(kBlack));
            log(e, row, r, value);
        }
        return;
    }
    std::string text = ev_.display_text(e, row);
    log(e, row, r, text);
    if (text.empty() || !text_colour) return;
    // CR LF inside a text breaks the line.
    QString qt = qs(text);
    qt.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    int flags = Qt::AlignVCenter;
    switch (static_cast<int>(number(e, "alignment", row, 0))) {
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
    const QFont f = font(e, row, sc.point_scale);
    const bool wrapping = wraps(e, row, sc, p.device());
    p.setFont(f);
    p.setPen(*text_colour);
    // Two pixels at 96 dpi between the text and the object's edges.
    const double pad = sc.across(2.0 / 96.0 / units_.x_inch);
    if (wrapping && iequals(e.kind, "column")) {
        // A column of several lines: its words wrap from its top (a run without a break
        // anywhere), and what does not fit is cut at its edges.
        QTextOption option(
            static_cast<Qt::Alignment>((flags & Qt::AlignHorizontal_Mask) | Qt::AlignTop));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const double top = sc.down(1.0 / 96.0 / units_.y_inch);
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawText(r.adjusted(pad, top, -pad, 0), qt, option);
        p.restore();
        return;
    }
    if (wrapping) flags |= Qt::TextWordWrap;
    p.drawText(r.adjusted(pad, 0, -pad, 0), flags, qt);
}

bool ObjectPainter::wraps(const Element& e, int64_t row, const DeviceScale& sc,
                          const QPaintDevice* device) {
    const bool column = iequals(e.kind, "column");
    if (!column && !iequals(e.kind, "text")) return false;
    if (column && e.props.has("checkbox.on")) return false;
    if (column && (iequals(e.props.get("edit.autovscroll"), "yes") ||
                   iequals(e.props.get("edit.vscrollbar"), "yes"))) {
        return true;
    }
    const double height = sc.down(number(e, "height", row, 0));
    return height >= 2 * QFontMetricsF(font(e, row, sc.point_scale), device).height();
}

}  // namespace dw::render
