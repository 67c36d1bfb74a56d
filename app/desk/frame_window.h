#pragma once

// The desktop window of an MDI frame of the model (the application's `w_genapp_frame`): a main
// window with the frame's menus, an MDI area for the sheets and a status line with the working
// context.

#include <QMainWindow>
#include <QPointer>
#include <vector>

#include "platform/runtime/window.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

namespace sib {
class w_genapp_frame;
struct MenuItem;
}  // namespace sib

namespace desk {

class Renderer;
class WindowView;

// The main window of one MDI frame window of the model; for `w_genapp_frame` it builds the
// menu bar from the frame's menu tree, follows its enabled states and runs the chosen item's
// command through the frame. Its close box asks the model to close the frame.
// Thread contract: UI thread only.
class FrameWindow : public QMainWindow {
    Q_OBJECT
  public:
    FrameWindow(rt::Window& window, Renderer& renderer);
    ~FrameWindow() override;

    rt::Window& window() const { return window_; }
    QMdiArea* mdi_area() const { return mdi_; }
    // A frame has no client area of its own besides the MDI area.
    WindowView* view() const { return nullptr; }

    // The menu action of a menu item by name (nullptr when none); for tests and the desktop.
    QAction* action(std::string_view item_name) const;
    QLabel* status_label() const { return status_; }

    // The model has closed the frame: the window closes without asking again.
    void model_closed();
    // Shows the working context on the status line as the globals hold it now.
    void sync_status();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_menu(QMenu* parent, const std::vector<sib::MenuItem>& items);
    void sync_menu();
    void report_workspace();

    rt::Window& window_;
    sib::w_genapp_frame* frame_;  // null for a frame of another class
    Renderer& renderer_;
    QMdiArea* mdi_;
    QLabel* status_;
    struct Bound {
        QPointer<QAction> action;
        std::string name;
    };
    std::vector<Bound> actions_;
    bool closed_ = false;
};

}  // namespace desk
