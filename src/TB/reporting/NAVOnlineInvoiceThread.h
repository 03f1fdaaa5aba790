#pragma once

#include "KM/AbstractThread.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/ReportingSender.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace TB {

// The background sender of the online invoice reports: a step every pause (ReportingTimings),
// each working on at most one queue row. It works on a connection of its own, cloned from the
// main connection inside run(), because a connection belongs to the thread that makes it; for
// the same reason it reads the settings from a copy of its own, whose INI accessors use a
// QSettings object of the thread. Each step first reads the company's settings again on that
// connection when another workstation (or this one) stored a change: the test mode, the technical
// user and the keys of the next request are the stored ones. Objects that are never started carry
// the lists' status, invoice-data and annulment operations, on the calling thread.
class NAVOnlineInvoiceThread : public KM::AbstractThread
{
    Q_OBJECT

public:
    explicit NAVOnlineInvoiceThread(QObject* parent = nullptr, const QString& name = QStringLiteral("NAVOnlineInvoiceThread"),
                                    bool stopped = false);
    // Works on the given connection itself (the lists' main connection) and is never started.
    explicit NAVOnlineInvoiceThread(const QSqlDatabase& connection);
    ~NAVOnlineInvoiceThread() override;

    QString connectionName() const { return ownConnectionName; }
    // What the background sender builds the invoice data with (see ReportingSender); set before
    // start().
    void setInvoiceDataBuilder(InvoiceDataBuilder builder) { invoiceDataBuilder = std::move(builder); }
    // The settings as the last step saw them (its company fields and properties).
    Settings settingsSeen() const;

    // The operations of the document lists, on this object's connection in the calling thread.
    // Each writes only under the state of the record as read, and leaves the record as stored.
    bool queryTransactionStatus(NAVOnlineInvoice& record, QString& error);
    bool queryInvoiceData(NAVOnlineInvoice& record, const QString& invoiceNumber, NAVAPI::GeneralErrorResponseType& errorAnswer);
    ReportingSender::AnnulmentOutcome sendTechnicalAnnulment(NAVOnlineInvoice& record, QString& message);

protected:
    void run() override;

private:
    // The sender of a never-started object, made on first use in the calling thread.
    ReportingSender& caller();

    QString name;
    QString mainConnectionName;
    QString ownConnectionName;
    bool ownsConnection;
    bool cloned = false;
    QString iniFileName;
    mutable QMutex seenMutex;
    Settings seen;
    InvoiceDataBuilder invoiceDataBuilder;
    std::unique_ptr<ReportingSender> callerSender;
};

} // namespace TB
