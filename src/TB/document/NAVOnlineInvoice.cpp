/*
 * Keeps the record of an invoice's reporting to the tax authority, one database row per invoice,
 * and picks the row to be handled next. A row starts as created, is claimed for sending under a
 * lease, and then follows the authority's answers until it reaches a finished status; a technical
 * annulment runs through similar states of its own. Several workstations share the table, so the
 * status, the program instance and the lease end together decide who may take a row and when.
 * Callers get the next row from loadNextPending and store their progress with saveToDB.
 */
#include "TB/document/NAVOnlineInvoice.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSysInfo>
#include <QUuid>

namespace TB {

namespace {
// An empty text is stored as NULL, because the selection in loadNextPending recognises rows
// without a service or technical user by IS NULL.
QVariant nullWhenEmpty(const QString& text) { return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text); }

QString thisWorkstation()
{
    // Without a machine id (some containers) the host name tells the machine.
    QString machine = QString::fromLatin1(QSysInfo::machineUniqueId());
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName();
    return workstationIdentity(machine, QDir::homePath());
}
}

// A name-based UUID: the same machine and home folder give the same value in each run, while two
// users with separate home folders on one machine get different ones. The line break keeps the two
// parts apart. With another name space UUID, the rows stored before would no longer be recognised
// as this workstation's own.
QString workstationIdentity(const QString& machineId, const QString& homePath)
{
    static const QUuid space(QStringLiteral("{5b0f6c52-3c1e-4a55-9d2b-7f1e2a6c9e41}"));
    return QUuid::createUuidV5(space, machineId + QLatin1Char('\n') + homePath).toString();
}

// The part before the first slash. An identity is a UUID in braces and contains no slash itself,
// so "{...}/1a2b3c4d" gives "{...}".
QString workstationOf(const QString& instanceId) { return instanceId.section(QLatin1Char('/'), 0, 0); }

// Made once per program run: the lasting workstation identity, a slash and 8 random hexadecimal
// digits. The first part lets a restarted program find its rows again, the second tells its runs
// apart.
const QString programInstanceId = thisWorkstation() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128).left(8);

// These texts are stored in the status column, so changing one would orphan the rows that hold it.
// The leading underscore marks states this program sets itself; the others are the authority's
// words, with a prefix when they concern an annulment.
const QString NAVOnlineInvoice::statusCreated = QStringLiteral("_CREATED");
const QString NAVOnlineInvoice::statusSending = QStringLiteral("_SENDING");
const QString NAVOnlineInvoice::statusSent = QStringLiteral("_SENT");
const QString NAVOnlineInvoice::statusDone = QStringLiteral("DONE");
const QString NAVOnlineInvoice::statusAborted = QStringLiteral("ABORTED");
const QString NAVOnlineInvoice::statusAnnulSending = QStringLiteral("_ANNUL_SENDING");
const QString NAVOnlineInvoice::statusAnnulSent = QStringLiteral("_ANNUL_SENT");
const QString NAVOnlineInvoice::statusAnnulUnknown = QStringLiteral("_ANNUL_UNKNOWN");
const QString NAVOnlineInvoice::annulPrefix = QStringLiteral("ANNUL_");
const QString NAVOnlineInvoice::statusAnnulDone = QStringLiteral("ANNUL_DONE");
const QString NAVOnlineInvoice::statusAnnulAborted = QStringLiteral("ANNUL_ABORTED");
const QString NAVOnlineInvoice::statusDataError = QStringLiteral("_DATA_ERROR");
const QString NAVOnlineInvoice::statusNumberTaken = QStringLiteral("_NUMBER_TAKEN");
// Stored with the row as well, to tell which service it belongs to.
const QString NAVOnlineInvoice::serviceTest = QStringLiteral("TEST");
const QString NAVOnlineInvoice::serviceProduction = QStringLiteral("PRODUCTION");

// The same four statuses that loadNextPending leaves out; both lists have to change together.
bool NAVOnlineInvoice::isFinished(const QString& status)
{
    return status == statusDone || status == statusAborted || status == statusAnnulDone || status == statusAnnulAborted;
}

QString NAVOnlineInvoice::storableMessage(const QString& message) { return shortenedMessage(message, messageLength); }

// Cuts a message to at most limit characters but keeps an error code at its end, as the code says
// most about the cause. With a limit of 100 and the ending " (INVALID_REQUEST)" of 18 characters,
// 81 remain for the beginning and 1 for the ellipsis. A message that fits is returned unchanged.
QString NAVOnlineInvoice::shortenedMessage(const QString& message, qsizetype limit)
{
    if (message.size() <= limit)
        return message;
    // A sentence ends with its code in brackets: " (INVALID_REQUEST)".
    static const QRegularExpression code(QStringLiteral(" \\([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)*\\)\\.?$"));
    const QRegularExpressionMatch match = code.match(message);
    // A code that would take half the limit or more is not kept apart; it is then cut like the
    // rest of the text.
    const QString tail = match.hasMatch() && match.capturedLength() < limit / 2 ? match.captured(0) : QString();
    const qsizetype room = limit - tail.size() - 1;
    QString head = message.left(message.size() - tail.size());
    // After the last whole word that fits, unless that leaves little of the text.
    qsizetype end = room;
    // Searches back no further than half the room, so one very long word is cut in the middle
    // instead of costing most of the text. The index is valid because the head is longer than the
    // room whenever the message exceeds the limit.
    for (qsizetype at = room; at > room / 2; --at) {
        if (head.at(at).isSpace()) {
            end = at;
            break;
        }
    }
    head.truncate(end);
    // A cut between the two halves of a surrogate pair would leave a broken character, so the
    // first half goes too.
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    // Removes spaces and punctuation left hanging before the ellipsis.
    while (!head.isEmpty() && (head.back().isSpace() || QStringLiteral(",;:-").contains(head.back())))
        head.chop(1);
    return head + QChar(0x2026) + tail;
}

// Looks for the exact status first, then for the authority's intermediate statuses with the
// annulment prefix taken off: "ANNUL_PROCESSING" becomes "PROCESSING" and gives the annulment
// wording. A status found in neither table is returned as it stands, so it still shows.
// Translation happens at each call, in the current language.
QString NAVOnlineInvoice::statusName(const QString& status)
{
    static const struct
    {
        const QString& status;
        const char* name;
    } names[] = {
        {statusCreated, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Waiting to be sent")},
        {statusSending, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Being sent")},
        {statusSent, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Sent, waiting to be processed")},
        {statusDone, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Processed by the tax authority")},
        {statusAborted, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Rejected by the tax authority")},
        {statusDataError, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Invoice data cannot be made")},
        {statusNumberTaken, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Number reported before")},
        {statusAnnulSending, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technical annulment being sent")},
        {statusAnnulSent, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technical annulment sent")},
        {statusAnnulUnknown, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Outcome of the technical annulment unknown")},
        {statusAnnulDone, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technically annulled")},
        {statusAnnulAborted, QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technical annulment rejected")},
    };
    // The authority's statuses on the way, of an invoice and of its annulment.
    static const struct
    {
        const char* status;
        const char* invoice;
        const char* annulment;
    } processing[] = {
        {"RECEIVED", QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Received by the tax authority"),
         QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technical annulment received")},
        {"PROCESSING", QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Being processed by the tax authority"),
         QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technical annulment being processed")},
        {"SAVED", QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Saved by the tax authority"),
         QT_TRANSLATE_NOOP("TB::NAVOnlineInvoice", "Technical annulment saved")},
    };
    for (const auto& entry : names) {
        if (status == entry.status)
            return QCoreApplication::translate("TB::NAVOnlineInvoice", entry.name);
    }
    const bool annulment = status.startsWith(annulPrefix);
    const QString authorityStatus = annulment ? status.mid(annulPrefix.size()) : status;
    for (const auto& entry : processing) {
        if (authorityStatus == QLatin1String(entry.status))
            return QCoreApplication::translate("TB::NAVOnlineInvoice", annulment ? entry.annulment : entry.invoice);
    }
    return status;
}

// The program's own annulment states begin with an underscore and do not match the prefix, so they
// are listed one by one; the finished ones are covered by it.
bool NAVOnlineInvoice::isAnnulmentState(const QString& status)
{
    return status == statusAnnulSending || status == statusAnnulSent || status == statusAnnulUnknown ||
           status.startsWith(annulPrefix);
}

// A new record carries a UUID in braces until a real transaction id replaces it, hence the test
// for the opening brace.
bool NAVOnlineInvoice::isPlaceholderTransactionId(const QString& transactionId)
{
    return transactionId.trimmed().isEmpty() || transactionId.startsWith(QLatin1Char('{'));
}

// The lease of a new record ends at once and its owner is only a dash, so until an owner is set it
// is free for whichever instance comes first after that moment.
NAVOnlineInvoice::NAVOnlineInvoice(void* owner)
    : KM::TAbstractID<int, QString>(-1, QUuid::createUuid().toString(), owner), statusText(statusCreated),
      messageText(QStringLiteral("-")), ownerInstance(QStringLiteral("-")), leaseEnd(currentDateTime())
{
}

NAVOnlineInvoice::NAVOnlineInvoice(int id, const QString& transactionId, const QString& xmlInvoice, const QString& invoiceHash,
                                   const QString& xmlResponse, const QString& status, const QString& message,
                                   const QString& programInstance, const QDateTime& validUntil, void* owner)
    : KM::TAbstractID<int, QString>(id, transactionId, owner), xmlText(xmlInvoice), hashText(invoiceHash),
      responseText(xmlResponse), statusText(status), messageText(message), ownerInstance(programInstance), leaseEnd(validUntil)
{
    text = currentUserId.value().toStdString();
    value = currentDateTime().toSecsSinceEpoch();
}

// Members are copied by hand here and in the assignment operator. A new field must be added to
// both: loadFromDB works on a copy and assigns it back, so a forgotten field would be lost on
// loading.
NAVOnlineInvoice::NAVOnlineInvoice(const NAVOnlineInvoice& other)
    : KM::TAbstractID<int, QString>(other), xmlText(other.xmlText), hashText(other.hashText), responseText(other.responseText),
      statusText(other.statusText), messageText(other.messageText), ownerInstance(other.ownerInstance), leaseEnd(other.leaseEnd),
      annulmentTransaction(other.annulmentTransaction), serviceName(other.serviceName),
      technicalUserName(other.technicalUserName), indexInTransaction(other.indexInTransaction), indexInBatch(other.indexInBatch),
      unanswered(other.unanswered)
{
    text = other.text;
    value = other.value;
}

NAVOnlineInvoice& NAVOnlineInvoice::operator=(const NAVOnlineInvoice& other)
{
    if (this == &other)
        return *this;
    KM::TAbstractID<int, QString>::operator=(other);
    text = other.text;
    value = other.value;
    xmlText = other.xmlText;
    hashText = other.hashText;
    responseText = other.responseText;
    statusText = other.statusText;
    messageText = other.messageText;
    ownerInstance = other.ownerInstance;
    leaseEnd = other.leaseEnd;
    annulmentTransaction = other.annulmentTransaction;
    serviceName = other.serviceName;
    technicalUserName = other.technicalUserName;
    indexInTransaction = other.indexInTransaction;
    indexInBatch = other.indexInBatch;
    unanswered = other.unanswered;
    return *this;
}

NAVOnlineInvoice::~NAVOnlineInvoice() = default;

// The single mapping between record and row, built on first use and shared by load, save, insert
// and delete. The key is the invoice's id, given by the caller and not generated by the database,
// which is what allows only one row per invoice.
const SqlTable<NAVOnlineInvoice>& NAVOnlineInvoice::table()
{
    using R = NAVOnlineInvoice;
    // Status and message are stored cut to their columns; the record keeps the whole texts.
    static const auto table =
        SqlTable<R>(QStringLiteral("TNAVONLINESZAMLA"))
            .givenKey(QStringLiteral("FSZAMLA"), &R::getId, &R::setId)
            .column(QStringLiteral("FNAVTRANACTIONID"), &R::transactionId, &R::setTransactionId)
            .column(QStringLiteral("FXMLSZAMLA"), &R::xmlInvoice, &R::setXmlInvoice)
            .column(QStringLiteral("FELEKTRONIKUSSZAMLAHASH"), &R::invoiceHash, &R::setInvoiceHash)
            .column(QStringLiteral("FXMLVALASZ"), &R::xmlResponse, &R::setXmlResponse)
            .column(
                QStringLiteral("FSTATUSZ"), [](const R& r) { return QVariant(r.statusText.left(50)); },
                [](R& r, const QVariant& v) { r.statusText = v.toString(); })
            .column(
                QStringLiteral("FUZENET"), [](const R& r) { return QVariant(storableMessage(r.messageText)); },
                [](R& r, const QVariant& v) { r.messageText = v.toString(); })
            .column(QStringLiteral("FPROGPELDANY"), &R::programInstance, &R::setProgramInstance)
            .column(QStringLiteral("FERVENYESSEG"), &R::validUntil, &R::setValidUntil)
            .column(QStringLiteral("FNAVANNULMENTID"), &R::annulmentId, &R::setAnnulmentId)
            .column(
                QStringLiteral("FSZOLGALTATAS"), [](const R& r) { return nullWhenEmpty(r.serviceName); },
                [](R& r, const QVariant& v) { r.serviceName = v.toString(); })
            .column(
                QStringLiteral("FTECHNIKAIFELHASZNALO"), [](const R& r) { return nullWhenEmpty(r.technicalUserName); },
                [](R& r, const QVariant& v) { r.technicalUserName = v.toString(); })
            // Empty in rows of earlier versions: the first invoice of its transaction, never asked.
            .column(
                QStringLiteral("FKOTEGINDEX"), [](const R& r) { return QVariant(r.indexInTransaction); },
                [](R& r, const QVariant& v) { r.indexInTransaction = v.isNull() ? 1 : v.toInt(); })
            .column(
                QStringLiteral("FKOTEGSORSZAM"),
                [](const R& r) { return r.indexInBatch > 0 ? QVariant(r.indexInBatch) : QVariant(QMetaType(QMetaType::Int)); },
                [](R& r, const QVariant& v) { r.indexInBatch = v.isNull() ? 0 : v.toInt(); })
            .column(
                QStringLiteral("FPROBALKOZAS"), [](const R& r) { return QVariant(r.unanswered); },
                [](R& r, const QVariant& v) { r.unanswered = v.toInt(); })
            .stamped();
    return table;
}

// Loads into a copy, so that a failed load leaves this object untouched, its id included. A load
// that fails without an error text means there is no such row, and gets a text here.
bool NAVOnlineInvoice::loadFromDB(int invoiceId, const QSqlDatabase& db, QString& error)
{
    NAVOnlineInvoice loaded(*this);
    loaded.setId(invoiceId);
    if (table().load(db, loaded, error)) {
        *this = loaded;
        return true;
    }
    if (error.isEmpty())
        error = QCoreApplication::translate("Basic", "Empty result!");
    return false;
}

// Uses a default filter, with the current time as now.
bool NAVOnlineInvoice::loadNextPending(const QString& instanceId, const QSqlDatabase& db, QString& error)
{
    return loadNextPending(instanceId, PendingFilter(), db, error);
}

// Takes the oldest row that is due. There are up to four ways to be due: a claimed or waiting row
// whose lease has ended, a created row that is ours or whose lease has ended, a refused row whose
// invoice was saved since, and a sent row to be asked about. False with an empty error means
// nothing is due. The row is only read here, not claimed.
bool NAVOnlineInvoice::loadNextPending(const QString& instanceId, const PendingFilter& filter, const QSqlDatabase& db,
                                       QString& error)
{
    error.clear();
    // One time serves all comparisons of the query, so a lease cannot end between two of them; a
    // caller may supply it.
    const QDateTime now = filter.now.isValid() ? filter.now : currentDateTime();
    // Rows of any run of this workstation are its own (a restart takes them up at once).
    const QString ownRows = workstationOf(instanceId) + QStringLiteral("/%");
    // A row claimed for sending waits for its lease whoever owns it: its owner may be sending
    // it right now, or it was lost with an unknown outcome that only the authority can settle.
    // A row whose number the authority holds, or whose annulment's outcome is unknown, waits for
    // the lease end set when the authority was last asked.
    QString condition =
        QStringLiteral("WHERE FSTATUSZ <> :DONE AND FSTATUSZ <> :ABORTED AND FSTATUSZ <> :ANNULDONE AND FSTATUSZ <> :ANNULABORTED"
                       " AND (((FSTATUSZ = :SENDING1 OR FSTATUSZ = :ANNULSENDING1 OR FSTATUSZ = :NUMBERTAKEN1"
                       " OR FSTATUSZ = :ANNULUNKNOWN1) AND FERVENYESSEG < :NOW1)");
    // When sending is not allowed, rows not sent yet are left out, while those already on their
    // way are still followed up.
    if (filter.sendingAllowed) {
        condition += QStringLiteral(" OR (FSTATUSZ = :CREATED1 AND (FPROGPELDANY = :PROGPELDANY1 OR FPROGPELDANY LIKE :OWNROWS1"
                                    " OR FERVENYESSEG < :NOW2))");
        condition += QStringLiteral(" OR (FSTATUSZ = :DATAERROR1 AND ") + invoiceSavedSinceRefusal() + QLatin1Char(')');
    }
    // A row whose last question brought no answer waits for its lease end (the growing wait).
    condition += QStringLiteral(" OR (FSTATUSZ <> :CREATED2 AND FSTATUSZ <> :SENDING2 AND FSTATUSZ <> :ANNULSENDING2"
                                " AND FSTATUSZ <> :NUMBERTAKEN2 AND FSTATUSZ <> :DATAERROR2 AND FSTATUSZ <> :ANNULUNKNOWN2"
                                " AND (FPROGPELDANY = :PROGPELDANY2 OR FPROGPELDANY LIKE :OWNROWS2 OR FERVENYESSEG < :NOW3)"
                                " AND (FPROBALKOZAS IS NULL OR FPROBALKOZAS = 0 OR FERVENYESSEG < :NOW4)");
    // Limits only the questions about sent rows, as their branch is still open here: a row stamped
    // at or after this time is not asked about again yet.
    if (filter.polledBefore.isValid())
        condition += QStringLiteral(" AND FIDO < :POLLED");
    // Closes that branch and the whole group of alternatives. The conditions added from here on
    // therefore apply to each of them.
    condition += QStringLiteral("))");
    if (filter.unansweredLimit > 0)
        condition += QStringLiteral(" AND (FPROBALKOZAS IS NULL OR FPROBALKOZAS < :UNANSWERED)");
    // The rows of a service: those that name it, and those that name none when it is the mode's.
    const auto rowsOf = [&filter](const QString& placeholder, const QString& service) {
        // The NULL tests matter because both forms are used under NOT. A plain comparison with
        // NULL is neither true nor false, and neither is its negation, so a row without a service
        // would drop out even when some other service is paused.
        return service == filter.modeService
                   ? QStringLiteral("(FSZOLGALTATAS = %1 OR FSZOLGALTATAS IS NULL)").arg(placeholder)
                   : QStringLiteral("(FSZOLGALTATAS IS NOT NULL AND FSZOLGALTATAS = %1)").arg(placeholder);
    };
    // Rows of a paused service are left out whatever their status.
    for (int i = 0; i < filter.pausedServices.size(); ++i)
        condition += QStringLiteral(" AND NOT %1").arg(rowsOf(QStringLiteral(":PAUSED%1").arg(i), filter.pausedServices.at(i)));
    // A service that cannot be asked still gets its unsent rows, those created or refused for
    // their data, since they need no question.
    for (int i = 0; i < filter.unaskableServices.size(); ++i)
        condition += QStringLiteral(" AND NOT (%1 AND FSTATUSZ <> :NCREATED%2 AND FSTATUSZ <> :NDATAERROR%2)")
                         .arg(rowsOf(QStringLiteral(":UNASKABLE%1").arg(i), filter.unaskableServices.at(i)))
                         .arg(i);
    // Reported as another technical user than the service's now: asked only as that one. A row
    // not sent yet goes as the service's user of its claim.
    for (int i = 0; i < filter.technicalUsers.size(); ++i)
        condition += QStringLiteral(" AND NOT (%1 AND FTECHNIKAIFELHASZNALO IS NOT NULL AND FTECHNIKAIFELHASZNALO <> :USER%2"
                                    " AND FSTATUSZ <> :UCREATED%2 AND FSTATUSZ <> :UDATAERROR%2)")
                         .arg(rowsOf(QStringLiteral(":USERSERVICE%1").arg(i), filter.technicalUsers.at(i).first))
                         .arg(i);
    // The row with the oldest stamp goes first. Where the database kind is unknown the query runs
    // without a row limit, and just its first row is read.
    condition += QStringLiteral(" ORDER BY FIDO ASC");
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    const QString select = table().selectStatement(condition);
    Statement statement(db, kind ? kind->limitRows(select, 1) : select);
    // Each occurrence of a value has a placeholder name of its own, hence the numbered names with
    // equal values.
    statement.bind(QStringLiteral(":DONE"), statusDone)
        .bind(QStringLiteral(":ABORTED"), statusAborted)
        .bind(QStringLiteral(":ANNULDONE"), statusAnnulDone)
        .bind(QStringLiteral(":ANNULABORTED"), statusAnnulAborted)
        .bind(QStringLiteral(":SENDING1"), statusSending)
        .bind(QStringLiteral(":ANNULSENDING1"), statusAnnulSending)
        .bind(QStringLiteral(":NUMBERTAKEN1"), statusNumberTaken)
        .bind(QStringLiteral(":ANNULUNKNOWN1"), statusAnnulUnknown)
        .bind(QStringLiteral(":NOW1"), now);
    // The optional values are bound under the same conditions that added their clauses above. A
    // clause and its binding have to change together, otherwise a placeholder stays without a
    // value or a value without a placeholder.
    if (filter.sendingAllowed)
        statement.bind(QStringLiteral(":CREATED1"), statusCreated)
            .bind(QStringLiteral(":PROGPELDANY1"), instanceId)
            .bind(QStringLiteral(":OWNROWS1"), ownRows)
            .bind(QStringLiteral(":NOW2"), now)
            .bind(QStringLiteral(":DATAERROR1"), statusDataError);
    statement.bind(QStringLiteral(":CREATED2"), statusCreated)
        .bind(QStringLiteral(":SENDING2"), statusSending)
        .bind(QStringLiteral(":ANNULSENDING2"), statusAnnulSending)
        .bind(QStringLiteral(":NUMBERTAKEN2"), statusNumberTaken)
        .bind(QStringLiteral(":DATAERROR2"), statusDataError)
        .bind(QStringLiteral(":ANNULUNKNOWN2"), statusAnnulUnknown)
        .bind(QStringLiteral(":PROGPELDANY2"), instanceId)
        .bind(QStringLiteral(":OWNROWS2"), ownRows)
        .bind(QStringLiteral(":NOW3"), now)
        .bind(QStringLiteral(":NOW4"), now);
    if (filter.polledBefore.isValid())
        statement.bind(QStringLiteral(":POLLED"), filter.polledBefore);
    if (filter.unansweredLimit > 0)
        statement.bind(QStringLiteral(":UNANSWERED"), filter.unansweredLimit);
    for (int i = 0; i < filter.pausedServices.size(); ++i)
        statement.bind(QStringLiteral(":PAUSED%1").arg(i), filter.pausedServices.at(i));
    for (int i = 0; i < filter.unaskableServices.size(); ++i)
        statement.bind(QStringLiteral(":UNASKABLE%1").arg(i), filter.unaskableServices.at(i))
            .bind(QStringLiteral(":NCREATED%1").arg(i), statusCreated)
            .bind(QStringLiteral(":NDATAERROR%1").arg(i), statusDataError);
    for (int i = 0; i < filter.technicalUsers.size(); ++i)
        statement.bind(QStringLiteral(":USERSERVICE%1").arg(i), filter.technicalUsers.at(i).first)
            .bind(QStringLiteral(":USER%1").arg(i), filter.technicalUsers.at(i).second)
            .bind(QStringLiteral(":UCREATED%1").arg(i), statusCreated)
            .bind(QStringLiteral(":UDATAERROR%1").arg(i), statusDataError);
    if (!statement.exec(error) || !statement.next())
        return false;
    // Only a row that was found overwrites this object; with nothing due it keeps its content.
    table().readRow(statement.sqlQuery(), *this);
    return true;
}

// For a row with a data error the lease end column holds the invoice's stamp at the refusal
// instead of a lease. If the stamp is unchanged, the same data would fail again and the row rests.
// The second comparison covers a row that kept no stamp, since an unequal test with NULL is never
// true. A deleted invoice matches nothing.
QString NAVOnlineInvoice::invoiceSavedSinceRefusal()
{
    // Both times are the invoice's own stamp, copied by the database (never through this
    // workstation's clock or a text form of it), so any difference means a save since.
    return QStringLiteral("EXISTS (SELECT TBIZONYLATFEJ.FAZONOSITO FROM TBIZONYLATFEJ"
                          " WHERE TBIZONYLATFEJ.FAZONOSITO = TNAVONLINESZAMLA.FSZAMLA"
                          " AND (TBIZONYLATFEJ.FIDO <> TNAVONLINESZAMLA.FERVENYESSEG"
                          " OR (TBIZONYLATFEJ.FIDO IS NOT NULL AND TNAVONLINESZAMLA.FERVENYESSEG IS NULL)))");
}

bool NAVOnlineInvoice::saveToDB(const QSqlDatabase& db, QString& error)
{
    return table().save(db, *this, currentUserId.value(), error);
}

// Queues an invoice for the first time and refuses one that already has a row, so an existing
// reporting state is not overwritten. Looking first gives the clear message in the usual case; the
// key of the table decides when two workstations insert at once.
bool NAVOnlineInvoice::insertToDB(const QSqlDatabase& db, QString& error)
{
    error.clear();
    const QString alreadyQueued =
        QCoreApplication::translate("Document", "The invoice is already queued for reporting or reported.");
    Statement exists(db, QStringLiteral("SELECT FSZAMLA FROM TNAVONLINESZAMLA WHERE FSZAMLA = :SZAMLA"));
    exists.bind(QStringLiteral(":SZAMLA"), getId());
    if (!exists.exec(error))
        return false;
    if (exists.next()) {
        error = alreadyQueued;
        return false;
    }
    // Ends the SELECT before the INSERT runs on the same connection.
    exists.finish();
    // Another workstation may insert between the look and the insert: the key refuses the second.
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    Statement insert(db, table().insertStatement(kind));
    table().bindRecord(insert, *this, currentUserId.value(), true);
    if (insert.execChanging(error))
        return true;
    // A violated key means another workstation was faster, so the database's own error gives way
    // to the same message as above. The general text is used only when the database gave none.
    if (kind && kind->isUniqueViolation(insert.sqlQuery().lastError()))
        error = alreadyQueued;
    else if (error.isEmpty())
        error = QCoreApplication::translate("Document", "The invoice could not be queued for reporting.");
    return false;
}

bool NAVOnlineInvoice::deleteFromDB(const QSqlDatabase& db, QString& error) { return table().remove(db, *this, error); }

} // namespace TB
