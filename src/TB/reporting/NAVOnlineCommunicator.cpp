/*
 * Builds, signs, posts and reads requests to the tax authority's online invoice service.
 * fillEnvelope gives a request its header and user block, post sends the XML, and readAnswer reads
 * the parsed document into the answer type; failures end as a code and message in the caller's
 * error answer. A submission needs a token exchange first, whose deciphered token goes into the
 * request. post records in delivery how far the request got, postSubmission turns that into
 * submissionOutcome, and describe reports it. The endpoint configuration is shared between objects
 * behind a mutex, while credentials come from config().
 */
#include "TB/reporting/NAVOnlineCommunicator.h"

#include "nav/api/ManageAnnulmentRequestType.h"
#include "nav/api/ManageInvoiceRequest.h"
#include "nav/api/QueryInvoiceDataRequestType.h"
#include "nav/api/QueryTaxpayerRequest.h"
#include "nav/api/QueryTransactionStatusRequestType.h"
#include "nav/base/TaxNumberType.h"
#include "xml/DocumentReader.h"

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/NetworkAccess.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/ExchangeTokenCipher.h"
#include "TB/reporting/ProcessingState.h"
#include "TB/reporting/RequestSignature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>
#include <QUuid>
#include <QXmlParseException>
#include <QtDebug>
#include <limits>
#include <memory>

namespace TB {

namespace {

const QString kOk = QStringLiteral("OK");
const QString kAnnul = QStringLiteral("ANNUL");
const QString kServicePath = QStringLiteral("invoiceService/v3");
// The client's own codes of a request that brought no answer of the service.
const QString kNetworkError = QStringLiteral("NETWOR_OR_PROXY_ERROR");
const QString kParseError = QStringLiteral("REPONSE_PARSE_ERROR");
const QString kAnswerTimeout = QStringLiteral("ANSWER_TIMEOUT");
const QString kHttpStatusError = QStringLiteral("HTTP_STATUS_ERROR");
const QString kAddressError = QStringLiteral("SERVICE_ADDRESS_ERROR");
// Like the client codes above it, this one has the form that readableMessage recognises: capitals
// with at least one underscore. A new code needs that form too, or a message beginning with it
// cannot be split into code and text again.
const QString kStopped = QStringLiteral("REQUEST_STOPPED");

// The context is fixed here and the text reaches translate() as a variable, which Qt's lupdate
// cannot collect. Callers therefore wrap their literal in QT_TRANSLATE_NOOP with the same context;
// a bare literal would stay untranslated.
QString trClient(const char* text) { return QCoreApplication::translate("TB::NAVOnlineCommunicator", text); }

struct SharedConfiguration
{
    QMutex mutex;
    NAVOnlineConfiguration configuration;
};

SharedConfiguration& shared()
{
    // Built at the first call, and C++ makes that construction thread-safe, so the start-up order
    // of source files does not matter. The mutex inside must be held for each use of the
    // configuration.
    static SharedConfiguration instance;
    return instance;
}

template <class Leaf>
Leaf leaf(const QString& text)
{
    Leaf element;
    element.setValue(text);
    return element;
}

// The algorithm is only written down beside the value; no hashing happens here. The caller passes
// a value already hashed with the algorithm it names.
template <class Crypto>
Crypto digest(const QString& value, const QString& algorithm)
{
    Crypto element;
    element.setValue(value);
    element.setCryptoType(algorithm);
    return element;
}

// Each submission carries exactly one operation.
NAVBASE::InvoiceIndexType firstIndex()
{
    NAVBASE::InvoiceIndexType index;
    index.setValue(1);
    return index;
}

// Reads an answer from a document parsed before; the binding reports a document that does not
// fit by throwing its exception.
bool read(XML::BaseXMLType& object, const QDomDocument& document, QString& message)
{
    // The binding throws a pointer, so the handler must catch a pointer and delete it once the
    // text is copied out; a catch by reference would let the exception pass.
    try {
        object.fromDomElement(document.documentElement());
        return true;
    } catch (QXmlParseException* e) {
        message = e->message();
        delete e;
        return false;
    }
}

// An answer's bytes into a document, through the reader's bounds (size, depth, no DTD, long
// lists cut short: omitted counts what was left out of them).
bool parseAnswer(const QByteArray& bytes, QDomDocument& document, qint64& omitted, QString& message)
{
    try {
        document = XML::parseDocumentBytes(bytes, XML::answerLists(), omitted);
        return true;
    } catch (QXmlParseException* e) {
        // Same ownership as in read(): the exception arrives by pointer and is freed here after
        // its text is taken.
        message = e->message();
        delete e;
        return false;
    }
}

// Whether the bytes begin as a web page does (a proxy's or a portal's page in place of the answer).
bool isWebPage(const QByteArray& bytes)
{
    // Skips a UTF-8 byte order mark and leading white space, then compares 14 bytes in lower case,
    // which is the length of "<!doctype html".
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size() && QChar::isSpace(uchar(bytes.at(start))))
        ++start;
    const QByteArray head = bytes.mid(start, 14).toLower();
    return head.startsWith("<!doctype html") || head.startsWith("<html");
}

bool isBlankAnswer(const QByteArray& bytes)
{
    // all_of is true for an empty range, so a body of no bytes counts as blank too.
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return QChar::isSpace(uchar(c)); });
}

QString notInServiceForm()
{
    return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "it is not in the form of the service's answers"));
}

// What a person reads of an answer that cannot be read (parsed: it is XML). The reader's own
// words, which say where and why in its terms, go to the logs.
QString unreadableAnswer(const QByteArray& bytes, bool parsed)
{
    // The order matters: a blank body would also fail as XML, and a web page would fall under the
    // more general sentence. What parsed and still lands at the end is well-formed XML of some
    // other form.
    if (isBlankAnswer(bytes))
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "it is empty"));
    if (!parsed && isWebPage(bytes))
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "it is a web page, not an answer of the service"));
    if (!parsed)
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "it is not an XML document that the program can read"));
    return notInServiceForm();
}

// What an HTTP status says, in words.
QString httpStatusMeaning(int status)
{
    switch (status) {
    case 400:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the request is faulty"));
    case 401:
    case 403:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "access denied"));
    case 404:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                          "there is no such service at this address: check the address in the settings"));
    case 408:
    case 504:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "a server on the way waited too long"));
    case 413:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the request is too large"));
    case 429:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "too many requests: try again later"));
    case 502:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "a server on the way got no valid answer"));
    case 503:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the service is unavailable: try again later"));
    // Statuses below 400 do not arrive here, since transportFailure answers them first. So 505 is
    // worded as an error of the server, and 405 as a request that was not taken.
    default:
        return status >= 500 ? trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "an error of the server"))
                             : trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the request was not taken"));
    }
}

QString stoppedText()
{
    return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                      "The request was stopped before the tax authority's online service answered."));
}

// At most four significant digits in the default locale's format: 60000 ms gives 60 and 1500 ms
// gives 1.5, with a decimal comma where the locale has one.
QString secondsText(int ms) { return QLocale().toString(ms / 1000.0, 'g', 4); }

// The validation messages of an error answer say what was wrong: its message tells how many there
// are and the first ones, so that whoever reads the message reads them too.
void appendValidationMessages(NAVCOMMON::BasicResponseType& answer, qint64 omitted)
{
    // Only a general error answer carries these messages; another response type is left unchanged.
    // The summary is appended to the answer in place, so a second call on the same answer would
    // add it twice.
    const auto* general = dynamic_cast<const NAVAPI::GeneralErrorResponseType*>(&answer);
    if (!general || general->technicalValidationMessages().isEmpty())
        return;
    const auto& messages = general->technicalValidationMessages();
    constexpr int kShown = 3;
    constexpr int kShownLength = 200;
    QStringList shown;
    for (qsizetype i = 0; i < messages.size() && i < kShown; ++i)
        shown << ProcessingState::describe(messages.at(i)).left(kShownLength);
    // The reader may have cut a long list short, so the total adds the omitted entries to those
    // present. With 5 messages read and 10 omitted, the total is 15 and three are shown, which
    // gives "15 validation messages, 12 of them not shown".
    const qint64 total = messages.size() + omitted;
    const QLocale locale;
    QString summary;
    if (total == 1)
        summary = QCoreApplication::translate("TB::NAVOnlineCommunicator", "Validation message: %1").arg(shown.first());
    else if (total == shown.size())
        summary = QCoreApplication::translate("TB::NAVOnlineCommunicator", "%1 validation messages: %2")
                      .arg(locale.toString(total), shown.join(QStringLiteral("; ")));
    else
        summary = QCoreApplication::translate("TB::NAVOnlineCommunicator", "%1 validation messages, %2 of them not shown: %3")
                      .arg(locale.toString(total), locale.toString(total - shown.size()), shown.join(QStringLiteral("; ")));
    // The result is copied, changed and set back. The service's own message stays in front and the
    // summary follows after " - "; without a message the summary stands alone.
    NAVCOMMON::BasicResultType result = answer.result();
    QString text = result.message().value().trimmed();
    if (!text.isEmpty())
        text += QStringLiteral(" - ");
    result.setMessage(leaf<NAVCOMMON::Message>(text + summary));
    answer.setResult(result);
}

} // namespace

// Both pointers are kept, so the settings and the network client given here must outlive the
// object's use of them. With a null source, config() falls back to the program's settings; with a
// null network, post makes a client at the first request. The log file's name is fixed here, from
// the day of construction.
NAVOnlineCommunicator::NAVOnlineCommunicator(const Settings* source, HttpClient* network)
    : QObject(nullptr), source(source), client(network), logFileName(httpLogFileName())
{
}

const Settings& NAVOnlineCommunicator::config() const { return source ? *source : settings; }

NAVOnlineCommunicator::~NAVOnlineCommunicator() = default;

void NAVOnlineCommunicator::setConfiguration(const NAVOnlineConfiguration& configuration)
{
    // Replaces the configuration for all communicator objects at once, because they share the one
    // instance. Limits that a running request has already read stay as they were for that request.
    QMutexLocker lock(&shared().mutex);
    shared().configuration = configuration;
}

NAVOnlineConfiguration NAVOnlineCommunicator::configuration()
{
    // Returns a copy made under the lock, so callers can read its fields without holding the
    // mutex. Handing out a reference instead would let a reader see a configuration while it is
    // being replaced.
    QMutexLocker lock(&shared().mutex);
    return shared().configuration;
}

bool NAVOnlineCommunicator::isProductionMode() { return isProductionMode(configuration().testMode); }

bool NAVOnlineCommunicator::isProductionMode(bool testMode)
{
    // Test mode wins over the date. Without it the production service is chosen from the first day
    // of 2021 by the program's clock, and the test service before that day.
    if (testMode)
        return false;
    return currentDateTime().date() >= QDate(2021, 1, 1);
}

QString NAVOnlineCommunicator::baseUrl() { return serviceUrl(QString()); }

QString NAVOnlineCommunicator::currentService()
{
    return isProductionMode() ? NAVOnlineInvoice::serviceProduction : NAVOnlineInvoice::serviceTest;
}

QString NAVOnlineCommunicator::serviceUrl(const QString& service)
{
    const NAVOnlineConfiguration config = configuration();
    // An empty name means the service in force now. A name other than the production one leads to
    // the test root, so an unknown name does not reach production.
    const QString chosen = service.isEmpty() ? currentService() : service;
    QString root = chosen == NAVOnlineInvoice::serviceProduction ? config.productionRoot : config.testRoot;
    // operationUrl appends its path directly, so the root has to end in a slash.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

bool NAVOnlineCommunicator::isTestService(const QString& service)
{
    // An empty name is resolved as in serviceUrl, so credentials and address are chosen by the
    // same rule.
    return (service.isEmpty() ? currentService() : service) == NAVOnlineInvoice::serviceTest;
}

QString NAVOnlineCommunicator::technicalUser() const
{
    return config().reportingCredential(isTestService(service()), Settings::CredentialPart::TechnicalUser).trimmed();
}

QUrl NAVOnlineCommunicator::operationUrl(const QString& path) const
{
    QString root = endpointRoot.isEmpty() ? serviceUrl(serviceName) : endpointRoot;
    // A root that is no HTTPS address yields an empty URL. post refuses that as not valid, so the
    // error surfaces there with its explanation and nothing is sent.
    if (!isServiceRoot(root))
        return QUrl();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // The parts join to the root, "invoiceService/v3" and a path that brings its own leading
    // slash, such as "/tokenExchange".
    return QUrl(root + kServicePath + path, QUrl::TolerantMode);
}

QString NAVOnlineCommunicator::resultErrorText(const NAVCOMMON::BasicResponseType& answer)
{
    // Gives the raw form "CODE: message", which readableMessage can split again. Besides OK, a
    // refusal with neither code nor message also gives an empty text; post relies on that to
    // notice a refusal that says nothing and to put a reason in its place.
    const NAVCOMMON::BasicResultType result = answer.result();
    if (result.funcCode().value() == kOk)
        return QString();
    const QString code = result.errorCode().value().trimmed();
    const QString message = result.message().value().trimmed();
    if (!code.isEmpty() && !message.isEmpty())
        return code + QStringLiteral(": ") + message;
    return code.isEmpty() ? message : code;
}

QString NAVOnlineCommunicator::errorText(const NAVCOMMON::BasicResponseType& answer)
{
    // The same test for OK as in resultErrorText, but the text is worded for a person by the
    // overload below.
    const NAVCOMMON::BasicResultType result = answer.result();
    if (result.funcCode().value() == kOk)
        return QString();
    return errorText(result.errorCode().value(), result.message().value());
}

bool NAVOnlineCommunicator::isClientCode(const QString& errorCode)
{
    // The program's own codes, as against the service's. errorText shows the message of such a
    // code without the code itself, apart from the network and parse codes, which get a sentence
    // in front. A code left out of this list would be taken for the service's and printed in
    // brackets.
    static const QStringList codes{kNetworkError,
                                   kParseError,
                                   kAnswerTimeout,
                                   kHttpStatusError,
                                   kAddressError,
                                   kStopped,
                                   QStringLiteral("COMPANY_TAXNUMBER_ERROR"),
                                   QStringLiteral("STORED_SECRET_ERROR"),
                                   QStringLiteral("EXCHANGE_TOKEN_ERROR"),
                                   QStringLiteral("MISSING_CREDENTIALS"),
                                   QStringLiteral("TAXNUMBER_PARSE_ERROR"),
                                   QStringLiteral("INVALID_TAXNUMBER"),
                                   QStringLiteral("INVOICE_NOT_FOUND"),
                                   QStringLiteral("ROW_CHANGED"),
                                   QStringLiteral("DATABASE_ERROR"),
                                   QStringLiteral("ACCESS_REFUSED")};
    return codes.contains(errorCode.trimmed());
}

bool NAVOnlineCommunicator::isTransportCode(const QString& errorCode)
{
    // Only failures on the way count: no connection, a time limit or an HTTP status. An answer
    // that came but cannot be read, a refused address and a stop are client codes, yet not
    // transport codes.
    const QString code = errorCode.trimmed();
    return code == kNetworkError || code == kAnswerTimeout || code == kHttpStatusError;
}

bool NAVOnlineCommunicator::isServiceRoot(const QString& text)
{
    // StrictMode makes a malformed address invalid instead of repairing it. Scheme and host are
    // tested as well, because a relative address can be valid with neither.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString NAVOnlineCommunicator::serviceRootRefusedText()
{
    return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                      "The address of the tax authority's service must be an absolute HTTPS address!"));
}

QString NAVOnlineCommunicator::errorText(const QString& errorCode, const QString& message)
{
    const QString code = errorCode.trimmed();
    const QString detail = message.trimmed();
    // Ends the sentence with one full stop: the detail "it is empty" gives "...: it is empty.",
    // and a detail that already ends in a full stop gets no second one. detail is captured by
    // reference, so the lambda must not be kept beyond this function.
    const auto sentence = [&detail](const char* text) {
        const QString start = QCoreApplication::translate("TB::NAVOnlineCommunicator", text);
        if (detail.isEmpty())
            return start + QLatin1Char('.');
        return start + QStringLiteral(": ") + detail + (detail.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    };
    // A refusal that names no error code carries the function code in its place.
    if (code.isEmpty() || code == QLatin1String("ERROR") || code == QLatin1String("WARN"))
        return sentence(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "The tax authority's online service refused the request"));
    // The program's own codes say nothing to a person: the sentence says what happened.
    if (code == kNetworkError)
        return sentence(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "The tax authority's online service cannot be reached"));
    if (code == kParseError)
        return sentence(
            QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "The answer of the tax authority's online service cannot be read"));
    // These messages are whole explanations, so they stand as they are. The network and parse
    // codes have to be handled before this test, since they are client codes too, but their
    // messages are fragments such as "it is empty" that make no sense alone.
    if (isClientCode(code))
        return detail;
    // The service's own code follows its message, for whoever helps the user.
    const QString text =
        detail.isEmpty()
            ? sentence(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "The tax authority's online service refused the request"))
            : detail;
    // For example, the code INVALID_REQUEST with the message "Bad data" gives "Bad data
    // (INVALID_REQUEST)".
    return text + QStringLiteral(" (") + code + QLatin1Char(')');
}

bool NAVOnlineCommunicator::isTaxpayerId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{8}$"));
    return pattern.match(text).hasMatch();
}

QString NAVOnlineCommunicator::readableMessage(const QString& stored)
{
    // Takes apart what resultErrorText put together. A code needs an underscore unless it is ERROR
    // or WARN, so an ordinary sentence is returned untouched. The dot matches line breaks as well,
    // since a message may run over several lines. "ANSWER_TIMEOUT: too slow" splits into the code
    // and "too slow", and as this is a client code, errorText returns just "too slow".
    static const QRegularExpression coded(QStringLiteral("^([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+|ERROR|WARN)(?:: (.*))?$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = coded.match(stored.trimmed());
    return match.hasMatch() ? errorText(match.captured(1), match.captured(2)) : stored;
}

QString NAVOnlineCommunicator::maskSecrets(const QString& xml)
{
    // Text without a tag holds no secret element, so the conversion to bytes and back is spared.
    if (!xml.contains(QLatin1Char('<')))
        return xml;
    return QString::fromUtf8(maskSecretBytes(xml.toUtf8()));
}

namespace {

bool isNameByte(char c)
{
    // Bytes above 127 count as name characters, so a name in UTF-8 is not broken in the middle of
    // a character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' ||
           c == ':' || (c & 0x80);
}

// The local name of the tag whose name starts at from, and where the name ends.
QByteArrayView localName(const QByteArray& xml, qsizetype from, qsizetype& end)
{
    // The result is a view into xml and lives only as long as those bytes. The prefix is cut at
    // the last colon: "ns2:passwordHash" gives "passwordHash", so the prefix that a document
    // happens to use does not matter. end points behind the whole name, prefix included. A closing
    // tag or a comment gives an empty name, since '/' and '!' are no name bytes.
    end = from;
    while (end < xml.size() && isNameByte(xml.at(end)))
        ++end;
    const QByteArrayView name(xml.constData() + from, end - from);
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

bool isSecret(QByteArrayView name)
{
    // Names are compared exactly, case included. A new element that carries a secret has to be
    // added here, because the log, the debug output and the storable answers all go through this
    // list.
    return name == "passwordHash" || name == "requestSignature" || name == "exchangeToken" || name == "encodedExchangeToken";
}

} // namespace

QByteArray NAVOnlineCommunicator::maskSecretBytes(const QByteArray& xml)
{
    // A scan rather than a pattern: a request carries the invoice in one long text, passed over at
    // the speed of a byte search.
    QByteArray masked;
    // copied marks how far xml has gone into masked. It moves only when a secret is masked, so the
    // untouched stretch between two secrets is appended in one piece.
    qsizetype copied = 0;
    for (qsizetype open = xml.indexOf('<'); open >= 0; open = xml.indexOf('<', open + 1)) {
        qsizetype nameEnd = 0;
        const QByteArrayView name = localName(xml, open + 1, nameEnd);
        if (!isSecret(name) || nameEnd >= xml.size())
            continue;
        // After the name only '>' or white space before attributes is accepted. An empty element
        // such as "<exchangeToken/>" drops out here, as it has no content.
        const char after = xml.at(nameEnd);
        if (after != '>' && after != ' ' && after != '\t' && after != '\n' && after != '\r')
            continue;
        const qsizetype startEnd = xml.indexOf('>', nameEnd);
        // An empty element with attributes, which ends in "/>", holds no text to mask either.
        if (startEnd < 0 || xml.at(startEnd - 1) == '/')
            continue;
        // The first closing tag of the same local name ends the secret.
        qsizetype close = startEnd;
        qsizetype closeEnd = -1;
        // Closing tags of other elements are stepped over, so nested content is masked with the
        // rest. White space before the final '>' is accepted, as XML permits it there.
        while ((close = xml.indexOf("</", close)) >= 0) {
            qsizetype closeNameEnd = 0;
            if (localName(xml, close + 2, closeNameEnd) == name) {
                qsizetype i = closeNameEnd;
                while (i < xml.size() && (xml.at(i) == ' ' || xml.at(i) == '\t' || xml.at(i) == '\n' || xml.at(i) == '\r'))
                    ++i;
                if (i < xml.size() && xml.at(i) == '>') {
                    closeEnd = i;
                    break;
                }
            }
            close += 2;
        }
        if (closeEnd < 0)
            continue;
        // Keeps the start tag with its attributes and replaces only the content, by a fixed number
        // of stars that does not show its length. From "<passwordHash>AB12</passwordHash>" the 14
        // bytes of the start tag are copied, then the stars; copied then points at "</", so the
        // closing tag comes along with the next piece.
        masked.append(xml.constData() + copied, startEnd + 1 - copied);
        masked.append("********");
        copied = close;
        // The search resumes behind the closing tag, so the masked content is not scanned again.
        open = closeEnd;
    }
    // Nothing was masked, so the input itself goes back; with Qt's implicit sharing that does not
    // copy the bytes of a large request.
    if (copied == 0)
        return xml;
    masked.append(xml.constData() + copied, xml.size() - copied);
    return masked;
}

QString NAVOnlineCommunicator::newRequestId()
{
    // Id128 gives 32 hexadecimal digits without dashes or braces; the first 27 after "RID" make an
    // id of 30 characters. A new one is drawn for each header, which postSubmission counts on when
    // it judges a repeated id.
    return QStringLiteral("RID") + QUuid::createUuid().toString(QUuid::Id128).left(27).toUpper();
}

QString NAVOnlineCommunicator::electronicInvoiceHash(const QByteArray& invoiceData)
{
    // Hashes the raw bytes of the invoice, not their Base64 form, and writes the 64 bytes of the
    // digest as 128 capital hexadecimal digits.
    return QString::fromLatin1(QCryptographicHash::hash(invoiceData, QCryptographicHash::Sha3_512).toHex().toUpper());
}

QString NAVOnlineCommunicator::storableText(XML::BaseXMLType& answer)
{
    QString text;
    answer.saveToString(&text, false);
    return maskSecrets(text);
}

void NAVOnlineCommunicator::setError(NAVCOMMON::BasicResponseType& answer, const QString& errorCode, const QString& message)
{
    // Starts from an empty result, so nothing of an earlier one is left in it. The function code
    // becomes ERROR whatever the error code is, which makes resultErrorText and errorText treat
    // the answer as a failure from here on.
    NAVCOMMON::BasicResultType result;
    result.setFuncCode(leaf<NAVCOMMON::FunctionCodeType>(QStringLiteral("ERROR")));
    result.setErrorCode(leaf<NAVCOMMON::ErrorCode>(errorCode));
    result.setMessage(leaf<NAVCOMMON::Message>(message));
    answer.setResult(result);
}

QString NAVOnlineCommunicator::httpLogFileName()
{
    // The log shows what the company exchanged with the authority: its owner alone reads it.
    const QString folder = Settings::getSettingsDir() + QStringLiteral("logs/");
    // mkdir makes this one folder and no parents, so the settings folder has to exist by now.
    // makePrivate runs on each call, also for a folder that was there before.
    if (!QDir().exists(folder))
        QDir().mkdir(folder);
    makePrivate(folder);
    return folder + QStringLiteral("NAV_HTTP_") + currentDateTime().date().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

void NAVOnlineCommunicator::writeLog(QTextStream* stream, const QString& text)
{
    // With logging off the stream is null and the call does nothing, so post can write its log
    // lines without asking each time. endl flushes the line into the file, and the direct writes
    // of the bodies depend on that for their order.
    if (!stream)
        return;
    *stream << text << Qt::endl;
}

bool NAVOnlineCommunicator::sendPost(const QUrl& url, const QString& requestXml, QString& answerXml,
                                     NAVCOMMON::BasicResponseType& errorAnswer)
{
    QByteArray answerBytes;
    QDomDocument answerDocument;
    // The document that post parsed is dropped here; this variant hands out the text alone. The
    // text is set on failure too, so the caller can see whatever arrived.
    const bool ok = post(url, requestXml, answerBytes, answerDocument, errorAnswer);
    answerXml = QString::fromUtf8(answerBytes);
    return ok;
}

void NAVOnlineCommunicator::stop()
{
    // Set before the running request is asked to end, so a stop that falls between two requests
    // counts as well: the next post sees the flag and sends nothing. A submission takes two
    // requests, the token exchange and the invoice or annulment itself.
    stopped = true;
    if (posting && client)
        client->stop();
}

QString NAVOnlineCommunicator::transportFailure(const HttpAnswer& reply, const QUrl& url, int transferTimeoutMs, int deadlineMs,
                                                QString& errorCode) const
{
    // Preset for the two time-limit cases, which are tested first: an answer may stop after its
    // head has arrived, and then its status, even 200, says nothing about the failure. The later
    // cases overwrite the code.
    errorCode = kAnswerTimeout;
    // The inactivity limit runs from the last data that moved; the head of an answer that
    // trickles in moves none, so a silence is never claimed, only that no answer came.
    if (reply.deadlinePassed)
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "The tax authority's online service was too slow: its "
                                                                       "answer did not arrive in full within %1 seconds."))
            .arg(secondsText(deadlineMs));
    if (reply.networkError == NetworkError::OperationCanceled)
        return (reply.hasStatus ? trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                             "The tax authority's online service was too slow: its answer "
                                                             "stopped, and nothing more of it arrived for %1 seconds."))
                                : trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                             "The tax authority's online service was too slow: no answer "
                                                             "arrived within %1 seconds after the request was sent.")))
            .arg(secondsText(transferTimeoutMs));
    // A failure with status 200 passes this block and goes on to the network errors: the head
    // arrived in order and the transfer broke afterwards.
    if (reply.hasStatus && reply.httpStatus != 200) {
        errorCode = kHttpStatusError;
        // httpStatusMeaning has no fitting words for statuses below 400, such as a redirect or a
        // success without content, so these get a sentence that gives only the number.
        if (reply.httpStatus < 400)
            return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                              "The tax authority's online service answered with HTTP status %1 instead of "
                                              "an answer of the service."))
                .arg(reply.httpStatus);
        // A server error may come after the request was taken: it is not called a refusal.
        return (reply.httpStatus >= 500
                    ? trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                 "The tax authority's online service failed with HTTP status %1 (%2)."))
                    : trClient(
                          QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                            "The tax authority's online service refused the request with HTTP status %1 (%2).")))
            .arg(QString::number(reply.httpStatus), httpStatusMeaning(reply.httpStatus));
    }
    // Not reached: the reason in words, naming the server the settings point at.
    errorCode = kNetworkError;
    // The messages from here on are fragments without a full stop: errorText puts its "cannot be
    // reached" sentence and a colon before them. The messages above are whole sentences and are
    // shown alone.
    const QString host = url.host();
    switch (reply.networkError) {
    case NetworkError::ConnectionRefused:
        // port(443) yields 443, the HTTPS default, when the address names no port.
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the server %1 refused the connection on port %2"))
            .arg(host)
            .arg(url.port(443));
    case NetworkError::HostNotFound:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the server name %1 is not found")).arg(host);
    case NetworkError::RemoteHostClosed:
    case NetworkError::ContentReSend:
        // The status tells the two cases apart: with one the answer had begun, without one not
        // even its first line was received.
        return reply.hasStatus ? trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                            "the server %1 closed the connection before its whole answer "
                                                            "arrived"))
                                     .arg(host)
                               : trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                            "the server %1 closed the connection without an answer"))
                                     .arg(host);
    case NetworkError::Timeout:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the connection to the server %1 timed out")).arg(host);
    case NetworkError::SslHandshakeFailed:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                          "no secure connection could be made with the server %1: its certificate is not "
                                          "trusted, or it does not speak HTTPS"))
            .arg(host);
    case NetworkError::InsecureRedirect:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                          "the server %1 sent the request on to an address that is not HTTPS, which was "
                                          "not followed"))
            .arg(host);
    case NetworkError::TooManyRedirects:
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the server %1 sent the request on too many times"))
            .arg(host);
    default:
        // Takes the proxy errors as one range, which holds only while their values stand together
        // between these two.
        if (reply.networkError >= NetworkError::ProxyConnectionRefused && reply.networkError <= NetworkError::UnknownProxy)
            return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                              "the proxy server of this computer refused or failed the connection"));
        return trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "the connection to the server %1 failed")).arg(host);
    }
}

// Returns true only for status 200 with a readable answer whose function code is OK, and only then
// does answerDocument hold the answer. Otherwise errorAnswer carries a code and a reason. delivery
// tells how far the request got: NotSent before the network was used, NotDelivered when no byte
// left, NoAnswer when bytes left and no answer came, UnreadableAnswer when what came is no answer
// of the service, and ServiceAnswer when the service itself spoke.
bool NAVOnlineCommunicator::post(const QUrl& url, const QString& requestXml, QByteArray& answerBytes,
                                 QDomDocument& answerDocument, NAVCOMMON::BasicResponseType& errorAnswer)
{
    qDebug() << "NAVOnlineCommunicator::sendPost";
    // What an earlier call left in the outputs is cleared first, so a refusal before sending hands
    // back nothing stale.
    answerDocument = QDomDocument();
    answerBytes.clear();
    delivery = Delivery::NotSent;
    // The request carries the company's access (login, password hash, signature): it goes out
    // over HTTPS or not at all.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qWarning() << "NAVOnlineCommunicator: not sent to an address that is not HTTPS";
        // The message names the settings field of the service in use, so the user is led to the
        // address that was refused.
        const bool test = isTestService(service());
        setError(errorAnswer, kAddressError,
                 serviceRootRefusedText() + QLatin1Char(' ') +
                     (test ? trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                        "The address of the test service is set in Settings, tab \"NAV Online "
                                                        "Invoice\", field \"Test endpoint\"."))
                           : trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                        "The address of the production service is set in Settings, tab \"NAV "
                                                        "Online Invoice\", field \"Production endpoint\"."))));
        return false;
    }
    // delivery stays NotSent, so a submission stopped at this point counts as failed and not as
    // unknown.
    if (stopped) {
        setError(errorAnswer, kStopped, stoppedText());
        return false;
    }
    QFile logFile(logFileName);
    std::unique_ptr<QTextStream> log;
    if (config().isLoggingAllowed()) {
        // Asked before open, because opening creates the file; only a new one has its access
        // narrowed. If the file cannot be opened, log stays null and the request goes out without
        // being logged.
        const bool existed = logFile.exists();
        if (logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            if (!existed)
                makePrivate(logFileName);
            log = std::make_unique<QTextStream>(&logFile);
            log->setEncoding(QStringConverter::Utf8);
        }
    }
    // Taken once and written both at the request and at its response, so the two can be paired in
    // the log. In the response line it is therefore the time of sending, not of the answer.
    const QString stamp = currentDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    writeLog(log.get(), QStringLiteral("\n"));
    writeLog(log.get(), QStringLiteral("\n"));
    writeLog(log.get(), QStringLiteral("*** New Request - ") + stamp + QStringLiteral(" ***"));

    HttpPost request;
    request.url = url;
    request.headers = {{"Content-Type", "application/xml"}, {"accept", "application/xml"}};
    // A time limit of the caller shortens both waits below.
    const qint64 left = timeLimit.isForever() ? std::numeric_limits<qint64>::max() : qMax<qint64>(1, timeLimit.remainingTime());
    // With 60000 ms configured and 5000 ms left to the caller, the wait is 5000 ms. Without a
    // limit of the caller, left is the largest qint64 and the configured value wins. A limit that
    // has already passed counts as 1 ms, not as zero.
    request.transferTimeoutMs = int(qMin<qint64>(configuration().transferTimeout, left));
    writeLog(log.get(), QStringLiteral("Headers:"));
    for (const auto& [name, value] : request.headers)
        writeLog(log.get(), QStringLiteral("\t") + QString::fromLatin1(name) + QLatin1Char('=') + QString::fromLatin1(value));
    // The bytes posted are the bytes logged: encoded once, masked on the bytes.
    request.body = requestXml.toUtf8();
    writeLog(log.get(), QStringLiteral("Data:"));
    if (log) {
        // Written past the text stream straight into the file, as the body is already in bytes. It
        // lands in the right place because the writeLog before it flushed the stream.
        logFile.write(maskSecretBytes(request.body.trimmed()));
        logFile.write("\n");
    }
    writeLog(log.get(), QStringLiteral("\n"));

    // An answer larger than the reader accepts is refused before it is read.
    const qint64 maxAnswerBytes = XML::readerLimits().maxCharacters;
    // A body within this many bytes cannot hold more characters than the reader allows, since
    // UTF-8 takes at least one byte for each.
    request.maxAnswerBytes = maxAnswerBytes;
    // The inactivity limit never ends an answer that trickles in: the deadline does.
    const int deadlineMs = int(qMin<qint64>(configuration().requestDeadline, left));
    // The deadline covers the whole exchange, the transfer timeout only a pause in it. Both values
    // also go to transportFailure, whose sentences name the limit that ran out.
    request.deadlineMs = deadlineMs;
    HttpAnswer reply;
    QString unavailable;
    if (!client) {
        // Made at the first request, so that an object that never posts never loads the network.
        ownClient = newHttpClient(&unavailable);
        // ownClient keeps the object and client only points at it, while a client given to the
        // constructor is used without being owned. The one made here stays for later requests.
        client = ownClient.get();
    }
    if (client) {
        // True only while the call runs, which is how stop() knows that there is a request to end.
        posting = true;
        reply = client->post(request);
        posting = false;
    } else {
        // Without a network the reply is filled in by hand and takes the path of a failed
        // connection below, so the caller gets an ordinary error answer.
        reply.networkError = NetworkError::UnknownNetwork;
        reply.errorText = unavailable;
    }
    // Adds up over the requests, so a submission counts the wait for its token exchange too.
    waited += reply.waitedNs;

    writeLog(log.get(), QStringLiteral("-->> Response - ") + stamp + QStringLiteral(" <<---"));
    // Kept as bytes: a text of a big answer would cost twice its size again.
    answerBytes = reply.body;
    reply.body.clear();
    const bool tooLarge = reply.tooLarge;
    networkError = reply.networkError;

    // The transport's own words, for the logs.
    QString transportText = reply.errorText;
    const int httpStatus = reply.httpStatus;
    if (reply.hasStatus)
        transportText += QStringLiteral(" - HTTP Status: ") + QString::number(httpStatus);
    if (reply.hasReason)
        transportText += QStringLiteral(" - HTTP Description: ") + reply.reasonPhrase;
    if (transportText.isEmpty())
        transportText = QString::number(networkError);

    bool ok = false;
    QString message;
    qint64 omitted = 0;
    // A stop and an oversized answer are settled first, so the branches below, which parse the
    // body, do not see them.
    if (reply.stopped) {
        // Bytes already sent mean that the service may have the request although the user stopped
        // waiting. A stopped submission can therefore end as unknown and not just as failed.
        delivery = reply.bytesSent > 0 ? Delivery::NoAnswer : Delivery::NotDelivered;
        setError(errorAnswer, kStopped, stoppedText());
        writeLog(log.get(), QStringLiteral("Status: ERROR = stopped by the user"));
    } else if (tooLarge) {
        // The service answered, but with more than can be read: what it said is not known.
        delivery = Delivery::UnreadableAnswer;
        setError(errorAnswer, kParseError,
                 trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator", "it is larger than %1 bytes, so it was not read"))
                     .arg(maxAnswerBytes));
        writeLog(log.get(),
                 QStringLiteral("Status: PARSE_ERROR = larger than %1 bytes (%2)").arg(maxAnswerBytes).arg(transportText));
    } else if (networkError != NetworkError::None || httpStatus != 200) {
        // An empty body (no connection, TLS failure, time-out) is no error document either.
        if (!parseAnswer(answerBytes, answerDocument, omitted, message) || !read(errorAnswer, answerDocument, message)) {
            // A status means that something answered, though not readably. Without one the count
            // of sent bytes decides: with none the service cannot have the request, with some it
            // may. postSubmission draws its outcome from this difference.
            if (reply.hasStatus)
                delivery = Delivery::UnreadableAnswer;
            else
                delivery = reply.bytesSent > 0 ? Delivery::NoAnswer : Delivery::NotDelivered;
            QString errorCode;
            const QString said = transportFailure(reply, url, request.transferTimeoutMs, deadlineMs, errorCode);
            setError(errorAnswer, errorCode, said);
            writeLog(log.get(), QStringLiteral("Status: ERROR = ") + transportText);
        } else {
            // The body could be read as an error answer although the transport reported a failure
            // or another status. Its own words take precedence, and those of transportFailure fill
            // in only where it has none.
            delivery = Delivery::ServiceAnswer;
            appendValidationMessages(errorAnswer, omitted);
            NAVCOMMON::BasicResultType result = errorAnswer.result();
            QString errorCode;
            const QString said = transportFailure(reply, url, request.transferTimeoutMs, deadlineMs, errorCode);
            // The service's refusal without words of its own: what the transport says of it.
            if (result.funcCode().value() != kOk && result.message().value().isEmpty()) {
                result.setMessage(leaf<NAVCOMMON::Message>(said));
                errorAnswer.setResult(result);
            }
            // A failure must carry a reason even when the error document claims success.
            if (resultErrorText(errorAnswer).isEmpty())
                setError(errorAnswer, errorCode, said);
            result = errorAnswer.result();
            writeLog(log.get(), QStringLiteral("Status: functionCode=%1, errorCode=%2, Message=%3")
                                    .arg(result.funcCode().value(), result.errorCode().value(), result.message().value()));
        }
    } else {
        // An answer that is no XML at all (an HTML page of a proxy) or has no result block is no
        // answer of the service. It is parsed once, by the bounded reader; the caller reads its
        // answer object from the same document.
        NAVAPI::BasicOnlineInvoiceResponseType generic;
        // message doubles as the failure flag: it stays empty when the bytes parsed, the generic
        // answer could be read and a function code was there. XML of another kind that happens to
        // read without an exception is caught by the missing function code.
        const bool parsed = parseAnswer(answerBytes, answerDocument, omitted, message);
        if (parsed && read(generic, answerDocument, message) && !generic.result().funcCode().isSet())
            message = QStringLiteral("The answer has no result.");
        if (!message.isEmpty()) {
            delivery = Delivery::UnreadableAnswer;
            setError(errorAnswer, kParseError, unreadableAnswer(answerBytes, parsed));
            qWarning().noquote() << QStringLiteral("NAVOnlineCommunicator: the answer cannot be read: %1").arg(message);
            writeLog(log.get(), QStringLiteral("Status: PARSE_ERROR = ") + message);
        } else if (generic.result().funcCode().value() == kOk) {
            delivery = Delivery::ServiceAnswer;
            writeLog(log.get(), QStringLiteral("Status: OK"));
            ok = true;
        } else {
            delivery = Delivery::ServiceAnswer;
            // The caller shows the error answer's text, so the refusal goes there, with the
            // validation messages of an error document.
            QString unread;
            // The element has to match before the document is read as an error answer. A refusal
            // in the form of an ordinary response still gives its result block, which generic
            // already holds.
            if (!errorAnswer.matchesElement(answerDocument.documentElement()) || !read(errorAnswer, answerDocument, unread))
                errorAnswer.setResult(generic.result());
            appendValidationMessages(errorAnswer, omitted);
            // A refusal without a code or words: the function code stands for it.
            if (resultErrorText(errorAnswer).isEmpty())
                setError(errorAnswer, generic.result().funcCode().value(), QString());
            writeLog(log.get(), QStringLiteral("Status: ") + generic.result().errorCode().value() + QStringLiteral(" = ") +
                                    generic.result().message().value());
        }
    }
    writeLog(log.get(), QStringLiteral("Response:"));
    if (log) {
        // Masked like the request, since the answer to a token exchange carries the encoded token.
        logFile.write(maskSecretBytes(answerBytes));
        logFile.write("\n");
    }
    // A document that was parsed but holds a refusal must not reach the caller as an answer.
    // answerBytes keeps what arrived in either case.
    if (!ok)
        answerDocument = QDomDocument();
    // The stream has to go before the file is closed, because its destructor still writes what it
    // has buffered.
    log.reset();
    logFile.close();
    return ok;
}

NAVCOMMON::BasicHeaderType NAVOnlineCommunicator::buildBasicHeader()
{
    NAVCOMMON::BasicHeaderType header;
    header.setRequestId(leaf<NAVCOMMON::RequestId>(newRequestId()));
    NAVCOMMON::Timestamp timestamp;
    // One clock reading serves the header and, through buildUserHeader, the signature.
    timestamp.setDateTime(currentDateTime());
    header.setTimestamp(timestamp);
    return header;
}

NAVCOMMON::UserHeaderType NAVOnlineCommunicator::buildUserHeader(const NAVCOMMON::BasicHeaderType& header, const QString& login,
                                                                 const QString& password, const QString& signingKey,
                                                                 const QString& taxNumber, const QStringList& operations,
                                                                 const QStringList& data)
{
    // operations and data must be the very strings that later go into the request, since the
    // signature covers them. The password goes out only as its SHA-512 digest, and the signing key
    // enters the signature without being placed in the header.
    NAVCOMMON::UserHeaderType user;
    user.setLogin(leaf<NAVCOMMON::Login>(login));
    user.setPasswordHash(digest<NAVCOMMON::PasswordHash>(NAVCOMMON::sha512Hex(password), QStringLiteral("SHA-512")));
    user.setTaxNumber(leaf<NAVCOMMON::TaxNumber>(taxNumber));
    // Signed over what the header holds, so the signature matches the request as sent.
    const QString signature = NAVCOMMON::calculateRequestSignature(header.requestId().value(), header.timestamp().dateTime(),
                                                                   signingKey, operations, data);
    user.setRequestSignature(digest<NAVCOMMON::RequestSignature>(signature, QStringLiteral("SHA3-512")));
    return user;
}

bool NAVOnlineCommunicator::fillEnvelope(NAVAPI::BasicOnlineInvoiceRequestType& request, const QString& login,
                                         const QString& password, const QString& signingKey,
                                         NAVAPI::GeneralErrorResponseType& errorAnswer, const QStringList& operations,
                                         const QStringList& data)
{
    QString taxNumber = companyTaxNumber;
    if (!companyTaxNumberGiven) {
        // The settings' mutex guards only the reading of the tax number and is released at the end
        // of this block, before the number is checked or a message built. A tax number given to
        // the object itself takes the place of the stored one.
        QMutexLocker lock(&config().mutex());
        taxNumber = config().taxNumber;
    }
    // The user block takes exactly eight digits: anything else is refused before it is sent.
    const QString taxpayerId = Settings::getTaxpayerId(taxNumber);
    // A code of its own: the tax number asked about is not the one at fault.
    if (!isTaxpayerId(taxpayerId)) {
        setError(errorAnswer, QStringLiteral("COMPANY_TAXNUMBER_ERROR"),
                 QCoreApplication::translate("TB::NAVOnlineCommunicator",
                                             "The company's tax number \"%1\" does not begin with an eight-digit "
                                             "taxpayer id, so nothing can be sent to the tax authority. Correct it in "
                                             "Settings, tab \"Company details\", field \"Tax number\".")
                     .arg(taxNumber));
        return false;
    }
    // The same header object goes into the request and into the signature. Building a second one
    // would draw another id and time, and the signature would no longer match what is sent.
    const NAVCOMMON::BasicHeaderType header = buildBasicHeader();
    request.setHeader(header);
    request.setUser(buildUserHeader(header, login, password, signingKey, taxpayerId, operations, data));
    return true;
}

QString NAVOnlineCommunicator::credential(Settings::CredentialPart part) const
{
    return config().reportingCredential(isTestService(service()), part);
}

bool NAVOnlineCommunicator::credentialsUsable(NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // Runs before an envelope is filled from the settings, so missing or unreadable access data is
    // told to the user without a request going out. The unreadable case is tested first and has a
    // code of its own, so it is not reported as access that was never entered.
    const bool test = isTestService(service());
    // A stored secret that cannot be read here would go out empty and be refused.
    if (const QString problem = config().reportingCredentialError(test); !problem.isEmpty()) {
        setError(errorAnswer, QStringLiteral("STORED_SECRET_ERROR"), problem);
        return false;
    }
    if (!config().reportingCredentialsComplete(test)) {
        setError(errorAnswer, QStringLiteral("MISSING_CREDENTIALS"),
                 test ? QCoreApplication::translate("TB::NAVOnlineCommunicator",
                                                    "The access to the tax authority's test service is not set: its "
                                                    "technical user, the user's password and the XML signing and "
                                                    "exchange keys are entered in Settings, tab \"NAV Online Invoice\", "
                                                    "column \"Test service\".")
                      : QCoreApplication::translate("TB::NAVOnlineCommunicator",
                                                    "The access to the tax authority's production service is not set: "
                                                    "its technical user, the user's password and the XML signing and "
                                                    "exchange keys are entered in Settings, tab \"NAV Online Invoice\", "
                                                    "column \"Production service\"."));
        return false;
    }
    return true;
}

bool NAVOnlineCommunicator::fillEnvelopeWithSettings(NAVAPI::BasicOnlineInvoiceRequestType& request,
                                                     NAVAPI::GeneralErrorResponseType& errorAnswer, const QStringList& operations,
                                                     const QStringList& data)
{
    using Part = Settings::CredentialPart;
    if (!credentialsUsable(errorAnswer))
        return false;
    // The login is trimmed, while the password and the signing key are passed as stored: dropping
    // a blank that belongs to them would change the hash or the signature.
    return fillEnvelope(request, credential(Part::TechnicalUser).trimmed(), credential(Part::Password),
                        credential(Part::SigningKey), errorAnswer, operations, data);
}

bool NAVOnlineCommunicator::readAnswer(const QDomDocument& document, XML::BaseXMLType& answer,
                                       NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // Tries the expected type, then the error type, then falls back to a parse error of the
    // client's own. The second step counts only if it yields a text, so errorAnswer has something
    // to say whenever this returns false. The log gets the reader's words on the first attempt, as
    // that is the form the caller wanted.
    QString message;
    if (read(answer, document, message))
        return true;
    QString ignored;
    if (!read(errorAnswer, document, ignored) || resultErrorText(errorAnswer).isEmpty()) {
        qWarning().noquote() << QStringLiteral("NAVOnlineCommunicator: the answer cannot be read: %1").arg(message);
        setError(errorAnswer, kParseError, notInServiceForm());
    }
    return false;
}

bool NAVOnlineCommunicator::postAndRead(const QString& path, XML::BaseXMLType& request, XML::BaseXMLType& answer,
                                        NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // The way of the queries and of the token exchange. A failure of post already sits in
    // errorAnswer and is passed on as it is. Submissions go through postSubmission instead,
    // because they must also tell whether the service may have acted on the request.
    QString requestText;
    request.saveToString(&requestText, true);
    QByteArray answerBytes;
    QDomDocument answerDocument;
    if (!post(operationUrl(path), requestText, answerBytes, answerDocument, errorAnswer))
        return false;
    return readAnswer(answerDocument, answer, errorAnswer);
}

bool NAVOnlineCommunicator::tokenExchange(NAVAPI::TokenExchangeResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                                          const QString& login, const QString& password, const QString& signingKey)
{
    // No operation or data is given, so the defaults of fillEnvelope apply. The answer brings the
    // token in enciphered form, which decryptAES opens.
    NAVAPI::TokenExchangeRequest request;
    if (!fillEnvelope(request, login, password, signingKey, errorAnswer))
        return false;
    return postAndRead(QStringLiteral("/tokenExchange"), request, answer, errorAnswer);
}

bool NAVOnlineCommunicator::tokenExchangeWithSettings(NAVAPI::TokenExchangeResponse& answer,
                                                      NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    using Part = Settings::CredentialPart;
    // tokenExchange uses whatever strings it is given, so the check of the stored ones has to
    // happen here.
    if (!credentialsUsable(errorAnswer))
        return false;
    return tokenExchange(answer, errorAnswer, credential(Part::TechnicalUser).trimmed(), credential(Part::Password),
                         credential(Part::SigningKey));
}

bool NAVOnlineCommunicator::checkAccess(NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    using Part = Settings::CredentialPart;
    if (!credentialsUsable(errorAnswer))
        return false;
    return checkAccess(credential(Part::TechnicalUser).trimmed(), credential(Part::Password), credential(Part::SigningKey),
                       credential(Part::ExchangeKey), errorAnswer);
}

bool NAVOnlineCommunicator::checkAccess(const QString& login, const QString& password, const QString& signingKey,
                                        const QString& exchangeKey, NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // A token exchange submits no invoice, which makes it fit as a trial: the service judges the
    // login, password, signing key and tax number, and the returned token then tests the exchange
    // key on this side, as that key is not sent. With a blank exchange key the second part is
    // skipped and the result rests on the exchange alone.
    NAVAPI::TokenExchangeResponse token;
    if (!tokenExchange(token, errorAnswer, login, password, signingKey))
        return false;
    // The exchange key is checked on the token: a submission needs it deciphered.
    if (!exchangeKey.trimmed().isEmpty() &&
        decryptAES(token.encodedExchangeToken().value().trimmed(), exchangeKey.trimmed()).trimmed().isEmpty()) {
        setError(errorAnswer, QStringLiteral("EXCHANGE_TOKEN_ERROR"), exchangeKeyRefusedText());
        return false;
    }
    return true;
}

QString NAVOnlineCommunicator::exchangeKeyRefusedText()
{
    return QCoreApplication::translate("TB::NAVOnlineCommunicator",
                                       "The exchange token cannot be deciphered with the exchange key. Check the "
                                       "exchange key of the technical user in the settings.");
}

QString NAVOnlineCommunicator::decryptAES(const QString& encodedToken, const QString& key)
{
    qDebug() << "decryptAES";
    // The token arrives as Base64 of the enciphered blocks. A short key, input that is not made of
    // whole blocks and bytes that are no text all come back as an empty string, which is the sign
    // of failure that callers test.
    const QString token = ExchangeTokenCipher::exchangeToken(QByteArray::fromBase64(encodedToken.toUtf8()), key.toUtf8());
    if (token.isEmpty())
        qWarning() << "decryptAES: the exchange token cannot be deciphered with the exchange key";
    return token;
}

QString NAVOnlineCommunicator::encryptAES(const QString& text, const QString& key)
{
    qDebug() << "encryptAES";
    QByteArray cipher;
    // The reverse of decryptAES for plain text of up to 48 characters: the padding is added here
    // and dropped there.
    if (!ExchangeTokenCipher::encrypt(text.toUtf8(), key.toUtf8(), cipher))
        return QString();
    return QString::fromLatin1(cipher.toBase64());
}

// The text goes through UTF-8 both here and in decodeBase64, so accented letters come back as they
// were.
QString NAVOnlineCommunicator::encodeBase64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

QString NAVOnlineCommunicator::decodeBase64(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
}

// The shared first half of both submissions. It fills the envelope, signed over operation and
// data, then deciphers the token and places it in the request; the list of operations is left to
// the caller. When it returns false, the submission itself has not been posted. As a template
// defined in this file, it can be used only where this definition is visible.
template <class Request>
bool NAVOnlineCommunicator::prepareSubmission(Request& request, const NAVAPI::TokenExchangeResponse& tokenAnswer,
                                              const QString& operation, const QString& data,
                                              NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // The token exchange went through post as well and left its own value in delivery, such as
    // ServiceAnswer. After this reset a failure before posting reads as a submission that was not
    // sent.
    submissionOutcome = SubmissionOutcome::Failed;
    delivery = Delivery::NotSent;
    if (!fillEnvelopeWithSettings(request, errorAnswer, {operation}, {data}))
        return false;
    // The first 48 characters, with or without a padding block after them.
    const QString exchangeToken = decryptAES(tokenAnswer.encodedExchangeToken().value().trimmed(),
                                             credential(Settings::CredentialPart::ExchangeKey).trimmed());
    if (exchangeToken.trimmed().isEmpty()) {
        // A request without its token is refused for certain: say why instead of sending it.
        setError(errorAnswer, QStringLiteral("EXCHANGE_TOKEN_ERROR"), exchangeKeyRefusedText());
        return false;
    }
    request.setExchangeToken(leaf<NAVAPI::ExchangeToken>(exchangeToken));
    return true;
}

bool NAVOnlineCommunicator::postSubmission(const QString& path, XML::BaseXMLType& request,
                                           NAVAPI::TransactionResponseType& answer, NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // submissionOutcome is set on each way out of this method. Accepted needs a transaction id,
    // Unknown means that the service may hold the submission, and Failed means that it was refused
    // or not delivered.
    QString requestText;
    request.saveToString(&requestText, true);
    // The level is asked first, so the masking of a large request is spared when debug output is
    // off.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled())
        qDebug().noquote() << maskSecrets(requestText);
    QByteArray answerBytes;
    QDomDocument answerDocument;
    if (post(operationUrl(path), requestText, answerBytes, answerDocument, errorAnswer)) {
        if (QLoggingCategory::defaultCategory()->isDebugEnabled())
            qDebug().noquote() << QString::fromUtf8(maskSecretBytes(answerBytes));
        // post has already seen the function code OK, so the service took the request even though
        // its answer does not fit the expected type: the outcome is Unknown, not Failed.
        if (!readAnswer(answerDocument, answer, errorAnswer)) {
            qWarning().noquote() << QStringLiteral("NAVOnlineCommunicator: the answer of %1 cannot be read: %2")
                                        .arg(path, errorAnswer.result().message().value());
            submissionOutcome = SubmissionOutcome::Unknown;
            return false;
        }
        // The transaction id is what queryTransactionStatus needs, so a submission without one
        // could not be followed up and is not reported as accepted.
        if (answer.transactionId().value().trimmed().isEmpty()) {
            setError(errorAnswer, kParseError,
                     trClient(QT_TRANSLATE_NOOP("TB::NAVOnlineCommunicator",
                                                "the service took the request, but its answer holds no transaction id")));
            submissionOutcome = SubmissionOutcome::Unknown;
            return false;
        }
        submissionOutcome = SubmissionOutcome::Accepted;
        return true;
    }
    // post has failed here, and delivery says whether the service may have seen the request all
    // the same.
    switch (delivery) {
    case Delivery::ServiceAnswer:
        // Request ids are never reused, so a repeated one means the network layer sent this very
        // request again after its connection closed unanswered: the first copy may have arrived.
        submissionOutcome = errorAnswer.result().errorCode().value() == QLatin1String("REQUEST_ID_NOT_UNIQUE")
                                ? SubmissionOutcome::Unknown
                                : SubmissionOutcome::Failed;
        break;
    // Bytes went out or something answered, but nothing tells what the service did with the
    // request. Calling this Failed would invite a second submission of the same invoice.
    case Delivery::NoAnswer:
    case Delivery::UnreadableAnswer:
        submissionOutcome = SubmissionOutcome::Unknown;
        break;
    // No byte of the request left, so the service has nothing of it.
    case Delivery::NotSent:
    case Delivery::NotDelivered:
        submissionOutcome = SubmissionOutcome::Failed;
        break;
    }
    return false;
}

bool NAVOnlineCommunicator::manageInvoice(const NAVAPI::TokenExchangeResponse& token, NAVAPI::ManageInvoiceResponse& answer,
                                          NAVAPI::GeneralErrorResponseType& errorAnswer, const QByteArray& invoiceData,
                                          const QString& operation, bool electronicInvoice, QString& invoiceHash)
{
    // One string serves for the signature and for the invoice data element. If the two were
    // encoded separately and differed, even by a line break, the signature would no longer cover
    // what is sent.
    const QString data = QString::fromLatin1(invoiceData.toBase64());
    // Set before the first step that can fail, so the caller has the hash even when nothing is
    // sent.
    invoiceHash = electronicInvoiceHash(invoiceData);
    NAVAPI::ManageInvoiceRequest request;
    if (!prepareSubmission(request, token, operation, data, errorAnswer))
        return false;
    NAVAPI::InvoiceOperationType item;
    item.setIndex(firstIndex());
    item.setInvoiceOperation(leaf<NAVAPI::ManageInvoiceOperationType>(operation));
    item.setInvoiceData(leaf<NAVAPI::InvoiceData>(data));
    // The hash enters the request only for an electronic invoice; otherwise it is just handed back
    // to the caller.
    if (electronicInvoice)
        item.setElectronicInvoiceHash(digest<NAVAPI::ElectronicInvoiceHash>(invoiceHash, QStringLiteral("SHA3-512")));
    XML::BaseNodeList<NAVAPI::InvoiceOperationType> items;
    items.append(item);
    NAVAPI::InvoiceOperationListType list;
    list.setInvoiceOperations(items);
    request.setInvoiceOperations(list);
    return postSubmission(QStringLiteral("/manageInvoice"), request, answer, errorAnswer);
}

bool NAVOnlineCommunicator::manageAnnulment(const NAVAPI::TokenExchangeResponse& token, NAVAPI::ManageAnnulmentResponse& answer,
                                            NAVAPI::GeneralErrorResponseType& errorAnswer, const QByteArray& annulmentData)
{
    const QString data = QString::fromLatin1(annulmentData.toBase64());
    NAVAPI::ManageAnnulmentRequestType request;
    // The operation signed here and the one set on the item below must stay the same.
    if (!prepareSubmission(request, token, kAnnul, data, errorAnswer))
        return false;
    NAVAPI::AnnulmentOperationType item;
    item.setIndex(firstIndex());
    item.setAnnulmentOperation(leaf<NAVAPI::ManageAnnulmentOperationType>(kAnnul));
    item.setInvoiceAnnulment(leaf<NAVAPI::InvoiceAnnulment>(data));
    NAVAPI::AnnulmentOperationListType list;
    list.append(item);
    request.setAnnulmentOperations(list);
    return postSubmission(QStringLiteral("/manageAnnulment"), request, answer, errorAnswer);
}

void NAVOnlineCommunicator::describe(SubmissionResult& result, NAVAPI::TransactionResponseType& answer,
                                     NAVAPI::GeneralErrorResponseType& errorAnswer) const
{
    // Reads the state that the submission left in the object, so it has to follow directly, before
    // another submission changes it. An accepted result carries the transaction id and the answer;
    // another one carries the error as its code, as a sentence for the user, as the bare message
    // and as XML.
    result.outcome = submissionOutcome;
    if (submissionOutcome == SubmissionOutcome::Accepted) {
        result.transactionId = answer.transactionId().value().trimmed();
        result.answerXml = storableText(answer);
        return;
    }
    result.errorCode = errorAnswer.result().errorCode().value();
    // The messages are masked like the XML, because a service's message could quote part of a
    // request.
    result.message = maskSecrets(errorText(errorAnswer));
    result.serviceMessage = maskSecrets(errorAnswer.result().message().value());
    result.answerXml = storableText(errorAnswer);
}

SubmissionResult NAVOnlineCommunicator::submitInvoice(const QByteArray& invoiceData, const QString& operation,
                                                      bool electronicInvoice)
{
    SubmissionResult result;
    // Computed here so that the result has it even when the token exchange fails and manageInvoice
    // is not reached. Otherwise manageInvoice writes the same value again.
    result.invoiceHash = electronicInvoiceHash(invoiceData);
    NAVAPI::TokenExchangeResponse token;
    NAVAPI::ManageInvoiceResponse answer;
    NAVAPI::GeneralErrorResponseType errorAnswer;
    // Without a token nothing was submitted, however the exchange ended.
    submissionOutcome = SubmissionOutcome::Failed;
    // The return value of manageInvoice is not needed: submissionOutcome and errorAnswer hold what
    // describe reports.
    if (tokenExchangeWithSettings(token, errorAnswer))
        manageInvoice(token, answer, errorAnswer, invoiceData, operation, electronicInvoice, result.invoiceHash);
    describe(result, answer, errorAnswer);
    return result;
}

SubmissionResult NAVOnlineCommunicator::submitAnnulment(const QByteArray& annulmentData)
{
    SubmissionResult result;
    NAVAPI::TokenExchangeResponse token;
    NAVAPI::ManageAnnulmentResponse answer;
    NAVAPI::GeneralErrorResponseType errorAnswer;
    // If the token exchange fails, manageAnnulment is not called and cannot set the outcome;
    // without this line describe would report that of an earlier submission.
    submissionOutcome = SubmissionOutcome::Failed;
    if (tokenExchangeWithSettings(token, errorAnswer))
        manageAnnulment(token, answer, errorAnswer, annulmentData);
    describe(result, answer, errorAnswer);
    return result;
}

bool NAVOnlineCommunicator::queryTransactionStatus(NAVAPI::QueryTransactionStatusResponse& answer,
                                                   NAVAPI::GeneralErrorResponseType& errorAnswer, const QString& transactionId)
{
    NAVAPI::QueryTransactionStatusRequestType request;
    // A query passes no operation or data to the envelope and leaves submissionOutcome as it is.
    if (!fillEnvelopeWithSettings(request, errorAnswer))
        return false;
    request.setTransactionId(leaf<NAVAPI::TransactionId>(transactionId));
    NAVAPI::ReturnOriginalRequest returnOriginal;
    // Asks for the processing result without the original request in it, which keeps the answer
    // small.
    returnOriginal.setValue(false);
    request.setReturnOriginalRequest(returnOriginal);
    return postAndRead(QStringLiteral("/queryTransactionStatus"), request, answer, errorAnswer);
}

bool NAVOnlineCommunicator::queryInvoiceData(NAVAPI::QueryInvoiceDataResponseType& answer,
                                             NAVAPI::GeneralErrorResponseType& errorAnswer, const QString& invoiceNumber)
{
    NAVAPI::QueryInvoiceDataRequestType request;
    if (!fillEnvelopeWithSettings(request, errorAnswer))
        return false;
    NAVAPI::InvoiceNumberQueryType query;
    query.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(invoiceNumber));
    // Outbound limits the query to invoices that the company issued, as against those it received.
    query.setInvoiceDirection(leaf<NAVAPI::InvoiceDirectionType>(NAVAPI::InvoiceDirection::Outbound));
    request.setInvoiceNumberQuery(query);
    return postAndRead(QStringLiteral("/queryInvoiceData"), request, answer, errorAnswer);
}

bool NAVOnlineCommunicator::queryTaxpayer(NAVAPI::QueryTaxpayerResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                                          const QString& taxNumber)
{
    QStringList parts;
    // The number is taken apart before anything is sent. One that does not parse ends here with a
    // code different from COMPANY_TAXNUMBER_ERROR, which concerns the company that asks and not
    // the one asked about.
    if (!NAVBASE::TaxNumberType::setFromString(taxNumber, parts)) {
        setError(errorAnswer, QStringLiteral("TAXNUMBER_PARSE_ERROR"),
                 QObject::tr("Invalid taxnumber") + QStringLiteral(": ") + taxNumber);
        return false;
    }
    NAVAPI::QueryTaxpayerRequest request;
    if (!fillEnvelopeWithSettings(request, errorAnswer))
        return false;
    // Only the first part goes out, since the query takes the short form of the tax number.
    request.setTaxNumber(leaf<NAVAPI::ShortTaxNumberType>(parts.first()));
    if (!postAndRead(QStringLiteral("/queryTaxpayer"), request, answer, errorAnswer))
        return false;
    // A validity flag that is absent from the answer counts as not valid. The exchange itself
    // succeeded at this point, so the false result gets INVALID_TAXNUMBER, by which a caller can
    // tell a tax number that does not exist from a request that failed.
    const bool valid = answer.taxpayerValidity().isSet() && answer.taxpayerValidity().boolValue();
    if (!valid)
        setError(errorAnswer, QStringLiteral("INVALID_TAXNUMBER"),
                 QObject::tr("This Hungarian tax-number does not exist:\n\n ") + taxNumber + QLatin1Char('!'));
    return valid;
}

} // namespace TB
