#pragma once

#include <QString>

class QWidget;

namespace TB {

// The name of a file to read: the registry's open-file chooser when one is set, the platform's
// open-file dialog otherwise; empty when the user cancelled.
QString askOpenFileName(QWidget* parent, const QString& caption, const QString& filter);

} // namespace TB
