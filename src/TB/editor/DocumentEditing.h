#pragma once

#include "TB/document/Document.h"
#include "TB/foundation/Currency.h"
#include "TB/issuing/Issuer.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace TB {

class Partner;

// What the document editor does to its document apart from showing it: the party blocks taken
// from the company and the chosen partner, the copy of a stored document, and the save with its
// booking year, the delivery notes it invoices and the output files. Widget-free, so the rules
// are tested without a window.
namespace DocumentEditing {

// The seller block from the company record as it is now, with the bank account chosen.
DocumentParty sellerFromCompany(const QString& bankAccount);
// The customer block from the partner; an empty block keeping the id when there is none.
void takeCustomer(Document& document, const Partner* partner);

// A stored document turned into a new, unnumbered one of the type, dated today.
void prepareCopy(Document& document, int type);

// A line without name and item code: a line started and left.
bool isEmptyLine(const DocumentItem& item);
// What the user can change in a line, as one text: two lines of the same text are the same to
// the user.
QString lineState(const DocumentItem& line);
// A line's unit price as the grid and the line editor take it: never negative nor 0. A line
// that takes an amount off carries a negative quantity, as a storno's lines do.
NumberRule unitPriceRule();
// Drops the empty lines, unless it is the only line.
bool removeEmptyItems(DocumentItemList& items);

// The subtype the registered format serves (0 for an unknown format).
int subtypeOfFormat(int formatId);

// A document in another currency than the company's at a rate of exactly 1 is most likely a
// rate nobody entered.
bool needsRateConfirmation(const Document& document);

// The booking year of a document whose issue and fulfilment years differ is the user's choice,
// asked by the window before the save: the fulfilment year or the issue year.
bool needsBookingYearChoice(const Document& document);
// The issue year when both years agree, otherwise the chosen year when it is one of them; -1
// (abort) for anything else, such as no choice.
int selectBookingYear(const Document& document, int chosenYear);

// What the save would refuse in the document as the form gives it (the subtype still to be set
// from its format), before anything is asked: false with the sentence to show.
bool acceptable(const Document& document, bool forContinue, QString& error);

struct SaveRequest
{
    bool forContinue = false;
    // The final save of a document paid at once (a payment method of 0 days) stores it as paid.
    bool paid = false;
    // The invoice was made of delivery notes: they are marked invoiced in its save.
    bool fromDeliveryNotes = false;
    // The booking year the user chose (see needsBookingYearChoice); 0 when nobody was asked.
    int bookingYear = 0;
    // How the final save asks the tax authority about tax numbers (see IssueRequest).
    IssueRequest::TaxpayerCheck taxpayerCheck;
    // The customer's record the document took its data from (id 0: none) and whether the lines'
    // VAT rates are checked: the save is refused when another workstation changed or deleted
    // them meanwhile (see IssueRequest).
    int customerId = 0;
    RowStamp customerStamp;
    bool checkVatRates = false;
    // Which of the company's accounts the user chose: the seller block carries it as stored when
    // the document is numbered.
    IssueRequest::SellerAccount sellerAccount = IssueRequest::SellerAccount::Main;
};

// The customer and the VAT rates the document took are still stored as they were taken: asked
// before anything is asked of the user, as the save asks it again. False with the sentence;
// a customer changed elsewhere is told with what changed, from what to what, against chosen,
// its record as the document took it (null: the issuer's sentence alone), its currency named
// from the currencies. refused, when given, tells a change elsewhere from a read that failed.
bool sourcesUnchanged(const Document& document, const SaveRequest& request, const Partner* chosen,
                      const QList<Currency>& currencies, const QSqlDatabase& db, QString& error, bool* refused = nullptr);

// Saves the document through the issuer (one transaction, a taken number tried again): the
// subtype from its format, state, booking year. False with the reason; a booking year that
// was needed but not chosen saves nothing. An invoice made of delivery notes marks them in
// the same transaction. A final save with automatic saving on has the issuer write the output
// files into the auto-save folder; filesWarning gets one sentence when that folder is not set
// or names the files that were not written (the document stays saved).
bool saveDocument(Document& document, const SaveRequest& request, const QSqlDatabase& db, QString& error,
                  const DocumentList& deliveryNotes = DocumentList(), QString* filesWarning = nullptr);

// Prints the copies of a stored document and counts them: a numbered document prints its
// copies, any other one copy. printCopy prints one copy under the name given (the document's
// print job name, see Document::printJobName; the dialog only for the first) and says where it
// went and how many times (the copies set in the dialog, for its job only), or why it did not
// come out (nothing said when the user cancelled); nothing ends the run. Each copy is counted
// by itself in the database, as many times as it came out. A copy on paper may have come out
// wrong: with checkingByIssue the user confirms each before it counts, otherwise confirms the
// run at the end and a "No" takes this run's paper copies off the count again. A copy saved as
// a file counts as it is. A copy that failed or a count that could not be stored ends the run,
// error saying why and then what came out and what the count rose by.
enum class CopyOutput { Nothing, Paper, File };
struct CopyPrinted
{
    CopyPrinted(CopyOutput output = CopyOutput::Nothing, int times = 1) : output(output), times(times) {}
    static CopyPrinted failed(const QString& why)
    {
        CopyPrinted nothing;
        nothing.failure = why;
        return nothing;
    }
    CopyOutput output;
    int times;
    QString failure;
};
using PrintCopy = std::function<CopyPrinted(const QString& documentName, bool showDialog)>;
enum class PrintRunEnd { Done, CopyFailed, CountFailed };
PrintRunEnd printRun(Document& document, bool checkingByIssue, const QSqlDatabase& db, const PrintCopy& printCopy,
                     QString& error);

} // namespace DocumentEditing
} // namespace TB
