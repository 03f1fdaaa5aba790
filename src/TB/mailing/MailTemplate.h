#pragma once

#include "TB/mailing/MailDelivery.h"

#include <QMap>
#include <QString>
#include <functional>

class MimeMessage;
class QWidget;

namespace TB {

class Document;
class PartnerList;

// A named pair of mail templates (name.subject.txt and name.body.html in the template folder)
// in which "%name%" placeholders are replaced, without regard to case, by their values.
class MailTemplate
{
public:
    explicit MailTemplate(const QString& name);
    virtual ~MailTemplate();

    virtual QString placeholderKey(const QString& name) const;
    virtual void initPlaceholders();
    // 0 when both files were read; -1 when the subject file, -2 when the body file could not be
    // read (the texts of the files not read stay as they were).
    virtual int load();
    virtual QString subject() const { return subjectText; }
    virtual QString body() const { return bodyText; }

    QString name() const { return templateName; }
    void setPlaceholder(const QString& name, const QString& value);
    // Every key replaced in one pass over the text: a value is never searched again, so a value
    // that holds a key stays as it is. With escapeValues the values go in HTML-escaped.
    QString apply(const QString& text, bool escapeValues = false) const;
    QString placeholderValue(const QString& name, const QString& defaultText) const;
    // The path of the template file load could not read; empty after a complete load.
    QString missingFile() const { return missing; }

protected:
    QString templateName;
    QString subjectText;
    QString bodyText;
    QMap<QString, QString> placeholders;

private:
    QString missing;
};

// The notification mail of one invoice to its customer: a new invoice (kind 1) or a payment
// reminder (kind 2), with the invoice attached as a PDF.
class InvoiceMailTemplate : public MailTemplate
{
public:
    enum Kind { NewInvoice = 1, PaymentReminder = 2 };

    InvoiceMailTemplate(Document* document, PartnerList* partners, const QString& name);

    void initPlaceholders() override;

    // Sends the mail when it applies: sending is switched on, the document is an invoice, its
    // customer is in the partner list and asked for every notification of kind, and (with ask)
    // the user agrees. True when it was sent or did not apply; false with the reason in error
    // when it applied but could not be sent. Never call it inside a transaction. On the GUI
    // thread its events are delivered while the server is waited for: the caller keeps its window
    // from acting meanwhile (BusyWindow).
    bool sendMail(QWidget* parent, int kind, bool ask, QString& error);

    // A mail server that did not answer an earlier mail (of a run of several) is not waited for
    // again: a mail that applies then fails at once, saying so.
    void setServerSilent(bool silent) { knownSilent = silent; }
    // The last send failed because the mail server did not answer within its wait.
    bool serverDidNotAnswer() const { return failure.serverSilent; }
    // The last send failed on the customer's address (not an address, or refused by the server):
    // a failure of this mail alone, which a refused sender or copy address is not.
    bool customerAddressFailed() const { return addressFailed; }
    // Told each step of the exchange with the server as it begins.
    void setStepReport(MailDelivery::StepReport report) { stepReport = std::move(report); }

    // Renders the stored state of the document into a PDF file at path. False with an empty
    // error when its format has no layout (the mail then goes without attachment); false with
    // the reason when rendering failed (the mail is not sent). The document's PDF writer
    // (OutputFiles::exportPdf) unless a test sets another; an empty one restores it.
    using PdfMaker = std::function<bool(QWidget* parent, const Document& document, const QString& path, QString& error)>;
    void setPdfMaker(PdfMaker maker);

private:
    Document* document;
    PartnerList* partners;
    PdfMaker pdfMaker;
    bool knownSilent = false;
    MailDelivery::Failure failure;
    MailDelivery::StepReport stepReport;
    bool addressFailed = false;
};

// Refused as a mail address: empty, or holding a line break, an angle bracket, a comma, a
// semicolon or white space, any of which could add recipients or headers.
bool isSafeMailAddress(const QString& address);
// Why no mail can go from the company's e-mail address (none entered, or no address), with where
// it is set; empty when mail can go from it.
QString senderAddressProblem(const QString& address);

} // namespace TB
