#pragma once

#include "TB/issuing/Issuer.h"
#include "TB/mailing/AutoInvoice.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace TB {

class Document;
class Partner;
class PartnerList;
class Statement;
class VatList;

// Which definitions a run selects: each condition counts only while included.
struct GenerationConditions
{
    bool byCustomer = false;
    int customerId = -1;
    bool byPattern = false;
    int patternId = -1;
    bool byYear = true;
    int year = 0;
    bool byMonth = true;
    int month = 0;
};

struct GenerationOptions
{
    bool toFile = false;
    bool toPrinter = false;
    QString outputFolder;
};

// One row of the search: a definition with its customer and pattern.
struct GenerationRow
{
    int patternId = -1;
    int customerId = -1;
    QString customerName;
    int patternYear = 0;
    int patternSerial = 0;
    // The pattern's number as it was given.
    QString patternNumber;
    QString patternRemark;
    int definitionId = -1;
    QString registrationCode;
    QString orderId;
    QString referenceNumber;
    int frequency = 0;
    QDate nextGeneration;
    QDateTime savedAt;
    QString userId;
    // The customer or the pattern no longer exists: nothing is made of the definition.
    bool customerGone = false;
    bool patternGone = false;
};

// Generates the invoices that recurring definitions owe. Each invoice is made in one
// transaction that first claims its definition (moves its due date on, guarded by the date the
// run read) and then saves the numbered invoice; files, printing and mail follow the commit. The
// save writes the files of each copy into the output folder (a file not written is logged, the
// run goes on), then each copy is printed and counted. A definition claimed by another run or
// workstation is skipped, a failed save leaves neither an invoice nor a moved date.
class AutoInvoiceGenerator
{
public:
    // NotMade: the definition's customer or pattern no longer exists (the message says which).
    enum class Outcome { Generated, Skipped, NotMade, Stopped };

    // The customer's address split into its parts for this invoice; false when the user cancels.
    using AddressFixer = std::function<bool(Partner& partner)>;
    // Prints one copy of a saved invoice (or saves it as a file where no printer can be used);
    // the times it came out (the print dialog's copies), 0 when nothing came out.
    using CopyPrinter = std::function<int(QWidget* parent, const Document& invoice, int copy)>;
    // Mails a generated invoice to its customer; false with the reason. serverSilent comes in
    // true when the mail server did not answer an earlier mail of the run (a mail that applies is
    // then not tried) and goes out true when it did not answer this one.
    using MailSender =
        std::function<bool(QWidget* parent, Document& invoice, PartnerList& partners, QString& error, bool& serverSilent)>;

    explicit AutoInvoiceGenerator(PartnerList* partners, QWidget* parent = nullptr);

    void setAddressFixer(AddressFixer fixer) { addressFixer = std::move(fixer); }
    void setCopyPrinter(CopyPrinter printer) { copyPrinter = std::move(printer); }
    void setMailSender(MailSender sender) { mailSender = std::move(sender); }
    // What each save of a run starts from: how it asks the tax authority about tax numbers (see
    // IssueRequest); the generator adds the claim of the definition.
    void setIssueRequest(IssueRequest request) { issueRequest = std::move(request); }
    // Told before the first definition of a run and after each how many of its definitions are
    // done, of how many.
    void setProgress(std::function<void(int done, int total)> report) { progress = std::move(report); }

    // The search statement of the conditions and its bound values.
    static QString searchStatement(const QSqlDatabase& db, const GenerationConditions& conditions);
    static void bindConditions(Statement& statement, const GenerationConditions& conditions);
    static bool search(const QSqlDatabase& db, const GenerationConditions& conditions, QList<GenerationRow>& rows,
                       QString& error);

    // A whole run over what the conditions select; messages go to the user. The number of
    // invoices made.
    int run(const GenerationConditions& conditions, const GenerationOptions& options);
    // The last run: the numbers of the invoices it made, in order, and whether it went through
    // every definition it selected (false when it found none or stopped on a failure, which it
    // told).
    const QStringList& generatedNumbers() const { return madeNumbers; }
    bool wentThrough() const { return completed; }

    // One definition; on Stopped and NotMade the message says why. On Generated, invoiceNumber is the new
    // invoice's number, and a message says why its mail could not be sent. After a mail that the
    // server did not answer, the mails of the later invoices of the run are not tried.
    Outcome generate(const GenerationRow& row, AutoInvoiceList& definitions, const VatList& rates,
                     const GenerationOptions& options, QString& message, QString& invoiceNumber);

private:
    bool build(const GenerationRow& row, const AutoInvoice& definition, const VatList& rates, Document& invoice, Outcome& outcome,
               QString& message);

    PartnerList* partners;
    QWidget* parent;
    AddressFixer addressFixer;
    CopyPrinter copyPrinter;
    MailSender mailSender;
    IssueRequest issueRequest;
    std::function<void(int, int)> progress;
    QStringList madeNumbers;
    bool completed = false;
    // The mail server did not answer a mail of this run.
    bool mailServerSilent = false;
};

} // namespace TB
