#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

// The identity of this running program in the leases of the reporting queue: the identity of
// its workstation, "/" and eight hexadecimal digits drawn once per process. Rows queued or owned
// by any run of the same workstation are its own, so a restart takes them up at once; the
// guarded claims still tell two programs of one workstation apart by the whole id.
extern const QString programInstanceId;
// The workstation part of an owner id (an id of an older version, without "/", is all of it).
QString workstationOf(const QString& instanceId);
// A braced name-based UUID of the machine and the user's home folder: the same after every
// restart, different for another machine or user.
QString workstationIdentity(const QString& machineId, const QString& homePath);

// The reporting state of one invoice, one row of TNAVONLINESZAMLA keyed by the invoice's document
// id. It is also the invoice's entry in the queue of the sender: status, last answer, message
// and the lease (owning program instance and its end) that divides the queue among workstations.
class NAVOnlineInvoice : public KM::TAbstractID<int, QString>
{
public:
    explicit NAVOnlineInvoice(void* owner = nullptr);
    NAVOnlineInvoice(int id, const QString& transactionId, const QString& xmlInvoice, const QString& invoiceHash,
                     const QString& xmlResponse, const QString& status, const QString& message, const QString& programInstance,
                     const QDateTime& validUntil, void* owner = nullptr);
    NAVOnlineInvoice(const NAVOnlineInvoice& other);
    NAVOnlineInvoice& operator=(const NAVOnlineInvoice& other);
    ~NAVOnlineInvoice() override;

    // The states of a row. Those beginning with "_" are the program's own; the others are the
    // tax authority's processing statuses, taken over as it sends them (an annulment's with
    // "ANNUL_" before them, so that its DONE or ABORTED is never taken for the invoice's).
    static const QString statusCreated;      // "_CREATED": queued, to be sent
    static const QString statusSending;      // "_SENDING": claimed by the owner, being sent
    static const QString statusSent;         // "_SENT": accepted, transaction id known
    static const QString statusDone;         // "DONE": processed, finished
    static const QString statusAborted;      // "ABORTED": rejected, finished
    static const QString statusAnnulSending; // "_ANNUL_SENDING": its technical annulment is being sent
    static const QString statusAnnulSent;    // "_ANNUL_SENT": the annulment accepted, its transaction id known
    // "_ANNUL_UNKNOWN": whether the annulment reached the authority is not known (its answer was
    // lost, and the authority still lists the invoice: an annulment waits there for approval).
    // The authority is asked again after each lease end; the annulment is sent again only when
    // the user, told so, asks for it.
    static const QString statusAnnulUnknown;
    static const QString annulPrefix;        // "ANNUL_": before the annulment's processing status
    static const QString statusAnnulDone;    // "ANNUL_DONE": annulled, finished
    static const QString statusAnnulAborted; // "ANNUL_ABORTED": the annulment rejected, finished
    // "_DATA_ERROR": the invoice data cannot be built from the stored invoice. Not sent again
    // until the invoice is saved again or the user re-sends it; its lease end then holds the
    // invoice's own time of saving (FIDO) as it was when the data were refused.
    static const QString statusDataError;
    // "_NUMBER_TAKEN": the authority refused it because it holds the invoice number from an
    // earlier report; that report is looked up (after the lease end) and taken over.
    static const QString statusNumberTaken;

    // DONE, ABORTED, ANNUL_DONE and ANNUL_ABORTED: nothing more happens without the user.
    static bool isFinished(const QString& status);
    // What a person reads of a status: its name in words (translated); a status the program does
    // not know as it is stored.
    static QString statusName(const QString& status);
    // The states that follow the annulment's transaction, not the invoice's.
    static bool isAnnulmentState(const QString& status);
    // The longest message its column keeps.
    static constexpr qsizetype messageLength = 1000;
    // The message as its column keeps it, at most messageLength characters: a longer one is cut
    // after a whole word and marked with "…", and the error code in brackets that ends it stays.
    static QString storableMessage(const QString& message);
    // The same at most limit characters long: a message of the service shown in a box.
    static QString shortenedMessage(const QString& message, qsizetype limit);
    // The transaction id a new record carries until the authority gives one: a braced UUID,
    // which no transaction id of the authority looks like.
    static bool isPlaceholderTransactionId(const QString& transactionId);

    // The services of the tax authority, as a row names the one that took its invoice.
    static const QString serviceTest;       // "TEST"
    static const QString serviceProduction; // "PRODUCTION"

    QString transactionId() const { return getName(); }
    void setTransactionId(const QString& value) { setName(value); }
    QString xmlInvoice() const { return xmlText; }
    void setXmlInvoice(const QString& value) { xmlText = value; }
    QString invoiceHash() const { return hashText; }
    void setInvoiceHash(const QString& value) { hashText = value; }
    QString xmlResponse() const { return responseText; }
    void setXmlResponse(const QString& value) { responseText = value; }
    QString status() const { return statusText; }
    void setStatus(const QString& value) { statusText = value; }
    QString message() const { return messageText; }
    void setMessage(const QString& value) { messageText = value; }
    QString programInstance() const { return ownerInstance; }
    void setProgramInstance(const QString& value) { ownerInstance = value; }
    QDateTime validUntil() const { return leaseEnd; }
    void setValidUntil(const QDateTime& value) { leaseEnd = value; }
    // The transaction id of the invoice's technical annulment; the invoice's own stays.
    QString annulmentId() const { return annulmentTransaction; }
    void setAnnulmentId(const QString& value) { annulmentTransaction = value; }
    // The service that took the invoice (serviceTest or serviceProduction) and the technical user
    // it was sent or found as; empty before it was sent, and for rows of earlier versions.
    QString service() const { return serviceName; }
    void setService(const QString& value) { serviceName = value; }
    QString technicalUser() const { return technicalUserName; }
    void setTechnicalUser(const QString& value) { technicalUserName = value; }
    // The invoice's index in its transaction (1 for what this program sends).
    int batchIndex() const { return indexInTransaction; }
    void setBatchIndex(int value) { indexInTransaction = value; }
    // Which modification of a batch of modifications the invoice is in its transaction (the
    // authority's batchIndex; 0: none, as for everything this program sends).
    int modificationIndex() const { return indexInBatch; }
    void setModificationIndex(int value) { indexInBatch = value; }
    // Questions about the invoice in a row that brought no answer for it.
    int unansweredTries() const { return unanswered; }
    void setUnansweredTries(int value) { unanswered = value; }

    // False with "Empty result!" when the invoice has no row; the record is then unchanged.
    bool loadFromDB(int invoiceId, const QSqlDatabase& db, QString& error);
    // Which rows are due, as a sender sees them at one moment.
    struct PendingFilter
    {
        QDateTime now;              // the clock of the leases; invalid: this workstation's
        bool sendingAllowed = true; // false: queued rows wait (the sender backs off)
        QDateTime polledBefore;     // asked-for rows only when last written before this; invalid: any
        int unansweredLimit = 0;    // rows with this many unanswered questions are no longer asked; 0: no limit
        // The service a row that names none is followed on (the mode's); empty: no such rows are
        // told apart.
        QString modeService;
        // Services whose rows all wait (their access was refused).
        QStringList pausedServices;
        // Services that cannot be asked from here (their access is not usable): their rows wait,
        // but those not sent yet, which go as far as their invoice data.
        QStringList unaskableServices;
        // Each service's technical user: a row reported to it as another user waits for that one.
        QList<QPair<QString, QString>> technicalUsers;
    };
    // The row the given instance works on next, the one saved longest ago first: a queued or
    // sent row that its workstation owns or whose lease has ended, a row claimed for sending or
    // waiting for its earlier report or for the outcome of its annulment whose lease has ended
    // (its sender is gone or its outcome unknown), or a row with refused data whose invoice was
    // saved since. Finished rows never come, nor rows asked without an answer up to the limit. A
    // row whose last question brought no answer waits for its lease end, whoever owns it. False
    // with an empty error text when there is none.
    bool loadNextPending(const QString& instanceId, const QSqlDatabase& db, QString& error);
    bool loadNextPending(const QString& instanceId, const PendingFilter& filter, const QSqlDatabase& db, QString& error);
    // SQL condition on a row of TNAVONLINESZAMLA in "_DATA_ERROR": its invoice was saved after
    // its data were refused.
    static QString invoiceSavedSinceRefusal();
    // Updates the row, or inserts it when there is none; stamps the user and the time.
    bool saveToDB(const QSqlDatabase& db, QString& error);
    // Inserts the row and never overwrites one: false with a message when the invoice is
    // queued or reported already (an overwrite would lose its transaction id).
    bool insertToDB(const QSqlDatabase& db, QString& error);
    // False with an empty error text when there was no row.
    bool deleteFromDB(const QSqlDatabase& db, QString& error);

    static const SqlTable<NAVOnlineInvoice>& table();

private:
    QString xmlText;
    QString hashText;
    QString responseText;
    QString statusText;
    QString messageText;
    QString ownerInstance;
    QDateTime leaseEnd;
    QString annulmentTransaction;
    QString serviceName;
    QString technicalUserName;
    int indexInTransaction = 1;
    int indexInBatch = 0;
    int unanswered = 0;
};

} // namespace TB
