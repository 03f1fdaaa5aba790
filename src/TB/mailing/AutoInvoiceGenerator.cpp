/*
 * Turns due recurring definitions into issued invoices. run loads the definitions and VAT rates,
 * lets search pick the rows, and passes them one by one to generate, which has build make an
 * invoice from the pattern and then saves, outputs and mails it. The save also moves the
 * definition's due date on in the same transaction, so two workstations cannot both bill the same
 * period. The Outcome of a row steers the run: Stopped ends it, while the others let it go on.
 * Mail failures and definitions not made are collected and shown together after the loop.
 */
#include "TB/mailing/AutoInvoiceGenerator.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/mailing/InvoiceMails.h"
#include "TB/mailing/InvoiceParties.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerList.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlError>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcMailing)

namespace TB {

AutoInvoiceGenerator::AutoInvoiceGenerator(PartnerList* partners, QWidget* parent) : partners(partners), parent(parent)
{
    // The default sender; generate skips mailing if the member is empty. serverSilent goes in and
    // out: once a server has not answered, the flag stays set and the following mails of the run
    // are told so.
    mailSender = [](QWidget* window, Document& invoice, PartnerList& list, QString& error, bool& serverSilent) {
        InvoiceMailTemplate mail(&invoice, &list, QStringLiteral("new_invoice"));
        mail.setServerSilent(serverSilent);
        const bool sent = mail.sendMail(window, InvoiceMailTemplate::NewInvoice, false, error);
        serverSilent = serverSilent || mail.serverDidNotAnswer();
        return sent;
    };
}

// Builds only the text; bindConditions must follow with the same conditions. search reads the
// columns by position, so a column inserted in the middle shifts the numbers there. The tests on
// the pattern's type and state belong to the join, since in the WHERE they would remove
// definitions whose pattern is gone.
QString AutoInvoiceGenerator::searchStatement(const QSqlDatabase& db, const GenerationConditions& conditions)
{
    // A definition whose customer or pattern (a deleted one keeps its row, state 5) no longer
    // exists is selected too: the run names it as not made, and why.
    QString sql = QStringLiteral(
        "SELECT A.FSZLAMINTA AS MINTASZLA, A.FSZLAVEVO AS VEVO, P.FNEV, B.FSZEV, B.FSZSZAM, B.FMEGJEGYZES AS SZLANEV, "
        "A.FAZONOSITO, A.FSZLARENDSZAM, A.FSZLAMEGRENDELES, A.FSZLAHIVATKOZAS, A.FSZLAGYAKORISAG, A.FSZLAGENNEXT, "
        "A.FIDO, A.FUSER, B.FSZSZAMELOTAG, B.FSZSZAMSZOVEG, P.FAZONOSITO, B.FAZONOSITO FROM TAUTOBIZONYLAT A "
        "LEFT JOIN TPARTNEREK P ON P.FAZONOSITO = A.FSZLAVEVO "
        "LEFT JOIN TBIZONYLATFEJ B ON B.FAZONOSITO = A.FSZLAMINTA AND B.FBIZTIP = 99 AND (B.FSTATUS IS NULL OR B.FSTATUS <> 5) "
        "WHERE 1 = 1");
    if (conditions.byCustomer)
        sql += QStringLiteral(" AND A.FSZLAVEVO = :VEVO");
    if (conditions.byPattern)
        sql += QStringLiteral(" AND A.FSZLAMINTA = :MINTASZAMLA");
    // The year takes precedence: a month given with it narrows the date range, and only a month
    // alone needs the database's own month function.
    if (conditions.byYear) {
        // A year, or a month of it: a range of dates.
        sql += QStringLiteral(" AND A.FSZLAGENNEXT >= :FROM AND A.FSZLAGENNEXT < :UNTIL");
    } else if (conditions.byMonth) {
        // The month of any year.
        static const DatabaseKind standard; // an unknown driver gets standard SQL
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        sql += QStringLiteral(" AND ") + (kind ? kind : &standard)->monthOf(QStringLiteral("A.FSZLAGENNEXT")) +
               QStringLiteral(" = :HONAP");
    }
    // Definitions with a missing customer or pattern come first; the definition's key at the end
    // makes the order definite when all else is equal.
    sql += QStringLiteral(" ORDER BY CASE WHEN P.FAZONOSITO IS NULL OR B.FAZONOSITO IS NULL THEN 0 ELSE 1 END,"
                          " P.FNEV, B.FSZEV, B.FSZSZAM, B.FMEGJEGYZES, A.FAZONOSITO");
    return sql;
}

// Follows the same branches as searchStatement, so that exactly the placeholders present in the
// text get a value. A condition added to one of the two must be added to the other.
void AutoInvoiceGenerator::bindConditions(Statement& statement, const GenerationConditions& conditions)
{
    if (conditions.byCustomer)
        statement.bind(QStringLiteral(":VEVO"), conditions.customerId);
    if (conditions.byPattern)
        statement.bind(QStringLiteral(":MINTASZAMLA"), conditions.patternId);
    if (conditions.byYear) {
        // The upper bound is exclusive. Year 2024 with month 12 gives 2024-12-01 up to 2025-01-01;
        // the year alone gives 2024-01-01 up to 2025-01-01.
        const QDate from = conditions.byMonth ? QDate(conditions.year, conditions.month, 1) : QDate(conditions.year, 1, 1);
        statement.bind(QStringLiteral(":FROM"), from);
        statement.bind(QStringLiteral(":UNTIL"), conditions.byMonth ? from.addMonths(1) : from.addYears(1));
    } else if (conditions.byMonth) {
        statement.bind(QStringLiteral(":HONAP"), conditions.month);
    }
}

bool AutoInvoiceGenerator::search(const QSqlDatabase& db, const GenerationConditions& conditions, QList<GenerationRow>& rows,
                                  QString& error)
{
    // Emptied before the query, so a failed search leaves no rows of an earlier one behind.
    rows.clear();
    Statement select(db, searchStatement(db, conditions));
    bindConditions(select, conditions);
    if (!select.exec(error))
        return false;
    while (select.next()) {
        GenerationRow row;
        row.patternId = select.value(0).toInt();
        row.customerId = select.value(1).toInt();
        row.customerName = select.value(2).toString();
        row.patternYear = select.value(3).toInt();
        row.patternSerial = select.value(4).toInt();
        row.patternRemark = select.value(5).toString();
        row.definitionId = select.value(6).toInt();
        row.registrationCode = select.value(7).toString();
        row.orderId = select.value(8).toString();
        row.referenceNumber = select.value(9).toString();
        row.frequency = select.value(10).toInt();
        row.nextGeneration = select.value(11).toDate();
        row.savedAt = select.value(12).toDateTime();
        row.userId = select.value(13).toString();
        // The number's text is at position 15 and its prefix at 14, so they are passed in the
        // opposite order to the select.
        row.patternNumber =
            Document::issuedNumberText(select.value(15), select.value(14).toString(), row.patternYear, row.patternSerial);
        // These are the keys from the joined tables, not the ids held by the definition: they are
        // null when the join found nothing, while customerId and patternId still hold the old ids
        // for the message.
        row.customerGone = select.value(16).isNull();
        row.patternGone = select.value(17).isNull();
        rows.append(row);
    }
    return true;
}

// Loads the pattern into invoice and overwrites what must differ, without saving anything. On
// false, outcome says how to go on: Skipped, set at the start, passes over this definition without
// a message, and Stopped carries one and ends the run. After false the invoice may be half filled
// and must not be used.
bool AutoInvoiceGenerator::build(const GenerationRow& row, const AutoInvoice& definition, const VatList& rates, Document& invoice,
                                 Outcome& outcome, QString& message)
{
    outcome = Outcome::Skipped;
    QString error;
    if (!invoice.loadFromDB(row.patternId, true, true, mainDatabase(), error, true)) {
        outcome = Outcome::Stopped;
        message = QStringLiteral("doc.loadFromDB:\n") + error;
        return false;
    }
    if (invoice.items().isEmpty())
        return false;
    // The loaded document still carries the pattern's identity; this detaches the invoice from it,
    // as the items are detached further down.
    invoice.setId(0);
    invoice.setSerialNumber(0);
    invoice.setStornoReference(0);
    invoice.setState(Document::NotPayed);

    // findById looks up by the id set here and fills in the rest. A format without a painter is
    // refused too, before anything is saved.
    DocumentFormat format;
    format.setId(invoice.formatId());
    if (!documentFormats.findById(format) || !format.painter) {
        outcome = Outcome::Stopped;
        message = QStringLiteral("Invalid document format");
        return false;
    }
    invoice.setType(format.type);
    invoice.setSubtype(format.subtype);
    // The company and its defaults as stored now: another workstation may have changed them since
    // this one read them.
    Settings company;
    if (!company.readStored(mainDatabase(), error)) {
        outcome = Outcome::Stopped;
        message = error;
        return false;
    }
    invoice.setSeller(sellerFromSettings(company));

    // The same look-up by id, in the partner list given to the constructor. A customer not found
    // there skips the definition.
    Partner partner;
    partner.setId(definition.customerId);
    if (!partners || !partners->findById(partner))
        return false;
    // An address not yet split into parts needs addressFixer. Without one, or when it returns
    // false, the user is warned and only this definition is skipped.
    if (partner.getPublicPlaceType().trimmed().isEmpty()) {
        // The separated parts serve this invoice only.
        if (!addressFixer || !addressFixer(partner)) {
            warning(QCoreApplication::translate("TB::GenAutoInvoice", "Warning"),
                    QCoreApplication::translate("TB::GenAutoInvoice",
                                                "To save the document you have to separate the partner's address!"));
            return false;
        }
    }
    // Must come after the address step, so that the invoice gets the separated parts.
    invoice.setCustomer(customerFromPartner(partner));
    invoice.setElectronicInvoice(partner.isElectronicDataService());

    // The company's default comment replaces the pattern's remark, and the three references below
    // come from the definition instead of the pattern.
    invoice.setRemark(company.defaultInvoiceComment);
    invoice.setRegistrationCode(definition.registrationCode);
    invoice.setReferenceNumber(definition.referenceNumber);
    invoice.setOrderNumber(definition.orderId);
    invoice.setSavedAt(currentDateTime());
    // Stamped with the user who generates it, as every other save is: that user issues the invoice,
    // not whoever last edited the definition.
    invoice.setUserId(currentUserId);

    BillingPeriod period;
    if (!definition.period(period))
        return false;
    invoice.setPeriodStart(period.start);
    invoice.setPeriodEnd(period.end);
    invoice.setAccountingFulfilmentDate(period.end);

    // For a monthly definition due in May 2024 the item names end in " (2024.05.01 - 2024.05.31)".
    const QString suffix = QStringLiteral(" (") + period.start.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ") +
                           period.end.toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char(')');
    // The rate is matched by id and taken as loaded at the start of the run; an item whose rate is
    // not in the list keeps the pattern's. The totals must be calculated after this loop.
    for (DocumentItem& item : invoice.items()) {
        item.setId(0);
        item.setName(item.getName() + suffix);
        for (const Vat& rate : rates) {
            if (rate.getId() == item.vat().getId()) {
                item.setVat(rate);
                break;
            }
        }
    }
    // The refreshed rates may differ from the pattern's.
    invoice.calculateTotals();

    // A partner's 0 means the company's default; if the result is still not positive, 14 days
    // apply.
    int deadline = partner.getPaymentDeadline();
    if (deadline == 0)
        deadline = company.defaultPaymentDeadline;
    if (deadline <= 0)
        deadline = 14;
    const QDate today = currentDateTime().date();
    invoice.setYear(today.year());
    invoice.setIssueDate(today);
    QDate due = today.addDays(deadline);
    QDate fulfilment;
    // Take May 2024 and 8 days. On 04-20 the period lies ahead: due and fulfilment are both 05-09,
    // counted from its start with the partner's own deadline. On 05-28 due is 06-05, past the end,
    // so fulfilment is 06-05 as well. On 09-01 due is 09-09, but fulfilment stops at 07-30, 60
    // days after the end. On 05-03 due is 05-11, inside the period, and fulfilment is the day of
    // issue.
    if (today < period.start) {
        due = period.start.addDays(qMax(0, partner.getPaymentDeadline()));
        fulfilment = due;
    } else if (due < period.start || due >= period.end) {
        fulfilment = qMin(period.end.addDays(60), due);
    } else {
        fulfilment = today;
    }
    invoice.setPaymentDueDate(due);
    invoice.setFulfilmentDate(fulfilment);
    invoice.setCopies(partner.getCopies() != 0 ? partner.getCopies() : company.copies);
    // The pattern's own count must not carry over; generate adds the copies that really come out.
    invoice.setPrintedCount(0);
    return true;
}

// The order matters: the invoice is built, saved together with the claim, then output and counted,
// and mailed last. Up to the save a failure leaves nothing stored; after it the invoice exists
// whatever happens to files, printing or mail. invoiceNumber stays empty until the save has
// succeeded.
AutoInvoiceGenerator::Outcome AutoInvoiceGenerator::generate(const GenerationRow& row, AutoInvoiceList& definitions,
                                                             const VatList& rates, const GenerationOptions& options,
                                                             QString& message, QString& invoiceNumber)
{
    message.clear();
    invoiceNumber.clear();
    // Only the id matters here; findById fills in the rest from the list read at the start of the
    // run.
    AutoInvoice definition(row.definitionId, QString::number(row.definitionId));
    if (!definitions.findById(definition))
        return Outcome::Skipped;
    if (row.customerGone || row.patternGone) {
        message = AutoInvoice::notMadeText(row.definitionId, row.customerGone, row.patternGone);
        return Outcome::NotMade;
    }
    Document invoice;
    Outcome outcome = Outcome::Skipped;
    if (!build(row, definition, rates, invoice, outcome, message))
        return outcome;
    // Gives the same period as in build, which has already returned false for a definition without
    // a valid one, so the result needs no check.
    BillingPeriod period;
    definition.period(period);

    // The claim of the definition runs in the invoice's save transaction: both happen or neither,
    // run again with the next number when another workstation takes the same one at the same moment.
    bool generatedElsewhere = false;
    IssueRequest request = issueRequest;
    // The closure refers to local variables of this method, so the request must not outlive the
    // call. It can run more than once within one save, hence the reset of generatedElsewhere at
    // its start.
    request.alsoInTransaction = [&](const Document&, const QSqlDatabase& db, QString& claimError) {
        generatedElsewhere = false;
        Statement claim(db, QStringLiteral("UPDATE TAUTOBIZONYLAT SET FSZLAGENNEXT = :NEXT, FIDO = :IDO, FUSER = :USERID, "
                                           "FVALTOZAT = COALESCE(FVALTOZAT, 0) + 1 "
                                           "WHERE FAZONOSITO = :AZONOSITO AND FSZLAGENNEXT = :EXPECTED"));
        // The old due date in the WHERE decides who wins. With a monthly definition due
        // 2024-05-17, the first run sets 2024-06-01; a second one still expecting 05-17 matches no
        // row. Raising FVALTOZAT makes a save from a window opened before this refuse its outdated
        // copy.
        claim.bind(QStringLiteral(":NEXT"), period.next)
            .bind(QStringLiteral(":IDO"), currentDateTime())
            .bind(QStringLiteral(":USERID"), currentUserId.value())
            .bind(QStringLiteral(":AZONOSITO"), definition.getId())
            .bind(QStringLiteral(":EXPECTED"), definition.nextGeneration);
        if (claim.execChanging(claimError))
            return true;
        // No row changed and no database error: another run moved the date, or the definition was
        // deleted or changed. Returning false makes the save fail, and the flag tells this
        // harmless case from a real error.
        generatedElsewhere = claimError.isEmpty();
        return false;
    };
    QList<OutputFile> files;
    // The files are produced as part of the save, which reports on each in the local list; the
    // list is read only after the save has returned.
    if (options.toFile) {
        request.outputFolder = options.outputFolder;
        request.outputCopies = invoice.copies();
        request.outputHash = true;
        request.outputFiles = &files;
    }
    QString error;
    if (!Issuer::save(invoice, request, mainDatabase(), error)) {
        if (generatedElsewhere) {
            qCInfo(lcMailing) << "definition" << definition.getId() << "was generated by another run meanwhile; skipped";
            return Outcome::Skipped;
        }
        message = QStringLiteral("doc.saveToDB:\n") + error;
        return Outcome::Stopped;
    }
    // definition is a copy, so the list's own entry has to be moved on too, to agree with what is
    // now stored.
    for (AutoInvoice& stored : definitions)
        if (stored.getId() == definition.getId())
            stored.nextGeneration = period.next;
    invoiceNumber = invoice.numberText();

    // A file that could not be written is only logged, because the invoice is already stored.
    for (const OutputFile& file : std::as_const(files)) {
        if (file.written)
            continue;
        // The hash follows the reporting: usually it is not there yet.
        if (file.kind == OutputFile::Kind::Hash)
            qCInfo(lcMailing) << "hash file not written:" << file.error;
        else
            qCWarning(lcMailing) << "file not written:" << file.fileName << file.error;
    }
    // A copy printed twice counts as 2. One written only to file has printed 0 and counts as 1
    // through qMax; with neither printing nor files nothing is counted.
    for (int copy = 1; copy <= invoice.copies(); ++copy) {
        const int printed = options.toPrinter && copyPrinter ? copyPrinter(parent, invoice, copy) : 0;
        // Only a copy that came out counts: printed (as many times as it was), or with the run's
        // files written.
        if (printed <= 0 && !options.toFile)
            continue;
        if (!DocumentState::countPrinted(invoice, mainDatabase(), error, qMax(1, printed))) {
            message = QStringLiteral("doc.saveToDB:\n") + error;
            return Outcome::Stopped;
        }
    }
    // The invoice stands; the run tells at its end which invoices were not mailed, and why.
    if (mailSender && partners && !mailSender(parent, invoice, *partners, error, mailServerSilent)) {
        // The outcome remains Generated; a message beside it is how run recognises an invoice that
        // was not mailed.
        qCWarning(lcMailing) << "invoice" << invoice.numberText() << "could not be mailed:" << error;
        message = error;
    }
    return Outcome::Generated;
}

// Returns the number of invoices made, which can be above 0 even when the run broke off. completed
// tells the two apart: it is false after a failed preparation, a stop request or a Stopped
// outcome, but skipped or unmade definitions leave it true.
int AutoInvoiceGenerator::run(const GenerationConditions& conditions, const GenerationOptions& options)
{
    madeNumbers.clear();
    completed = false;
    QString error;
    AutoInvoiceList definitions;
    if (!definitions.loadFromDB(mainDatabase(), error)) {
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("AutoInvoiceList.loadFromDB:\n") + error);
        return 0;
    }
    if (definitions.isEmpty()) {
        warning(QCoreApplication::translate("TB::GenAutoInvoice", "Warning"),
                QCoreApplication::translate("TB::GenAutoInvoice", "There are no auto invoices in the system!"));
        return 0;
    }
    VatList rates;
    if (!rates.load(mainDatabase(), error)) {
        critical(QCoreApplication::translate("TB::GenAutoInvoice", "Error"), error);
        return 0;
    }
    QList<GenerationRow> rows;
    if (!search(mainDatabase(), conditions, rows, error)) {
        critical(QCoreApplication::translate("TB::GenAutoInvoice", "Error"), error);
        return 0;
    }
    if (rows.isEmpty()) {
        warning(QCoreApplication::translate("TB::GenAutoInvoice", "Warning"),
                QCoreApplication::translate("TB::GenAutoInvoice", "There are no auto invoices to bind customers with "
                                                                  "these conditions in the system!"));
        return 0;
    }
    int generated = 0;
    completed = true;
    int done = 0;
    // A server that did not answer in an earlier run gets a new chance in this one.
    mailServerSilent = false;
    // The invoices whose mail failed, by the reason, in the order met; the definitions nothing was
    // made of, with why.
    QList<QPair<QString, QStringList>> notMailed;
    QStringList notMade;
    if (progress)
        progress(0, int(rows.size()));
    int stoppedBefore = 0;
    for (const GenerationRow& row : std::as_const(rows)) {
        // The program is to quit: the run ends with the invoice in hand.
        if (MailActivity::instance().stopRequested()) {
            stoppedBefore = int(rows.size()) - done;
            completed = false;
            break;
        }
        QString message;
        QString number;
        const Outcome outcome = generate(row, definitions, rates, options, message, number);
        // Each invoice is saved in its own transaction, so those made before this point stand, and
        // the reports below still cover them.
        if (outcome == Outcome::Stopped) {
            critical(QCoreApplication::translate("Basic", "Critical error"), message);
            completed = false;
            break;
        }
        if (outcome == Outcome::NotMade)
            notMade << message;
        if (outcome == Outcome::Generated) {
            ++generated;
            madeNumbers << number;
            if (!message.isEmpty()) {
                // A linear search in a list keeps the reasons in the order met, which a sorted map
                // would not. If invoices 1 and 3 fail for one reason and 2 for another, the groups
                // are 1, 3 and then 2.
                auto same =
                    std::find_if(notMailed.begin(), notMailed.end(), [&](const auto& group) { return group.first == message; });
                // insert may move the list's storage, so the iterator it returns replaces the old
                // one.
                if (same == notMailed.end())
                    same = notMailed.insert(notMailed.end(), {message, {}});
                same->second.append(number);
            }
        }
        if (progress)
            progress(++done, int(rows.size()));
    }
    // One message for the whole run, not one per invoice: each group shows its invoice numbers on
    // one line and the shared reason below.
    if (!notMailed.isEmpty()) {
        QStringList groups;
        int invoices = 0;
        for (const auto& [reason, numbers] : std::as_const(notMailed)) {
            groups << numbers.join(QStringLiteral(", ")) + QLatin1Char('\n') + reason;
            invoices += int(numbers.size());
        }
        warning(QCoreApplication::translate("TB::GenAutoInvoice", "Warning"),
                QCoreApplication::translate("TB::GenAutoInvoice",
                                            "These invoices were generated, but their mail to the customer could not be "
                                            "sent.") +
                    QLatin1Char(' ') + InvoiceMails::resendHint(invoices > 1) + QStringLiteral("\n\n") +
                    groups.join(QStringLiteral("\n\n")));
    }
    if (!notMade.isEmpty())
        warning(QCoreApplication::translate("TB::GenAutoInvoice", "Warning"),
                QCoreApplication::translate("TB::GenAutoInvoice", "These recurring invoices were not made:") +
                    QStringLiteral("\n\n") + notMade.join(QLatin1Char('\n')));
    if (stoppedBefore > 0)
        information(QCoreApplication::translate("TB::GenAutoInvoice", "Information"),
                    QCoreApplication::translate("TB::GenAutoInvoice",
                                                "The run was stopped as the program quits: %n selected definition(s) "
                                                "were not generated yet. The next run generates them.",
                                                nullptr, stoppedBefore));
    return generated;
}

} // namespace TB
