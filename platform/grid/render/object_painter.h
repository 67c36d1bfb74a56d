#pragma once

// The drawing of one display object of a grid, the same on the screen, in the print preview and
// on the printed page: texts, columns with their display formats and code tables (a column of
// several lines wrapping its words within its rectangle), computes,
// check boxes, lines, rectangles, round rectangles and ellipses; borders 0 to 6 (1 shadow box,
// 2 box, 3 resize frame, 4 underline, 5 lowered, 6 raised), background modes (1 transparent,
// any other opaque in background.color) and colours, `visible`, fonts and the grid lines of a
// grid presentation. Every property may be a row expression ("<default>\t<expression>"),
// evaluated by the grid's ReportEvaluator at the row the object shows.

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/grid/render/appearance.h"
#include "platform/grid/render/page_setup.h"
#include "platform/grid/render/report_eval.h"

class QPainter;
class QPaintDevice;

namespace dw::render {

// How the units of a definition land on a paint device: one unit is `sx` device pixels across
// and `sy` down, one font point `point_scale` device points. With `snap` (the screen) every
// position and size is rounded to whole pixels on its own, so that a cell's rectangle is the
// one the widget's own geometry gives. Plain value.
struct DeviceScale {
    double sx = 1, sy = 1;
    double point_scale = 1;
    bool snap = false;

    double across(double units) const { return snap ? round(units * sx) : units * sx; }
    double down(double units) const { return snap ? round(units * sy) : units * sy; }
    static double round(double v);
};

// What a painter reports of an object it painted: which object of which grid at which row,
// where (in the painter's coordinates, before its transformation) and the text it shows (a
// check box: the item's value). Plain value.
struct PaintedObject {
    const Grid* grid = nullptr;
    std::string kind;
    std::string name;
    int64_t row = 0;
    QRectF rect;
    std::string text;
};
using PaintLog = std::vector<PaintedObject>;

// A grid presentation (processing 1) with grid lines on (grid.lines 0 or 2).
bool shows_grid_lines(const Definition& d);

// Paints the display objects of one grid. The evaluator (and its grid) outlive the painter,
// which is dropped when the grid's definition changes.
class ObjectPainter {
  public:
    explicit ObjectPainter(ReportEvaluator& evaluator);

    ReportEvaluator& evaluator() const { return ev_; }
    void set_grid_lines(bool on) { grid_lines_ = on; }
    void set_system_colours(const SystemColours& c) { system_ = c; }
    const SystemColours& system_colours() const { return system_; }
    // Every painted object is appended to `log` (null: none).
    void set_log(PaintLog* log) { log_ = log; }

    // The object shows at the row: its `visible` is not 0.
    bool visible(const Element& object, int64_t row);
    // Where an object stands when its band's top-left corner is at `band` (device pixels); a
    // line's bounding rectangle.
    QRectF rect(const Element& object, int64_t row, QPointF band, const DeviceScale& sc);
    // Paints one object at the row in its band, whose top-left corner is at `band` and which is
    // `band_height` device pixels high (the height of a cell's grid lines). Invisible objects
    // and kinds without a drawing (nested reports, ...) paint nothing.
    void paint(QPainter& p, const Element& object, int64_t row, QPointF band, double band_height,
               const DeviceScale& sc);
    // Fills a band's colour number over a device rectangle (transparent: nothing).
    void paint_band(QPainter& p, long colour_number, const QRectF& r) const;
    // The object wraps its text within its rectangle: a text or a column at least two lines of
    // its font high, or a column whose edit is marked to scroll down (edit.autovscroll or
    // edit.vscrollbar "yes"). A wrapping column shows its lines from its top and cuts what does
    // not fit; screens edit it in a multi-line editor.
    bool wraps(const Element& object, int64_t row, const DeviceScale& sc,
               const QPaintDevice* device);
    // The font of an object at the row from its font.* properties (face, height in points when
    // negative or in the definition's units when positive, weight, italic, underline,
    // strikethrough), `point_scale` device points to the point.
    QFont font(const Element& object, int64_t row, double point_scale);

  private:
    double number(const Element& e, std::string_view name, int64_t row, long long fallback);
    std::optional<QColor> colour_of(const Element& e, std::string_view name, int64_t row,
                                    long long fallback);
    void paint_border(QPainter& p, int border, const QRectF& r, double px) const;
    void paint_check_box(QPainter& p, const QRectF& r, bool on, const QColor& pen) const;
    void log(const Element& e, int64_t row, const QRectF& r, std::string text);

    ReportEvaluator& ev_;
    Units units_;
    SystemColours system_;
    bool grid_lines_ = false;
    PaintLog* log_ = nullptr;
    std::unordered_map<const Element*, QFont> fonts_;  // objects without font expressions
    double fonts_scale_ = 0;
};

}  // namespace dw::render
