/*
 * Readies a document under edit for storing, stores it through Issuer, and prints it in counted
 * copies. Nothing is remembered between calls: the functions work on the Document they are given,
 * on the program-wide settings and on documentFormats. Before a save, sourcesUnchanged compares
 * the customer, rates and references with the database; saveDocument then fills in the derived
 * fields and lets Issuer write. printRun belongs after the save, because copies are counted only
 * for a document that has a serial number. Failures come back as a return value with a sentence
 * for the user in error.
 */
#include "TB/editor/DocumentEditing.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/mailing/InvoiceParties.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerChoices.h"
#include "TB/partners/PartnerItemTableModel.h"
#include "TB/printing/DocumentFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace TB {
namespace DocumentEditing {

namespace {
// Looks the text up in the editor dialog's translation context. Callers wrap the literal in
// QT_TRANSLATE_NOOP with that same context, since the translation tools cannot collect a text
// passed on as a variable.
QString trEditing(const char* text) { return QCoreApplication::translate("TB::DocumentEditorDlg", text); }
}

// The bank account comes from the caller and replaces whatever sellerFromSettings filled in.
DocumentParty sellerFromCompany(const QString& bankAccount)
{
    const Settings company(settings);
    DocumentParty seller = sellerFromSettings(company);
    seller.bankAccount = bankAccount;
    return seller;
}

// A null partner leaves an empty customer that keeps only the id it had, and turns the electronic
// invoice off; otherwise both the party and that flag follow the partner.
void takeCustomer(Document& document, const Partner* partner)
{
    DocumentParty customer;
    customer.id = document.customer().id;
    if (!partner) {
        document.setCustomer(customer);
        document.setElectronicInvoice(false);
        return;
    }
    customer = customerFromPartner(*partner);
    document.setCustomer(customer);
    document.setElectronicInvoice(partner->isElectronicDataService());
}

// Makes the document a new, unnumbered one while its customer, currency and line contents stay.
// The clock is read once, so the dates agree even around midnight: with a deadline of 8 days, a
// copy made on 1 March is due on 9 March. Year and subtype need no care here, as saveDocument
// derives them again from the dates and the format.
void prepareCopy(Document& document, int type)
{
    const QDate today = currentDateTime().date();
    document.setId(0);
    document.setSerialNumber(0);
    document.setStornoDate(QDate());
    document.setIssueDate(today);
    document.setFulfilmentDate(today);
    document.setPaymentDueDate(today.addDays(settings.defaultPaymentDeadline));
    document.setType(type);
    document.setPrintedCount(0);
    document.setCopies(settings.copies);
    document.setSubtype(0);
    document.setState(Document::NotPayed);
    for (DocumentItem& item : document.items()) {
        item.setId(-1);
        item.setHeaderId(0);
    }
}

// Only name and code decide: a line with a quantity or price but neither of these counts as empty,
// while a name of blanks does not.
bool isEmptyLine(const DocumentItem& item) { return item.getName().isEmpty() && item.itemCode().isEmpty(); }

// Changes its own copy of the general rule, so the lower limit of 0 applies only to users of this
// function.
NumberRule unitPriceRule()
{
    NumberRule rule = NumberRules::lineUnitPrice();
    rule.minimum = 0;
    return rule;
}

// Joins the fields of a line into one text, so that two states can be compared as strings.
// Seventeen significant digits tell any two different doubles apart: 0.3 and 0.1 + 0.2 give
// different texts. The control character between the fields keeps "ab", "c" from looking like "a",
// "bc". A field missing from this list can change without the text changing.
QString lineState(const DocumentItem& line)
{
    return QStringList{line.itemCode(),
                       line.getName(),
                       line.statisticalCode(),
                       QString::number(line.quantity(), 'g', 17),
                       QString::number(line.price(), 'g', 17),
                       QString::number(line.discountPercent(), 'g', 17),
                       QString::number(line.intermediatedService()),
                       line.unit(),
                       QString::number(line.vat().getId()),
                       line.remarkLines().join(QLatin1Char('\n'))}
        .join(QChar(0x1f));
}

// A list with a single line is left alone even when that line is empty. The result tells whether
// any line went.
bool removeEmptyItems(DocumentItemList& items)
{
    if (items.size() < 2)
        return false;
    const qsizetype before = items.size();
    items.removeIf(isEmptyLine);
    return items.size() != before;
}

// An unknown format gives 0, the same subtype that prepareCopy sets.
int subtypeOfFormat(int formatId)
{
    for (const DocumentFormat& format : std::as_const(documentFormats))
        if (format.getId() == formatId)
            return format.subtype;
    return 0;
}

// True for a foreign currency whose rate is still exactly 1. With HUF as the home currency, EUR at
// 1.0 needs confirming, while EUR at 390.5 or "huf" at 1.0 does not; nor does a document when
// either code is empty.
bool needsRateConfirmation(const Document& document)
{
    const QString home = settings.defaultCurrency.code();
    return !document.currencyCode().isEmpty() && !home.isEmpty() &&
           document.currencyCode().compare(home, Qt::CaseInsensitive) != 0 && document.exchangeRate() == 1.0;
}

bool needsBookingYearChoice(const Document& document) { return document.issueDate().year() != document.fulfilmentDate().year(); }

// The choice matters only when the years differ. Issued in January 2025 for a fulfilment in
// December 2024, 2024 and 2025 are both accepted, and 2023 gives -1, which saveDocument takes as
// the user's refusal.
int selectBookingYear(const Document& document, int chosenYear)
{
    const int issueYear = document.issueDate().year();
    const int fulfilmentYear = document.fulfilmentDate().year();
    if (issueYear == fulfilmentYear)
        return issueYear;
    return chosenYear == fulfilmentYear || chosenYear == issueYear ? chosenYear : -1;
}

// Checks a copy carrying the subtype a save would give it, so the document being edited stays as
// it is.
bool acceptable(const Document& document, bool forContinue, QString& error)
{
    Document probe(document);
    probe.setSubtype(subtypeOfFormat(probe.formatId()));
    return Issuer::acceptable(probe, forContinue, error);
}

// Customer and rates are checked in separate passes, so that a failure of the first is known to
// concern the customer and can be explained field by field.
bool sourcesUnchanged(const Document& document, const SaveRequest& request, const Partner* chosen,
                      const QList<Currency>& currencies, const QSqlDatabase& db, QString& error, bool* refused)
{
    error.clear();
    IssueRequest customerOnly;
    customerOnly.customerId = request.customerId;
    customerOnly.customerStamp = request.customerStamp;
    if (!Issuer::checkSources(document, customerOnly, db, error, refused)) {
        // The box already shows the customer as it is now: the sentence says what changed.
        Partner stored;
        // Kept apart from error: if the partner cannot be read again, the message of the failed
        // check stays.
        QString readError;
        if (!chosen || !PartnerRecords::read(db, request.customerId, stored, readError))
            return false;
        stored.completeCurrency(currencies);
        const QStringList changes = partnerChanges(*chosen, stored);
        if (changes.isEmpty())
            return false;
        const RowStamp& stamp = stored.rowStamp();
        const QString who = stamp.user.isEmpty() ? QCoreApplication::translate("TB::SqlTable", "Another user") : stamp.user;
        // The four texts go into one arg call, so a "%1" inside a customer's name is not taken for
        // a placeholder.
        error = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg",
                                            "%1 changed the customer %2 at %3, after it was chosen: %4. The document was "
                                            "not saved; the customer's data are read again: check the document and save "
                                            "it again."))
                    .arg(who, chosen->getName(), SqlTable<Partner>::stampText(stamp.time), changes.join(QStringLiteral("; ")));
        return false;
    }
    IssueRequest ratesOnly;
    ratesOnly.checkVatRates = request.checkVatRates;
    if (!Issuer::checkSources(document, ratesOnly, db, error, refused))
        return false;
    // What else the document points at and another workstation deleted is told before the window
    // asks anything; the save checks it again.
    QSqlError failure;
    if (Issuer::checkReferences(document, true, false, db, error, &failure, false))
        return true;
    // A valid SQL error means the database failed, which is not a refusal of the document.
    if (refused)
        *refused = !failure.isValid();
    return false;
}

// Works on the caller's document itself: subtype, state, year and number set here stay set when
// the save fails.
bool saveDocument(Document& document, const SaveRequest& request, const QSqlDatabase& db, QString& error,
                  const DocumentList& deliveryNotes, QString* filesWarning)
{
    error.clear();
    if (filesWarning)
        filesWarning->clear();
    document.setSubtype(subtypeOfFormat(document.formatId()));
    document.setState(!request.forContinue && request.paid ? Document::Payed : Document::NotPayed);
    document.setStornoReference(0);
    // Read before setYear, or the comparison below would never see a change of year.
    const int previousYear = document.year();
    const int bookingYear = selectBookingYear(document, request.bookingYear);
    if (bookingYear < 1) {
        error = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Document saving was aborted by the user!"));
        return false;
    }
    document.setYear(bookingYear);
    // A number does not move to another year: document 12 of 2024 booked in 2025 gets -1 in its
    // place, while an unnumbered 0 stays 0.
    if (document.serialNumber() >= 1 && bookingYear != previousYear)
        document.setSerialNumber(-1);
    IssueRequest issue;
    issue.forContinue = request.forContinue;
    issue.verifyTaxNumbers = !request.forContinue;
    issue.taxpayerCheck = request.taxpayerCheck;
    issue.customerId = request.customerId;
    issue.customerStamp = request.customerStamp;
    issue.checkVatRates = request.checkVatRates;
    issue.sellerAccount = request.sellerAccount;
    if (request.fromDeliveryNotes && !request.forContinue)
        issue.deliveryNotes = &deliveryNotes;
    const bool autoSave = !request.forContinue && settings.isDocumentAutoSaveEnabled();
    const QString folder = autoSave ? settings.getDocumentAutoSaveDir() : QString();
    QStringList notWritten;
    // Without a usable folder the request names none, and the user is told after the save.
    if (!folder.trimmed().isEmpty()) {
        issue.outputFolder = folder;
        issue.filesNotWritten = &notWritten;
    }
    if (!Issuer::save(document, issue, db, error)) {
        if (error.trimmed().isEmpty())
            error = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The database did not store the document."));
        return false;
    }
    // The document is stored by now, so trouble with its files is only a warning and the result
    // stays true.
    if (!filesWarning || !autoSave)
        return true;
    if (folder.trimmed().isEmpty())
        *filesWarning = trEditing(QT_TRANSLATE_NOOP(
            "TB::DocumentEditorDlg", "The document is saved, but no folder is set for its automatically saved files."));
    else if (!notWritten.isEmpty())
        *filesWarning =
            trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The document is saved, but these files were not written:\n%1"))
                .arg(notWritten.join(QLatin1Char('\n')));
    return true;
}

namespace {
// What a run that ended early put out: of how many copies, how many came out (each copy before
// the one that ended it, with it when only its count failed) and what the count rose by.
QString runOutcome(int copies, int cameOut, int counted)
{
    if (cameOut == 0 && counted == 0)
        return trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Nothing was printed or counted."));
    QString outcome =
        cameOut == copies
            ? (copies == 1 ? trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The copy came out."))
                           : trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Every copy came out.")))
            : trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "%1 of the %2 copies came out; the others did not."))
                  .arg(cameOut)
                  .arg(copies);
    outcome += QLatin1Char(' ');
    outcome += counted == 0 ? trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The printed count did not change."))
                            : trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The printed count rose by %1.")).arg(counted);
    return outcome;
}
}

// A document without a serial number is printed once and never counted. Otherwise checkingByIssue
// decides when the user is asked: after each paper copy, before it is counted, or once at the end,
// when a "no" takes the counted paper back.
PrintRunEnd printRun(Document& document, bool checkingByIssue, const QSqlDatabase& db, const PrintCopy& printCopy, QString& error)
{
    error.clear();
    const bool numbered = document.serialNumber() > 0;
    const int copies = numbered ? document.copies() : 1;
    int onPaper = 0;
    int counted = 0;
    const auto ended = [&](PrintRunEnd end, const QString& why, int cameOut) {
        error = why + QLatin1Char(' ') + runOutcome(copies, cameOut, counted);
        return end;
    };
    for (int copy = 1; copy <= copies; ++copy) {
        const CopyPrinted printed = printCopy(document.printJobName(copy), copy == 1);
        // An empty failure text means the run was stopped without an error and ends as Done. With
        // a text, this copy is not among those that came out, hence copy - 1.
        if (printed.output == CopyOutput::Nothing)
            return printed.failure.isEmpty() ? PrintRunEnd::Done : ended(PrintRunEnd::CopyFailed, printed.failure, copy - 1);
        if (!numbered)
            continue;
        if (printed.output == CopyOutput::Paper && checkingByIssue &&
            !askYesNo(trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Question")),
                      trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Printing of this copy was correct?")), Button::Yes))
            return PrintRunEnd::Done;
        // One pass may put several copies on paper, each of which counts; a pass that went
        // elsewhere counts once.
        const int times = printed.output == CopyOutput::Paper ? qMax(1, printed.times) : 1;
        QString why;
        // The copy is out although its count failed, so it is included: failing at the second of 3
        // single copies reports 2 of 3 out and a count risen by 1.
        if (!DocumentState::countPrinted(document, db, why, times))
            return ended(PrintRunEnd::CountFailed, why, copy);
        counted += times;
        // Kept beside counted for the withdrawal: two paper passes of 2 and one file make counted
        // 5 and onPaper 4, and a "no" takes back 4.
        if (printed.output == CopyOutput::Paper)
            onPaper += times;
    }
    if (!numbered || checkingByIssue || onPaper == 0)
        return PrintRunEnd::Done;
    if (askYesNo(trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Question")),
                 trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Printing of all pages was correct?")), Button::Yes))
        return PrintRunEnd::Done;
    // Takes back only the paper this run counted: copies other workstations printed meanwhile
    // stay, and so do the files written.
    QString why;
    if (!DocumentState::withdrawPrinted(document, db, onPaper, why))
        return ended(PrintRunEnd::CountFailed, why, copies);
    return PrintRunEnd::Done;
}

} // namespace DocumentEditing
} // namespace TB
