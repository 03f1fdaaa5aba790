#pragma once

#include "TB/reporting/ReportingQueue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TB {

class Settings;

// The company's access to a service of the tax authority as every workstation's sender sees it.
// A refusal of the access (the technical user, its password or keys, the company's registration)
// is the account's trouble, not an invoice's: the service is paused for every workstation (one
// row of TNAVHOZZAFERES), none of its invoices is asked about or counted against meanwhile, and
// the access is tried again, by one workstation at a time, after a wait that doubles with each
// try as sending does after failures. Saving the access changed ends the pause at once.
class ReportingAccess
{
    Q_DECLARE_TR_FUNCTIONS(TB::ReportingAccess)

public:
    using Change = ReportingQueue::Change;

    struct Pause
    {
        QString service;       // NAVOnlineInvoice::serviceTest or serviceProduction
        QString technicalUser; // the one refused
        QString errorCode;     // the service's code (or the program's, for the exchange key)
        QString message;       // the service's own words
        QByteArray access;     // Settings::reportingAccessDigest of the access refused
        QDateTime since;
        QDateTime nextTry;
        int tries = 0;
    };

    // Whether a failure with this code refuses the company's access rather than the request.
    static bool isAccountRefusal(const QString& errorCode);
    // What a person reads: which refusal, what to check and where (Settings, its tab and fields).
    static QString sentence(const Pause& pause);
    // The same for a refusal met now, with the taxpayer id the requests named.
    static QString sentence(const QString& service, const QString& technicalUser, const QString& errorCode,
                            const QString& message, const QString& taxpayerId = QString());
    // Which refusal and what to check where, without what it means for the invoices (a try of
    // the access that pauses nothing).
    static QString refusalText(const QString& service, const QString& technicalUser, const QString& errorCode,
                               const QString& message, const QString& taxpayerId = QString());
    // The service's name as the sentences say it: "the test service", "the production service".
    static QString serviceName(const QString& service);
    // A row's wait for the access of its own technical user: "the test service's user X".
    static QString waitingForUser(const QString& service, const QString& technicalUser);

    // Whether the settings hold the service's whole access (technical user, password, both keys)
    // in a form this workstation can read.
    static bool accessSet(const Settings& settings, const QString& service);

    // The pauses as stored now (none: every service's access works as far as anyone knows).
    static bool read(const QSqlDatabase& db, QList<Pause>& pauses, QString& error);
    // Records a refusal met at now: a new pause, tried again after the first wait; a stored one
    // of the same access keeps its tries and takes the refusal's words; one of another access
    // starts its waits again.
    static Change pause(const QSqlDatabase& db, const QDateTime& now, const Pause& refusal, QString& error);
    // The next try of the pause as read is this workstation's (its time has come): the try after it
    // waits one step longer. Lost when another workstation took it or the pause changed.
    static Change claimTry(const QSqlDatabase& db, const QDateTime& now, Pause& pause, QString& error);
    // The pause as read ends: the access was taken, or it was changed since it was refused.
    static Change resume(const QSqlDatabase& db, const Pause& pause, QString& error);

private:
    static Change pauseOnce(const QSqlDatabase& db, const QDateTime& now, const Pause& refusal, QString& error);
    // " The service said: …" with the service's message and code; empty for the program's own.
    static QString serviceWords(const QString& errorCode, const QString& message);
};

} // namespace TB
