#include "TB/reporting/NAVOnlineInvoiceThread.h"

#include "TB/foundation/DBConnection.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtDebug>
#include <memory>

namespace TB {

NAVOnlineInvoiceThread::NAVOnlineInvoiceThread(QObject* parent, const QString& name, bool stopped)
    : KM::AbstractThread(parent, stopped), name(name), mainConnectionName(mainDbConnection.connectionName()),
      ownConnectionName(mainConnectionName + name)
{
    setObjectName(name);
    QMutexLocker lock(&Settings::iniMutex());
    if (settings.iniSettings)
        iniFileName = settings.iniSettings->fileName();
}

NAVOnlineInvoiceThread::~NAVOnlineInvoiceThread() = default;

Settings NAVOnlineInvoiceThread::settingsSeen() const
{
    QMutexLocker lock(&seenMutex);
    Settings copy(seen);
    copy.iniSettings = nullptr;
    return copy;
}

void NAVOnlineInvoiceThread::run()
{
    qDebug().noquote() << name + QStringLiteral(" -> thread is started!");
    {
        std::unique_ptr<QSettings> ownIni;
        if (!iniFileName.isEmpty())
            ownIni = std::make_unique<QSettings>(iniFileName, QSettings::IniFormat);
        QSqlDatabase db = QSqlDatabase::cloneDatabase(mainConnectionName, ownConnectionName);
        if (!db.open())
            qWarning().noquote() << name + QStringLiteral(" -> cannot open its database connection:") << db.lastError().text();
        // Nothing is sent yet: each step only takes the settings it would work with.
        do {
            const Settings current = settings.snapshot(ownIni.get());
            QMutexLocker lock(&seenMutex);
            seen = current;
        } while (pause(1000));
        db.close();
    }
    QSqlDatabase::removeDatabase(ownConnectionName);
    qDebug().noquote() << name + QStringLiteral(" -> thread is stopped!");
}

} // namespace TB
