#pragma once

// The print preview of a grid on the desktop.

#include <QAbstractScrollArea>
#include <cstdint>
#include <memory>

#include "platform/grid/engine/datastore.h"

namespace dw::render {
class Preview;
}

namespace desk {

// Shows the pages of a grid as they will print, one below the other as a document viewer shows
// them: each paper painted by the renderer's preview at the grid's DataWindow.Print.Preview.Zoom
// on grey, with rulers along the top and left when .Preview.Rulers is "yes". The wheel and the
// scroll bars move through every page; the page on screen is the one that takes most of the
// view (it stays the page on screen while another takes no more of it), so it follows the
// scrolling. Page Up and Page Down (and Home, End) bring the next (previous, first, last) page
// to the top. While the widget lives its preview is the grid's page source, so the grid's page
// expressions answer the page on screen.
//
// Continuous shows a report that the grid widget cannot draw row by row (a composite of nested
// reports) while it is not in print preview: its pages one below the other on one white sheet,
// a thin line where a page ends, without rulers; the keys scroll as through any long text.
// Thread contract: UI thread only; the grid outlives the widget.
class PreviewWidget : public QAbstractScrollArea {
    Q_OBJECT
  public:
    enum class Mode { Pages, Continuous };

    explicit PreviewWidget(dw::Grid& grid, QWidget* parent = nullptr, Mode mode = Mode::Pages);
    Mode mode() const { return mode_; }
    ~PreviewWidget() override;

    dw::render::Preview& preview() const { return *preview_; }
    int64_t current_page() const;
    int64_t page_count() const;
    void set_current_page(int64_t page);

    // Lays the grid out again (its rows or definition changed) and repaints.
    void refresh();

    // Thickness of the rulers in pixels (0 while they are off).
    int ruler_px() const;
    // Where the paper of page n (from 1) stands in the viewport, and that of the page on
    // screen.
    QRect page_rect(int64_t page) const;
    QRect paper_rect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    double dpi() const;
    void update_scrollbars();
    void paint_rulers(QPainter& p) const;

    // The height of one paper in pixels, and from the top of one page to the next (the paper
    // and the grey below it).
    int page_px() const;
    int stride_px() const;
    int gap_px() const;
    // The pages in view, first and last (first > last for none).
    std::pair<int64_t, int64_t> pages_in_view() const;
    // Makes the page that takes most of the view the page on screen.
    void follow_scroll();

    dw::Grid& grid_;
    std::unique_ptr<dw::render::Preview> preview_;
    Mode mode_;
    int stride_ = 0;  // stride_px() when the scroll bars were last set
};

}  // namespace desk
