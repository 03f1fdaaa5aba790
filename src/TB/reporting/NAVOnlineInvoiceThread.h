#pragma once

#include "KM/AbstractThread.h"
#include "TB/foundation/Settings.h"

#include <QMutex>
#include <QString>

namespace TB {

// The background sender of the online invoice reports. It works on a connection of its own,
// cloned from the main connection inside run(), because a connection belongs to the thread
// that opens it; for the same reason it reads the settings from a snapshot of its own, renewed
// at every step, whose INI accessors use a QSettings object of the thread.
class NAVOnlineInvoiceThread : public KM::AbstractThread
{
    Q_OBJECT

public:
    explicit NAVOnlineInvoiceThread(QObject* parent = nullptr, const QString& name = QStringLiteral("NAVOnlineInvoiceThread"),
                                    bool stopped = false);
    ~NAVOnlineInvoiceThread() override;

    QString connectionName() const { return ownConnectionName; }
    // The settings as the last step saw them (its company fields and properties).
    Settings settingsSeen() const;

protected:
    void run() override;

private:
    QString name;
    QString mainConnectionName;
    QString ownConnectionName;
    QString iniFileName;
    mutable QMutex seenMutex;
    Settings seen;
};

} // namespace TB
