#pragma once

// What the program's file dialogs may do to the files they list: tell their kinds and icons
// from the names alone, never by reading them. Reading a file opens and closes it, and closing
// any handle of the database's files drops the locks its connection holds on them (POSIX record
// locks belong to the process, whichever handle took them): another workstation could then
// write beside this one, or remove the log that holds what this one has stored since.

#include <QFileIconProvider>
#include <QObject>

class QEvent;
class QFileDialog;

namespace desk {

// Icons and kinds of entries from their names: a folder or a file, the kind of file by its
// extension. Thread contract: any thread (the file dialog's list asks from its own thread).
class NameOnlyIcons : public QFileIconProvider {
  public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider every file dialog of the program is given.
NameOnlyIcons& name_only_icons();

// Readies a file dialog of the program: name_only_icons(), and the dates its list shows written
// in the application's language and whole (Qt's file list writes them in the system's, which
// on a machine set to no language is English, "27 Dec 2026 10:16:06", in a column sized for an
// English date). The list exists once the dialog shows; before, only the icons are set.
// Thread contract: UI thread only.
void prepare_file_dialog(QFileDialog& dialog);

// Watches the application's file dialogs, those it did not make itself included (the print
// dialog's choice of an output file), and readies each with prepare_file_dialog() as it shows.
// Thread contract: UI thread only.
class FileDialogGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace desk
