#include "TB/reporting/NAVOnlineInvoiceThread.h"

#include "TB/foundation/DBConnection.h"
#include "TB/reporting/ReportingSettings.h"

#include <QSettings>
#include <QSqlError>
#include <QtDebug>

namespace TB {

NAVOnlineInvoiceThread::NAVOnlineInvoiceThread(QObject* parent, const QString& name, bool stopped)
    : KM::AbstractThread(parent, stopped), name(name), mainConnectionName(mainDbConnection.connectionName()),
      ownConnectionName(mainConnectionName + name), ownsConnection(true)
{
    setObjectName(name);
    qDebug().noquote() << QStringLiteral("Original DB Connection: ") + mainConnectionName;
    qDebug().noquote() << QStringLiteral("Thread DB Connection: ") + ownConnectionName;
    QMutexLocker lock(&Settings::iniMutex());
    if (settings.iniSettings)
        iniFileName = settings.iniSettings->fileName();
}

NAVOnlineInvoiceThread::NAVOnlineInvoiceThread(const QSqlDatabase& connection)
    : KM::AbstractThread(nullptr, true), mainConnectionName(connection.connectionName()),
      ownConnectionName(connection.connectionName()), ownsConnection(false)
{
    qDebug().noquote() << QStringLiteral("Original DB Connection: ") + mainConnectionName;
    qDebug().noquote() << QStringLiteral("Thread DB Connection: ") + ownConnectionName;
}

NAVOnlineInvoiceThread::~NAVOnlineInvoiceThread()
{
    // Waits for the current step: a request is never cut off half-way.
    stop();
    wait();
    callerSender.reset();
    // A clone made for a never-started object belongs to the thread that destroys it.
    if (cloned && !isRunning()) {
        QSqlDatabase::database(ownConnectionName, false).close();
        QSqlDatabase::removeDatabase(ownConnectionName);
    }
}

Settings NAVOnlineInvoiceThread::settingsSeen() const
{
    QMutexLocker lock(&seenMutex);
    Settings copy(seen);
    copy.iniSettings = nullptr;
    return copy;
}

ReportingSender& NAVOnlineInvoiceThread::caller()
{
    if (!callerSender) {
        if (ownsConnection && !QSqlDatabase::contains(ownConnectionName)) {
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(mainConnectionName, ownConnectionName);
                // A failure here is retried by the first step.
                if (!db.open())
                    qWarning().noquote() << name + QStringLiteral(" -> cannot open its database connection:")
                                         << db.lastError().text();
            }
            cloned = true;
        }
        callerSender = std::make_unique<ReportingSender>(ownConnectionName, ownsConnection);
    }
    return *callerSender;
}

bool NAVOnlineInvoiceThread::queryTransactionStatus(NAVOnlineInvoice& record, QString& error)
{
    return caller().queryTransactionStatus(record, error);
}

bool NAVOnlineInvoiceThread::queryInvoiceData(NAVOnlineInvoice& record, const QString& invoiceNumber,
                                              NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    return caller().queryInvoiceData(record, invoiceNumber, errorAnswer);
}

ReportingSender::AnnulmentOutcome NAVOnlineInvoiceThread::sendTechnicalAnnulment(NAVOnlineInvoice& record, QString& message)
{
    return caller().annul(record, message);
}

void NAVOnlineInvoiceThread::run()
{
    if (isStopped())
        return;
    qDebug().noquote() << name + QStringLiteral(" -> thread is started!");
    {
        std::unique_ptr<QSettings> ownIni;
        if (!iniFileName.isEmpty())
            ownIni = std::make_unique<QSettings>(iniFileName, QSettings::IniFormat);
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(mainConnectionName, ownConnectionName);
            // A failure here is retried by the first step.
            if (!db.open())
                qWarning().noquote() << name + QStringLiteral(" -> cannot open its database connection:")
                                     << db.lastError().text();
        }
        // The company's settings as this workstation read them, then as stored: another
        // workstation may change the test mode, the technical user or the keys at any time, and
        // each step reads them again (on this thread's own connection) when they changed. A step
        // whose settings cannot be read sends nothing.
        Settings current = settings.snapshot(ownIni.get());
        const auto takeSettings = [&] {
            QSqlDatabase db = QSqlDatabase::database(ownConnectionName, false);
            const Settings earlier(current);
            bool changed = false;
            QString error;
            if ((!db.isOpen() && !db.open()) || !current.followStored(db, changed, error)) {
                qWarning().noquote() << name + QStringLiteral(" -> the stored settings cannot be read:")
                                     << (error.isEmpty() ? db.lastError().text() : error);
                db.close();
                return false;
            }
            // The mode and the service's address are the process's: the lists and the status
            // bar go by them as well.
            if (changed)
                followReportingSettings(earlier, current);
            QMutexLocker lock(&seenMutex);
            seen = current;
            return true;
        };
        {
            QMutexLocker lock(&seenMutex);
            seen = current;
        }
        ReportingSender sender(ownConnectionName, true);
        sender.setStopCheck([this] { return isStopped(); });
        sender.setSettings(&current);
        sender.setInvoiceDataBuilder(invoiceDataBuilder);
        // A stop request ends the loop after the current step: never in the middle of one.
        while (pause(reportingTimings().stepPauseMs)) {
            qDebug().noquote() << name + QStringLiteral(" -> thread is alive!");
            if (takeSettings())
                sender.step();
        }
    }
    QSqlDatabase::database(ownConnectionName, false).close();
    QSqlDatabase::removeDatabase(ownConnectionName);
    qDebug().noquote() << name + QStringLiteral(" -> thread is stopped!");
}

} // namespace TB
