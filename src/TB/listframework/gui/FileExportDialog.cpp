/*
 * Asks where an export is to be written and keeps the default suffix in step with the chosen name
 * filter. askSaveFileName first settles a folder and a usable file name, then runs the dialog and
 * hands back the path together with the filter. A chooser registered in the seams takes the place
 * of all this and gets the caller's arguments as they are.
 */
#include "TB/listframework/gui/FileExportDialog.h"

#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/listframework/ExportWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QRegularExpression>

namespace TB {

FileExportDialog::FileExportDialog(QWidget* parent, Qt::WindowFlags flags) : QFileDialog(parent, flags)
{
    // Qt emits this when the user picks a filter, not for the one shown at the start, which
    // askSaveFileName therefore applies by a direct call.
    connect(this, &QFileDialog::filterSelected, this, &FileExportDialog::onFileDlgFilterSelected);
}

FileExportDialog::FileExportDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    connect(this, &QFileDialog::filterSelected, this, &FileExportDialog::onFileDlgFilterSelected);
}

void FileExportDialog::onFileDlgFilterSelected(const QString& filter) { setDefaultSuffix(suffixForFilter(filter)); }

QString FileExportDialog::askSaveFileName(QWidget* parent, const QString& filter, QString& selectedFilter,
                                          const QString& suggestedName)
{
    if (const auto chooser = seam(&Seams::saveFile))
        return chooser(parent, suggestedName, filter, selectedFilter);
    // A folder that exists: the dialog would offer a missing folder's name as the file name.
    QString folder = settings.getDocumentAutoSaveDir();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = suggestedName;
    // The walk ends at the nearest window with a title. An MDI sub-window is no window to
    // isWindow(), so without the cast the main window's title would be taken.
    for (const QWidget* widget = parent; name.isEmpty() && widget; widget = widget->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(widget) || widget->isWindow())
            name = widget->windowTitle();
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|]"));
    // A title "VAT: 7/19" becomes "VAT- 7-19", so the slash cannot be read as a folder.
    name = name.replace(unsafe, QStringLiteral("-")).trimmed();
    if (name.isEmpty())
        name = tr("export");
    FileExportDialog dialog(parent, tr("Save File"), QDir(folder).filePath(name), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question comes after the suffix is applied, so it names the real file.
    dialog.onFileDlgFilterSelected(dialog.selectedNameFilter());
    // On cancel selectedFilter keeps the caller's value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

} // namespace TB
