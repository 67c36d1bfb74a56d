#include "app/desk/window_host.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/desk/frame_window.h"
#include "app/desk/icon.h"
#include "app/desk/renderer.h"

namespace desk {

// --- WindowView ------------------------------------------------------------------------------

WindowView::WindowView(rt::Window& window, Renderer& renderer, QWidget* parent)
    : QWidget(parent), window_(window), renderer_(renderer) {}

QSize WindowView::sizeHint() const {
    if (model_closed) return QWidget::sizeHint();
    const Units u = renderer_.units();
    return QSize(u.px_x(window_.WorkSpaceWidth()), u.px_y(window_.WorkSpaceHeight()));
}

void WindowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a sheet the view is the scrolled area, sized by its client, which reports the visible
    // part.
    if (client_ == nullptr) report_size();
}

void WindowView::mousePressEvent(QMouseEvent* event) {
    // Over a control the press is the control's; only the window's own background raises it.
    if (model_closed || event->button() != Qt::RightButton ||
        childAt(event->position().toPoint()) != nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    // flags: the buttons and keys held, as the runtime passes them (2 right button, 4 shift,
    // 8 control); the place in layout units of the client area.
    int64_t flags = 2;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) flags |= 4;
    if (event->modifiers().testFlag(Qt::ControlModifier)) flags |= 8;
    const Units u = renderer_.units();
    const rt::Args args{rt::Value(flags),
                        rt::Value(int64_t{u.units_x(event->position().toPoint().x())}),
                        rt::Value(int64_t{u.units_y(event->position().toPoint().y())})};
    rt::Window* w = &window_;
    renderer_.user_action([&] { w->trigger_event("rbuttondown", args); });
}

QSize WindowView::client_size() const {
    return client_ != nullptr ? client_->viewport()->size() : size();
}

void WindowView::extent_changed() {
    if (client_ != nullptr && !model_closed) client_->fit(false);
}

void WindowView::report_size() {
    if (model_closed || applying || !window_.is_open()) return;
    // Qt resizes a sheet before it tells of its new state: the state goes to the model first,
    // which gives the window its resize of that state.
    QWidget* outer = client_ != nullptr ? client_->parentWidget() : parentWidget();
    if (auto* sheet = qobject_cast<QMdiSubWindow*>(outer)) {
        const rt::WindowState state = sheet->isMinimized()   ? rt::WindowState::Minimized
                                      : sheet->isMaximized() ? rt::WindowState::Maximized
                                                             : rt::WindowState::Normal;
        if (state != window_.WindowState()) {
            rt::Window* w = &window_;
            applying = true;
            renderer_.user_action([&] { w->WindowState(state); });
            applying = false;
            if (!window_.is_open()) return;
        }
    }
    if (window_.WindowState() == rt::WindowState::Minimized) return;
    const Units u = renderer_.units();
    const QSize client = client_size().expandedTo(design_size_);
    if (client.width() == u.px_x(window_.WorkSpaceWidth()) &&
        client.height() == u.px_y(window_.WorkSpaceHeight())) {
        return;
    }
    const rt::SizeType type = window_.WindowState() == rt::WindowState::Maximized
                                  ? rt::SizeType::Maximized
                                  : rt::SizeType::Restored;
    rt::Window* w = &window_;
    const int ww = u.units_x(client.width());
    const int wh = u.units_y(client.height());
    renderer_.user_action([&] { w->deliver_resize(type, ww, wh); });
}

// --- SheetClient -----------------------------------------------------------------------------

SheetClient::SheetClient(WindowView* view, QWidget* parent) : QScrollArea(parent), view_(view) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(view);
    view->client_ = this;
}

QSize SheetClient::sizeHint() const {
    return view_->sizeHint();
}

void SheetClient::size_view() {
    const QRect extent = view_->childrenRect();
    const QSize need(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0));
    // The visible part: the whole area less the scroll bars the controls' extent calls for (a
    // bar across takes height, which may call for the other bar).
    const QSize whole = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize visible = whole;
    for (int i = 0; i < 2; ++i) {
        const bool across = need.width() > visible.width();
        const bool down = need.height() > visible.height();
        visible = whole - QSize(down ? bar : 0, across ? bar : 0);
    }
    view_->resize(visible.expandedTo(need));
}

void SheetClient::fit(bool report) {
    if (!isVisible() || view_->model_closed) return;
    // A fit asked for while one runs (the model's resize moved controls) is done after it.
    if (fitting_) {
        again_ = true;
        return;
    }
    fitting_ = true;
    for (int round = 0; round < 4; ++round) {
        again_ = false;
        size_view();
        if (!report) break;
        view_->report_size();
        if (!again_) break;
    }
    fitting_ = false;
    if (!report && !report_posted_) {
        report_posted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                report_posted_ = false;
                fit(true);
            },
            Qt::QueuedConnection);
    }
}

void SheetClient::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fit(true);
}

void SheetClient::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    fit(true);
}

// --- SheetWindow / DialogWindow --------------------------------------------------------------

namespace {

// The model closes the window; when it does, the renderer removes its host.
void close_in_model(rt::Window& window) {
    rt::Runtime& rt = window.runtime();
    {
        rt::Runtime::EventScope scope(rt);
        rt.Close(window);
    }
    rt.process_posted();
}

}  // namespace

SheetWindow::SheetWindow(rt::Window& window, Renderer& renderer, QWidget* parent)
    : QMdiSubWindow(parent), window_(window), renderer_(renderer) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates now) {
                renderer_.sheet_state_changed(window_, now);
            });
}

SheetWindow::~SheetWindow() {
    // The sub-window tells of its last state changes while it is taken down: not to the model.
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
}

void SheetWindow::closeEvent(QCloseEvent* event) {
    if (model_closed || !window_.is_open()) {
        event->accept();
        return;
    }
    event->ignore();
    close_in_model(window_);
}

DialogWindow::DialogWindow(rt::Window& window, QWidget* parent)
    : QDialog(parent), window_(window) {}

void DialogWindow::closeEvent(QCloseEvent* event) {
    if (model_closed || !window_.is_open()) {
        event->accept();
        return;
    }
    event->ignore();
    reject();
}

void DialogWindow::reject() {
    if (model_closed || !window_.is_open()) {
        QDialog::reject();
        return;
    }
    close_in_model(window_);
}

// --- Hosts -----------------------------------------------------------------------------------

WindowHost make_sheet(rt::Window& window, Renderer& renderer, FrameWindow* frame) {
    auto* sheet = new SheetWindow(window, renderer);
    sheet->setWindowIcon(application_icon());
    auto* view = new WindowView(window, renderer);
    sheet->setWidget(new SheetClient(view));
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    Qt::WindowFlags flags =
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window.min_box) flags |= Qt::WindowMinimizeButtonHint;
    if (window.max_box) flags |= Qt::WindowMaximizeButtonHint;
    sheet->setWindowFlags(flags);
    if (frame != nullptr) frame->mdi_area()->addSubWindow(sheet);
    return WindowHost{sheet, view};
}

WindowHost make_dialog(rt::Window& window, Renderer& renderer, QWidget* parent) {
    auto* dialog = new DialogWindow(window, parent);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new WindowView(window, renderer, dialog);
    layout->addWidget(view);
    dialog->setModal(window.window_type == rt::WindowType::Response);
    return WindowHost{dialog, view};
}

WindowHost make_top_level(rt::Window& window, Renderer& renderer) {
    auto* view = new WindowView(window, renderer);
    return WindowHost{view, view};
}

}  // namespace desk
