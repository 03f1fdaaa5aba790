#include "TB/reporting/NAVOnlineInvoiceThread.h"

#include "TB/foundation/DBConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QtDebug>

namespace TB {

NAVOnlineInvoiceThread::NAVOnlineInvoiceThread(QObject* parent, const QString& name, bool stopped)
    : KM::AbstractThread(parent, stopped), name(name), mainConnectionName(mainDbConnection.connectionName()),
      ownConnectionName(mainConnectionName + name)
{
    setObjectName(name);
}

NAVOnlineInvoiceThread::~NAVOnlineInvoiceThread() = default;

void NAVOnlineInvoiceThread::run()
{
    qDebug().noquote() << name + QStringLiteral(" -> thread is started!");
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(mainConnectionName, ownConnectionName);
        if (!db.open())
            qWarning().noquote() << name + QStringLiteral(" -> cannot open its database connection:") << db.lastError().text();
        // Nothing is sent yet: the thread only waits to be stopped.
        while (pause(1000)) {
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(ownConnectionName);
    qDebug().noquote() << name + QStringLiteral(" -> thread is stopped!");
}

} // namespace TB
