#pragma once

// Painting of laid-out pages with QPainter: the grid's background, band colours, and each
// band's display objects through the grid's ObjectPainter (object_painter.h), which the
// desktop grid shares, so that the screen, the preview and the printed page draw alike. A page
// across draws the repeated columns and then its slice of the grid's width (layout.h).

#include <QPainter>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/grid/render/appearance.h"
#include "platform/grid/render/layout.h"
#include "platform/grid/render/object_painter.h"

namespace dw::render {

// Paints the pages of one layout.
// Thread contract: UI thread; the layout outlives the painter.
class PagePainter {
  public:
    explicit PagePainter(const PageLayout& layout);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Paints page n (from 1) with the paper's top-left corner at the painter's origin, at
    // `dpi` device pixels per inch across and down (the printer's resolution, or the screen's
    // times the zoom). Expressions see page() = n.
    void paint(QPainter& p, int64_t page, double dpi_x, double dpi_y);

    // Every object painted from now on is appended to `log` (null: none), its rectangle in
    // device pixels from the paper's corner.
    void set_log(PaintLog* log);

  private:
    struct Scale;
    ObjectPainter& painter_of(const Grid& g);
    void paint_strip(QPainter& p, const Strip& s, const Scale& sc, const Slice& slice);

    const PageLayout& layout_;
    bool grid_lines_ = false;
    PaintLog* log_ = nullptr;
    std::unordered_map<const Grid*, std::unique_ptr<ObjectPainter>> painters_;
};

}  // namespace dw::render
