#pragma once

// What the program's file dialogs may do to the files they list: tell their kinds and icons
// from the names alone, never by reading them. Reading a file opens and closes it, and closing
// any handle of the database's files drops the locks its connection holds on them (POSIX record
// locks belong to the process, whichever handle took them): another workstation could then
// write beside this one, or remove the log that holds what this one has stored since.

#include <QFileIconProvider>
#include <QObject>

class QEvent;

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

// Watches the application for file dialogs it did not make itself (the print dialog's choice
// of an output file) and gives each name_only_icons() before it shows.
// Thread contract: UI thread only.
class FileDialogGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace desk
