#pragma once

// Painting of laid-out pages with QPainter: band and object backgrounds, texts, columns with
// their display formats, computes, check boxes, lines, rectangles, ellipses and borders, in the
// fonts the definition names (Arial -> Liberation Sans, 宋体 -> Noto Serif CJK SC, 楷体 -> AR PL
// UKai, Noto Sans CJK SC for Chinese in any other face). Colours are numbers with red in the low
// byte; 536870912 is transparent.

#include <QColor>
#include <QFont>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/grid/render/layout.h"

class QPainter;

namespace dw::render {

// The font substitutions of the design, entered once per process (later calls do nothing).
// Needs a QGuiApplication.
void install_fonts();

// A colour number as a QColor; nullopt for transparent. The system colours window text, button
// face and window background map to black, silver and white.
std::optional<QColor> colour(long value);

// Paints the pages of one layout.
// Thread contract: UI thread; the layout outlives the painter.
class PagePainter {
  public:
    explicit PagePainter(const PageLayout& layout);

    // Paints page n (from 1) with the paper's top-left corner at the painter's origin, at
    // `dpi` device pixels per inch across and down (the printer's resolution, or the screen's
    // times the zoom). Expressions see page() = n.
    void paint(QPainter& p, int64_t page, double dpi_x, double dpi_y);

  private:
    struct Scale;
    void paint_strip(QPainter& p, const Strip& s, const Scale& sc);
    void paint_object(QPainter& p, const Strip& s, const Element& e, ReportEvaluator& ev,
                      const Scale& sc);
    QFont font_of(const Element& e, ReportEvaluator& ev, int64_t row, double point_scale);

    const PageLayout& layout_;
    bool grid_lines_ = false;
    std::unordered_map<const Element*, QFont> fonts_;  // objects without font expressions
    double fonts_scale_ = 0;
};

}  // namespace dw::render
