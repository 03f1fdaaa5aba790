/*
 * Translates the raw rows of the list query into what a person reads, at the moment a view asks
 * for a cell. data fetches the base value and, for the display role, rewrites it by column, often
 * consulting neighbouring columns of the same row through stored. The reporting columns also
 * depend on the context handed over by setReportingContext: reportingHold weighs it against the
 * row, and both the status text and the message draw on the result. The query's column order must
 * match DocumentListQuery::Column, since cells are addressed by position.
 */
#include "TB/lists/DocumentSqlQueryModel.h"

#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/listframework/Numbers.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingQueue.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

namespace TB {

using namespace DocumentListQuery;

namespace {
// Source and comment are kept untranslated so that kindText can translate at display time;
// QT_TRANSLATE_NOOP3 only marks them for extraction and expands to this pair.
struct KindText
{
    const char* source;
    const char* comment;
};
const KindText normalText = QT_TRANSLATE_NOOP3("QApplication", "Normal document", "Document");
const KindText cancelledText = QT_TRANSLATE_NOOP3("QApplication", "Cancelled document", "Document");
const KindText stornoText = QT_TRANSLATE_NOOP3("QApplication", "Document to refir", "Document");

QString kindText(const KindText& text) { return QCoreApplication::translate("QApplication", text.source, text.comment); }
}

DocumentSqlQueryModel::ReportingHold DocumentSqlQueryModel::reportingHold(int row) const
{
    ReportingHold hold;
    const QString status = stored(row, ReportingStatus).toString();
    // Without a status there is no report to wait for, which includes documents the outer join
    // found no reporting row for; a finished one needs nothing more.
    if (status.isEmpty() || NAVOnlineInvoice::isFinished(status))
        return hold;
    QString service = stored(row, ReportingService).toString();
    if (service.isEmpty())
        service = reporting.modeService;
    if (service.isEmpty())
        return hold;
    // A pause is checked first and ends the search, so it outranks the other two reasons and is
    // the only one to fill sentence.
    for (const ReportingAccess::Pause& pause : reporting.pauses) {
        if (pause.service == service) {
            hold.shortText = tr("paused: %1 refused the access").arg(ReportingAccess::serviceName(service));
            hold.sentence = ReportingAccess::sentence(pause);
            return hold;
        }
    }
    const QString user = stored(row, ReportingUser).toString();
    // In the created or data-error state the stored technical user is not compared, so after the
    // pause check only missing access can hold the invoice.
    const bool reported = status != NAVOnlineInvoice::statusCreated && status != NAVOnlineInvoice::statusDataError;
    // A service missing from technicalUsers or accessSet gives no hold: nothing known is not taken
    // as a mismatch.
    if (reported && !user.isEmpty() && reporting.technicalUsers.contains(service) &&
        reporting.technicalUsers.value(service) != user)
        hold.shortText = ReportingAccess::waitingForUser(service, user);
    else if (reporting.accessSet.contains(service) && !reporting.accessSet.value(service))
        hold.shortText = service == NAVOnlineInvoice::serviceTest
                             ? tr("waits for the access of the test service to be set")
                             : tr("waits for the access of the production service to be set");
    return hold;
}

QString DocumentSqlQueryModel::reportingStatusText(int row, const QString& status) const
{
    QString text = NAVOnlineInvoice::statusName(status);
    // The test service's reports are not the production service's: the user sends them there.
    if (stored(row, ReportingService).toString() == NAVOnlineInvoice::serviceTest)
        text = tr("%1 (test service)").arg(text);
    // A limit of zero or less turns this note off; with a limit of 5, the fifth unanswered try
    // adds it.
    const int limit = reportingTimings().unansweredLimit;
    if (limit > 0 && stored(row, ReportingTries).toInt() >= limit)
        text = tr("%1, no longer asked").arg(text);
    if (const ReportingHold hold = reportingHold(row); !hold.shortText.isEmpty())
        text = tr("%1, %2").arg(text, hold.shortText);
    return text;
}

QVariant DocumentSqlQueryModel::stored(int row, int column) const
{
    // Calls the base class by name: going through data would return the reworded value, such as a
    // kind's name where a subtype number is needed.
    return QSqlQueryModel::data(index(row, column), Qt::DisplayRole);
}

QVariant DocumentSqlQueryModel::data(const QModelIndex& index, int role) const
{
    const QVariant base = QSqlQueryModel::data(index, role);
    if (role != Qt::DisplayRole || !index.isValid() || index.model() != this)
        return base;
    const int row = index.row();
    switch (index.column()) {
    case Number:
        return Document::issuedNumberText(stored(row, IssuedNumber), stored(row, Prefix).toString(), stored(row, Year), base);
    case EInvoice:
        return base.toBool() ? QStringLiteral("\u2713") : QString();
    case Created:
    case LinkedDate:
        return shownDate(base.toDate());
    case Timestamp:
        return shownDateTime(base.toDateTime());
    case Subtype: {
        const int type = stored(row, DocumentType).toInt();
        if (type == 1) {
            // NULL becomes -1 because toInt would make it 0 and pass it off as a normal document.
            switch (base.isNull() ? -1 : base.toInt()) {
            case 0:
                return kindText(normalText);
            case 1:
                return kindText(cancelledText);
            case 2:
                return kindText(stornoText);
            default:
                return QString();
            }
        }
        // Type 2 takes its kind from the state column, not the subtype: state 5 reads as
        // cancelled, which the State column itself leaves blank.
        if (type == 2)
            return stored(row, State).toInt() == 5 ? kindText(cancelledText) : kindText(normalText);
        return QString();
    }
    case LinkedNumber:
        return Document::linkedNumberText(stored(row, DocumentType).toInt(), stored(row, Subtype).toInt(),
                                          stored(row, Prefix).toString(), stored(row, Year), base,
                                          stored(row, IssuedLinkedNumber));
    case State:
        if (base.isNull() || base.toInt() == 0)
            return tr("Not Paid");
        return base.toInt() == 1 ? tr("Paid") : QString();
    // The reporting state as stored is the program's own code: a person reads its name, and a
    // message that is an error code with its text as a sentence.
    case ReportingStatus:
        return base.isNull() ? base : QVariant(reportingStatusText(row, base.toString()));
    case ReportingMessage: {
        // While its service is paused, what keeps the invoice and what to do say more than its
        // last message.
        if (const ReportingHold hold = reportingHold(row); !hold.sentence.isEmpty())
            return hold.sentence;
        return base.isNull() ? base : QVariant(NAVOnlineCommunicator::readableMessage(base.toString()));
    }
    default:
        return base;
    }
}

// Call it once the query is set: QSqlQueryModel refuses headers for columns its result does not
// have.
void DocumentSqlQueryModel::setHeaders(int documentType)
{
    const bool invoice = documentType == 1;
    const QString headers[] = {tr("Year"),
                               invoice ? tr("Invoice number") : tr("Document Id"),
                               tr("E-Invoice"),
                               tr("Customer"),
                               tr("Description"),
                               tr("Created"),
                               tr("Payment method"),
                               tr("Currency"),
                               invoice ? tr("Document type") : tr("Status"),
                               tr("Document canceled/to Refit"),
                               tr("Date canceled/to Refit"),
                               tr("Payed"),
                               tr("Copy"),
                               tr("Printed"),
                               tr("Timestamp"),
                               tr("Username"),
                               tr("Record Id")};
    // Year to Id are columns 0 to 16, matching the 17 entries of headers; a column inserted before
    // Id needs its entry at the same place.
    for (int column = 0; column <= Id; ++column)
        setHeaderData(column, Qt::Horizontal, headers[column], Qt::EditRole);
    setHeaderData(ReportingStatus, Qt::Horizontal, tr("NAV Online Status"), Qt::EditRole);
    setHeaderData(ReportingMessage, Qt::Horizontal, tr("NAV Online Message"), Qt::EditRole);
}

} // namespace TB
