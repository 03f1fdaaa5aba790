#include "TB/reporting/NAVOnlineInvoiceThread.h"

#include "TB/foundation/DBConnection.h"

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
    stop();
    callerSender.reset();
    // A clone made for a never-started object belongs to the thread that destroys it.
    if (cloned && !isRunning()) {
        QSqlDatabase::database(ownConnectionName, false).close();
        QSqlDatabase::removeDatabase(ownConnectionName);
    }
}

ReportingSender& NAVOnlineInvoiceThread::caller()
{
    if (!callerSender) {
        if (ownsConnection && !QSqlDatabase::contains(ownConnectionName)) {
            QSqlDatabase::cloneDatabase(mainConnectionName, ownConnectionName);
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

ReportingSender::AnnulmentOutcome NAVOnlineInvoiceThread::sendTechnicalAnnulment(NAVOnlineInvoice& record,
                                                                                QString& message)
{
    return caller().annul(record, message);
}

void NAVOnlineInvoiceThread::run()
{
    if (isStopped())
        return;
    const bool started = pause(ReportingTimings::current().stepPauseMs);
    qDebug().noquote() << name + QStringLiteral(" -> thread is started!");
    if (started) {
        QSqlDatabase::cloneDatabase(mainConnectionName, ownConnectionName);
        {
            ReportingSender sender(ownConnectionName, true);
            sender.setStopCheck([this] { return isStopped(); });
            // A stop request ends the loop after the current step: never in the middle of one.
            do {
                qDebug().noquote() << name + QStringLiteral(" -> thread is alive!");
                sender.step();
            } while (pause(ReportingTimings::current().stepPauseMs));
        }
        QSqlDatabase::database(ownConnectionName, false).close();
        QSqlDatabase::removeDatabase(ownConnectionName);
    }
    qDebug().noquote() << name + QStringLiteral(" -> thread is stopped!");
}

} // namespace TB
