#include "TB/editor/DocumentEditing.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/mailing/InvoiceParties.h"
#include "TB/partners/Partner.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace TB {
namespace DocumentEditing {

namespace {
QString trEditing(const char* text) { return QCoreApplication::translate("TB::DocumentEditorDlg", text); }

BookingYearChooser& bookingYearChooser()
{
    // Without a window nobody can answer: a save of a document spanning two years stops.
    static BookingYearChooser chooser = [](int, int) { return -1; };
    return chooser;
}

// Until invoicing from delivery notes is built, such an invoice is not saved.
bool noDeliveryNoteMarker(const Document&, const DocumentList&, const QSqlDatabase&, QString& error)
{
    error = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Invoicing delivery notes is not available yet."));
    return false;
}

DeliveryNoteMarker& deliveryNoteMarker()
{
    static DeliveryNoteMarker marker = noDeliveryNoteMarker;
    return marker;
}

// The PDF through the format's layout and, for an invoice, the invoice data file, both as the
// first copy. Other documents have no invoice data: nothing is missing without it.
bool writeOutputFiles(const Document& document, const QString& folder, QStringList& notWritten)
{
    QString error;
    QString pdf = document.pdfFileName(folder, 1);
    if (!document.exportPdf(nullptr, pdf, 1, error))
        notWritten << QStringLiteral("%1 (%2)").arg(pdf, error);
    if (document.type() != Document::Invoice)
        return notWritten.isEmpty();
    QString xml = document.xmlFileName(folder, 1);
    if (!document.writeXmlFile(mainDatabase(), xml, 1, error))
        notWritten << QStringLiteral("%1 (%2)").arg(xml, error);
    return notWritten.isEmpty();
}

OutputFileWriter& outputFileWriter()
{
    static OutputFileWriter writer = writeOutputFiles;
    return writer;
}
}

DocumentParty sellerFromCompany(const QString& bankAccount)
{
    const Settings company(settings);
    DocumentParty seller = sellerFromSettings(company);
    seller.bankAccount = bankAccount;
    return seller;
}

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

bool removeEmptyItems(DocumentItemList& items)
{
    if (items.size() < 2)
        return false;
    const qsizetype before = items.size();
    items.removeIf([](const DocumentItem& item) { return item.getName().isEmpty() && item.itemCode().isEmpty(); });
    return items.size() != before;
}

int subtypeOfFormat(int formatId)
{
    for (const Document::DocumentFormat& format : std::as_const(documentFormats))
        if (format.getId() == formatId)
            return format.subtype;
    return 0;
}

bool needsRateConfirmation(const Document& document)
{
    const QString home = settings.defaultCurrency.code();
    return !document.currencyCode().isEmpty() && !home.isEmpty() &&
           document.currencyCode().compare(home, Qt::CaseInsensitive) != 0 && document.exchangeRate() == 1.0;
}

void setBookingYearChooser(BookingYearChooser chooser)
{
    bookingYearChooser() = chooser ? std::move(chooser) : [](int, int) { return -1; };
}

int selectBookingYear(const Document& document)
{
    const int issueYear = document.issueDate().year();
    const int fulfilmentYear = document.fulfilmentDate().year();
    if (issueYear == fulfilmentYear)
        return issueYear;
    const int chosen = bookingYearChooser()(fulfilmentYear, issueYear);
    return chosen == fulfilmentYear || chosen == issueYear ? chosen : -1;
}

void setDeliveryNoteMarker(DeliveryNoteMarker marker)
{
    deliveryNoteMarker() = marker ? std::move(marker) : DeliveryNoteMarker(noDeliveryNoteMarker);
}

void setOutputFileWriter(OutputFileWriter writer)
{
    outputFileWriter() = writer ? std::move(writer) : OutputFileWriter(writeOutputFiles);
}

bool saveDocument(Document& document, const SaveRequest& request, const QSqlDatabase& db, QString& error,
                  const DocumentList& deliveryNotes)
{
    error.clear();
    document.setSubtype(subtypeOfFormat(document.formatId()));
    document.setState(!request.forContinue && request.paid ? Document::Payed : Document::NotPayed);
    document.setStornoReference(0);
    const int previousYear = document.year();
    const int bookingYear = selectBookingYear(document);
    if (bookingYear < 1) {
        error = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Document saving was aborted by the user!"));
        return false;
    }
    document.setYear(bookingYear);
    if (document.serialNumber() >= 1 && bookingYear != previousYear)
        document.setSerialNumber(-1);
    Document::StepInTransaction alsoInTransaction;
    if (request.fromDeliveryNotes && !request.forContinue)
        alsoInTransaction = [marker = deliveryNoteMarker(), &notes = deliveryNotes](const Document& saved, const QSqlDatabase& db,
                                                                                    QString& markError) {
            return marker(saved, notes, db, markError);
        };
    if (!document.saveToDB(request.forContinue, false, db, error, !request.forContinue, alsoInTransaction)) {
        if (error.trimmed().isEmpty())
            error = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The database did not store the document."));
        return false;
    }
    return true;
}

bool exportAfterSave(const Document& document, QString& warning)
{
    warning.clear();
    if (!settings.isDocumentAutoSaveEnabled())
        return true;
    const QString folder = settings.getDocumentAutoSaveDir();
    QStringList notWritten;
    if (folder.trimmed().isEmpty()) {
        warning = trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg",
                                              "The document is saved, but no folder is set for its automatically saved files."));
        return false;
    }
    if (outputFileWriter()(document, folder, notWritten) && notWritten.isEmpty())
        return true;
    warning =
        trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "The document is saved, but these files were not written:\n%1"))
            .arg(notWritten.join(QLatin1Char('\n')));
    return false;
}

bool printRun(Document& document, bool checkingByIssue, const QSqlDatabase& db, const PrintCopy& printCopy, QString& error)
{
    error.clear();
    const bool numbered = document.serialNumber() > 0;
    const int copies = numbered ? document.copies() : 1;
    int counted = 0;
    for (int copy = 1; copy <= copies; ++copy) {
        QString name = document.numberText() + QLatin1Char('_') + QString::number(copy);
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        if (!printCopy(name, copy == 1))
            return true;
        if (!numbered)
            continue;
        if (checkingByIssue &&
            !askYesNo(trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Question")),
                      trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Printing of this copy was correct?")), Button::Yes))
            return true;
        if (!document.registerPrinting(db, error))
            return false;
        ++counted;
    }
    if (!numbered || checkingByIssue || counted == 0)
        return true;
    if (askYesNo(trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Question")),
                 trEditing(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Printing of all pages was correct?")), Button::Yes))
        return true;
    // Takes back only what this run counted: copies other workstations printed meanwhile stay.
    if (!document.withdrawPrinting(db, counted, error))
        return false;
    return true;
}

} // namespace DocumentEditing
} // namespace TB
