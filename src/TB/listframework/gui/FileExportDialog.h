#pragma once

#include <QFileDialog>

namespace TB {

// The save dialog of the exports: the selected filter decides the default suffix.
class FileExportDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit FileExportDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    FileExportDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

    // Asks for the name of a file to write (caption "Save File"), offering the suggested name
    // (the title of the window the parent is in when none is given) in the folder of the
    // program's output files, or the home folder, and gives it with the selected filter; an
    // empty name when the user cancelled. The registry's save chooser replaces the question.
    static QString askSaveFileName(QWidget* parent, const QString& filter, QString& selectedFilter,
                                   const QString& suggestedName = QString());

public Q_SLOTS:
    void onFileDlgFilterSelected(const QString& filter);
};

} // namespace TB
