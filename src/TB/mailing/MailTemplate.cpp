/*
 * Turns a pair of template files and an invoice's data into one mail and hands it to MailDelivery.
 * sendMail drives the work: it returns true while it finds that no mail is due, then checks the
 * addresses, fills the placeholders, loads the templates, attaches the PDF and sends. The
 * placeholders have to be set before load, because load replaces them as it reads the files.
 * failure and addressFailed are reset at the start of each sendMail and tell its caller afterwards
 * what kind of failure it was.
 */
#include "TB/mailing/MailTemplate.h"

#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerList.h"
#include "smtp/EmailAddress.h"
#include "smtp/MailEncoding.h"
#include "smtp/MimeAttachment.h"
#include "smtp/MimeHtml.h"
#include "smtp/MimeMessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <memory>

// The one definition of the category; MailDelivery.cpp only declares it and logs under the same
// name.
Q_LOGGING_CATEGORY(lcMailing, "tb.mailing")

namespace TB {

namespace {
// The copy the mail carries, in the attachment's name.
constexpr int mailCopy = 3;

// The stored state of the document as the copy the mail carries, by the writer of the output
// files; a format without a layout leaves the mail without it.
bool renderPdf(QWidget*, const Document& document, const QString& path, QString& error)
{
    if (!OutputFiles::hasLayout(document))
        return false;
    QString fileName = path;
    return OutputFiles::exportPdf(document, fileName, mailCopy, error, OutputFiles::mailedCopyMode);
}

// Leaves text untouched when the file cannot be opened. The bytes are decoded as UTF-8, so the
// templates have to be stored in that encoding.
bool readFile(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}
} // namespace

MailTemplate::MailTemplate(const QString& name) : templateName(name) {}

MailTemplate::~MailTemplate() = default;

// Setting and looking up a value both build the key here, so " datum " and "datum" both become
// "%datum%".
QString MailTemplate::placeholderKey(const QString& name) const { return QLatin1Char('%') + name.trimmed() + QLatin1Char('%'); }

void MailTemplate::initPlaceholders() { placeholders.clear(); }

void MailTemplate::setPlaceholder(const QString& name, const QString& value) { placeholders.insert(placeholderKey(name), value); }

// A stored value wins even when it is empty. Without one the default is returned, and with an
// empty default the key itself, so an unknown placeholder stays visible. Unlike apply, this lookup
// regards case.
QString MailTemplate::placeholderValue(const QString& name, const QString& defaultText) const
{
    const QString key = placeholderKey(name);
    const auto it = placeholders.constFind(key);
    if (it != placeholders.constEnd())
        return it.value();
    return defaultText.isEmpty() ? key : defaultText;
}

// Walks the text once from left to right. In "Nr. %SORSZAM%" with the value "12/A" for
// "%sorszam%", the key matches at i = 4, the value is appended and i moves on by 9 to 13, giving
// "Nr. 12/A". A percent sign that starts no known key is copied like any other character.
QString MailTemplate::apply(const QString& text, bool escapeValues) const
{
    QString result;
    result.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('%')) {
            for (auto it = placeholders.constBegin(); it != placeholders.constEnd(); ++it) {
                const QString& key = it.key();
                if (QStringView(text).mid(i, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
                    result += escapeValues ? it.value().toHtmlEscaped() : it.value();
                    i += key.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += text.at(i++);
    }
    return result;
}

// Values set after load do not reach the subject and body until it is called again.
int MailTemplate::load()
{
    QString folder = settings.getMailTemplateDir();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    missing.clear();
    QString text;
    const QString subjectPath = folder + templateName + QStringLiteral(".subject.txt");
    if (!readFile(subjectPath, text)) {
        missing = subjectPath;
        return -1;
    }
    // The subject is plain text, so its values go in as they are. From here on the new subject
    // stays, even if the body file then cannot be read.
    subjectText = apply(text);
    const QString bodyPath = folder + templateName + QStringLiteral(".body.html");
    if (!readFile(bodyPath, text)) {
        missing = bodyPath;
        return -2;
    }
    // The body is HTML: a name such as "A & B" has to go in as "A &amp; B", or its characters
    // would be taken for markup.
    bodyText = apply(text, true);
    return 0;
}

// Both pointers are kept without taking ownership, so the document and the partner list must
// outlive this object. Either may be null: sendMail then returns true without sending.
InvoiceMailTemplate::InvoiceMailTemplate(Document* document, PartnerList* partners, const QString& name)
    : MailTemplate(name), document(document), partners(partners), pdfMaker(renderPdf)
{
}

// Uses document without a null check; sendMail calls it only after its own. The base call comes
// first because it empties the map and would otherwise drop the values set here.
void InvoiceMailTemplate::initPlaceholders()
{
    MailTemplate::initPlaceholders();
    setPlaceholder(QStringLiteral("szamlakiallito"), settings.companyName);
    setPlaceholder(QStringLiteral("ugyfelnev"), document->customer().name);
    setPlaceholder(QStringLiteral("sorszam"), document->numberText());
    setPlaceholder(QStringLiteral("datum"), document->issueDate().toString(QStringLiteral("yyyy.MM.dd.")));
}

void InvoiceMailTemplate::setPdfMaker(PdfMaker maker) { pdfMaker = maker ? std::move(maker) : renderPdf; }

bool InvoiceMailTemplate::sendMail(QWidget* parent, int kind, bool ask, QString& error)
{
    // Reset before the first return, so that the accessors never report the failure of an earlier
    // call.
    failure = MailDelivery::Failure();
    addressFailed = false;
    if (!settings.isSmtpEnableAutoSending() || !document || !partners)
        return true;
    if (document->type() != Document::Invoice)
        return true;
    Partner partner;
    // The id is the search key, and findById fills in the rest. The mail address and the
    // notification choices therefore come from the partner list, not from the invoice.
    partner.setId(document->customer().id);
    if (!partners->findById(partner))
        return true;
    // kind is a bit mask whose bits must all be set: for kind 2, notifications of 3 pass (3 & 2 =
    // 2), while 1 gives 0 and no mail is due.
    if ((partner.getNotifications() & kind) != kind)
        return true;
    const QString recipient = partner.getEmail().trimmed();
    if (recipient.isEmpty()) {
        error = QCoreApplication::translate("Basic", "The partner %1 asked for notifications but has no e-mail address")
                    .arg(partner.getName());
        return false;
    }
    // Nothing is asked or prepared for a mail that cannot go from the company's address.
    const QString sender = settings.email.trimmed();
    if (const QString problem = senderAddressProblem(sender); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    // A refusal counts as a mail that did not apply: true is returned and error stays as it was.
    if (ask && !askYesNo(QCoreApplication::translate("Basic", "Question"),
                         QCoreApplication::translate("Basic", "Do you want to send the notification to the partner? ") +
                             QStringLiteral("\n") + partner.getName(),
                         Button::No))
        return true;
    // Comes after the checks of whether a mail is due, so only a mail that would have gone fails
    // here. failure stays reset, so serverDidNotAnswer() is false for this mail and the caller has
    // to remember the silence itself.
    if (knownSilent) {
        // The same server did not answer an earlier mail of this run: not waited for again.
        error = QCoreApplication::translate("Basic", "Not tried: the mail server %1 did not answer an earlier mail.")
                    .arg(settings.getSmtpServer());
        return false;
    }

    initPlaceholders();
    if (load() != 0) {
        error = QCoreApplication::translate("Basic", "Mail template not found: %1").arg(missingFile());
        return false;
    }
    const QString copy = settings.getSmtpMailCopy().trimmed();
    if (!isSafeMailAddress(recipient)) {
        error = QCoreApplication::translate("Basic", "Invalid e-mail address: %1").arg(MailEncoding::withoutControls(recipient));
        // The customer's address alone, unless the copy goes to the same: the other mails of a run may go.
        addressFailed = recipient != copy;
        return false;
    }
    // addressFailed stays false here: the copy address is the same for every mail, so the next one
    // would fail in the same way.
    if (!copy.isEmpty() && !isSafeMailAddress(copy)) {
        error = QCoreApplication::translate("Basic", "The copy of every mail goes to \"%1\", which is not an e-mail address: "
                                                     "correct it in the settings, tab \"E-mail\", field \"Copy mail to\".")
                    .arg(MailEncoding::withoutControls(copy));
        return false;
    }

    MimeMessage message(true);
    // Line breaks and other control characters of the names and the subject are left out by the
    // message itself.
    message.setSender(EmailAddress(sender, settings.companyName));
    // The address is the partner's current one, while the name shown beside it is the one on the
    // invoice.
    message.addRecipient(EmailAddress(recipient, document->customer().name), MimeMessage::To);
    if (!copy.isEmpty())
        message.addBcc(EmailAddress(copy, QString()));
    message.setHeaderEncoding(MimePart::QuotedPrintable);
    message.setSubject(subject());

    // The message is given the address of this local object, so html has to stay in scope until
    // MailDelivery::send has returned.
    MimeHtml html;
    const QString text = body();
    // A template that brings its own html element is used whole; a fragment gets a document around
    // it.
    if (text.contains(QLatin1String("<html"), Qt::CaseInsensitive))
        html.setHtml(text);
    else
        html.setHtml(QStringLiteral("<!DOCTYPE html><html><head></head><body>") + text + QStringLiteral("</body></html>"));
    message.addPart(&html);

    // Private to this send, and gone on every path out of it.
    QTemporaryDir folder;
    // Declared outside the block so that it lives until the mail is sent, and after folder so that
    // it is destroyed before the folder is removed.
    std::unique_ptr<MimeAttachment> attachment;
    if (folder.isValid()) {
        const QString path = document->pdfFileName(folder.path(), mailCopy);
        QString pdfError;
        // A PDF that was made is attached, and a failure with a reason ends the send. A failure
        // without one, as renderPdf reports for a format without a layout, lets the mail go
        // without attachment.
        if (pdfMaker(parent, *document, path, pdfError) && QFileInfo::exists(path)) {
            attachment = std::make_unique<MimeAttachment>(new QFile(path), QFileInfo(path).fileName());
            attachment->setContentType(QStringLiteral("application/pdf"));
            message.addPart(attachment.get());
        } else if (!pdfError.isEmpty()) {
            // A mail about an invoice without the invoice it announces is not sent.
            error = QCoreApplication::translate("Basic", "The invoice could not be attached to the mail: %1").arg(pdfError);
            return false;
        }
    }

    const MailServer server = MailServer::of(settings);
    // The password matters only for a login with a user name; without one, a password that could
    // not be read does not stop the mail.
    if (!server.user.isEmpty()) {
        error = settings.secretError(SMTP_PASWORD);
        if (!error.isEmpty())
            return false;
    }
    if (MailDelivery::send(server, message, error, &failure, stepReport))
        return true;
    // The server may also have refused the copy address, so the refused one is compared with the
    // customer's before the failure is put down to this mail alone.
    addressFailed = !failure.refusedRecipient.isEmpty() && failure.refusedRecipient.compare(recipient, Qt::CaseInsensitive) == 0;
    return false;
}

QString senderAddressProblem(const QString& address)
{
    // Asked first because isSafeMailAddress refuses an empty address too, and the user would then
    // read that a missing address is malformed.
    if (address.isEmpty())
        return QCoreApplication::translate("Basic", "No mail can be sent without the company's e-mail address, which every "
                                                    "mail is sent from: fill it in in the settings, tab \"Company details\", "
                                                    "field \"E-mail\".");
    if (!isSafeMailAddress(address))
        return QCoreApplication::translate("Basic", "No mail can be sent from the company's e-mail address \"%1\": it is not "
                                                    "an e-mail address. Correct it in the settings, tab \"Company details\", "
                                                    "field \"E-mail\".")
            .arg(MailEncoding::withoutControls(address));
    return QString();
}

// A blank at either end is enough for a refusal, so sendMail trims the recipient, sender and copy
// addresses beforehand.
bool isSafeMailAddress(const QString& address)
{
    if (address.isEmpty())
        return false;
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char(',') || c == QLatin1Char(';'))
            return false;
    }
    // The loop only rules out single characters; whether the rest has the form of an address is
    // left to EmailAddress.
    return EmailAddress(address).isValid();
}

} // namespace TB
