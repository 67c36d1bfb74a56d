// What the person sees at start-up: Qt's standard dialogs and the edit fields' context menus in
// Chinese, and a database the application refuses told in a message box as well as on
// standard error.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/desk/application.h"
#include "app/desk/qt_services.h"
#include "platform/runtime/error.h"
#include "tests/desk/screenshot.h"

namespace {

QStringList button_texts(QWidget& w) {
    QStringList out;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(&w) && !b->text().isEmpty()) out << b->text();
    }
    return out;
}

QStringList label_texts(QWidget& w) {
    QStringList out;
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) out << l->text();
    }
    return out;
}

// Some text of the list begins with `prefix` (a translation may add its shortcut, "保存(&S)").
bool has_text(const QStringList& texts, const char* prefix) {
    for (const QString& t : texts) {
        if (t.startsWith(QString::fromUtf8(prefix))) return true;
    }
    return false;
}

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        desk_test::qt_app();
        ASSERT_TRUE(dir.isValid());
        desk::StartOptions o;
        o.database = (dir.path() + "/feedmill.db").toStdString();
        app = std::make_unique<desk::Application>(o);
    }
    QTemporaryDir dir;
    std::unique_ptr<desk::Application> app;
};

TEST_F(StartUp, TheSaveDialogSpeaksChinese) {
    QStringList buttons, labels;
    app->services().set_dialog_hook([&](QDialog& d) {
        auto* fd = dynamic_cast<QFileDialog*>(&d);
        if (fd == nullptr) return false;
        fd->show();
        QCoreApplication::processEvents();
        buttons = button_texts(*fd);
        labels = label_texts(*fd);
        desk_test::save(desk_test::render(*fd), "save_dialog");
        fd->reject();
        return true;
    });
    std::string path, name;
    app->services().GetFileSaveName("选择文件", path, name, "txt", "文本文件,*.TXT");
    app->services().set_dialog_hook(nullptr);

    EXPECT_TRUE(has_text(buttons, "保存")) << buttons.join("|").toStdString();
    EXPECT_TRUE(has_text(buttons, "取消")) << buttons.join("|").toStdString();
    for (const char* english : {"&Save", "Cancel", "Look in:", "File &name:", "Files of type:"}) {
        EXPECT_FALSE(has_text(buttons, english) || has_text(labels, english)) << english;
    }
}

TEST_F(StartUp, ThePrintDialogAndTheEditMenuSpeakChinese) {
    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_TRUE(has_text(button_texts(print), "打印")) << button_texts(print).join("|").toStdString();
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) items << a->text();
    }
    EXPECT_TRUE(has_text(items, "粘贴")) << items.join("|").toStdString();
    EXPECT_FALSE(has_text(items, "&Paste")) << items.join("|").toStdString();
}

// The file dialog's list tells a folder and a file's type in Chinese: Qt's own translations
// have no text for a folder, and the kinds of files follow the application's language.
TEST_F(StartUp, TheFileDialogsListNamesFoldersAndFileTypesInChinese) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(QDir(files.path()).mkdir("报表"));
    QFile text(files.path() + "/库存.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("编号\t原料名称\r\n");
    text.close();
    const QFileIconProvider icons;  // the one the file dialog's list asks
    EXPECT_EQ(icons.type(QFileInfo(files.path() + "/报表")).toStdString(), "文件夹");
    EXPECT_EQ(icons.type(QFileInfo(text.fileName())).toStdString(), "纯文本文档");
}

TEST(RefusedDatabase, IsToldInABoxAndOnStandardError) {
    desk_test::qt_app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/notes.db";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database of ours\n");
    }
    desk::StartOptions o;
    o.database = path.toStdString();
    std::string message;
    try {
        desk::Application refused(o);
    } catch (const rt::RuntimeError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "the file was taken";

    desk::QtServices boxes;
    std::string shown;
    boxes.set_dialog_hook([&](QDialog& d) {
        auto* box = dynamic_cast<QMessageBox*>(&d);
        if (box == nullptr) return false;
        shown = box->windowTitle().toStdString() + "/" + box->text().toStdString();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->buttons().front()->click();
        return true;
    });
    testing::internal::CaptureStderr();
    desk::report_start_failure(message, &boxes);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "错误/" + message);
    EXPECT_EQ(err, message + "\n");

    // Without windows to show, standard error alone.
    shown.clear();
    testing::internal::CaptureStderr();
    desk::report_start_failure(message, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(desk::shows_windows()) << "the tests run offscreen";
}

}  // namespace
