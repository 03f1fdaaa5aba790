/*
 * Lets the user pick a file to read, through the chooser set in the seams or else Qt's own dialog.
 */
#include "TB/foundation/gui/OpenFileChooser.h"

#include "TB/foundation/Seams.h"

#include <QFileDialog>

namespace TB {

QString askOpenFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    if (const auto chooser = seam(&Seams::openFile))
        return chooser(parent, caption, filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

} // namespace TB
