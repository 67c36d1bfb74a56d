#include "app/desk/file_dialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace desk {

QIcon NameOnlyIcons::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString NameOnlyIcons::type(const QFileInfo& info) const {
    // A folder's kind is its name's business alone; a file's, its extension's.
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType kind =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return kind.comment().isEmpty() ? kind.name() : kind.comment();
}

NameOnlyIcons& name_only_icons() {
    static NameOnlyIcons icons;
    return icons;
}

bool FileDialogGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched);
            dialog != nullptr && dialog->iconProvider() != &name_only_icons())
            dialog->setIconProvider(&name_only_icons());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace desk
