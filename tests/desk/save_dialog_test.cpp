// The desktop's save dialog: a name typed without an extension takes the extension of the type
// chosen in the dialog's list, so that the file is written in the format the user chose.

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>

#include "app/desk/application.h"
#include "app/desk/qt_services.h"
#include "common/report_sheet.h"
#include "tests/desk/screenshot.h"

namespace {

// The report sheets' type list.
const std::string kReportFilter =
    app::ReportSheet::filter_of({"TXT", "CSV", "DBF", "WKS", "DOC", "XLS", "HTM"});

// The dialog `save` (or an open dialog) answered with `typed` in the folder and the type list
// at `type` (from 1); answers the path given back, "" when the dialog was cancelled.
std::string answer(bool save, const QString& folder, const QString& typed, int type,
                   const std::string& filter = kReportFilter) {
    desk_test::qt_app();
    desk::QtServices services;
    services.set_dialog_hook([&](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        EXPECT_GE(fd.nameFilters().size(), type);
        fd.selectNameFilter(fd.nameFilters().value(type - 1));
        fd.selectFile(folder + "/" + typed);
        static_cast<QDialog&>(fd).accept();
        return true;
    });
    std::string path, name;
    const int rc = save ? services.GetFileSaveName("选择文件", path, name, "TXT", filter)
                        : services.get_file_open_name("选择文件", path, name, "TXT", filter);
    return rc == 1 ? path : std::string();
}

TEST(SaveDialog, ANameWithoutExtensionTakesTheChosenTypes) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    struct Case {
        const char* typed;
        int type;
        const char* saved;
    } cases[] = {
        {"采购", 1, "采购.TXT"},
        {"采购", 2, "采购.CSV"},
        {"采购", 3, "采购.DBF"},
        {"采购", 4, "采购.WKS"},
        {"采购", 5, "采购.DOC"},
        {"采购", 6, "采购.XLS"},
        {"采购", 7, "采购.HTM"},
        {"采购.", 2, "采购.CSV"},
        // A name with an extension keeps it, whatever the type chosen.
        {"采购.txt", 2, "采购.txt"},
        {"采购.2026", 2, "采购.2026"},
        {"a.b.xls", 1, "a.b.xls"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(true, dir.path(), QString::fromUtf8(c.typed), c.type), folder + c.saved)
            << c.typed << " with type " << c.type;
    }
}

TEST(SaveDialog, ATypeOfNoSingleExtensionTakesTheDefaultAndAnOpenDialogNone) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    EXPECT_EQ(answer(true, dir.path(), "数据", 2, "文本文件(*.TXT),*.TXT,所有文件(*.*),*.*"),
              folder + "数据.TXT");
    EXPECT_EQ(answer(true, dir.path(), "数据", 1, ""), folder + "数据.TXT");
    // An open dialog answers an existing file as it is named.
    QFile file(dir.path() + "/数据");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(answer(false, dir.path(), "数据", 2), folder + "数据");
}

// The modified date `dialog` lists for the file `name` of its folder, once it has read the folder,
// marked " (cut)" when its column is too narrow to show it whole.
QString listed_date(QFileDialog& dialog, const QString& name) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (files == nullptr) return "no list";
    dialog.show();
    QElapsedTimer waited;
    waited.start();
    const QString path = dialog.directory().absoluteFilePath(name);
    while (!files->index(path).isValid() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    const QModelIndex file = files->index(path, 3);
    const QString date =
        dialog.proxyModel()
            ? dialog.proxyModel()->data(dialog.proxyModel()->mapFromSource(file)).toString()
            : files->data(file).toString();
    // The list shows it whole, not cut short with an ellipsis.
    auto* list = dialog.findChild<QTreeView*>("treeView");
    if (list == nullptr) return "no details";
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const int room = list->header()->sectionSize(3) - margins;
    if (list->fontMetrics().horizontalAdvance(date) > room) return date + " (cut)";
    return date;
}

// The file list's dates are written in Chinese and whole, as the rest of the dialog, whatever
// language the machine is set to, once the application runs: in our own dialogs and in those of
// Qt's own (the print dialog's).
TEST(SaveDialog, ListsModifiedDatesInChinese) {
    desk_test::qt_app();
    QTemporaryDir dir;
    QFile file(dir.path() + "/采购.TXT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QDateTime modified = QFileInfo(file).lastModified();
    const QString chinese =
        QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat);
    const QRegularExpression latin("[A-Za-z]");

    QTemporaryDir home;
    desk::StartOptions o;
    o.database = (home.path() + "/app.db").toStdString();
    desk::Application app(o);
    desk::QtServices services;
    QString ours;
    services.set_dialog_hook([&](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        ours = listed_date(fd, "采购.TXT");
        fd.reject();
        return true;
    });
    std::string path = dir.path().toStdString() + "/", name;
    services.GetFileSaveName("选择文件", path, name, "TXT", kReportFilter);
    EXPECT_FALSE(ours.contains(latin)) << ours.toStdString();
    EXPECT_EQ(ours, chinese);

    QFileDialog qts(nullptr, QString(), dir.path());
    qts.setOption(QFileDialog::DontUseNativeDialog, true);
    const QString theirs = listed_date(qts, "采购.TXT");
    EXPECT_FALSE(theirs.contains(latin)) << theirs.toStdString();
    EXPECT_EQ(theirs, chinese);
}

}  // namespace
