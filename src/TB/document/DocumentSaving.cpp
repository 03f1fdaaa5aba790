#include "nav/base/TaxNumberType.h"
#include "nav/common/Validators.h"

#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlError>
#include <cmath>

namespace TB {

namespace {
Document::TaxpayerVerifier& taxpayerVerifier()
{
    static Document::TaxpayerVerifier verifier;
    return verifier;
}

std::function<void(const Document&)>& beforeHeaderWrite()
{
    static std::function<void(const Document&)> hook;
    return hook;
}

QString trDocument(const char* source) { return QCoreApplication::translate("Document", source); }

// Why a write is refused.
const char* const issuedText = QT_TRANSLATE_NOOP("Document", "The invoice has been issued: it cannot be changed or "
                                                             "deleted, only cancelled by a storno invoice.");
const char* const readOnlyText = QT_TRANSLATE_NOOP("Document", "The document is invoiced or deleted: it cannot be changed.");
const char* const changedElsewhereText = QT_TRANSLATE_NOOP("Document", "The document was changed on another workstation "
                                                                       "meanwhile. Load it again and repeat your change.");
const char* const numberTakenText = QT_TRANSLATE_NOOP("Document", "Another workstation took the same document number at "
                                                                  "the same moment, so the document was not saved. "
                                                                  "Please save it again.");
const char* const notFoundText = QT_TRANSLATE_NOOP("Document", "There are no document with the specified id");

QString notAllowedText() { return QCoreApplication::translate("QApplication", "Cancellation is not allowed!"); }

// The row may be written only while it is as this object last saw it: not renumbered by
// another workstation, not an issued invoice, not invoiced or deleted.
const QString writableRow =
    QStringLiteral(" AND COALESCE(FSZSZAM, 0) = :STOREDSZSZAM AND NOT (COALESCE(FBIZTIP, 0) = 1 AND COALESCE(FSZSZAM, 0) > 0)"
                   " AND COALESCE(FSTATUS, 0) <> 4 AND COALESCE(FSTATUS, 0) <> 5");

bool isStoredRowIssued(int type, int serial) { return type == Document::Invoice && serial > 0; }

bool isReadOnlyState(int state) { return state == Document::Invoiced || state == Document::Deleted; }
}

AttemptResult Document::asAttempt(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved:
        return AttemptResult::Done;
    case Outcome::Collided:
        return AttemptResult::Collided;
    case Outcome::Failed:
        break;
    }
    return AttemptResult::Failed;
}

void Document::setTaxpayerVerifier(TaxpayerVerifier verifier) { taxpayerVerifier() = std::move(verifier); }

void Document::setBeforeHeaderWriteHook(std::function<void(const Document&)> hook) { beforeHeaderWrite() = std::move(hook); }

bool Document::validateForNAV(bool headerOnly, QString& error, bool verifyTaxNumbers) const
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
    const DocumentParty& seller = d.seller;
    const DocumentParty& customer = d.customer;
    const QString hu = QStringLiteral("HU");
    // The numbers the tax authority is asked about, once every check of the form has passed.
    QStringList verified;
    bool vendorVerified = false;

    if (!headerOnly && d.items.isEmpty())
        return fail(QT_TRANSLATE_NOOP("Document", "The document does not contain items!"), Side::None);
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
    if (d.currency.isEmpty() || d.currencyCode.size() != 3)
        return fail(QT_TRANSLATE_NOOP("Document", "The currency of the document is not set!"), Side::None);
    // Amounts are converted with the rate (reporting, bilingual layouts): it must be a real rate.
    if (!std::isfinite(d.exchangeRate) || d.exchangeRate <= 0)
        return fail(QT_TRANSLATE_NOOP("Document", "The exchange rate of the document is invalid!"), Side::None);
    if (!verifyTaxNumbers || verified.isEmpty())
        return true;
    return confirmTaxNumbers(verified, vendorVerified, error);
}

bool Document::confirmTaxNumbers(const QStringList& taxNumbers, bool firstIsVendor, QString& error)
{
    // Asked all at once, within one time limit, and answered in one question: a service that
    // cannot be reached costs the user one wait and one decision, not one per number.
    QList<TaxNumberCheck> checks;
    const TaxpayerVerifier& verifier = taxpayerVerifier();
    if (verifier)
        checks = verifier(taxNumbers);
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
                    problems.join(QStringLiteral("<br />")) + QStringLiteral("<br />") +
                        trDocument(QT_TRANSLATE_NOOP("Document", "Do you really want to continue?")),
                    Button::No);
}

bool Document::validateContents(bool forContinue, QString& error) const
{
    error.clear();
    const QLocale locale;
    const QString largest = locale.toString(DocumentItem::maxAmount, 'f', 2);
    const auto fits = [](double value) { return std::isfinite(value) && std::fabs(value) <= DocumentItem::maxAmount; };
    for (int i = 0; i < d.items.size(); ++i) {
        const DocumentItem& line = d.items.at(i);
        const QString name = line.getName().trimmed();
        const QString which = name.isEmpty() ? trDocument(QT_TRANSLATE_NOOP("Document", "Line %1")).arg(i + 1)
                                             : trDocument(QT_TRANSLATE_NOOP("Document", "Line %1 (%2)")).arg(i + 1).arg(name);
        const char* problem = nullptr;
        if (!fits(line.quantity()))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the quantity must be a number from -%2 to %2.");
        else if (!fits(line.price()))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the unit price must be a number from -%2 to %2.");
        else if (!std::isfinite(line.discountPercent()))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the discount must be a percentage.");
        else if (!fits(line.netAmount()) || !fits(line.grossAmount()))
            problem = QT_TRANSLATE_NOOP("Document", "%1: the amount of the line must be from -%2 to %2.");
        if (problem) {
            error = trDocument(problem).arg(which, largest);
            return false;
        }
    }
    // A document dated ahead would hold up every later one of its type (the issue dates only grow).
    const QDate today = currentDateTime().date();
    if ((d.type == Invoice || d.type == BusinessDocument) && d.issueDate.isValid() && d.issueDate > today) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "The issue date %1 is later than today (%2)."))
                    .arg(d.issueDate.toString(QStringLiteral("yyyy.MM.dd")), today.toString(QStringLiteral("yyyy.MM.dd")));
        return false;
    }
    // Whole forints are forints: amounts in another currency keep their cents.
    QString roundingFormat;
    QString twoDecimalFormat;
    if (!isInForints() && DocumentFormat::twoDecimalInstead(d.formatId, d.type, roundingFormat, twoDecimalFormat)) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "A document in %1 cannot use the format \"%2\", which rounds to "
                                                         "whole forints: choose a format with 2 decimals, such as \"%3\"."))
                    .arg(d.currencyCode.trimmed(), roundingFormat, twoDecimalFormat);
        return false;
    }
    // Nothing gets a number that the tax authority cannot be told of.
    if (!forContinue && d.type == Invoice && (d.subtype == Normal || d.subtype == StornoInvoice))
        return checkReportable(true, error);
    return true;
}

void Document::normaliseExchangeRate()
{
    const QString home = settings.defaultCurrency.getCode();
    if (!home.isEmpty() && d.currencyCode == home)
        d.exchangeRate = 1.0;
}

int Document::nextSerialNumber(bool forContinue, const QSqlDatabase& db, QString& error) const
{
    if (forContinue && (d.type == Invoice || d.type == BusinessDocument)) {
        // Always negative, also once the seconds no longer fit 31 bits.
        const qint64 seconds = currentDateTime().toSecsSinceEpoch();
        return -int(1 + (seconds > 0 ? seconds : -seconds) % 2147483646);
    }
    Statement select(db, QStringLiteral("SELECT MAX(FSZSZAM) FROM TBIZONYLATFEJ WHERE FSZSZAM > 0 AND FBIZTIP = :BIZTIP"
                                        " AND FSZEV = :SZEV"));
    select.bind(QStringLiteral(":BIZTIP"), d.type).bind(QStringLiteral(":SZEV"), d.year);
    if (!select.exec(error))
        return -1;
    const int highest = select.next() && !select.value(0).isNull() ? select.value(0).toInt() : 0;
    return qMax(0, highest) + 1;
}

bool Document::checkIssueDate(const QSqlDatabase& db, QString& error) const
{
    if (d.subtype != Normal || (d.type != Invoice && d.type != BusinessDocument))
        return true;
    Statement select(db, QStringLiteral("SELECT MAX(FKIALLDATUM) FROM TBIZONYLATFEJ WHERE FBIZTIP = :BIZTIP AND FSZSZAM > 0"));
    select.bind(QStringLiteral(":BIZTIP"), d.type);
    if (!select.exec(error))
        return false;
    const QDate latest = select.next() ? select.value(0).toDate() : QDate();
    if (latest.isValid() && (!d.issueDate.isValid() || latest > d.issueDate)) {
        error = QCoreApplication::translate("QApplication", "Creation date can not be less than %1!", "Basic")
                    .arg(latest.toString(QStringLiteral("yyyy.MM.dd")));
        return false;
    }
    return true;
}

bool Document::queueNAVOnlineInvoice(const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (d.type != Invoice) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "This document is not an invoice!"));
        return false;
    }
    if (!isProductionMode())
        return true;
    for (const QString& credential :
         {settings.getNAVOnlineInvoiceTechnicalUser(), settings.getNAVOnlineInvoicePwdTechnicalUser(),
          settings.getNAVOnlineInvoiceXMLSigningKey(), settings.getNAVOnlineInvoiceXMLExchangeKey()}) {
        if (credential.trimmed().isEmpty()) {
            error = QCoreApplication::translate("QApplication", "The registration of NAV Online Invoice is missing!");
            return false;
        }
    }
    NAVOnlineInvoice row;
    row.setId(getId());
    row.setProgramInstance(programInstanceId);
    row.setStatus(NAVOnlineInvoice::statusCreated);
    row.setValidUntil(currentDateTime().addSecs(300));
    return row.insertToDB(db, error);
}

Document::StoredRow Document::storedRow(const QSqlDatabase& db, QString& error) const
{
    Statement select(db, QStringLiteral("SELECT FBIZTIP, FSZSZAM, FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), getId());
    if (!select.exec(error))
        return StoredRow::Unreadable;
    if (!select.next())
        return StoredRow::Missing;
    if (isStoredRowIssued(select.value(0).toInt(), select.value(1).toInt()))
        return StoredRow::Issued;
    if (isReadOnlyState(select.value(2).toInt()))
        return StoredRow::ReadOnly;
    return StoredRow::Changed;
}

bool Document::refusedByStoredState(const QSqlDatabase& db, QString& error) const
{
    switch (storedRow(db, error)) {
    case StoredRow::Missing:
        return false;
    case StoredRow::Unreadable:
        break;
    case StoredRow::Issued:
        error = trDocument(issuedText);
        break;
    case StoredRow::ReadOnly:
        error = trDocument(readOnlyText);
        break;
    case StoredRow::Changed:
        error = trDocument(changedElsewhereText);
        break;
    }
    return true;
}

Document::Outcome Document::writeHeader(bool numbered, const QSqlDatabase& db, QString& error)
{
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    // A number another workstation took meanwhile, or a row it changed at the same moment: the
    // whole save runs again.
    const auto failure = [&](const QSqlQuery& query) {
        const QSqlError reason = query.lastError();
        const bool collided = kind && ((numbered && kind->isUniqueViolation(reason)) || kind->isUpdateConflict(reason));
        return collided ? Outcome::Collided : Outcome::Failed;
    };
    if (getId() > 0) {
        Statement update(db, table().updateStatement() + writableRow);
        bindValues(update, true);
        update.bind(QStringLiteral(":STOREDSZSZAM"), d.storedSerialNumber);
        if (!update.exec(error))
            return failure(update.sqlQuery());
        if (update.rowsAffected() > 0)
            return Outcome::Saved;
        update.finish();
        // No row was written: either the row is no longer writable, or it is gone and the
        // document is stored anew.
        if (refusedByStoredState(db, error))
            return Outcome::Failed;
    }
    Statement insert(db, table().insertStatement(kind));
    bindValues(insert, false);
    if (!insert.exec(error))
        return failure(insert.sqlQuery());
    const QVariant id = kind ? kind->newId(insert.sqlQuery()) : QVariant();
    if (!id.isValid() || id.isNull() || id.toInt() <= 0) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "The database did not store the document."));
        return Outcome::Failed;
    }
    setId(id.toInt());
    return Outcome::Saved;
}

Document::Outcome Document::saveInTransaction(const SaveOptions& options, const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (!options.headerOnly && !checkIssueDate(db, error))
        return Outcome::Failed;
    bool numbered = false;
    if (!options.headerOnly && d.serialNumber <= 0) {
        if (options.freeze) {
            d.taxPolicy = settings.getTaxPolicy();
            d.cashAccounting = settings.isCashAccounting();
            d.numberPrefix = numberPrefixFor(d.type, d.subtype);
        }
        const int number = nextSerialNumber(options.forContinue, db, error);
        if (number == -1)
            return Outcome::Failed;
        d.serialNumber = number;
        numbered = number > 0;
    }
    if (beforeHeaderWrite())
        beforeHeaderWrite()(*this);
    const int storedId = getId();
    const Outcome header = writeHeader(numbered, db, error);
    if (header != Outcome::Saved)
        return header;
    if (!options.headerOnly) {
        d.items.setHeaderId(getId());
        // A row inserted just now has no old lines to remove.
        const bool hadLines = storedId > 0 && storedId == getId();
        if ((hadLines && !d.items.deleteFromDB(db, error)) || !d.items.insertToDB(db, d.userId, error)) {
            if (error.isEmpty())
                error = trDocument(QT_TRANSLATE_NOOP("Document", "The database did not store a line of the document."));
            return Outcome::Failed;
        }
        if (!options.forContinue && d.type == Invoice && (d.subtype == Normal || d.subtype == StornoInvoice) &&
            !queueNAVOnlineInvoice(db, error))
            return Outcome::Failed;
    }
    if (options.alsoInTransaction && *options.alsoInTransaction && !(*options.alsoInTransaction)(*this, db, error))
        return Outcome::Failed;
    rememberStored();
    return Outcome::Saved;
}

bool Document::saveToDB(bool forContinue, bool headerOnly, const QSqlDatabase& db, QString& error, bool verifyTaxNumbers)
{
    return saveToDB(forContinue, headerOnly, db, error, verifyTaxNumbers, StepInTransaction());
}

bool Document::saveToDB(bool forContinue, bool headerOnly, const QSqlDatabase& db, QString& error, bool verifyTaxNumbers,
                        const StepInTransaction& alsoInTransaction)
{
    error.clear();
    lastRetry = RetryOutcome();
    if (getId() > 0 && isStoredRowIssued(d.type, d.storedSerialNumber)) {
        error = trDocument(issuedText);
        return false;
    }
    if (getId() > 0 && isReadOnlyState(d.storedState)) {
        error = trDocument(readOnlyText);
        return false;
    }
    const Document before = *this;
    normaliseExchangeRate();
    const bool nested = DBConnection::holdsTransaction(db);
    if (!validateForNAV(headerOnly, error, verifyTaxNumbers && !nested) ||
        (!headerOnly && !validateContents(forContinue, error))) {
        *this = before;
        return false;
    }
    const Document attemptStart = *this;
    const SaveOptions options{forContinue, headerOnly, true, &alsoInTransaction};
    const RetryOutcome outcome = runRetriedTransaction(
        db, retryLimitMs,
        [&](QString& attemptError) {
            *this = attemptStart;
            return asAttempt(saveInTransaction(options, db, attemptError));
        },
        error);
    if (outcome.last != AttemptResult::Done) {
        if (outcome.last == AttemptResult::Collided)
            error = trDocument(numberTakenText);
        *this = before;
    }
    lastRetry = outcome;
    return outcome.last == AttemptResult::Done;
}

bool Document::deleteFromDB(bool itemsOnly, const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (getId() > 0 && isStoredRowIssued(d.type, d.storedSerialNumber)) {
        error = trDocument(issuedText);
        return false;
    }
    if (getId() > 0 && isReadOnlyState(d.storedState)) {
        error = trDocument(readOnlyText);
        return false;
    }
    DBConnection::Transaction transaction(db);
    if (!transaction.isActive()) {
        error = transaction.failure();
        return false;
    }
    // Takes the row first: the guard refuses it when it became issued, invoiced or deleted
    // on another workstation, and holds it until the transaction ends.
    Statement claim(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = FSTATUS WHERE FAZONOSITO = :AZONOSITO") + writableRow);
    claim.bind(QStringLiteral(":AZONOSITO"), getId()).bind(QStringLiteral(":STOREDSZSZAM"), d.storedSerialNumber);
    if (!claim.exec(error))
        return false;
    if (claim.rowsAffected() <= 0) {
        claim.finish();
        if (refusedByStoredState(db, error))
            return false;
    }
    DocumentItemList lines(getId());
    if (!lines.deleteFromDB(db, error))
        return false;
    if (!itemsOnly) {
        Statement remove(db, QStringLiteral("DELETE FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
        remove.bind(QStringLiteral(":AZONOSITO"), getId());
        if (!remove.exec(error))
            return false;
    }
    if (!transaction.commit()) {
        error = transaction.failure();
        return false;
    }
    return true;
}

bool Document::cancel(QString& stornoNumberText, int& stornoId, QString& error)
{
    return cancel(mainDatabase(), stornoNumberText, stornoId, error);
}

bool Document::markDeleted(const QSqlDatabase& db, QString& error)
{
    // An invoiced or already deleted document is refused: deleting an invoiced delivery note
    // would drop the state that keeps it from being billed twice, and a second deletion would
    // overwrite the date of the first.
    const QDate today = currentDateTime().date();
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FNYOMTATVA = 0,"
                                        " FSTORNOKIALLDATUM = :STORNOKIALLDATUM, FIDO = :IDO, FUSER = :USERID"
                                        " WHERE FAZONOSITO = :AZONOSITO AND COALESCE(FSTATUS, 0) <> 4"
                                        " AND COALESCE(FSTATUS, 0) <> 5"));
    update.bind(QStringLiteral(":STATUS"), int(Deleted))
        .bind(QStringLiteral(":STORNOKIALLDATUM"), today)
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), d.userId)
        .bind(QStringLiteral(":AZONOSITO"), getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = notAllowedText();
        return false;
    }
    d.state = Deleted;
    d.storedState = Deleted;
    d.printedCount = 0;
    d.stornoDate = today;
    return true;
}

Document::Outcome Document::cancelInTransaction(const QSqlDatabase& db, Document& storno, QString& error)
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
        .bind(QStringLiteral(":USERID"), d.userId)
        .bind(QStringLiteral(":AZONOSITO"), getId());
    if (!claim.execChanging(error)) {
        if (error.isEmpty())
            error = notAllowedText();
        return Outcome::Failed;
    }
    claim.finish();

    // The storno is made from the stored invoice, whatever this object holds.
    if (!storno.loadFromDB(getId(), true, true, db, error, false))
        return Outcome::Failed;
    const int cancelledSerial = storno.d.serialNumber;
    for (DocumentItem& line : storno.d.items) {
        line.setQuantity(-line.quantity());
        line.setId(-1);
    }
    storno.setId(-1);
    storno.d.subtype = StornoInvoice;
    storno.d.stornoReference = cancelledSerial;
    storno.d.stornoDate = today;
    storno.d.issueDate = today;
    storno.d.printedCount = 0;
    storno.d.serialNumber = 0;
    storno.d.storedSerialNumber = 0;
    storno.d.storedState = storno.d.state;
    storno.d.userId = d.userId;
    storno.calculateTotals();
    // No question inside the transaction: the parties are those of the issued invoice.
    if (!storno.validateForNAV(false, error, false) || !storno.checkReportable(false, error))
        return Outcome::Failed;
    // The storno keeps the number prefix, tax policy and cash-accounting flag of the invoice it
    // cancels rather than today's settings: it mirrors that invoice's tax treatment and stays in
    // the number series of its year, even when the company's settings changed meanwhile.
    SaveOptions options;
    options.freeze = false;
    const Outcome saved = storno.saveInTransaction(options, db, error);
    if (saved != Outcome::Saved)
        return saved;

    Statement link(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTORNOSZLA = :STORNOSZLA WHERE FAZONOSITO = :AZONOSITO"));
    link.bind(QStringLiteral(":STORNOSZLA"), storno.d.serialNumber).bind(QStringLiteral(":AZONOSITO"), getId());
    if (!link.execChanging(error)) {
        if (error.isEmpty())
            error = trDocument(notFoundText);
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

bool Document::cancel(const QSqlDatabase& db, QString& stornoNumberText, int& stornoId, QString& error)
{
    error.clear();
    lastRetry = RetryOutcome();
    if (d.type != Invoice)
        return markDeleted(db, error);
    if (d.subtype != Normal) {
        error = notAllowedText();
        return false;
    }
    Document storno;
    const RetryOutcome outcome = runRetriedTransaction(
        db, retryLimitMs,
        [&](QString& attemptError) {
            storno = Document();
            return asAttempt(cancelInTransaction(db, storno, attemptError));
        },
        error);
    lastRetry = outcome;
    if (outcome.last != AttemptResult::Done) {
        if (outcome.last == AttemptResult::Collided)
            error = trDocument(numberTakenText);
        return false;
    }
    stornoNumberText = formatSerialNumber(QString(), storno.d.year, storno.d.serialNumber);
    stornoId = storno.getId();
    d.subtype = Cancelled;
    d.stornoReference = storno.d.serialNumber;
    d.stornoDate = storno.d.stornoDate;
    return true;
}

bool Document::saveStatus(bool, int state, QString& error, bool) { return saveStatus(mainDatabase(), state, error); }

bool Document::saveStatus(const QSqlDatabase& db, int state, QString& error)
{
    error.clear();
    if (getId() <= 0) {
        error = trDocument(notFoundText);
        return false;
    }
    if (isReadOnlyState(d.storedState) && state != d.storedState) {
        error = trDocument(readOnlyText);
        return false;
    }
    // Changes the state the row had when this object read it (or finds it set already).
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FIDO = :IDO, FUSER = :USERID"
                                        " WHERE FAZONOSITO = :AZONOSITO"
                                        " AND (COALESCE(FSTATUS, 0) = :EXPECTED OR COALESCE(FSTATUS, 0) = :WANTED)"
                                        " AND (COALESCE(FSTATUS, 0) NOT IN (4, 5) OR COALESCE(FSTATUS, 0) = :UNCHANGED)"));
    update.bind(QStringLiteral(":STATUS"), state)
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), d.userId)
        .bind(QStringLiteral(":AZONOSITO"), getId())
        .bind(QStringLiteral(":EXPECTED"), d.storedState)
        .bind(QStringLiteral(":WANTED"), state)
        .bind(QStringLiteral(":UNCHANGED"), state);
    if (!update.execChanging(error)) {
        if (error.isEmpty()) {
            update.finish();
            switch (storedRow(db, error)) {
            case StoredRow::Unreadable:
                break;
            case StoredRow::Missing:
                error = trDocument(notFoundText);
                break;
            case StoredRow::ReadOnly:
                error = trDocument(readOnlyText);
                break;
            case StoredRow::Issued:
            case StoredRow::Changed:
                error = trDocument(changedElsewhereText);
                break;
            }
        }
        return false;
    }
    d.state = state;
    d.storedState = state;
    return true;
}

bool Document::registerPrinting(const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (d.serialNumber <= 0)
        return true;
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = COALESCE(FNYOMTATVA, 0) + 1"
                                        " WHERE FAZONOSITO = :AZONOSITO"));
    update.bind(QStringLiteral(":AZONOSITO"), getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = trDocument(notFoundText);
        return false;
    }
    ++d.printedCount;
    readPrintedCount(db);
    return true;
}

void Document::readPrintedCount(const QSqlDatabase& db)
{
    Statement select(db, QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), getId());
    QString error;
    if (select.exec(error) && select.next())
        d.printedCount = select.value(0).toInt();
}

void Document::registerPrinting(KM::DocumentPainter*)
{
    QString error;
    if (!registerPrinting(mainDatabase(), error))
        critical(QCoreApplication::translate("QApplication", "Critical error"), QStringLiteral("saveToDB:\n") + error);
}

bool Document::resetPrintedCount(const QSqlDatabase& db, QString& error)
{
    error.clear();
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = 0 WHERE FAZONOSITO = :AZONOSITO"));
    update.bind(QStringLiteral(":AZONOSITO"), getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = trDocument(notFoundText);
        return false;
    }
    d.printedCount = 0;
    return true;
}

} // namespace TB
