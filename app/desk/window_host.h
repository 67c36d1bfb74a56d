#pragma once

// The desktop's hosts of the model's windows: the client area every window's controls stand in
// (WindowView), the sheet in the frame's MDI area, and the dialog of a popup or response
// window. The frame window itself is frame_window.h.

#include <QDialog>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QWidget>

#include "platform/runtime/runtime.h"

namespace desk {

class FrameWindow;
class Renderer;
class SheetClient;

// The client area of one model window: the parent of its control widgets, in layout units
// scaled to pixels. Reports its size to the model as "resize" (for a sheet the visible part,
// never less than the design's work space), and a press of the right mouse button on the window
// itself (outside its controls) as "rbuttondown".
class WindowView : public QWidget {
    Q_OBJECT
  public:
    WindowView(rt::Window& window, Renderer& renderer, QWidget* parent = nullptr);
    rt::Window& window() const { return window_; }
    QSize sizeHint() const override;
    // Tells the model the size the desktop gave the client area, when it differs from the
    // model's workspace.
    void report_size();
    // The size of the client area the person sees: the view's own, or for a sheet the visible
    // part of it.
    QSize client_size() const;
    // For a sheet: the work space of its design. Its controls are laid out for no less; a sheet
    // shown smaller tells the model this size and scrolls.
    void set_design_size(QSize size) { design_size_ = size; }
    // A control's widget moved, changed its size or was shown or hidden: a sheet fits its
    // scrolled area to the controls again.
    void extent_changed();

    // While set, size changes come from the model and are not reported back.
    bool applying = false;
    // Set when the model window has closed: the view (waiting to be deleted) no longer reads
    // or tells it anything.
    bool model_closed = false;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    friend class SheetClient;
    rt::Window& window_;
    Renderer& renderer_;
    SheetClient* client_ = nullptr;  // the sheet's scroll area holding the view, if any
    QSize design_size_;
};

// The client area of a sheet: the window's view in a scroll area. The view keeps the size of
// the visible part while the controls fit into it. A sheet shown smaller than its design (a
// tiled sheet) keeps the design's work space, so its controls stay at their design places, and
// scroll bars reach what lies beyond the visible part: every control stays within reach. The
// window's work space is the visible part, or the design's where that is larger.
class SheetClient : public QScrollArea {
    Q_OBJECT
  public:
    explicit SheetClient(WindowView* view, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Sizes the view to the visible part, grown to the extent of the controls (only while
    // shown). With `report` it then tells the model the visible part when that changed;
    // without (a control changed while a script runs) it tells it once the script has ended.
    void fit(bool report);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void size_view();

    WindowView* view_;
    bool fitting_ = false;
    bool again_ = false;
    bool report_posted_ = false;
};

// A sheet in the frame's MDI area; its close box asks the model to close the window, and the
// person's minimise, maximise and restore go to the model's WindowState.
class SheetWindow : public QMdiSubWindow {
    Q_OBJECT
  public:
    SheetWindow(rt::Window& window, Renderer& renderer, QWidget* parent = nullptr);
    ~SheetWindow() override;
    rt::Window& window() const { return window_; }
    bool model_closed = false;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    rt::Window& window_;
    Renderer& renderer_;
};

// A popup or response window; modal for a response window.
class DialogWindow : public QDialog {
    Q_OBJECT
  public:
    DialogWindow(rt::Window& window, QWidget* parent = nullptr);
    rt::Window& window() const { return window_; }
    bool model_closed = false;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    rt::Window& window_;
};

// What hosts one window: the outer widget (sheet, dialog or the view itself) and the client
// area. Plain value.
struct WindowHost {
    QWidget* outer = nullptr;
    WindowView* view = nullptr;
};

// A sheet with the window's title bar buttons, added to the MDI area of `frame` (none: shown
// by itself).
WindowHost make_sheet(rt::Window& window, Renderer& renderer, FrameWindow* frame);
// A dialog over `parent` (may be null), modal for a response window.
WindowHost make_dialog(rt::Window& window, Renderer& renderer, QWidget* parent);
// A window of another type: its client area as a top-level widget.
WindowHost make_top_level(rt::Window& window, Renderer& renderer);

}  // namespace desk
