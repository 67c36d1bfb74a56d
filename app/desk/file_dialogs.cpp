#include "app/desk/file_dialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace desk {

namespace {

// The file dialog's list with its modified dates in the default locale (Chinese).
class LocalDates : public QIdentityProxyModel {
  public:
    static constexpr int kModifiedColumn = 3;

    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && index.column() == kModifiedColumn && files != nullptr) {
            const QDateTime modified = files->lastModified(mapToSource(index));
            return modified.isValid() ? QLocale().toString(modified, QLocale::ShortFormat)
                                      : QString();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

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

void prepare_file_dialog(QFileDialog& dialog) {
    if (dialog.iconProvider() != &name_only_icons()) dialog.setIconProvider(&name_only_icons());
    if (dynamic_cast<LocalDates*>(dialog.proxyModel()) != nullptr) return;
    dialog.setProxyModel(new LocalDates(&dialog));
    if (dialog.proxyModel() == nullptr) return;  // its widgets are made when it shows
    // Qt sizes the date column for an English date (and restores the width it saved last as
    // the dialog shows): make it wide enough for ours once that is done.
    if (auto* list = dialog.findChild<QTreeView*>("treeView")) {
        QTimer::singleShot(0, list, [list] {
            const QString widest = QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(20, 28)),
                                                      QLocale::ShortFormat);
            const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            const int needed = list->fontMetrics().horizontalAdvance(widest) + margins + 4;
            QHeaderView* header = list->header();
            if (header->sectionSize(LocalDates::kModifiedColumn) < needed)
                header->resizeSection(LocalDates::kModifiedColumn, needed);
        });
    }
}

bool FileDialogGuard::eventFilter(QObject* watched, QEvent* event) {
    // A dialog of Qt's own is readied as it is polished; the list of one made by the program
    // takes its dates when the dialog shows, which is when the program's dialogs make their
    // widgets.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) prepare_file_dialog(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace desk
