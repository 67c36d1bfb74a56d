#include "app/desk/frame_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/desk/icon.h"
#include "app/desk/renderer.h"
#include "platform/grid/syntax/definition.h"
#include "platform/siblings/frame.h"

namespace desk {

FrameWindow::FrameWindow(rt::Window& window, Renderer& renderer)
    : window_(window), frame_(dynamic_cast<sib::w_genapp_frame*>(&window)), renderer_(renderer) {
    setWindowIcon(application_icon());
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdi_);
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sheet) { renderer_.sheet_activated(sheet); });
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    if (frame_ != nullptr) {
        build_menu(nullptr, frame_->menu().items());
        frame_->menu().on_changed = [this] { sync_menu(); };
        frame_->arrange = [this](sib::MenuAction a) {
            if (a == sib::MenuAction::Cascade) mdi_->cascadeSubWindows();
            if (a == sib::MenuAction::Tile) mdi_->tileSubWindows();
        };
        frame_->context_changed = [this] { sync_status(); };
        sync_menu();
        sync_status();
    }
    renderer_.frame_made(*this);
}

FrameWindow::~FrameWindow() {
    if (frame_ != nullptr && !closed_) {
        frame_->menu().on_changed = nullptr;
        frame_->arrange = nullptr;
        frame_->context_changed = nullptr;
    }
}

void FrameWindow::build_menu(QMenu* parent, const std::vector<sib::MenuItem>& items) {
    for (const sib::MenuItem& item : items) {
        if (item.is_separator()) {
            if (parent != nullptr) parent->addSeparator();
            continue;
        }
        const QString text = QString::fromStdString(item.text);
        if (!item.items.empty()) {
            QMenu* sub = parent != nullptr ? parent->addMenu(text) : menuBar()->addMenu(text);
            sub->menuAction()->setObjectName(QString::fromStdString(item.name));
            actions_.push_back({sub->menuAction(), item.name});
            build_menu(sub, item.items);
            continue;
        }
        QAction* a = parent != nullptr ? parent->addAction(text) : menuBar()->addAction(text);
        a->setObjectName(QString::fromStdString(item.name));
        actions_.push_back({a, item.name});
        const std::string name = item.name;
        connect(a, &QAction::triggered, this, [this, name] {
            if (closed_ || frame_ == nullptr) return;
            sib::w_genapp_frame* f = frame_;
            renderer_.user_action([&] { f->menu_select(name); });
        });
    }
}

QAction* FrameWindow::action(std::string_view item_name) const {
    for (const Bound& b : actions_) {
        if (dw::iequals(b.name, item_name)) return b.action.data();
    }
    return nullptr;
}

void FrameWindow::sync_menu() {
    if (frame_ == nullptr) return;
    for (Bound& b : actions_) {
        if (!b.action) continue;
        if (const sib::MenuItem* item = frame_->menu().item(b.name))
            b.action->setEnabled(item->enabled);
    }
    sync_status();
}

void FrameWindow::sync_status() {
    if (frame_ == nullptr || closed_) return;
    const QString text = QString::fromStdString(frame_->context_text());
    if (status_->text() != text) status_->setText(text);
}

void FrameWindow::report_workspace() {
    if (closed_ || !window_.is_open()) return;
    const Units u = renderer_.units();
    const QSize s = mdi_->viewport()->size();
    const int w = u.units_x(s.width());
    const int h = u.units_y(s.height());
    if (w == window_.WorkSpaceWidth() && h == window_.WorkSpaceHeight()) return;
    rt::Window* win = &window_;
    renderer_.user_action([&] { win->deliver_resize(rt::SizeType::Restored, w, h); });
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) report_workspace();
    return QMainWindow::eventFilter(watched, event);
}

void FrameWindow::model_closed() {
    if (closed_) return;
    closed_ = true;
    if (frame_ != nullptr) {
        frame_->menu().on_changed = nullptr;
        frame_->arrange = nullptr;
        frame_->context_changed = nullptr;
    }
    close();
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (closed_ || !window_.is_open()) {
        event->accept();
        return;
    }
    event->ignore();
    rt::Runtime& rt = window_.runtime();
    {
        rt::Runtime::EventScope scope(rt);
        rt.Close(window_);
    }
    rt.process_posted();
}

}  // namespace desk
