// The application starts on a new demo database: the frame shows its menus with the items of
// missing windows disabled, the status line names the working context, and a screenshot shows
// legible Chinese text in a Song-free, Kai-free sans face.

#include "app/desk/frame_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRawFont>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/desk/application.h"
#include "app/desk/qt_services.h"
#include "app/desk/renderer.h"
#include "app/desk/style.h"
#include "platform/siblings/frame.h"
#include "tests/desk/screenshot.h"

namespace {

class Started : public ::testing::Test {
  protected:
    void SetUp() override {
        desk_test::qt_app();
        ASSERT_TRUE(dir.isValid());
        desk::StartOptions o;
        o.database = (dir.path() + "/data/feedmill.db").toStdString();
        app = std::make_unique<desk::Application>(o);
    }

    QTemporaryDir dir;
    std::unique_ptr<desk::Application> app;
};

TEST_F(Started, TheWorkingDirectoryHoldsTheReportTemplates) {
    const std::string& wd = app->context().theworkingdirect;
    EXPECT_TRUE(QFileInfo(QString::fromStdString(wd + "/Shared/mivo13.run")).isFile()) << wd;
    EXPECT_TRUE(QFileInfo(QString::fromStdString(wd + "/生产配方单报表.dot")).isFile()) << wd;
}

TEST_F(Started, TheFrameShowsItsMenusWithMissingWindowsDisabled) {
    // A window class registered before the frame opens gets an enabled item.
    sib::Context& ctx = app->context();
    ctx.runtime.register_class("w_mec", [&ctx](rt::Runtime&) {
        return std::make_unique<rt::Window>(ctx.runtime, "w_mec");
    });
    ASSERT_NE(app->open_frame(), nullptr);
    desk::FrameWindow* fw = app->frame_window();
    ASSERT_NE(fw, nullptr);
    fw->show();

    QStringList titles;
    for (QAction* a : fw->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"文件", "配方", "记录", "报表", "窗口"}));
    EXPECT_EQ(fw->windowTitle().toStdString(), ctx.mivotitle);

    const std::map<std::string, bool> items = {
        {"m_mec", true},
        {"m_me_manage", ctx.runtime.has_class("w_me_manage")},
        {"m_context", true},
        {"m_exit", true},
        {"m_print", false},
        {"m_ruler", false},
        {"m_inven_brow", ctx.runtime.has_class("w_inven_brow")},
    };
    for (const auto& [name, on] : items) {
        QAction* a = fw->action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->isEnabled(), on) << name;
    }
    // The status line names the demo plant and the month.
    const QString status = fw->status_label()->text();
    EXPECT_TRUE(status.contains(QString::fromUtf8("示范饲料厂"))) << status.toStdString();

    // The database was created with the demo data in the folder asked for.
    EXPECT_TRUE(QFileInfo(dir.path() + "/data/feedmill.db").exists());
    std::vector<rt::Value> row;
    ASSERT_EQ(ctx.sqlca.select_into("SELECT COUNT(*) FROM vuto_m_table", {}, row), 0);
    EXPECT_GT(row[0].as_long(), 0);

    // Exit through the menu closes the model's frame and the window.
    fw->action("m_exit")->trigger();
    EXPECT_EQ(app->frame(), nullptr);
}

TEST_F(Started, TheWorkingContextDialogRunsModallyAndUpdatesTheStatusLine) {
    ASSERT_NE(app->open_frame(), nullptr);
    desk::FrameWindow* fw = app->frame_window();
    fw->show();
    bool modal = false;
    app->services().set_dialog_hook([&](QDialog& d) {
        auto* dw = dynamic_cast<desk::DialogWindow*>(&d);
        if (dw == nullptr) return false;
        modal = d.isModal();
        auto& ctx_dialog = dynamic_cast<sib::w_working_context&>(dw->window());
        auto* month = qobject_cast<QComboBox*>(app->renderer().widget_of(ctx_dialog.ddlb_2));
        EXPECT_NE(month, nullptr);
        if (month != nullptr) {
            EXPECT_EQ(month->count(), 12);
            month->activated(4);  // the fifth month
        }
        QTest::mouseClick(qobject_cast<QPushButton*>(app->renderer().widget_of(ctx_dialog.cb_1)),
                          Qt::LeftButton);
        return true;
    });
    fw->action("m_context")->trigger();
    app->services().set_dialog_hook(nullptr);
    EXPECT_TRUE(modal);
    EXPECT_EQ(app->context().cmonth, 5);
    EXPECT_TRUE(fw->status_label()->text().contains(QString::fromUtf8("月份：5")))
        << fw->status_label()->text().toStdString();
}

TEST_F(Started, ChineseBodyTextResolvesToNotoSansCjk) {
    for (const char* face : {"Arial", "Liberation Sans"}) {
        rt::Font f;
        f.face = face;
        const QRawFont raw =
            QRawFont::fromFont(desk::to_qfont(f), QFontDatabase::SimplifiedChinese);
        ASSERT_TRUE(raw.isValid()) << face;
        EXPECT_TRUE(raw.familyName().startsWith("Noto Sans CJK")) << raw.familyName().toStdString();
        EXPECT_FALSE(raw.familyName().contains("UKai")) << face;
    }
    // The two named Chinese faces keep their character.
    const std::map<std::string, QString> named = {{"宋体", "Noto Serif CJK"},
                                                  {"楷体", "AR PL UKai"}};
    for (const auto& [face, family] : named) {
        rt::Font f;
        f.face = face;
        const QRawFont raw =
            QRawFont::fromFont(desk::to_qfont(f), QFontDatabase::SimplifiedChinese);
        EXPECT_TRUE(raw.familyName().startsWith(family))
            << face << ": " << raw.familyName().toStdString();
    }
}

TEST_F(Started, TheScreenshotShowsTheMenuAndStatusText) {
    ASSERT_NE(app->open_frame(), nullptr);
    desk::FrameWindow* fw = app->frame_window();
    fw->show();
    const QString path = desk_test::screenshot_dir() + "/frame.png";
    ASSERT_TRUE(app->save_screenshot(path));
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(desk_test::is_blank(image));
    EXPECT_EQ(image.size(), fw->size());
    // Dark glyph pixels in the menu bar and the status line: their Chinese texts were drawn.
    const QRect menu = fw->menuBar()->geometry();
    const QRect status = fw->status_label()->geometry().translated(fw->statusBar()->pos());
    EXPECT_GT(desk_test::dark_pixels(image, menu), 50);
    EXPECT_GT(desk_test::dark_pixels(image, status), 100);
}

TEST(StartOptions, TheCommandLineNamesTheDatabaseAndTheScreenshot) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* database;
        const char* screenshot;
    };
    const Case cases[] = {
        {{}, true, "", ""},
        {{"--database", "/tmp/a.db", "--screenshot", "s.png"}, true, "/tmp/a.db", "s.png"},
        {{"--database=/tmp/b.db"}, true, "/tmp/b.db", ""},
        {{"--database"}, false, "", ""},
        {{"--verbose"}, false, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"feedmill"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto o = desk::parse_arguments(static_cast<int>(argv.size()), argv.data(), error);
        ASSERT_EQ(o.has_value(), c.ok) << error;
        if (!o) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o->database, c.database);
        EXPECT_EQ(o->screenshot, c.screenshot);
    }
}

}  // namespace
