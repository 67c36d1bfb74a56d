// A file dialog showing the database's folder leaves the database's locks alone: it tells the
// kinds of the files it lists from their names, never by opening them (closing any handle of a
// file drops the locks the process holds on it). Were the locks gone, another workstation
// closing its connection would take itself for the last one and remove the log that holds what
// this one stored, and what this one stores afterwards would reach nobody else.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/desk/application.h"
#include "app/desk/file_dialogs.h"
#include "app/desk/qt_services.h"
#include "platform/db/open_database.h"
#include "platform/db/transaction.h"
#include "tests/desk/screenshot.h"

namespace {

namespace fs = std::filesystem;

// Shows `dialog` until its list has read the folder and painted it once.
void show_listed(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                     [&loaded](const QString&) { loaded = true; });
    dialog.show();
    QElapsedTimer waited;
    waited.start();
    while (!loaded && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(loaded) << "the dialog did not read the folder";
    QCoreApplication::processEvents();
    desk_test::render(dialog);
    // What the list shows of every entry: its icon and its kind.
    const QModelIndex root = model->index(dialog.directory().absolutePath());
    for (int r = 0; r < model->rowCount(root); ++r) {
        model->data(model->index(r, 0, root), Qt::DecorationRole);
        model->data(model->index(r, 2, root), Qt::DisplayRole);
    }
    QCoreApplication::processEvents();
}

class DatabaseFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        desk_test::qt_app();
        ASSERT_TRUE(dir.isValid());
        db::open_database(mine, database.string(), false);
        ASSERT_EQ(mine.execute("INSERT INTO plant_material_table (plant_name, material_code) "
                               "VALUES ('甲厂', 1)"),
                  0)
            << mine.SQLErrText;
        ASSERT_EQ(mine.commit(), 0);
        ASSERT_TRUE(connection_holds_its_share());
    }
    void TearDown() override { mine.disconnect(); }

    // Whether the open connection still holds its share of the database: the read lock on
    // the byte of the shared-memory file by which the last connection to close knows itself.
    // Asked from another process, as another workstation's engine asks: opening and closing
    // the file here would itself drop this process's locks.
    bool connection_holds_its_share() const {
        constexpr off_t kDmsByte = 128;  // the engine's lock byte for "connections open"
        const std::string shm = database.string() + "-shm";
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(shm.c_str(), O_RDWR);
            struct flock probe = {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            probe.l_start = kDmsByte;
            probe.l_len = 1;
            const bool held = fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 &&
                              probe.l_type == F_RDLCK;
            ::_exit(held ? 0 : 1);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    QTemporaryDir dir;
    const fs::path database = fs::path(dir.path().toStdString()) / "feedmill.db";
    db::Transaction mine;
};

TEST_F(DatabaseFolder, OurFileDialogLeavesTheDatabasesLocksAlone) {
    desk::QtServices services;
    services.set_dialog_hook([](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        show_listed(fd);
        fd.reject();
        return true;
    });
    std::string path = dir.path().toStdString() + "/", name;
    services.get_file_open_name("选择文件", path, name, "", "");  // every file listed
    EXPECT_TRUE(connection_holds_its_share()) << "the dialog dropped the database's locks";
}

// A file dialog of Qt's own (the print dialog's choice of an output file) gets the same
// provider before it shows, once the application runs.
TEST_F(DatabaseFolder, AFileDialogOfQtsOwnLeavesThemAloneToo) {
    QTemporaryDir home;
    desk::StartOptions o;
    o.database = (home.path() + "/app.db").toStdString();
    desk::Application app(o);
    {
        QFileDialog dialog(nullptr, QString(), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        show_listed(dialog);
        EXPECT_EQ(dialog.iconProvider(), &desk::name_only_icons());
    }
    EXPECT_TRUE(connection_holds_its_share()) << "the dialog dropped the database's locks";
}

}  // namespace
