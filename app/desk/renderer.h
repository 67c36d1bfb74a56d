#pragma once

// Shows the windows of the model on the desktop: sheets in the frame's MDI area, popups and
// response windows as dialogs (their hosts: window_host.h), one widget per control at its
// geometry (made and kept by the binder of its kind: control_binder.h), and the user's input
// and the window events back to the model.

#include <QDialog>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <unordered_map>
#include <utility>

#include "app/desk/frame_window.h"
#include "app/desk/style.h"
#include "app/desk/window_host.h"
#include "platform/runtime/runtime.h"

class QMdiArea;

namespace desk {

class FrameWindow;
class GridWidget;
class QtServices;
class Renderer;

// The renderer: a rt::WindowObserver that builds, updates and removes the widgets of every
// window of its runtime. It is the runtime's observer while it lives.
// Thread contract: UI thread only.
class Renderer : public QObject, public rt::WindowObserver {
    Q_OBJECT
  public:
    Renderer(rt::Runtime& runtime, QtServices* services);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    rt::Runtime& runtime() const { return runtime_; }
    Units units() const { return units_; }

    // The widget of a control, the client area, the dialog and the frame of a window; nullptr
    // when the window or control has none.
    QWidget* widget_of(const rt::Control& control) const;
    WindowView* view_of(const rt::Window& window) const;
    QDialog* dialog_of(const rt::Window& window) const;
    QMdiSubWindow* sheet_of(const rt::Window& window) const;
    FrameWindow* frame_of(const rt::Window& window) const;
    // The frame that hosts new sheets (the last frame window made).
    FrameWindow* frame() const { return frame_; }

    // Brings every grid up to date after the model may have changed without telling (a user
    // action has run scripts): the grids whose change_count() moved are shown afresh, the
    // others are left as they are; the frame's status line shows the working context as it is.
    void refresh();

    // A binder may pass the person's input on a control's widget to the model: the control
    // still has its widget, and the renderer is not applying the model's own changes.
    bool takes_input(const rt::Control& control) const {
        return controls_.count(&control) != 0 && !syncing_;
    }

    // The person's input on a control's widget: runs `f` as a user action when the control
    // takes input (takes_input); false when it did not run.
    template <class F>
    bool input(const rt::Control& control, F&& f) {
        if (!takes_input(control)) return false;
        user_action(std::forward<F>(f));
        return true;
    }

    // A user action on the model from a widget: runs it inside one event scope, then the posted
    // events, then refresh().
    template <class F>
    void user_action(F&& f) {
        {
            rt::Runtime::EventScope scope(runtime_);
            f();
        }
        runtime_.process_posted();
        refresh();
    }

    // --- rt::WindowObserver ------------------------------------------------------------------
    void window_created(rt::Window& window) override;
    void window_shown(rt::Window& window) override;
    void window_activated(rt::Window& window) override;
    void window_changed(rt::Window& window, rt::Property what) override;
    void control_changed(rt::Control& control, rt::Property what) override;
    void focus_changed(rt::Window& window, rt::Control* focused) override;
    void window_closed(rt::Window& window) override;

    // The frame window reports its MDI area (the sheets' parent).
    void frame_made(FrameWindow& frame);
    // A sheet of the MDI area became active on the desktop.
    void sheet_activated(QMdiSubWindow* sheet);
    // The person minimised, maximised or restored a sheet.
    void sheet_state_changed(rt::Window& window, Qt::WindowStates now);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Entry {
        rt::Window* window = nullptr;
        QPointer<QWidget> outer;  // the sheet, dialog, frame or top-level view
        QPointer<WindowView> view;
        // The model's outer geometry last applied (-1: not yet).
        int x = -1, y = -1, width = -1, height = -1;
    };

    void build_controls(rt::Window& window, WindowView& view);
    void apply(rt::Control& control, QWidget& widget, rt::Property what);
    void apply_geometry(rt::Control& control, QWidget& widget);
    void apply_window_geometry(Entry& entry);
    void apply_window_state(Entry& entry);
    void apply_colors(rt::Control& control, QWidget& widget);
    Entry* entry_of(const rt::Window& window) const;

    rt::Runtime& runtime_;
    QtServices* services_;
    Units units_;
    std::unordered_map<const rt::Window*, std::unique_ptr<Entry>> windows_;
    std::unordered_map<const rt::Control*, QPointer<QWidget>> controls_;
    std::unordered_map<const QObject*, rt::Control*> owners_;  // widget -> control
    QPointer<FrameWindow> frame_;
    bool syncing_ = false;  // model changes being applied to widgets
};

}  // namespace desk
