#include "app/desk/qt_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "app/desk/file_dialogs.h"
#include "app/desk/renderer.h"
#include "platform/runtime/window.h"

namespace desk {

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

std::vector<QMessageBox::StandardButton> buttons_of(rt::Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case rt::Buttons::OK:
            return {B::Ok};
        case rt::Buttons::OKCancel:
            return {B::Ok, B::Cancel};
        case rt::Buttons::YesNo:
            return {B::Yes, B::No};
        case rt::Buttons::YesNoCancel:
            return {B::Yes, B::No, B::Cancel};
        case rt::Buttons::RetryCancel:
            return {B::Retry, B::Cancel};
        case rt::Buttons::AbortRetryIgnore:
            return {B::Abort, B::Retry, B::Ignore};
    }
    return {B::Ok};
}

QString button_text(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Ok:
            return QString::fromUtf8("确定");
        case QMessageBox::Cancel:
            return QString::fromUtf8("取消");
        case QMessageBox::Yes:
            return QString::fromUtf8("是(&Y)");
        case QMessageBox::No:
            return QString::fromUtf8("否(&N)");
        case QMessageBox::Retry:
            return QString::fromUtf8("重试(&R)");
        case QMessageBox::Abort:
            return QString::fromUtf8("终止(&A)");
        case QMessageBox::Ignore:
            return QString::fromUtf8("忽略(&I)");
        default:
            return {};
    }
}

QMessageBox::Icon icon_of(rt::Icon icon) {
    switch (icon) {
        case rt::Icon::Information:
            return QMessageBox::Information;
        case rt::Icon::StopSign:
            return QMessageBox::Critical;
        case rt::Icon::Exclamation:
            return QMessageBox::Warning;
        case rt::Icon::Question:
            return QMessageBox::Question;
        case rt::Icon::None:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

Qt::CursorShape cursor_of(rt::Pointer p) {
    switch (p) {
        case rt::Pointer::Arrow:
            return Qt::ArrowCursor;
        case rt::Pointer::Cross:
            return Qt::CrossCursor;
        case rt::Pointer::Beam:
            return Qt::IBeamCursor;
        case rt::Pointer::HourGlass:
            return Qt::WaitCursor;
        case rt::Pointer::SizeNS:
            return Qt::SizeVerCursor;
        case rt::Pointer::SizeNESW:
            return Qt::SizeBDiagCursor;
        case rt::Pointer::SizeWE:
            return Qt::SizeHorCursor;
        case rt::Pointer::SizeNWSE:
            return Qt::SizeFDiagCursor;
        case rt::Pointer::UpArrow:
            return Qt::UpArrowCursor;
    }
    return Qt::ArrowCursor;
}

}  // namespace

QStringList to_qt_filters(std::string_view filter) {
    QStringList parts = qs(filter).split(',');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            QString t = p.trimmed();
            if (t.isEmpty()) continue;
            patterns << t;
            if (t.toLower() != t) patterns << t.toLower();
            if (t.toUpper() != t) patterns << t.toUpper();
        }
        patterns.removeDuplicates();
        // A description that already names its pattern in brackets keeps only the text before.
        const int bracket = description.lastIndexOf('(');
        if (bracket > 0 && description.endsWith(')') &&
            description.mid(bracket + 1).contains('*')) {
            description = description.left(bracket).trimmed();
        }
        out << QString("%1 (%2)").arg(description, patterns.join(' '));
    }
    if (out.isEmpty()) out << QString::fromUtf8("所有文件 (*)");
    return out;
}

struct QtServices::Loop {
    rt::Window* window = nullptr;
    QEventLoop loop;
};

QtServices::QtServices() = default;

QtServices::~QtServices() = default;

bool QtServices::hooked(QDialog& dialog) {
    return hook_ && hook_(dialog);
}

int QtServices::MessageBox(std::string_view title, std::string_view text, rt::Icon icon,
                           rt::Buttons buttons, int default_button) {
    QMessageBox box(dialog_parent_);
    box.setWindowTitle(qs(title));
    box.setText(qs(text));
    box.setIcon(icon_of(icon));
    const auto list = buttons_of(buttons);
    std::vector<QAbstractButton*> made;
    for (QMessageBox::StandardButton b : list) {
        QAbstractButton* button = box.addButton(b);
        button->setText(button_text(b));
        made.push_back(button);
    }
    const int def = std::clamp(default_button, 1, static_cast<int>(made.size()));
    box.setDefaultButton(static_cast<QPushButton*>(made[def - 1]));
    if (std::find(list.begin(), list.end(), QMessageBox::Cancel) != list.end()) {
        box.setEscapeButton(box.button(QMessageBox::Cancel));
    } else if (made.size() == 1) {
        box.setEscapeButton(made.front());
    }
    if (!hooked(box)) box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < made.size(); ++i) {
        if (made[i] == clicked) return static_cast<int>(i) + 1;
    }
    // Closed without a button: the escape answer, else the default.
    if (box.escapeButton() != nullptr) {
        for (size_t i = 0; i < made.size(); ++i) {
            if (made[i] == box.escapeButton()) return static_cast<int>(i) + 1;
        }
    }
    return def;
}

int QtServices::file_dialog(bool save, std::string_view title, std::string& path,
                            std::string& file_name, std::string_view default_extension,
                            std::string_view filter) {
    QFileDialog dialog(dialog_parent_, qs(title));
    dialog.setIconProvider(&name_only_icons());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The save commands ask "文件存在，替换该文件 ？" themselves, once.
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList name_filters = to_qt_filters(filter);
    dialog.setNameFilters(name_filters);
    // No default suffix of Qt's own: a name typed without an extension takes the one of the type
    // chosen in the list (below), whichever type that is.
    const QString start = qs(path.empty() ? file_name : path);
    if (!start.isEmpty()) {
        QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            if (info.dir().exists()) dialog.setDirectory(info.dir());
            dialog.selectFile(info.fileName());
        }
    }
    if (!hooked(dialog) && dialog.exec() != QDialog::Accepted) return 0;
    if (dialog.result() != QDialog::Accepted) return 0;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return 0;
    QString full = chosen.front();
    if (full.isEmpty()) return -1;
    if (save) {
        const int type = static_cast<int>(name_filters.indexOf(dialog.selectedNameFilter())) + 1;
        full = qs(rt::with_chosen_extension(full.toStdString(), filter, type, default_extension));
    }
    path = full.toStdString();
    file_name = QFileInfo(full).fileName().toStdString();
    return 1;
}

int QtServices::GetFileSaveName(std::string_view title, std::string& path, std::string& file_name,
                                std::string_view default_extension, std::string_view filter) {
    return file_dialog(true, title, path, file_name, default_extension, filter);
}

int QtServices::get_file_open_name(std::string_view title, std::string& path, std::string& file_name,
                                std::string_view default_extension, std::string_view filter) {
    return file_dialog(false, title, path, file_name, default_extension, filter);
}

void QtServices::Beep(int count) {
    for (int i = 0; i < std::max(count, 0); ++i) QApplication::beep();
}

rt::Pointer QtServices::set_pointer(rt::Pointer pointer) {
    const rt::Pointer old = pointer_;
    if (pointer == old) return old;
    if (old != rt::Pointer::Arrow) QGuiApplication::restoreOverrideCursor();
    if (pointer != rt::Pointer::Arrow)
        QGuiApplication::setOverrideCursor(QCursor(cursor_of(pointer)));
    pointer_ = pointer;
    return old;
}

std::string QtServices::Clipboard() {
    return QGuiApplication::clipboard()->text().toStdString();
}

std::string QtServices::Clipboard(std::string_view text) {
    std::string old = Clipboard();
    QGuiApplication::clipboard()->setText(qs(text));
    return old;
}

bool QtServices::KeyDown(rt::KeyCode key) {
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case rt::KeyCode::Shift:
            return mods.testFlag(Qt::ShiftModifier);
        case rt::KeyCode::Control:
            return mods.testFlag(Qt::ControlModifier);
        case rt::KeyCode::Enter:
            return enter_down_;
        default:
            // Qt offers no query of other keys outside a key event.
            return false;
    }
}

int QtServices::popup_menu(const rt::Window& window, int x, int y,
                           const std::vector<std::string>& items) {
    QMenu menu(dialog_parent_);
    std::vector<QAction*> actions;
    for (const std::string& text : items)
        actions.push_back(text == "-" ? menu.addSeparator() : menu.addAction(qs(text)));
    // The place in the window's client area, or the pointer when the window is not shown.
    QPoint at = QCursor::pos();
    if (QWidget* view = renderer_ != nullptr ? renderer_->view_of(window) : nullptr) {
        const Units u = renderer_->units();
        at = view->mapToGlobal(QPoint(u.px_x(x), u.px_y(y)));
    }
    QAction* chosen = menu_hook_ ? menu_hook_(menu, at) : menu.exec(at);
    const auto it = std::find(actions.begin(), actions.end(), chosen);
    if (chosen == nullptr || it == actions.end()) return 0;
    return static_cast<int>(it - actions.begin()) + 1;
}

void QtServices::set_key_down(rt::KeyCode key, bool down) {
    if (key == rt::KeyCode::Enter) enter_down_ = down;
}

void QtServices::repaint(const rt::Control& control) {
    if (renderer_ == nullptr) return;
    if (QWidget* w = renderer_->widget_of(control)) w->repaint();
}

void QtServices::run_modal(rt::Window& window) {
    QDialog* dialog = renderer_ != nullptr ? renderer_->dialog_of(window) : nullptr;
    if (dialog == nullptr) return;
    if (hooked(*dialog)) return;
    if (!window.is_open()) return;
    Loop loop;
    loop.window = &window;
    loops_.push_back(&loop);
    loop.loop.exec(QEventLoop::DialogExec);
    std::erase(loops_, &loop);
}

void QtServices::window_closed(rt::Window& window) {
    for (Loop* l : loops_) {
        if (l->window == &window) l->loop.quit();
    }
}

}  // namespace desk
