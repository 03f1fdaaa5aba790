#pragma once

#include "TB/document/Document.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/RowStamp.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/issuing/StoredCompany.h"
#include "TB/partners/TaxNumberCheck.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace TB {

struct DatabaseKind;

// One save of a document: what kind of save it is and what the user already chose for it.
struct IssueRequest
{
    IssueRequest() = default;
    IssueRequest(bool forContinue, bool headerOnly, bool verifyTaxNumbers)
        : forContinue(forContinue), headerOnly(headerOnly), verifyTaxNumbers(verifyTaxNumbers)
    {
    }

    // A temporary number, nothing reported.
    bool forContinue = false;
    // The header row alone; nothing is numbered.
    bool headerOnly = false;
    // The tax authority is asked about the Hungarian tax numbers, and the user about what it
    // did not confirm. Never inside a transaction the caller holds.
    bool verifyTaxNumbers = true;
    // Delivery notes the invoice was made of: they are marked invoiced in the save's transaction,
    // so that a failed save leaves them open and a note invoiced elsewhere takes the save back.
    const DocumentList* deliveryNotes = nullptr;
    // A step of the caller's in the save's transaction, after the lines (for each attempt);
    // its false rolls the whole save back.
    using Step = std::function<bool(const Document& saved, const QSqlDatabase& db, QString& error)>;
    Step alsoInTransaction;
    // How long the save keeps trying while other workstations take the numbers it wants.
    int retryLimitMs = defaultRetryLimitMs;
    // The question to the tax authority about tax numbers, one answer per number in their order.
    // The window that saves passes one that keeps it from taking input while it waits; empty:
    // the service is asked directly.
    using TaxpayerCheck = std::function<QList<TaxNumberCheck>(const QStringList& taxNumbers)>;
    TaxpayerCheck taxpayerCheck;
    // After the commit of a numbered save the issuer writes the document's output files into this
    // folder: of each copy from 1 to outputCopies the PDF and, of an invoice, the invoice data;
    // with outputHash also the electronic-invoice hash of an electronic invoice (see
    // OutputFiles::writeCopy). None when the folder is empty. A file not written leaves the save
    // saved: the files not written, each named with the reason, go to filesNotWritten, and every
    // file asked for, with whether it was written or why not, to outputFiles, when given.
    QString outputFolder;
    int outputCopies = 1;
    bool outputHash = false;
    QStringList* filesNotWritten = nullptr;
    QList<OutputFile>* outputFiles = nullptr;
    // Runs right before each header row is written, after its number was taken (tests let another
    // workstation take the same number there).
    std::function<void(const Document&)> beforeHeaderWrite;
    // What the document was written from, checked in the save's transaction before a number is
    // taken: the customer's record (its id, 0: not checked, and its stamp as read) and, with
    // checkVatRates, the VAT rates of the lines. A customer or rate that another workstation
    // changed or deleted meanwhile refuses the save with a sentence.
    int customerId = 0;
    RowStamp customerStamp;
    bool checkVatRates = false;
    // The payment method is a text the document brings (an imported order's), not one of the
    // payment methods: the save does not look for it among them.
    bool ownPaymentMethod = false;
    // A document that is numbered carries the company as stored at that moment, whatever it held
    // before: the seller block, the number prefix, the tax policy and the cash accounting. Of the
    // company's bank accounts the seller block names the one given here; OfDocument keeps the
    // account the document names (an imported order names its own).
    enum class SellerAccount { Main, Currency1, Currency2, Currency3, OfDocument };
    SellerAccount sellerAccount = SellerAccount::Main;
};

// The one road to a numbered document: validates it (the tax authority's checks and the invoice
// data it would receive), numbers it, writes the header, the lines, the reporting row and the
// caller's marks in one transaction that runs again with the next number when another
// workstation takes the same one at the same moment. The output files the request asks for are
// written after the commit.
class Issuer
{
public:
    // Each operation here needs the logged-in user's right "Documents" and refuses with a
    // sentence without it, whichever window or import calls it.

    // Saves the document whole. On false the database holds what it held before and the object
    // is as it was before the call; retry, when given, tells what the retries took.
    static bool save(Document& document, const IssueRequest& request, const QSqlDatabase& db, QString& error,
                     RetryOutcome* retry = nullptr);

    // Cancels the document. An invoice gets its storno invoice (quantities negated, next number
    // of its year, issued today; prefix, tax policy and cash accounting as the invoice has them)
    // and becomes cancelled; the storno's number as printed (with its prefix) and its id are returned. Any
    // other document gets the state Deleted. Each document is cancelled once: the first
    // workstation claims it, every later attempt gets "Cancellation is not allowed!" followed by
    // why (cancelled or deleted already, perhaps meanwhile elsewhere; a storno invoice).
    static bool cancel(Document& document, const QSqlDatabase& db, QString& stornoNumberText, int& stornoId, QString& error,
                       int retryLimitMs = defaultRetryLimitMs, RetryOutcome* retry = nullptr);
    // What cancel refuses in the document as it was read, asking nothing: "Cancellation is not
    // allowed!" with why (cancelled or deleted already, a storno invoice, an invoiced document),
    // or empty when it may be cancelled. A window asks it first, so that no question comes
    // before the refusal.
    static QString cancelRefusal(const Document& document);
    // The same with the retry limit and the step before the header write of the request; the
    // storno is made with the invoice's parties, so nothing is asked.
    static bool cancel(Document& document, const QSqlDatabase& db, QString& stornoNumberText, int& stornoId, QString& error,
                       const IssueRequest& request, RetryOutcome* retry = nullptr);

    // What the save refuses in the document itself, asking neither the database, the tax
    // authority nor the user: false with the sentence that says what to correct. The save checks
    // it again; a window asks it first, so that no question comes before a refusal.
    static bool acceptable(const Document& document, bool forContinue, QString& error);
    // The checks of the data the tax authority receives; with verifyTaxNumbers they ask the tax
    // authority (through check, or directly when it is empty) and may ask the user.
    static bool validateForNAV(const Document& document, bool headerOnly, QString& error, bool verifyTaxNumbers,
                               const IssueRequest::TaxpayerCheck& check = IssueRequest::TaxpayerCheck());
    // The number the next save gives: MAX + 1 of the final numbers of the type and year, or a
    // (negative) temporary number for a save to continue of an invoice or business document;
    // -1 on a database error.
    static int nextSerialNumber(const Document& document, bool forContinue, const QSqlDatabase& db, QString& error);
    // The statement that reads the highest final number of a type and year (binds :BIZTIP and
    // :SZEV) on the kind of database.
    static QString highestNumberStatement(const DatabaseKind* kind);
    // Writes the invoice's reporting row for the service of the mode (in test mode only when the
    // test service's access is entered; nothing otherwise). A row is made once and never
    // overwritten: an invoice already queued or reported is refused. The mode and the
    // registration are the company's settings as stored.
    static bool queueNAVOnlineInvoice(const Document& document, const QSqlDatabase& db, QString& error);
    // The customer and the VAT rates the request names still stored as the document took them;
    // false with the sentence that says what changed or vanished. The save checks it again in its
    // transaction; a window asks it first, so that no question comes before the refusal.
    // refused, when given, tells a change elsewhere (true) from a read that failed (false).
    static bool checkSources(const Document& document, const IssueRequest& request, const QSqlDatabase& db, QString& error,
                             bool* refused = nullptr);
    // What the document points at still exists, and is held until the save's transaction ends
    // (References): its customer, payment method and currency, and with lines the VAT rates of
    // its lines and the articles their codes were taken from. False with the sentence naming what
    // was deleted; failure receives the database's error when a read failed. Without hold the
    // rows are only read: a window asks it before any question, as the save asks it again.
    static bool checkReferences(const Document& document, bool lines, bool ownPaymentMethod, const QSqlDatabase& db,
                                QString& error, QSqlError* failure = nullptr, bool hold = true);

private:
    enum class Outcome { Saved, Failed, Collided, Waited };
    struct SaveOptions
    {
        bool forContinue = false;
        bool headerOnly = false;
        bool freeze = true; // false: the storno keeps the frozen values of its invoice
        const IssueRequest* request = nullptr;
        // The company read in the transaction already (null: the save reads it).
        const StoredCompany* company = nullptr;
        // The document was validated before the transaction with what it took then: what it takes
        // from the company as read in the transaction is validated again where it differs.
        bool validatedBefore = false;
        // The seller's tax number the tax authority was asked about before the transaction (null:
        // none was asked about): the company read with another one refuses the attempt.
        const QString* checkedTaxNumber = nullptr;
        // Receive the company as the transaction read it, and whether its tax number refused.
        StoredCompany* read = nullptr;
        bool* taxNumberChanged = nullptr;
    };
    static AttemptResult asAttempt(Outcome outcome);
    // The header row from the table's description: the stored row updated while it is
    // writable, otherwise a new row.
    static Outcome writeHeader(Document& document, bool numbered, const QSqlDatabase& db, QString& error);
    static Outcome saveInTransaction(Document& document, const SaveOptions& options, const QSqlDatabase& db, QString& error);
    static Outcome cancelInTransaction(Document& document, const IssueRequest& request, const QSqlDatabase& db, Document& storno,
                                       QString& error);
    static bool markDeleted(Document& document, const QSqlDatabase& db, QString& error);
    // Marks each note invoiced, inside the save's transaction: a note that another workstation
    // invoiced meanwhile fails the whole save.
    static bool markDeliveryNotesInvoiced(const DocumentList& notes, const QSqlDatabase& db, QString& error);
    static bool confirmTaxNumbers(const QStringList& taxNumbers, bool firstIsVendor, const IssueRequest::TaxpayerCheck& check,
                                  QString& error);
    static bool checkIssueDate(const Document& document, const QSqlDatabase& db, QString& error);
    // company: the company the document is issued with (null: as this workstation read it).
    static bool validateContents(const Document& document, bool forContinue, QString& error,
                                 const StoredCompany* company = nullptr);
    static bool checkReportable(const Document& document, bool freeze, QString& error, const StoredCompany* company = nullptr);
    static void freezeSettings(Document& document, const StoredCompany& company);
    // What a document takes from the company when it is numbered (see IssueRequest::sellerAccount);
    // false with a sentence when the account named is not among the company's.
    static bool takeCompany(Document& document, const StoredCompany& company, IssueRequest::SellerAccount account,
                            QString& error);
    static bool queueNAVOnlineInvoice(const Document& document, const StoredCompany& company, const QSqlDatabase& db,
                                      QString& error);
};

} // namespace TB
