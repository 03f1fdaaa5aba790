#include "TB/listframework/gui/FileExportDialog.h"

#include "TB/listframework/ExportWriter.h"

#include <QStandardPaths>

namespace TB {

namespace {
FileExportDialog::Chooser& chooser()
{
    static FileExportDialog::Chooser installed;
    return installed;
}
}

FileExportDialog::FileExportDialog(QWidget* parent, Qt::WindowFlags flags) : QFileDialog(parent, flags)
{
    connect(this, &QFileDialog::filterSelected, this, &FileExportDialog::onFileDlgFilterSelected);
}

FileExportDialog::FileExportDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    connect(this, &QFileDialog::filterSelected, this, &FileExportDialog::onFileDlgFilterSelected);
}

void FileExportDialog::onFileDlgFilterSelected(const QString& filter) { setDefaultSuffix(suffixForFilter(filter)); }

QString FileExportDialog::askSaveFileName(QWidget* parent, const QString& filter, QString& selectedFilter)
{
    if (chooser())
        return chooser()(parent, filter, selectedFilter);
    FileExportDialog dialog(parent, tr("Save File"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question comes after the suffix is applied, so it names the real file.
    dialog.onFileDlgFilterSelected(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

void FileExportDialog::setChooser(Chooser installed) { chooser() = std::move(installed); }

} // namespace TB
