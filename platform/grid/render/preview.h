#pragma once

// The print preview of a grid: its pages as they will print, the page on screen, and the preview
// settings DataWindow.Print.Preview, .Preview.Rulers and .Preview.Zoom, which live in the grid's
// definition and so read and change through Describe and Modify as well. While a Preview exists
// it is the grid's page source: page() and pagecount() in the grid's expressions, and so the
// page text GetItemString(1, "pagestr"), answer the page on screen.

#include <QSizeF>
#include <cstdint>
#include <memory>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/render/layout.h"
#include "platform/grid/render/object_painter.h"

class QPainter;

namespace dw::render {

// The preview state of one grid, for the desktop's preview widget and for scripts that read the
// page on screen. Building one lays the grid out (the grid must have a definition).
// Thread contract: UI thread; the grid outlives the preview.
class Preview {
  public:
    explicit Preview(Grid& grid);
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Lays the grid out again when it changed since the last layout (its change_count()); the
    // page on screen stays, cut to the new page count.
    void refresh();

    // DataWindow.Print.Preview is "yes".
    bool active() const;
    void set_active(bool on);
    bool rulers() const;
    void set_rulers(bool on);
    // The percentage the preview draws at: DataWindow.Print.Preview.Zoom held between
    // kMinZoom and kMaxZoom (100 when unset or not a number). The setting itself keeps what
    // was written, as Describe answers it.
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;
    int zoom() const;
    void set_zoom(int percent);

    int64_t page_count() const { return layout_->page_count(); }
    int64_t current_page() const { return pages_->current_page(); }
    // Clamped to 1 .. page_count().
    void set_current_page(int64_t page);
    // Shows the page that holds a row of the grid.
    void show_row(int64_t row);

    // The layout as of the last refresh(): its display objects stay valid only until the
    // grid's definition changes (Modify, Create, a crosstab's Retrieve).
    const PageLayout& layout() const { return *layout_; }
    // The paper of a page in device pixels at `dpi` and the zoom.
    QSizeF paper_size(double dpi) const;
    // Lays the grid out afresh when it changed (scripts change rows and objects between two
    // paints) and paints the page on screen, or page n, at `dpi` and the zoom, the paper's
    // corner at the painter's origin.
    void paint(QPainter& p, double dpi);
    void paint(QPainter& p, int64_t page, double dpi);
    // Every object painted from now on is appended to `log` (null: none), its rectangle in
    // pixels from the paper's corner at the dpi and zoom of the paint.
    void set_log(PaintLog* log) { log_ = log; }
    // The grid is about to go while the preview stays a little longer (a window's widgets are
    // deleted after the window): the grid gets its own page source back and the preview never
    // touches it again, not even when it is destroyed.
    void release_grid();

  private:
    void paint_page(QPainter& p, int64_t page, double dpi) const;

    Grid& grid_;
    std::unique_ptr<PageLayout> layout_;
    std::unique_ptr<LayoutPages> pages_;
    uint64_t laid_out_ = 0;  // the grid's change_count() the layout was made at
    bool released_ = false;  // release_grid() was called
    PaintLog* log_ = nullptr;
};

}  // namespace dw::render
