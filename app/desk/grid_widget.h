#pragma once

// The desktop widget of a DataWindow control: lays the grid's bands out on screen and paints
// their objects through the shared painter of the grid renderer (the one the preview and the
// printed pages use), edits the current cell in place through the grid's user-input calls,
// (a column of several lines in a multi-line editor that wraps and scrolls its text), keeps the
// scroll positions (with the split horizontal scroll bar) in the grid's properties,
// and shows the print preview while the grid's DataWindow.Print.Preview is "yes" (a composite
// report, out of preview, as its pages one below the other).

#include <QAbstractScrollArea>
#include <QPointer>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desk/style.h"
#include "platform/grid/engine/datawindow.h"
#include "platform/grid/render/object_painter.h"

class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace desk {

class PreviewWidget;
class Renderer;

// Shows one dw::DataWindow: header, detail rows, summary and footer, each object painted by
// the shared dw::render::ObjectPainter at its row, with the selected rows and the current cell
// marked over them; a line edit over the current cell feeds the grid's user-input calls (type,
// key moves, clicks), so the grid raises its own events. A column the painter wraps (several
// lines high, or marked to scroll down) is edited in a multi-line editor instead: its text wraps
// as painted and scrolls, Enter breaks the line (CR LF in the grid's text) and only Tab and
// Shift+Tab move the cell. Each scroll bar is shown only when the
// grid's design asks for it; with split_hscroll the horizontal scroll bar can be split into two
// panes, and live_scroll decides whether the rows follow a dragged scroll box or wait for its
// release. While the grid is in print preview a PreviewWidget covers the widget and takes the
// keys; so does one in its continuous mode for a composite report out of preview.
// Thread contract: UI thread only.
class GridWidget : public QAbstractScrollArea {
    Q_OBJECT
  public:
    GridWidget(dw::DataWindow& grid, Renderer& renderer, QWidget* parent = nullptr);
    ~GridWidget() override;

    dw::DataWindow& grid() const { return grid_; }

    // Re-reads rows, current cell, scroll properties, definition and preview state; repaints.
    void refresh();
    // refresh() when the grid changed since the widget last showed it (its change_count());
    // true when it did.
    bool refresh_if_changed();

    // The window of the grid closed: the grid goes before this widget is deleted, so the
    // preview lets go of it now.
    void model_closed();

    // The print preview on show, or the pages of a composite out of preview (null otherwise).
    PreviewWidget* preview() const { return preview_; }

    // Where a point of the viewport falls: row (0 in the header or below the rows), the
    // name of the object there ("" for none) and the point in the control (its frame included,
    // whatever the scrolling) in layout units.
    struct Hit {
        long row = 0;
        std::string object;
        int x_units = 0, y_units = 0;
    };
    Hit hit_test(QPoint viewport_pos) const;
    // The viewport rectangle of a cell (column name) of a row; empty when not visible.
    QRect cell_rect(long row, std::string_view column) const;

    QLineEdit* editor() const { return editor_; }
    // The editor of a current cell whose column wraps its text.
    QPlainTextEdit* text_editor() const { return text_editor_; }
    // The second pane of the split horizontal scroll bar (null while not split).
    QScrollBar* second_bar() const { return bar2_; }
    // The handle that splits the grid, beside the horizontal scroll bar (null unless the grid
    // has split_hscroll).
    QWidget* split_handle() const { return split_handle_; }
    // Splits the grid at `units` from its left edge (0 removes the split); a grid without
    // split_hscroll stays in one pane.
    void set_split(int units);

    // A property expression of an object evaluated at a row (default value when it has none or
    // it fails).
    std::string property_at(const dw::Element& object, std::string_view property, long row) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A drawn object of the header, detail, summary or footer band, in units from its band's
    // corner (a line: its bounding box). Texts, columns and computes take clicks.
    struct Obj {
        const dw::Element* element;
        std::string band;
        std::string name;
        int column = 0;  // column number for a column object
        int x = 0, y = 0, w = 0, h = 0;
        bool checkbox = false;
        bool clickable = false;
    };
    struct Pane {
        int left_px = 0, width_px = 0;
        int offset_px = 0;  // horizontal scroll
    };

    // Scroll bars, split handle and tracking from the grid's hscroll_bar, vscroll_bar,
    // split_hscroll and live_scroll.
    void apply_scroll_settings();
    // Brings the painter and the objects up to the grid's definition, and the painter's
    // aggregates up to its rows.
    void catch_up();
    void relayout();
    dw::render::DeviceScale device_scale() const;
    // The rows shown: the first and the last (the first - 1 when none).
    std::pair<long, long> shown_rows() const;
    void paint_band(QPainter& p, const std::string& band, long row, QPoint origin, int height_px,
                    const Pane& pane);
    std::vector<Pane> panes() const;
    int header_px() const;
    int detail_px() const;
    int footer_px() const;
    int visible_rows() const;
    void update_scrollbars();
    void sync_scroll_from_grid();
    void write_scroll_properties();
    void place_editor();
    // The editor the current cell's column takes, shown over `r` (empty: both hidden).
    void show_editor(const QRect& r, const dw::Element& object, long row, int col);
    void sync_preview();
    bool handle_key(QKeyEvent* event);
    template <class F>
    void act(F&& f);

    dw::DataWindow& grid_;
    Renderer& renderer_;
    Units units_;
    QLineEdit* editor_;
    QPlainTextEdit* text_editor_;
    QScrollBar* bar2_ = nullptr;
    QWidget* split_handle_ = nullptr;
    PreviewWidget* preview_ = nullptr;  // child of this widget
    std::vector<Obj> objects_;
    std::unordered_map<std::string, long> band_colours_;              // colour numbers by band
    int header_h_ = 0, detail_h_ = 0, summary_h_ = 0, footer_h_ = 0;  // units
    int content_w_ = 0;                                               // units
    int split_units_ = 0;
    long last_pos1_ = -1, last_pos2_ = -1, last_split_ = -1;
    bool updating_ = false;
    long editor_row_ = 0;
    long shown_row_ = -1;  // the current row last brought into view
    int editor_col_ = 0;

    // The grid's evaluator and painter, made anew with every definition.
    std::unique_ptr<dw::render::ReportEvaluator> eval_;
    std::unique_ptr<dw::render::ObjectPainter> painter_;
    uint64_t painted_definition_ = 0;  // the grid's definition_count() they were made from
    uint64_t data_caught_up_ = 0;      // the grid's data_count() at the last catch_up()
    uint64_t shown_ = 0;               // the grid's change_count() at the last refresh()
    bool shown_once_ = false;
};

}  // namespace desk
