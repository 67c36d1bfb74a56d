/*
 * Mirrors the runtime's windows and controls as Qt widgets and carries what the user does with
 * those widgets back to the model. Runtime notifications come in through the observer methods,
 * which find the widget in the maps and bring it in line with the model. Input goes the other way
 * through user_action, which runs the change in an event scope, then the posted events, then
 * refresh(). The two directions share the flag syncing_: while the model's state is being applied,
 * the focus, activation and state reports that Qt sends back are ignored, so a change does not
 * echo. A window's entry must exist before its controls are built, and closing takes the maps
 * apart before the widgets are deleted.
 */
#include "app/desk/renderer.h"

#include <QFocusEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "app/desk/control_binder.h"
#include "app/desk/frame_window.h"
#include "app/desk/grid_widget.h"
#include "app/desk/qt_services.h"

namespace desk {

// --- Renderer --------------------------------------------------------------------------------

Renderer::Renderer(rt::Runtime& runtime, QtServices* services)
    : runtime_(runtime), services_(services), units_(Units::of(nullptr)) {
    runtime_.set_observer(this);
    if (services_ != nullptr) services_->set_renderer(this);
}

// Gives up the observer role only while it still holds it, so an observer set later stays in
// place. Deleting one outer widget can delete others that are its Qt children; their QPointers
// then read null, which is why each one is tested before the delete.
Renderer::~Renderer() {
    if (runtime_.observer() == this) runtime_.set_observer(nullptr);
    if (services_ != nullptr) services_->set_renderer(nullptr);
    for (auto& [w, e] : windows_) {
        if (e->outer) delete e->outer.data();
    }
}

// Answers nullptr for a window that was never created here or has already closed. Callers rely on
// this to ignore late notifications and to notice that a script closed a window under them.
Renderer::Entry* Renderer::entry_of(const rt::Window& window) const {
    auto it = windows_.find(&window);
    return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* Renderer::widget_of(const rt::Control& control) const {
    auto it = controls_.find(&control);
    return it == controls_.end() ? nullptr : it->second.data();
}

WindowView* Renderer::view_of(const rt::Window& window) const {
    Entry* e = entry_of(window);
    return e != nullptr ? e->view.data() : nullptr;
}

QDialog* Renderer::dialog_of(const rt::Window& window) const {
    Entry* e = entry_of(window);
    return e != nullptr ? qobject_cast<QDialog*>(e->outer.data()) : nullptr;
}

QMdiSubWindow* Renderer::sheet_of(const rt::Window& window) const {
    Entry* e = entry_of(window);
    return e != nullptr ? qobject_cast<QMdiSubWindow*>(e->outer.data()) : nullptr;
}

FrameWindow* Renderer::frame_of(const rt::Window& window) const {
    Entry* e = entry_of(window);
    return e != nullptr ? qobject_cast<FrameWindow*>(e->outer.data()) : nullptr;
}

// The latest frame replaces an earlier one as the fallback host for sheets and dialogs. The
// pointer is a QPointer, so it turns null by itself when the frame is deleted.
void Renderer::frame_made(FrameWindow& frame) {
    frame_ = &frame;
}

void Renderer::refresh() {
    for (auto& [control, widget] : controls_) {
        if (auto* grid = qobject_cast<GridWidget*>(widget.data())) grid->refresh_if_changed();
    }
    // A script may have changed the working context for a while and put it back (the
    // tracking sheet's save around its version picker): the status line shows it as it is now.
    if (frame_) frame_->sync_status();
}

// Builds the widgets of a new window without showing them; window_shown does that later. The
// window type chooses the host, then come title, background and controls, and last the geometry.
void Renderer::window_created(rt::Window& window) {
    auto entry = std::make_unique<Entry>();
    entry->window = &window;
    // The entry lives on the heap, so this reference stays good even if another window is added to
    // the map and the map rehashes.
    Entry& e = *entry;
    windows_[&window] = std::move(entry);

    WindowHost host;
    if (window.window_type == rt::WindowType::MDIFrame) {
        auto* frame = new FrameWindow(window, *this);
        host = WindowHost{frame, frame->view()};
    } else if (window.is_sheet()) {
        // A sheet needs a parent window. When that parent is not itself a frame, the sheet goes
        // into the last frame made.
        FrameWindow* frame = frame_of(*window.parent_window());
        host = make_sheet(window, *this, frame != nullptr ? frame : frame_.data());
    } else if (window.window_type == rt::WindowType::Popup ||
               window.window_type == rt::WindowType::Response) {
        // The dialog belongs to its parent window's outer widget if that has one, otherwise to the
        // frame, which may be null.
        QWidget* parent = nullptr;
        if (window.parent_window() != nullptr) {
            if (Entry* pe = entry_of(*window.parent_window())) parent = pe->outer;
        }
        host = make_dialog(window, *this, parent != nullptr ? parent : frame_.data());
    } else {
        host = make_top_level(window, *this);
    }
    e.outer = host.outer;
    e.view = host.view;
    e.outer->setWindowTitle(qt_text(window.Title()));
    if (e.view) {
        e.view->setAutoFillBackground(true);
        QPalette p = e.view->palette();
        if (auto c = to_qcolor(window.back_color())) p.setColor(QPalette::Window, *c);
        e.view->setPalette(p);
        build_controls(window, *e.view);
    }
    // The entry still holds -1 for every value, so a window at 0, 0 counts as moved and gets its
    // first position and size here.
    apply_window_geometry(e);
}

// Passes the user's minimise, maximise or restore of a sheet to the model. Reports caused by
// apply_window_state arrive with syncing_ set and stop at the first test.
void Renderer::sheet_state_changed(rt::Window& window, Qt::WindowStates now) {
    Entry* e = entry_of(window);
    if (e == nullptr || syncing_ || !window.is_open()) return;
    // Minimised is tested first because Qt can set both flags at once: a maximised sheet that is
    // then minimised counts as Minimized. Other flags, such as the active one, give Normal.
    const rt::WindowState s = now.testFlag(Qt::WindowMinimized)   ? rt::WindowState::Minimized
                              : now.testFlag(Qt::WindowMaximized) ? rt::WindowState::Maximized
                                                                  : rt::WindowState::Normal;
    if (s == window.WindowState()) return;
    rt::Window* w = &window;
    if (e->view) e->view->applying = true;
    user_action([&] { w->WindowState(s); });
    // The action may run scripts that close this window, which destroys its entry, so the entry is
    // looked up again instead of using `e`.
    if (Entry* still = entry_of(window); still != nullptr && still->view)
        still->view->applying = false;
}

// Makes one widget per control through the binder of its kind, gives it the model's current state,
// then settles stacking, tab order and the Enter and Escape keys. These last steps need all
// widgets to exist, so they follow the loop.
void Renderer::build_controls(rt::Window& window, WindowView& view) {
    std::vector<std::pair<int, QWidget*>> tabbed;
    QWidget* default_button = nullptr;
    QWidget* cancel_button = nullptr;
    for (rt::Control* c : window.controls()) {
        const ControlBinder& binder = binder_of(c->kind());
        QWidget* w = binder.make(*c, &view, *this);
        controls_[c] = w;
        owners_[w] = c;
        w->installEventFilter(this);
        // In a composite widget an inner child can be the one that gets the focus, so the children
        // present now are mapped to the same control and watched too.
        for (auto* child : w->findChildren<QWidget*>()) {
            owners_[child] = c;
            child->installEventFilter(this);
        }
        for (rt::Property p :
             {rt::Property::Geometry, rt::Property::Text, rt::Property::Font, rt::Property::Colors,
              rt::Property::Visible, rt::Property::Enabled, rt::Property::Checked,
              rt::Property::Items, rt::Property::Selection}) {
            apply(*c, *w, p);
        }
        // A positive tab_order puts the control in the tab sequence with the focus policy its
        // widget came with. Zero or less takes it out of the sequence.
        if (c->tab_order > 0) {
            tabbed.emplace_back(c->tab_order, w);
        } else if (!binder.takes_focus()) {
            w->setFocusPolicy(Qt::NoFocus);
        } else if (w->focusPolicy() != Qt::NoFocus) {
            // Out of the tab sequence; a click still reaches it.
            w->setFocusPolicy(Qt::ClickFocus);
        }
        if (c->kind() == rt::ControlKind::CommandButton) {
            auto* b = static_cast<rt::CommandButton*>(c);
            if (b->is_default) default_button = w;
            if (b->is_cancel) cancel_button = w;
        }
    }
    // Group boxes behind everything; controls brought to the top in front.
    for (rt::Control* c : window.controls()) {
        // Each lower() goes beneath the one before, so of several group boxes the last in the list
        // lies at the very back. With raise() below, the last control raised ends up in front.
        if (c->kind() == rt::ControlKind::GroupBox) controls_[c]->lower();
    }
    for (rt::Control* c : window.controls()) {
        if (c->bring_to_top) controls_[c]->raise();
    }
    // The sort is stable, so controls with equal numbers keep their order in the window: A=20,
    // B=10, C=10 gives B, C, A. The loop then links neighbours, B to C and C to A.
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabbed.size(); ++i) {
        QWidget::setTabOrder(tabbed[i - 1].second, tabbed[i].second);
    }
    if (auto* dflt = qobject_cast<QPushButton*>(default_button)) {
        dflt->setDefault(true);
        // A QDialog presses its default button on Enter by itself. Other hosts do not, so there a
        // shortcut clicks it while the focus is anywhere inside the view.
        if (qobject_cast<QDialog*>(view.parentWidget()) == nullptr) {
            auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), &view);
            enter->setContext(Qt::WidgetWithChildrenShortcut);
            connect(enter, &QShortcut::activated, dflt, &QPushButton::click);
        }
    }
    if (auto* cancel = qobject_cast<QPushButton*>(cancel_button)) {
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &view);
        esc->setContext(Qt::WidgetWithChildrenShortcut);
        connect(esc, &QShortcut::activated, cancel, &QPushButton::click);
    }
}

// Converts the model's rectangle to pixels and lets the binder answer the one to use, which may
// depend on the widget. The view is told afterwards, since its extent can change with any control.
void Renderer::apply_geometry(rt::Control& control, QWidget& widget) {
    const QRect design = units_.rect(control.X(), control.Y(), control.Width(), control.Height());
    widget.setGeometry(binder_of(control.kind()).geometry(widget, design));
    if (auto* view = qobject_cast<WindowView*>(widget.parentWidget())) view->extent_changed();
}

void Renderer::apply_colors(rt::Control& control, QWidget& widget) {
    QPalette p = widget.palette();
    const auto text = to_qcolor(control.text_color());
    // The control's text colour while it is enabled; disabled, its text is the desktop's grey
    // text, which reads on the windows' silver as on white.
    if (text) {
        const QColor grey_text(128, 128, 128);
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            p.setColor(QPalette::Active, role, *text);
            p.setColor(QPalette::Inactive, role, *text);
            p.setColor(QPalette::Disabled, role, grey_text);
        }
    }
    // The binder gets the palette with the text colours already in it and handles the background;
    // the widget receives the result in one step.
    binder_of(control.kind()).colours(control, widget, p, to_qcolor(control.back_color()));
    widget.setPalette(p);
}

// The one path by which control state reaches a widget. While it runs, takes_input() is false, so
// a signal the widget sends because of the update is not taken for the user's input.
void Renderer::apply(rt::Control& control, QWidget& widget, rt::Property what) {
    syncing_ = true;
    // The switch returns from every case, so a destructor clears the flag instead of a line at the
    // end.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{syncing_};
    switch (what) {
        case rt::Property::Geometry:
            apply_geometry(control, widget);
            return;
        case rt::Property::Visible:
            widget.setVisible(control.Visible());
            if (auto* view = qobject_cast<WindowView*>(widget.parentWidget()))
                view->extent_changed();
            return;
        case rt::Property::Enabled:
            widget.setEnabled(control.Enabled());
            return;
        case rt::Property::Font:
            widget.setFont(to_qfont(control.font()));
            apply_geometry(control, widget);  // a size hint may follow the font
            return;
        case rt::Property::Colors:
            apply_colors(control, widget);
            return;
        default:
            binder_of(control.kind()).show(control, widget, what);
            return;
    }
}

void Renderer::apply_window_geometry(Entry& e) {
    rt::Window& w = *e.window;
    if (!e.outer) return;
    // Only what the model changed is applied: a size the user gave the window stays until a
    // script resizes it.
    const bool moved = w.X() != e.x || w.Y() != e.y;
    const bool sized = w.Width() != e.width || w.Height() != e.height;
    e.x = w.X();
    e.y = w.Y();
    e.width = w.Width();
    e.height = w.Height();
    if (e.view) e.view->applying = true;
    // The model's size includes the window frame, which is taken off to get the client area. A
    // window smaller than the frame gives 0, not a negative size.
    const QSize client(units_.px_x(std::max(w.Width() - rt::Window::kFrameWidth, 0)),
                       units_.px_y(std::max(w.Height() - rt::Window::kFrameHeight, 0)));
    if (auto* sheet = qobject_cast<QMdiSubWindow*>(e.outer.data())) {
        if (!sheet->isMaximized() && !sheet->isMinimized()) {
            // Only sheets follow X and Y; the other hosts below take just the size.
            if (moved) sheet->move(units_.px_x(w.X()), units_.px_y(w.Y()));
            if (sized) {
                // A visible sheet is resized by the client size plus its measured decoration: a
                // 410x330 sheet around a 400x300 widget has 10x30, so a 500x400 client needs
                // 510x430. Before it is shown the decoration is left out and the inner widget is
                // sized directly.
                const QSize frame = sheet->size() - sheet->widget()->size();
                sheet->resize(client + (sheet->isVisible() ? frame : QSize(0, 0)));
                if (!sheet->isVisible()) sheet->widget()->resize(client);
            }
        }
    } else if (auto* frame = qobject_cast<FrameWindow*>(e.outer.data())) {
        if (sized) frame->resize(units_.px_x(w.Width()), units_.px_y(w.Height()));
    } else if (auto* dialog = qobject_cast<QDialog*>(e.outer.data())) {
        if (sized && w.resizable) {
            // A resizable dialog gets a size the user can change afterwards; any other is fixed at
            // the client size.
            dialog->resize(client);
        } else if (sized) {
            dialog->setFixedSize(client);
        }
    } else if (sized) {
        e.outer->resize(client);
    }
    if (e.view) e.view->applying = false;
}

void Renderer::apply_window_state(Entry& e) {
    auto* sheet = qobject_cast<QMdiSubWindow*>(e.outer.data());
    QWidget* target = sheet != nullptr ? static_cast<QWidget*>(sheet) : e.outer.data();
    if (target == nullptr) return;
    // Qt reports the new state back while the call below runs. The flag keeps sheet_state_changed
    // from treating that as the user's doing.
    syncing_ = true;
    if (e.view) e.view->applying = true;
    switch (e.window->WindowState()) {
        case rt::WindowState::Minimized:
            target->showMinimized();
            break;
        case rt::WindowState::Maximized:
            target->showMaximized();
            break;
        case rt::WindowState::Normal:
            target->showNormal();
            break;
    }
    if (e.view) e.view->applying = false;
    syncing_ = false;
}

// Runs after the open event. Grids are refreshed even if the window is to stay invisible, so their
// content is ready when it is made visible later.
void Renderer::window_shown(rt::Window& window) {
    Entry* e = entry_of(window);
    if (e == nullptr || !e->outer) return;
    // The grids got their definitions and rows in the window's open event.
    for (rt::Control* c : window.controls()) {
        if (auto* grid = qobject_cast<GridWidget*>(widget_of(*c))) grid->refresh();
    }
    if (!window.Visible()) return;
    if (auto* sheet = qobject_cast<QMdiSubWindow*>(e->outer.data())) {
        if (e->view) e->view->applying = true;
        // The size hint becomes the design size and the view takes it before adjustSize(), which
        // fits the sheet around the view.
        e->view->set_design_size(e->view->sizeHint());
        e->view->resize(e->view->sizeHint());
        sheet->adjustSize();
        // The runtime activates the new sheet itself right after this.
        syncing_ = true;
        sheet->show();
        syncing_ = false;
        if (e->view) e->view->applying = false;
        // A minimised or maximised state is applied after show(), on top of the normal size set
        // above.
        if (window.WindowState() != rt::WindowState::Normal) apply_window_state(*e);
        // The client area the desktop gave the sheet.
        e->view->report_size();
    } else if (auto* dialog = qobject_cast<QDialog*>(e->outer.data())) {
        dialog->show();
    } else {
        e->outer->show();
        if (window.WindowState() != rt::WindowState::Normal) apply_window_state(*e);
    }
}

void Renderer::window_activated(rt::Window& window) {
    Entry* e = entry_of(window);
    if (e == nullptr) return;
    if (auto* sheet = qobject_cast<QMdiSubWindow*>(e->outer.data())) {
        // Skips a sheet that is already active. Otherwise syncing_ is set so that sheet_activated
        // does not send the activation back to the runtime.
        if (sheet->mdiArea() != nullptr && sheet->mdiArea()->activeSubWindow() != sheet) {
            syncing_ = true;
            sheet->mdiArea()->setActiveSubWindow(sheet);
            syncing_ = false;
        }
    }
}

// The user's choice of a sheet, passed to the runtime. Qt reports a null sheet when none is
// active. A closed window, or one the runtime already holds as active, is left alone, which also
// ends any round trip.
void Renderer::sheet_activated(QMdiSubWindow* sheet) {
    if (syncing_ || sheet == nullptr) return;
    auto* s = qobject_cast<SheetWindow*>(sheet);
    if (s == nullptr || !s->window().is_open() || runtime_.active_window() == &s->window()) return;
    rt::Window* w = &s->window();
    user_action([&] { runtime_.activate(*w); });
}

void Renderer::window_changed(rt::Window& window, rt::Property what) {
    Entry* e = entry_of(window);
    if (e == nullptr || !e->outer) return;
    switch (what) {
        case rt::Property::Title:
            e->outer->setWindowTitle(qt_text(window.Title()));
            break;
        case rt::Property::Geometry:
            apply_window_geometry(*e);
            break;
        case rt::Property::Visible:
            if (auto* sheet = qobject_cast<QMdiSubWindow*>(e->outer.data())) {
                sheet->setVisible(window.Visible());
            } else {
                e->outer->setVisible(window.Visible());
            }
            break;
        case rt::Property::WindowState:
            apply_window_state(*e);
            break;
        case rt::Property::Colors:
            if (e->view) {
                QPalette p = e->view->palette();
                if (auto c = to_qcolor(window.back_color())) p.setColor(QPalette::Window, *c);
                e->view->setPalette(p);
            }
            break;
        default:
            break;
    }
}

void Renderer::control_changed(rt::Control& control, rt::Property what) {
    QWidget* w = widget_of(control);
    if (w == nullptr) return;
    apply(control, *w, what);
}

// Moves the desktop focus to where the model has it. With syncing_ set, the FocusIn this causes
// passes eventFilter without a second SetFocus(). A null control leaves the focus where it is.
void Renderer::focus_changed(rt::Window& window, rt::Control* focused) {
    if (focused == nullptr) return;
    QWidget* w = widget_of(*focused);
    if (w == nullptr || w->hasFocus()) return;
    syncing_ = true;
    w->setFocus(Qt::OtherFocusReason);
    syncing_ = false;
}

// Cuts the links between widgets and model while the controls still exist, then hides the widgets
// and leaves their deletion to the event loop.
void Renderer::window_closed(rt::Window& window) {
    // Done before the lookup, so a modal loop waiting for this window ends even if it has no entry
    // here.
    if (services_ != nullptr) services_->window_closed(window);
    auto it = windows_.find(&window);
    if (it == windows_.end()) return;
    for (rt::Control* c : window.controls()) {
        if (QWidget* w = widget_of(*c)) {
            if (auto* grid = qobject_cast<GridWidget*>(w)) grid->model_closed();
            owners_.erase(w);
            for (auto* child : w->findChildren<QWidget*>()) owners_.erase(child);
        }
        controls_.erase(c);
    }
    // The entry is moved out of the map first: from here on entry_of() answers nullptr for this
    // window, while its widgets can still be reached through `e`.
    std::unique_ptr<Entry> e = std::move(it->second);
    windows_.erase(it);
    if (e->view) e->view->model_closed = true;
    if (!e->outer) return;
    // The widgets outlive their window until the event loop deletes them: a disabled widget
    // takes no focus, so none of them reaches the controls that are gone meanwhile.
    e->outer->setEnabled(false);
    if (auto* sheet = qobject_cast<SheetWindow*>(e->outer.data())) {
        sheet->model_closed = true;
        if (sheet->mdiArea() != nullptr) sheet->mdiArea()->removeSubWindow(sheet);
        sheet->hide();
    } else if (auto* dialog = qobject_cast<DialogWindow*>(e->outer.data())) {
        dialog->model_closed = true;
        dialog->hide();
    } else if (auto* frame = qobject_cast<FrameWindow*>(e->outer.data())) {
        frame->model_closed();
    } else {
        e->outer->hide();
    }
    // Deletion is deferred because the close may have started in one of these widgets, such as a
    // button whose click is still being handled.
    e->outer->deleteLater();
}

// Reports a focus change made by the user, by click or Tab, to the model. A control that already
// has the focus is skipped, so moving between the inner children of one widget raises no new
// action. The event itself goes on to the widget.
bool Renderer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !syncing_) {
        auto it = owners_.find(watched);
        if (it != owners_.end()) {
            rt::Control* c = it->second;
            if (!c->has_focus() && c->Visible() && c->Enabled()) {
                user_action([&] { c->SetFocus(); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace desk
