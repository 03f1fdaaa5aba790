#pragma once

#include "KM/AbstractThread.h"

#include <QString>

namespace TB {

// The background sender of the online invoice reports. It works on a connection of its own,
// cloned from the main connection inside run(), because a connection belongs to the thread
// that opens it.
class NAVOnlineInvoiceThread : public KM::AbstractThread
{
    Q_OBJECT

public:
    explicit NAVOnlineInvoiceThread(QObject* parent = nullptr, const QString& name = QStringLiteral("NAVOnlineInvoiceThread"),
                                    bool stopped = false);
    ~NAVOnlineInvoiceThread() override;

    QString connectionName() const { return ownConnectionName; }

protected:
    void run() override;

private:
    QString name;
    QString mainConnectionName;
    QString ownConnectionName;
};

} // namespace TB
