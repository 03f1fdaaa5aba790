#include "TB/issuing/Issuer.h"

#include "nav/base/TaxNumberType.h"
#include "nav/common/Validators.h"

#include "TB/document/DocumentTexts.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RecordUses.h"
#include "TB/foundation/References.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/masterdata/DocumentFormatTable.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/Partner.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/TaxpayerCheck.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <cmath>
#include <tuple>

namespace TB {

namespace {
// The kinds and states a save decides by.
constexpr int Invoice = Document::Invoice;
constexpr int BusinessDocument = Document::BusinessDocument;
constexpr int Normal = Document::Normal;
constexpr int Cancelled = Document::Cancelled;
constexpr int StornoInvoice = Document::StornoInvoice;
constexpr int Deleted = Document::Deleted;

const char* const numberTakenText = QT_TRANSLATE_NOOP("Document", "Another workstation took the same document number at "
                                                                  "the same moment, so the document was not saved. "
                                                                  "Please save it again.");

// A collision is told as such, unless the save had itself taken longer than its retries may (it
// stalled, say): then that is what happened.
QString collisionText(const RetryOutcome& outcome, int retryLimitMs)
{
    if (!outcome.overran)
        return trDocument(numberTakenText);
    return trDocument(QT_TRANSLATE_NOOP("Document", "Saving the document took longer than %1 seconds, so it was not "
                                                    "finished and nothing of it was saved. Please save it again."))
        .arg(retryLimitMs / 1000);
}

const char* const companyChangedText =
    QT_TRANSLATE_NOOP("Document", "The company's data were changed on another workstation while the document was being "
                                  "saved, so it was not saved. Please save it again.");

const char* const numberingHeldText =
    QT_TRANSLATE_NOOP("Document", "Another workstation is saving a document of the same numbering and has not finished "
                                  "it in time, so this document was not saved. Please save it again in a moment.");

QString notAllowedText() { return QCoreApplication::translate("QApplication", "Cancellation is not allowed!"); }

// Why a document of this type, subtype and state cannot be cancelled (or deleted).
QString refusal(int type, int subtype, int state)
{
    QString reason;
    if (type == Invoice && subtype == Cancelled)
        reason = trDocument(QT_TRANSLATE_NOOP("Document", "This invoice has been cancelled already, perhaps meanwhile on "
                                                          "another workstation: an invoice is cancelled only once."));
    else if (type == Invoice && subtype == StornoInvoice)
        reason = trDocument(QT_TRANSLATE_NOOP("Document", "This is a storno invoice, which cannot be cancelled."));
    else if (type != Invoice && state == Deleted)
        reason = trDocument(QT_TRANSLATE_NOOP("Document", "This document has been deleted already, perhaps meanwhile on "
                                                          "another workstation."));
    else if (type != Invoice && state == Document::Invoiced)
        reason = trDocument(QT_TRANSLATE_NOOP("Document", "This document has been invoiced, so it cannot be deleted."));
    return reason.isEmpty() ? notAllowedText() : notAllowedText() + QLatin1Char(' ') + reason;
}

// The same from what is stored now: another workstation may have cancelled the document
// meanwhile, while this one still showed it open.
QString refusalOfStored(const Document& document, const QSqlDatabase& db)
{
    Statement select(db, QStringLiteral("SELECT FBIZTIP, FTIPUS, FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), document.getId());
    QString error;
    if (!select.exec(error))
        return error;
    if (!select.next())
        return documentNotFoundText();
    return refusal(select.value(0).toInt(), select.value(1).toInt(), select.value(2).toInt());
}

// What a new company has not filled in yet, named all at once with where it is filled in, when
// a field that every document needs is empty; else empty, and each field's own check follows.
QString missingCompanyData(const DocumentParty& seller)
{
    const auto empty = [](const QString& text) { return text.trimmed().isEmpty(); };
    if (!(empty(seller.postalCode) || (seller.countryCode == QLatin1String("HU") && empty(seller.taxNumber))))
        return QString();
    QStringList details;
    QStringList address;
    if (empty(seller.name))
        details << trDocument(QT_TRANSLATE_NOOP("Document", "Company name"));
    if (empty(seller.taxNumber))
        details << trDocument(QT_TRANSLATE_NOOP("Document", "Tax number"));
    if (empty(seller.postalCode))
        address << trDocument(QT_TRANSLATE_NOOP("Document", "Postal code"));
    if (empty(seller.town))
        address << trDocument(QT_TRANSLATE_NOOP("Document", "City"));
    if (empty(seller.publicPlaceName))
        address << trDocument(QT_TRANSLATE_NOOP("Document", "Street name"));
    if (empty(seller.bankAccount))
        details << trDocument(QT_TRANSLATE_NOOP("Document", "Bank account"));
    QStringList places;
    const QString place = trDocument(QT_TRANSLATE_NOOP("Document", "tab \"%1\": %2"));
    if (!details.isEmpty())
        places << place.arg(trDocument(QT_TRANSLATE_NOOP("Document", "Company details")), details.join(QStringLiteral(", ")));
    if (!address.isEmpty())
        places << place.arg(trDocument(QT_TRANSLATE_NOOP("Document", "Address")), address.join(QStringLiteral(", ")));
    return trDocument(QT_TRANSLATE_NOOP("Document", "The company's data are not complete yet. Fill them in at System > "
                                                    "Settings before the first invoice: %1."))
        .arg(places.join(QStringLiteral("; ")));
}

void normaliseExchangeRate(Document& document, const StoredCompany& company)
{
    const QString home = company.homeCurrencyCode();
    if (!home.isEmpty() && document.currencyCode() == home)
        document.setExchangeRate(1.0);
}
} // namespace

AttemptResult Issuer::asAttempt(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved:
        return AttemptResult::Done;
    case Outcome::Collided:
        return AttemptResult::Collided;
    case Outcome::Waited:
        return AttemptResult::Waited;
    case Outcome::Failed:
        break;
    }
    return AttemptResult::Failed;
}

void Issuer::freezeSettings(Document& document, const StoredCompany& company)
{
    document.d.taxPolicy = company.taxPolicy();
    document.d.cashAccounting = company.cashAccounting();
    document.d.individualExemption = company.individualExemption();
    document.d.singleEntrepreneur = company.singleEntrepreneur();
    document.d.numberPrefix = company.numberPrefix(document.d.type, document.d.subtype);
}

bool Issuer::takeCompany(Document& document, const StoredCompany& company, IssueRequest::SellerAccount account, QString& error)
{
    using Account = IssueRequest::SellerAccount;
    DocumentParty seller = company.seller();
    const int currencyAccount = account == Account::Currency1   ? 1
                                : account == Account::Currency2 ? 2
                                : account == Account::Currency3 ? 3
                                                                : 0;
    if (currencyAccount) {
        // An account the company no longer has is not replaced by another one on the user's behalf.
        const QString chosen = company.currencyAccount(currencyAccount).trimmed();
        if (chosen.size() < 2) {
            error = trDocument(QT_TRANSLATE_NOOP("Document", "The bank account chosen for the document is no longer among "
                                                             "the company's accounts (it was changed on another "
                                                             "workstation), so the document was not saved. Choose the "
                                                             "bank account again."));
            return false;
        }
        seller.bankAccount = chosen;
    } else if (account == Account::OfDocument) {
        seller.bankAccount = document.d.seller.bankAccount;
    }
    document.d.seller = seller;
    freezeSettings(document, company);
    return true;
}

bool Issuer::checkReportable(const Document& document, bool freeze, QString& error, const StoredCompany* company)
{
    // A copy that is not stored yet: the invoice data names it "this invoice", not by the placeholder.
    Document probe(document);
    probe.setId(0);
    if (probe.d.serialNumber <= 0) {
        if (freeze)
            freezeSettings(probe, company ? *company : StoredCompany::ofWorkstation());
        probe.d.serialNumber = 1;
    }
    probe.calculateTotals();
    // The data are built as they would be reported; their XML is written only for the report.
    QString reason;
    if (NAVOnlineInvoiceXML().check(probe, reason))
        return true;
    error = reason.isEmpty() ? trDocument(QT_TRANSLATE_NOOP("Document", "The invoice data of this document cannot be built."))
                             : reason;
    return false;
}

bool Issuer::markDeliveryNotesInvoiced(const DocumentList& notes, const QSqlDatabase& db, QString& error)
{
    for (const Document& note : notes) {
        Statement mark(
            db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :INVOICED, FIDO = :IDO, FUSER = :USERID "
                               "WHERE FAZONOSITO = :AZONOSITO AND FBIZTIP = :BIZTIP AND FTIPUS = :TIPUS AND FSTATUS <> :STATUS"));
        mark.bind(QStringLiteral(":INVOICED"), int(Document::Invoiced))
            .bind(QStringLiteral(":IDO"), currentDateTime())
            .bind(QStringLiteral(":USERID"), currentUserId.value())
            .bind(QStringLiteral(":AZONOSITO"), note.getId())
            .bind(QStringLiteral(":BIZTIP"), int(Document::BusinessDocument))
            .bind(QStringLiteral(":STATUS"), int(Document::Invoiced))
            .bind(QStringLiteral(":TIPUS"), int(Document::DeliveryNote));
        if (!mark.execChanging(error)) {
            if (error.isEmpty())
                error = QCoreApplication::translate("TB::InvoiceFromDeliveryNotesDialog",
                                                    "Delivery note %1 has already been invoiced")
                            .arg(note.numberText());
            return false;
        }
    }
    return true;
}

bool Issuer::validateForNAV(const Document& document, bool headerOnly, QString& error, bool verifyTaxNumbers,
                            const IssueRequest::TaxpayerCheck& check)
{
    error.clear();
    enum class Side { None, Vendor, Customer };
    const auto fail = [&error](const char* message, Side side) {
        error = trDocument(message);
        if (side == Side::Vendor)
            error += QStringLiteral(" (") + trDocument(QT_TRANSLATE_NOOP("Document", "vendor")) + QLatin1Char(')');
        else if (side == Side::Customer)
            error += QStringLiteral(" (") + trDocument(QT_TRANSLATE_NOOP("Document", "customer")) + QLatin1Char(')');
        return false;
    };
    const auto isHungarianTaxNumber = [](const QString& taxNumber) {
        QStringList parts;
        return NAVBASE::TaxNumberType::setFromString(taxNumber, parts);
    };
    const DocumentParty& seller = document.d.seller;
    const DocumentParty& customer = document.d.customer;
    const QString hu = QStringLiteral("HU");
    // The numbers the tax authority is asked about, once every check of the form has passed.
    QStringList verified;
    bool vendorVerified = false;

    if (!headerOnly && document.d.items.isEmpty())
        return fail(QT_TRANSLATE_NOOP("Document", "The document does not contain items!"), Side::None);
    error = missingCompanyData(seller);
    if (!error.isEmpty())
        return false;
    const QString sellerAccount = seller.bankAccount.trimmed();
    if (!sellerAccount.isEmpty() && customer.countryCode == hu && !NAVCOMMON::isValidBankAccountNumber(sellerAccount))
        return fail(QT_TRANSLATE_NOOP("Document", "Format of the bank account is invalid!"), Side::Vendor);
    const QString customerAccount = customer.bankAccount.trimmed();
    if (!customerAccount.isEmpty() && !NAVCOMMON::isValidBankAccountNumber(customerAccount))
        return fail(QT_TRANSLATE_NOOP("Document", "Format of the bank account is invalid!"), Side::Customer);
    if (seller.countryCode.size() != 2)
        return fail(QT_TRANSLATE_NOOP("Document", "Contry-code is not set or invalid!"), Side::Vendor);
    if (customer.countryCode.size() != 2)
        return fail(QT_TRANSLATE_NOOP("Document", "Contry-code is not set or invalid!"), Side::Customer);
    if (seller.countryCode == hu) {
        const QString taxNumber = seller.taxNumber.trimmed();
        if (!isHungarianTaxNumber(taxNumber))
            return fail(QT_TRANSLATE_NOOP("Document", "The format of Hungarian tax-number is invalid or it is empty!"),
                        Side::Vendor);
        verified << taxNumber;
        vendorVerified = true;
        bool numeric = false;
        seller.postalCode.toInt(&numeric);
        if (seller.postalCode.size() != 4 || !numeric)
            return fail(QT_TRANSLATE_NOOP("Document", "Invalid hungarian area code!"), Side::Vendor);
    }
    if (seller.postalCode.isEmpty())
        return fail(QT_TRANSLATE_NOOP("Document", "Area code can not be empty!"), Side::Vendor);
    if (!NAVCOMMON::isValidPostalCode(seller.postalCode))
        return fail(QT_TRANSLATE_NOOP("Document", "Invalid area code format!"), Side::Vendor);
    const QString customerTaxNumber = customer.taxNumber.trimmed();
    if (!customerTaxNumber.isEmpty() && customer.countryCode == hu) {
        if (!isHungarianTaxNumber(customerTaxNumber))
            return fail(QT_TRANSLATE_NOOP("Document", "The format of Hungarian tax-number is invalid!"), Side::Customer);
        verified << customerTaxNumber;
    }
    if (customer.postalCode.isEmpty())
        return fail(QT_TRANSLATE_NOOP("Document", "Area code can not be empty!"), Side::Customer);
    if (!NAVCOMMON::isValidPostalCode(customer.postalCode))
        return fail(QT_TRANSLATE_NOOP("Document", "Invalid area code format!"), Side::Customer);
    if (document.d.currency.isEmpty() || document.d.currencyCode.size() != 3)
        return fail(QT_TRANSLATE_NOOP("Document", "The currency of the document is not set!"), Side::None);
    // Amounts are converted with the rate (reporting, bilingual layouts): it must be a real rate.
    if (!std::isfinite(document.d.exchangeRate) || document.d.exchangeRate <= 0)
        return fail(QT_TRANSLATE_NOOP("Document", "The exchange rate of the document is invalid!"), Side::None);
    if (!verifyTaxNumbers || verified.isEmpty())
        return true;
    return confirmTaxNumbers(verified, vendorVerified, check, error);
}

bool Issuer::confirmTaxNumbers(const QStringList& taxNumbers, bool firstIsVendor, const IssueRequest::TaxpayerCheck& check,
                               QString& error)
{
    // Asked all at once, within one time limit, and answered in one question: a service that
    // cannot be reached costs the user one wait and one decision, not one per number.
    const QList<TaxNumberCheck> checks = check ? check(taxNumbers) : checkTaxpayersOnline(taxNumbers);
    QStringList problems;
    for (int i = 0; i < taxNumbers.size(); ++i) {
        const TaxNumberCheck check =
            i < checks.size()
                ? checks.at(i)
                : TaxNumberCheck{TaxNumberCheck::Outcome::Unavailable,
                                 trDocument(QT_TRANSLATE_NOOP("Document", "The connection to the tax authority is not set up."))};
        if (check.outcome == TaxNumberCheck::Outcome::Valid)
            continue;
        const bool vendor = firstIsVendor && i == 0;
        if (check.outcome == TaxNumberCheck::Outcome::Invalid) {
            QString problem =
                (vendor ? trDocument(QT_TRANSLATE_NOOP("Document", "Verification of vendor's taxnumber failed."))
                        : trDocument(QT_TRANSLATE_NOOP("Document", "Verification of customer's taxnumber failed."))) +
                QLatin1Char(' ') + check.message;
            if (vendor)
                problem += QStringLiteral(" (") +
                           trDocument(QT_TRANSLATE_NOOP("Document", "If the response is 'Bad request', the NAV Online "
                                                                    "registration is missing or wrong.")) +
                           QLatin1Char(')');
            problems << problem;
            continue;
        }
        // Not answered: the reason is the same for every number, so it is told once.
        const QString problem =
            trDocument(QT_TRANSLATE_NOOP("Document", "The tax numbers could not be checked online: %1")).arg(check.message);
        if (!problems.contains(problem))
            problems << problem;
    }
    if (problems.isEmpty())
        return true;
    error = problems.join(QLatin1Char('\n'));
    return askYesNo(trDocument(QT_TRANSLATE_NOOP("Document", "Question")),
                    problems.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                        trDocument(QT_TRANSLATE_NOOP("Document", "Do you really want to continue?")),
                    Button::No);
}

bool Issuer::validateContents(const Document& document, bool forContinue, QString& error, const StoredCompany* company)
{
    error.clear();
    const QLocale locale;
    const QString largest = locale.toString(DocumentItem::maxAmount, 'f', 2);
    const auto fits = [](double value) { return std::isfinite(value) && std::fabs(value) <= DocumentItem::maxAmount; };
    for (int i = 0; i < document.d.items.size(); ++i) {
        const DocumentItem& line = document.d.items.at(i);
        // Named only in a refusal: the check passes every line of every save.
        const auto which = [&line, i]() {
            const QString name = line.getName().trimmed();
            return name.isEmpty() ? trDocument(QT_TRANSLATE_NOOP("Document", "Line %1")).arg(i + 1)
                                  : trDocument(QT_TRANSLATE_NOOP("Document", "Line %1 (%2)")).arg(i + 1).arg(name);
        };
        const char* problem = nullptr;
        if (!fits(line.quantity()))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the quantity must be a number from -%2 to %2.");
        else if (!fits(line.price()))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the unit price must be a number from -%2 to %2.");
        // A discount below 0 would raise the price and one above 100 turn it round: neither is a
        // line the invoice data can state.
        if (!problem && !(line.discountPercent() >= 0 && line.discountPercent() <= 100)) {
            error =
                trDocument(QT_TRANSLATE_NOOP("Document", "%1: the discount must be a percentage from 0 to 100.")).arg(which());
            return false;
        }
        if (!problem && (!fits(line.netAmount()) || !fits(line.grossAmount())))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the amount of the line must be from -%2 to %2.");
        if (problem) {
            error = trDocument(problem).arg(which(), largest);
            return false;
        }
        // A line whose rate was deleted before lines kept their exemption case carries no id (the
        // upgrade to 1.29 gave it the negated percentage): it would be stored and issued pointing
        // at nothing, with no exemption case.
        if (line.vat().getId() <= 0) {
            error = trDocument(QT_TRANSLATE_NOOP("Document", "%1: its VAT rate \"%2\" was deleted, so the document was not "
                                                             "saved. Choose the rate of the line again."))
                        .arg(which(), line.vat().getName());
            return false;
        }
        // A rate stored before its editor refused it: printed and reported as another rate than
        // the VAT of the line was worked out with.
        if (!line.vat().hasReportablePercentage()) {
            error = trDocument(QT_TRANSLATE_NOOP("Document", "%1: the VAT rate \"%2\" of %3 % cannot be reported as it is "
                                                             "(at most two decimals, from 0 to 100): correct it in the VAT "
                                                             "rates and choose it again for the line."))
                        .arg(which(), line.vat().getName(), locale.toString(line.vat().percentage(), 'g', 15));
            return false;
        }
    }
    // A document dated ahead would hold up every later one of its type (the issue dates only grow).
    const QDate today = currentDateTime().date();
    if ((document.d.type == Invoice || document.d.type == BusinessDocument) && document.d.issueDate.isValid() &&
        document.d.issueDate > today) {
        error =
            trDocument(QT_TRANSLATE_NOOP("Document", "The issue date %1 is later than today (%2)."))
                .arg(document.d.issueDate.toString(QStringLiteral("yyyy.MM.dd")), today.toString(QStringLiteral("yyyy.MM.dd")));
        return false;
    }
    // Whole forints are forints: amounts in another currency keep their cents.
    QString roundingFormat;
    QString twoDecimalFormat;
    if (!document.isInForints() &&
        DocumentFormatTable::twoDecimalInstead(document.d.formatId, document.d.type, roundingFormat, twoDecimalFormat)) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "A document in %1 cannot use the format \"%2\", which rounds to "
                                                         "whole forints: choose a format with 2 decimals, such as \"%3\"."))
                    .arg(document.d.currencyCode.trimmed(), roundingFormat, twoDecimalFormat);
        return false;
    }
    // Nothing gets a number that the tax authority cannot be told of.
    if (!forContinue && document.d.type == Invoice && (document.d.subtype == Normal || document.d.subtype == StornoInvoice))
        return checkReportable(document, true, error, company);
    return true;
}

int Issuer::nextSerialNumber(const Document& document, bool forContinue, const QSqlDatabase& db, QString& error)
{
    if (forContinue && (document.d.type == Invoice || document.d.type == BusinessDocument)) {
        // Always negative, also once the seconds no longer fit 31 bits.
        const qint64 seconds = currentDateTime().toSecsSinceEpoch();
        return -int(1 + (seconds > 0 ? seconds : -seconds) % 2147483646);
    }
    Statement select(db, highestNumberStatement(DatabaseKind::of(db.driverName())));
    select.bind(QStringLiteral(":BIZTIP"), document.d.type).bind(QStringLiteral(":SZEV"), document.d.year);
    if (!select.exec(error))
        return -1;
    const int highest = select.next() && !select.value(0).isNull() ? select.value(0).toInt() : 0;
    return qMax(0, highest) + 1;
}

QString Issuer::highestNumberStatement(const DatabaseKind* kind)
{
    // The first row from the top of the index on type, year and number: one entry read, also
    // where the database has no statistics yet and would take MAX over every number of the year.
    const QString select = QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FBIZTIP = :BIZTIP AND FSZEV = :SZEV"
                                          " AND FSZSZAM > 0 ORDER BY FBIZTIP DESC, FSZEV DESC, FSZSZAM DESC");
    return kind ? kind->limitRows(select, 1) : select;
}

bool Issuer::checkIssueDate(const Document& document, const QSqlDatabase& db, QString& error)
{
    if (document.d.subtype != Normal || (document.d.type != Invoice && document.d.type != BusinessDocument))
        return true;
    // Only the documents dated after this one are looked at: the index of the type and the date
    // holds them together, however many earlier ones there are. An undated document comes before
    // every dated one.
    const bool dated = document.d.issueDate.isValid();
    Statement select(
        db, dated ? QStringLiteral("SELECT MAX(FKIALLDATUM) FROM TBIZONYLATFEJ WHERE FBIZTIP = :BIZTIP"
                                   " AND FKIALLDATUM > :KIALLDATUM AND FSZSZAM > 0")
                  : QStringLiteral("SELECT MAX(FKIALLDATUM) FROM TBIZONYLATFEJ WHERE FBIZTIP = :BIZTIP AND FSZSZAM > 0"));
    select.bind(QStringLiteral(":BIZTIP"), document.d.type);
    if (dated)
        select.bind(QStringLiteral(":KIALLDATUM"), document.d.issueDate);
    if (!select.exec(error))
        return false;
    const QDate latest = select.next() ? select.value(0).toDate() : QDate();
    if (latest.isValid() && (!document.d.issueDate.isValid() || latest > document.d.issueDate)) {
        error = QCoreApplication::translate("QApplication", "Creation date can not be less than %1!", "Basic")
                    .arg(latest.toString(QStringLiteral("yyyy.MM.dd")));
        return false;
    }
    return true;
}

bool Issuer::checkSources(const Document& document, const IssueRequest& request, const QSqlDatabase& db, QString& error,
                          bool* refused)
{
    if (refused)
        *refused = false;
    const auto refuse = [refused]() {
        if (refused)
            *refused = true;
        return false;
    };
    if (request.customerId > 0) {
        Partner customer;
        customer.setId(request.customerId);
        customer.setRowStamp(request.customerStamp);
        const RowState state = Partner::table().stateOf(db, customer, error);
        if (!error.isEmpty())
            return false;
        const QString name = document.d.customer.name;
        const QString who = state.user.isEmpty() ? QCoreApplication::translate("TB::SqlTable", "Another user") : state.user;
        if (state.kind == RowState::Missing) {
            error = trDocument(QT_TRANSLATE_NOOP("Document", "The customer %1 was deleted on another workstation after it was "
                                                             "chosen, so the document was not saved. Choose the customer "
                                                             "again."))
                        .arg(name);
            return refuse();
        }
        if (state.kind == RowState::Changed) {
            error = trDocument(QT_TRANSLATE_NOOP("Document", "%2 changed the customer %1 at %3, after it was chosen, so the "
                                                             "document was not saved. The customer's data are read again: "
                                                             "check the document and save it again."))
                        .arg(name, who, SqlTable<Partner>::stampText(state.time));
            return refuse();
        }
    }
    if (!request.checkVatRates)
        return true;
    QSet<int> checked;
    for (int i = 0; i < document.d.items.size(); ++i) {
        const Vat& used = document.d.items.at(i).vat();
        if (used.getId() <= 0 || checked.contains(used.getId()))
            continue;
        checked.insert(used.getId());
        Vat stored(used.getId(), QString(), 0, 0);
        if (!Vat::table().load(db, stored, error)) {
            if (!error.isEmpty())
                return false;
            error = trDocument(QT_TRANSLATE_NOOP("Document", "The VAT rate %1 of line %2 was deleted on another "
                                                             "workstation, so the document was not saved. Choose the rate "
                                                             "of the line again."))
                        .arg(used.getName())
                        .arg(i + 1);
            return refuse();
        }
        // A rate renamed only is the same rate; its percentage and exemption are what is taxed.
        if (stored.percentage() == used.percentage() && stored.exemption() == used.exemption())
            continue;
        error = trDocument(QT_TRANSLATE_NOOP("Document", "%3 changed the VAT rate %1 of line %2 at %4: it is now %5 %. The "
                                                         "document was not saved; choose the rate of the line again."))
                    .arg(used.getName())
                    .arg(i + 1)
                    .arg(stored.rowStamp().user, SqlTable<Vat>::stampText(stored.rowStamp().time),
                         QLocale().toString(stored.percentage()));
        return refuse();
    }
    return true;
}

bool Issuer::checkReferences(const Document& document, bool lines, bool ownPaymentMethod, const QSqlDatabase& db, QString& error,
                             QSqlError* failure, bool hold)
{
    References pointedAt;
    pointedAt.require(References::partner, document.d.customer.id,
                      trDocument(QT_TRANSLATE_NOOP("Document", "The customer %1 was deleted on another workstation after it "
                                                               "was chosen, so the document was not saved. Choose the "
                                                               "customer again."))
                          .arg(document.d.customer.name));
    // Texts the stored row holds already stay: a document may carry one from before the check.
    const auto stored = [&document](const char* column) {
        return References::StoredAs{Document::table().name(), Document::table().keyName(), document.getId(),
                                    QLatin1String(column)};
    };
    if (!ownPaymentMethod)
        pointedAt.require(References::paymentMethod, document.d.paymentMethod,
                          trDocument(QT_TRANSLATE_NOOP("Document", "The payment method \"%1\" was deleted on another "
                                                                   "workstation, so the document was not saved. Choose "
                                                                   "another payment method."))
                              .arg(document.d.paymentMethod),
                          stored("FFIZMOD"));
    pointedAt.require(References::currencyCode, document.d.currencyCode,
                      trDocument(QT_TRANSLATE_NOOP("Document", "The currency %1 was deleted on another workstation, so the "
                                                               "document was not saved. Choose another currency."))
                          .arg(document.d.currencyCode),
                      stored("FVALUTAKOD"));
    if (lines) {
        // A key that several lines name is read once (References); the sentences are made only
        // for a refusal.
        for (int i = 0; i < document.d.items.size(); ++i) {
            const DocumentItem& line = document.d.items.at(i);
            pointedAt.require(References::vatRate, line.vat().getId(), References::Refusal([&line, i] {
                                  return trDocument(QT_TRANSLATE_NOOP("Document", "The VAT rate %1 of line %2 was deleted "
                                                                                  "on another workstation, so the document "
                                                                                  "was not saved. Choose the rate of the "
                                                                                  "line again."))
                                      .arg(line.vat().getName())
                                      .arg(i + 1);
                              }));
            // A code of the line's own names no article: only one taken from the item master is
            // refused once it is gone; an article that exists is held either way.
            References::Refusal refusal;
            if (line.isFromItemMaster())
                refusal = [&line, i] {
                    return trDocument(QT_TRANSLATE_NOOP("Document", "The item %1 of line %2 was deleted on another "
                                                                    "workstation, so the document was not saved. Choose the "
                                                                    "item of the line again."))
                        .arg(line.itemCode())
                        .arg(i + 1);
                };
            pointedAt.require(References::item, line.itemCode(), refusal);
        }
    }
    return pointedAt.check(db, error, failure, nullptr, hold);
}

bool Issuer::queueNAVOnlineInvoice(const Document& document, const QSqlDatabase& db, QString& error)
{
    StoredCompany company;
    return StoredCompany::read(db, company, error) && queueNAVOnlineInvoice(document, company, db, error);
}

bool Issuer::queueNAVOnlineInvoice(const Document& document, const StoredCompany& company, const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    if (document.d.type != Invoice) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "This document is not an invoice!"));
        return false;
    }
    // The mode as stored: another workstation may have left the test mode since this one read it.
    const bool test = !NAVOnlineCommunicator::isProductionMode(company.reportingTestMode());
    // A stored key this workstation cannot read would be sent empty and refused.
    error = company.accessError(test);
    if (!error.isEmpty())
        return false;
    if (company.testModeReportsNothing())
        return true;
    if (!company.accessComplete(test)) {
        error = QCoreApplication::translate("QApplication", "The registration of NAV Online Invoice is missing!");
        return false;
    }
    NAVOnlineInvoice row;
    row.setId(document.getId());
    row.setProgramInstance(programInstanceId);
    row.setStatus(NAVOnlineInvoice::statusCreated);
    // Reported to the service of the mode it is issued in whatever the mode is when it is sent,
    // like its number fixed now.
    row.setService(test ? NAVOnlineInvoice::serviceTest : NAVOnlineInvoice::serviceProduction);
    row.setValidUntil(currentDateTime().addSecs(300));
    return row.insertToDB(db, error);
}

Issuer::Outcome Issuer::writeHeader(Document& document, bool numbered, const QSqlDatabase& db, QString& error)
{
    const SqlTable<Document>& table = Document::table();
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    // A number another workstation took meanwhile, or a row it changed at the same moment: the
    // whole save runs again; so it does, once, after a wait for a number another one holds.
    const auto failure = [&](const QSqlError& reason) {
        const bool collided = kind && ((numbered && kind->isUniqueViolation(reason)) || kind->isUpdateConflict(reason));
        if (collided)
            return Outcome::Collided;
        return DBConnection::endedByLockWait(db, reason) ? Outcome::Waited : Outcome::Failed;
    };
    if (document.getId() > 0) {
        Statement update(db, table.updateStatement(DocumentState::writableRow()));
        table.bindRecord(update, document, document.d.userId, true);
        update.bind(QStringLiteral(":STOREDSZSZAM"), document.d.storedSerialNumber);
        if (!update.exec(error))
            return failure(update.sqlQuery().lastError());
        if (update.rowsAffected() > 0)
            return Outcome::Saved;
        update.finish();
        // No row was written: either the row is no longer writable, or it is gone and the
        // document is stored anew.
        if (DocumentState::refusedByStoredState(document, db, error))
            return Outcome::Failed;
    }
    QSqlError reason;
    if (!table.insert(db, document, document.d.userId, error, &reason) || document.getId() <= 0) {
        if (!error.isEmpty())
            return failure(reason);
        error = trDocument(QT_TRANSLATE_NOOP("Document", "The database did not store the document."));
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

Issuer::Outcome Issuer::saveInTransaction(Document& document, const SaveOptions& options, const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (!options.headerOnly && !checkIssueDate(document, db, error))
        return Outcome::Failed;
    if (options.request && !checkSources(document, *options.request, db, error))
        return Outcome::Failed;
    // The company as stored now, read once for the whole attempt: another workstation may have
    // changed it since this one read it.
    StoredCompany stored;
    const StoredCompany* company = options.company;
    if (!options.headerOnly && !company) {
        if (!StoredCompany::read(db, stored, error))
            return Outcome::Failed;
        if (options.read)
            *options.read = stored;
        company = &stored;
    }
    bool numbered = false;
    if (!options.headerOnly && document.d.serialNumber <= 0) {
        if (options.freeze) {
            const auto taken = [](const Document& d) {
                return std::make_tuple(d.d.seller, d.d.taxPolicy, d.d.cashAccounting, d.d.individualExemption,
                                       d.d.singleEntrepreneur, d.d.numberPrefix, d.d.exchangeRate);
            };
            const auto validated = taken(document);
            const IssueRequest::SellerAccount account =
                options.request ? options.request->sellerAccount : IssueRequest::SellerAccount::Main;
            if (!takeCompany(document, *company, account, error))
                return Outcome::Failed;
            normaliseExchangeRate(document, *company);
            // The tax authority was asked about the seller's tax number before the transaction:
            // another one is not issued unchecked.
            if (options.checkedTaxNumber && document.d.seller.taxNumber.trimmed() != *options.checkedTaxNumber) {
                if (options.taxNumberChanged)
                    *options.taxNumberChanged = true;
                error = trDocument(companyChangedText);
                return Outcome::Failed;
            }
            // What else changed is issued as read, once it passes the same checks (none of
            // them asks anyone).
            if (options.validatedBefore && taken(document) != validated &&
                (!validateForNAV(document, false, error, false) ||
                 !validateContents(document, options.forContinue, error, company)))
                return Outcome::Failed;
        }
        const int number = nextSerialNumber(document, options.forContinue, db, error);
        if (number == -1)
            return Outcome::Failed;
        document.d.serialNumber = number;
        numbered = number > 0;
        // The number as it is printed, reported and listed from now on, whatever the digits
        // of the settings become: fixed with the number, in the same row write.
        document.d.issuedNumber = numbered ? Document::formatSerialNumber(document.d.numberPrefix, document.d.year, number,
                                                                          company->numberLeadingZeros())
                                           : QString();
    }
    if (options.request && options.request->beforeHeaderWrite)
        options.request->beforeHeaderWrite(document);
    // What the document points at is read and held last before the write, so that the rows are
    // held no longer than needed (Firebird's lock excludes another save of the same rate). A
    // storno carries what its invoice was issued with, whatever exists now.
    if (options.freeze) {
        QSqlError failure;
        if (!checkReferences(document, !options.headerOnly, options.request && options.request->ownPaymentMethod, db, error,
                             &failure)) {
            const DatabaseKind* kind = DatabaseKind::of(db.driverName());
            if (failure.isValid() && kind && kind->isUpdateConflict(failure))
                return Outcome::Collided;
            return failure.isValid() && DBConnection::endedByLockWait(db, failure) ? Outcome::Waited : Outcome::Failed;
        }
    }
    const int storedId = document.getId();
    const Outcome header = writeHeader(document, numbered, db, error);
    if (header != Outcome::Saved)
        return header;
    if (!options.headerOnly) {
        document.d.items.setHeaderId(document.getId());
        // A row inserted just now has no old lines to remove.
        const bool hadLines = storedId > 0 && storedId == document.getId();
        if ((hadLines && !document.d.items.deleteFromDB(db, error)) ||
            !document.d.items.insertToDB(db, document.d.userId, error)) {
            if (error.isEmpty())
                error = trDocument(QT_TRANSLATE_NOOP("Document", "The database did not store a line of the document."));
            return Outcome::Failed;
        }
        if (!options.forContinue && document.d.type == Invoice &&
            (document.d.subtype == Normal || document.d.subtype == StornoInvoice) &&
            !queueNAVOnlineInvoice(document, *company, db, error))
            return Outcome::Failed;
    }
    if (options.request) {
        const IssueRequest& request = *options.request;
        if (request.deliveryNotes && !request.forContinue && !markDeliveryNotesInvoiced(*request.deliveryNotes, db, error))
            return Outcome::Failed;
        if (request.alsoInTransaction && !request.alsoInTransaction(document, db, error))
            return Outcome::Failed;
    }
    document.rememberStored();
    return Outcome::Saved;
}

bool Issuer::acceptable(const Document& document, bool forContinue, QString& error)
{
    error.clear();
    if (DocumentState::refusedBeforeWrite(document, error) || !document.textsFit(error))
        return false;
    Document normalised(document);
    normaliseExchangeRate(normalised, StoredCompany::ofWorkstation());
    return validateForNAV(normalised, false, error, false) && validateContents(normalised, forContinue, error);
}

bool Issuer::save(Document& document, const IssueRequest& request, const QSqlDatabase& db, QString& error, RetryOutcome* retry)
{
    error.clear();
    if (retry)
        *retry = RetryOutcome();
    if (request.filesNotWritten)
        request.filesNotWritten->clear();
    if (request.outputFiles)
        request.outputFiles->clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    // A text longer than its column is named in a sentence before any number is used.
    if (DocumentState::refusedBeforeWrite(document, error) || !document.textsFit(error))
        return false;
    const Document before = document;
    const bool nested = DBConnection::holdsTransaction(db);
    const bool asked = request.verifyTaxNumbers && !nested;
    // Checked before the transaction with the company as this workstation knows it; the
    // transaction reads it as stored and issues with that.
    StoredCompany company = StoredCompany::ofWorkstation();
    RetryOutcome outcome;
    // A seller's tax number that the transaction reads otherwise than it was asked about (it was
    // changed elsewhere before this workstation followed) is asked about and saved once more; a
    // number changed again meanwhile refuses the save.
    for (int round = 0;; ++round) {
        document = before;
        // An account this workstation does not know of yet is judged by what the transaction
        // reads; the checks go on with the main account.
        if (!request.headerOnly && document.d.serialNumber <= 0 && !takeCompany(document, company, request.sellerAccount, error))
            takeCompany(document, company, IssueRequest::SellerAccount::Main, error);
        error.clear();
        normaliseExchangeRate(document, company);
        // A customer or VAT rate changed elsewhere is told before the tax authority is asked and
        // before the questions it would make moot; the transaction checks again before numbering.
        if (!request.headerOnly && !checkSources(document, request, db, error)) {
            document = before;
            return false;
        }
        // Whatever is refused is told before the tax authority and the user are asked: also what
        // the document points at and another workstation deleted (the transaction checks again).
        if (!validateForNAV(document, request.headerOnly, error, false) ||
            (!request.headerOnly && !validateContents(document, request.forContinue, error, &company)) ||
            (asked && !checkReferences(document, !request.headerOnly, request.ownPaymentMethod, db, error, nullptr, false)) ||
            (asked && !validateForNAV(document, request.headerOnly, error, true, request.taxpayerCheck))) {
            document = before;
            return false;
        }
        const QString checkedTaxNumber = document.d.seller.taxNumber.trimmed();
        const Document attemptStart = document;
        StoredCompany read;
        bool taxNumberChanged = false;
        SaveOptions options{request.forContinue, request.headerOnly, true, &request};
        options.validatedBefore = !request.headerOnly;
        if (asked && document.d.seller.countryCode == QLatin1String("HU"))
            options.checkedTaxNumber = &checkedTaxNumber;
        options.read = &read;
        options.taxNumberChanged = &taxNumberChanged;
        outcome = runRetriedTransaction(
            db, request.retryLimitMs,
            [&](QString& attemptError) {
                document = attemptStart;
                taxNumberChanged = false;
                return asAttempt(saveInTransaction(document, options, db, attemptError));
            },
            error);
        if (outcome.last == AttemptResult::Failed && taxNumberChanged && round == 0) {
            company = read;
            continue;
        }
        break;
    }
    if (outcome.last != AttemptResult::Done) {
        if (outcome.last == AttemptResult::Collided)
            error = collisionText(outcome, request.retryLimitMs);
        else if (outcome.last == AttemptResult::Waited)
            error = trDocument(numberingHeldText);
        document = before;
    }
    if (retry)
        *retry = outcome;
    if (outcome.last != AttemptResult::Done)
        return false;
    // Only what a caller's transaction cannot take back any more goes into files.
    if (!request.outputFolder.isEmpty() && document.d.serialNumber > 0 && !nested) {
        QList<OutputFile> files;
        for (int copy = 1; copy <= request.outputCopies; ++copy)
            OutputFiles::writeCopy(document, db, request.outputFolder, copy, request.outputHash && copy == 1, files);
        if (request.filesNotWritten)
            *request.filesNotWritten = OutputFiles::notWritten(files);
        if (request.outputFiles)
            *request.outputFiles = files;
    }
    return true;
}

bool Issuer::markDeleted(Document& document, const QSqlDatabase& db, QString& error)
{
    // An invoiced or already deleted document is refused: deleting an invoiced delivery note
    // would drop the state that keeps it from being billed twice, and a second deletion would
    // overwrite the date of the first. A pattern that a recurring invoice is made of stays; the
    // row is taken first, so that a recurring invoice saved at the same moment is seen.
    const QDate today = currentDateTime().date();
    const bool pattern = document.d.type == Document::Pattern;
    const RecordUses& uses = RecordUses::of(RecordUses::Pattern);
    const RetryOutcome outcome = runRetriedTransaction(
        db, defaultRetryLimitMs,
        [&](QString& attemptError) {
            QSqlError failure;
            if (pattern && !References::holdForDelete(db, QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FAZONOSITO"),
                                                      document.getId(), attemptError, &failure))
                return attemptOfWrite(db, false, failure);
            Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FNYOMTATVA = 0,"
                                                " FSTORNOKIALLDATUM = :STORNOKIALLDATUM, FIDO = :IDO, FUSER = :USERID"
                                                " WHERE FAZONOSITO = :AZONOSITO AND COALESCE(FSTATUS, 0) <> 4"
                                                " AND COALESCE(FSTATUS, 0) <> 5") +
                                     (pattern ? uses.deleteGuard() : QString()));
            update.bind(QStringLiteral(":STATUS"), int(Deleted))
                .bind(QStringLiteral(":STORNOKIALLDATUM"), today)
                .bind(QStringLiteral(":IDO"), currentDateTime())
                .bind(QStringLiteral(":USERID"), document.d.userId)
                .bind(QStringLiteral(":AZONOSITO"), document.getId());
            const bool marked = update.execChanging(attemptError);
            return attemptOfWrite(db, marked, marked ? QSqlError() : update.sqlQuery().lastError());
        },
        error);
    if (outcome.last != AttemptResult::Done) {
        if (outcome.last == AttemptResult::Collided)
            error = QCoreApplication::translate("TB::RetriedTransaction",
                                                "Another workstation kept writing the same data; nothing was saved. Try again.");
        else if (error.isEmpty() && pattern)
            error = uses.whyNotDeleted(db, document.getId());
        if (error.isEmpty())
            error = refusalOfStored(document, db);
        return false;
    }
    document.d.state = Deleted;
    document.d.storedState = Deleted;
    document.d.printedCount = 0;
    document.d.stornoDate = today;
    return true;
}

Issuer::Outcome Issuer::cancelInTransaction(Document& document, const IssueRequest& request, const QSqlDatabase& db,
                                            Document& storno, QString& error)
{
    const QDate today = currentDateTime().date();
    // The claim: only one workstation turns the invoice from normal into cancelled. The copies
    // printed of it stay counted: they went out whatever happens to the invoice later.
    Statement claim(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FTIPUS = :TIPUS,"
                                       " FSTORNOKIALLDATUM = :STORNOKIALLDATUM, FIDO = :IDO, FUSER = :USERID"
                                       " WHERE FAZONOSITO = :AZONOSITO AND FBIZTIP = 1 AND FTIPUS = 0"));
    claim.bind(QStringLiteral(":TIPUS"), int(Cancelled))
        .bind(QStringLiteral(":STORNOKIALLDATUM"), today)
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), document.d.userId)
        .bind(QStringLiteral(":AZONOSITO"), document.getId());
    if (!claim.execChanging(error)) {
        if (error.isEmpty()) {
            error = refusalOfStored(document, db);
            return Outcome::Failed;
        }
        // Firebird refuses the claim that waited for another workstation's claim of the same
        // invoice: the next attempt reads why.
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        const QSqlError reason = claim.sqlQuery().lastError();
        if (kind && kind->isUpdateConflict(reason))
            return Outcome::Collided;
        return DBConnection::endedByLockWait(db, reason) ? Outcome::Waited : Outcome::Failed;
    }
    claim.finish();

    // The storno is made from the stored invoice, whatever this object holds.
    if (!storno.loadFromDB(document.getId(), true, true, db, error, false))
        return Outcome::Failed;
    const int cancelledSerial = storno.d.serialNumber;
    // The storno names the invoice by the number it was issued with.
    const QString cancelledNumber = storno.numberText();
    for (DocumentItem& line : storno.d.items) {
        line.setQuantity(-line.quantity());
        line.setId(-1);
    }
    storno.setId(-1);
    storno.d.subtype = StornoInvoice;
    storno.d.stornoReference = cancelledSerial;
    storno.d.stornoReferenceNumber = cancelledNumber;
    storno.d.stornoDate = today;
    storno.d.issueDate = today;
    storno.d.printedCount = 0;
    storno.d.serialNumber = 0;
    storno.d.issuedNumber.clear();
    storno.d.storedSerialNumber = 0;
    storno.d.storedState = storno.d.state;
    storno.d.userId = document.d.userId;
    storno.calculateTotals();
    // The company's flags and the reporting mode as stored now.
    StoredCompany company;
    if (!StoredCompany::read(db, company, error))
        return Outcome::Failed;
    // No question inside the transaction: the parties are those of the issued invoice.
    if (!validateForNAV(storno, false, error, false) || !checkReportable(storno, false, error, &company))
        return Outcome::Failed;
    // The storno keeps the number prefix, tax policy and cash-accounting flag of the invoice it
    // cancels rather than today's settings: it mirrors that invoice's tax treatment and stays in
    // the number series of its year, even when the company's settings changed meanwhile.
    // Of the caller's request only the step before the header write applies to the storno.
    IssueRequest stornoRequest;
    stornoRequest.beforeHeaderWrite = request.beforeHeaderWrite;
    SaveOptions options;
    options.freeze = false;
    options.request = &stornoRequest;
    options.company = &company;
    const Outcome saved = saveInTransaction(storno, options, db, error);
    if (saved != Outcome::Saved)
        return saved;

    Statement link(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTORNOSZLA = :STORNOSZLA, FSTORNOSZLASZOVEG = :STORNOSZLASZOVEG"
                                      " WHERE FAZONOSITO = :AZONOSITO"));
    link.bind(QStringLiteral(":STORNOSZLA"), storno.d.serialNumber)
        .bind(QStringLiteral(":STORNOSZLASZOVEG"), storno.d.issuedNumber)
        .bind(QStringLiteral(":AZONOSITO"), document.getId());
    if (!link.execChanging(error)) {
        if (error.isEmpty())
            error = documentNotFoundText();
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

QString Issuer::cancelRefusal(const Document& document)
{
    const int type = document.type();
    const bool refused =
        type == Invoice ? document.subtype() != Normal : document.state() == Deleted || document.state() == Document::Invoiced;
    return refused ? refusal(type, document.subtype(), document.state()) : QString();
}

bool Issuer::cancel(Document& document, const QSqlDatabase& db, QString& stornoNumberText, int& stornoId, QString& error,
                    int retryLimitMs, RetryOutcome* retry)
{
    IssueRequest request;
    request.retryLimitMs = retryLimitMs;
    return cancel(document, db, stornoNumberText, stornoId, error, request, retry);
}

bool Issuer::cancel(Document& document, const QSqlDatabase& db, QString& stornoNumberText, int& stornoId, QString& error,
                    const IssueRequest& request, RetryOutcome* retry)
{
    error.clear();
    if (retry)
        *retry = RetryOutcome();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return false;
    if (document.d.type != Invoice)
        return markDeleted(document, db, error);
    if (document.d.subtype != Normal) {
        error = refusal(document.d.type, document.d.subtype, document.d.state);
        return false;
    }
    Document storno;
    const RetryOutcome outcome = runRetriedTransaction(
        db, request.retryLimitMs,
        [&](QString& attemptError) {
            storno = Document();
            return asAttempt(cancelInTransaction(document, request, db, storno, attemptError));
        },
        error);
    if (retry)
        *retry = outcome;
    if (outcome.last != AttemptResult::Done) {
        if (outcome.last == AttemptResult::Collided)
            error = collisionText(outcome, request.retryLimitMs);
        else if (outcome.last == AttemptResult::Waited)
            error = trDocument(numberingHeldText);
        return false;
    }
    // As printed: with the number prefix.
    stornoNumberText = storno.numberText();
    stornoId = storno.getId();
    document.d.subtype = Cancelled;
    document.d.stornoReference = storno.d.serialNumber;
    document.d.stornoReferenceNumber = storno.d.issuedNumber;
    document.d.stornoDate = storno.d.stornoDate;
    return true;
}

} // namespace TB
