// Times how the tax authority client reads big answers: a status answer whose result carries 10,
// 1,000, 5,000 or 10,000 notifications, served by a local HTTPS server in a thread of its own, read
// through queryTransactionStatus (post, checks, parse, binding of the first ones, the others
// counted). The bare baseline is Qt's DOM parse of the same bytes. Sizes alternate within each
// round; per size the median and the range (min - max) of the whole call, and per notification,
// are printed with the baseline's. First, each in a process of its own that has read nothing
// big (this program started again for it), the peak memory that one read adds: of the
// 5,000-notification answer, then of an error answer of about
// 31 MB with 150,000 validation messages (with the text the user reads of it); the local server's
// copy of the answer in its socket's buffer (the size of the answer) counts in; then of a status
// answer followed by a comment of 30 MB, and of one with a text of 30 MiB, or of as many
// characters as the reader takes, or a million empty elements, in an element of no schema (peak
// and time of the one call); then of the largest answers the service sends: the status answer of
// a batch of 100 invoices with 130 validation messages each, and the look-up of a 7 MB invoice.
// Then, in alternating rounds, those two through the client against the bare DOM parse, and the
// hostile documents through the reader as the client calls it against a bare stream read of the
// same bytes (to its end or first error; each baseline only in as many rounds as fit 2 s, the
// stream reader being far slower than the refusal on some of them), each refusal with the peak
// memory it adds (measured in a process of its own) against its goal of 50 ms and 60 MB. Last,
// in the same alternating rounds, a status answer followed by a comment of 2.1, 4.2 or 8.4 MB.
// Goals are printed beside their figures, OVER where a median is past one; the other figures
// are shown for comparison.
// Usage: taskset -c 2,3 bench_answers [--short] [rounds]
#include "NavFixtures.h"
#include "TestSupport.h"
#include "xml/DocumentReader.h"

#include "PeakMemory.h"
#include "ShortMode.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QXmlParseException>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// The answer of a status query with n notifications in its result.
QByteArray statusAnswer(int notifications)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<QueryTransactionStatusResponse xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" "
                     "xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\">\n"
                     "  <common:header><common:requestId>RID0001</common:requestId>"
                     "<common:timestamp>2026-12-14T10:00:00.000Z</common:timestamp>"
                     "<common:requestVersion>3.0</common:requestVersion><common:headerVersion>1.0</common:headerVersion>"
                     "</common:header>\n  <common:result><common:funcCode>OK</common:funcCode>\n    <common:notifications>\n";
    for (int i = 0; i < notifications; ++i)
        xml += "      <common:notification><common:notificationCode>NOTE_" + QByteArray::number(i) +
               "</common:notificationCode><common:notificationText>Értesítés száma " + QByteArray::number(i) +
               ": a számla feldolgozása folyamatban.</common:notificationText></common:notification>\n";
    xml += "    </common:notifications>\n  </common:result>\n"
           "  <software><softwareId>HU00000000-BENCH00</softwareId><softwareName>bench</softwareName>"
           "<softwareOperation>ONLINE_SERVICE</softwareOperation><softwareMainVersion>3.0</softwareMainVersion>"
           "<softwareDevName>bench</softwareDevName><softwareDevContact>bench@example.com</softwareDevContact></software>\n"
           "  <processingResults><processingResult><index>1</index><invoiceStatus>DONE</invoiceStatus>"
           "<compressedContentIndicator>false</compressedContentIndicator></processingResult>"
           "<originalRequestVersion>3.0</originalRequestVersion></processingResults>\n"
           "</QueryTransactionStatusResponse>\n";
    return xml;
}

// An error answer (GeneralErrorResponse) without a code or message of its own whose n technical
// validation messages say what was wrong: about 210 bytes each.
QByteArray errorAnswer(int messages)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<GeneralErrorResponse xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" "
        "xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\">\n"
        "  <common:header><common:requestId>RID0001</common:requestId>"
        "<common:timestamp>2026-12-14T10:00:00.000Z</common:timestamp>"
        "<common:requestVersion>3.0</common:requestVersion><common:headerVersion>1.0</common:headerVersion>"
        "</common:header>\n  <common:result><common:funcCode>ERROR</common:funcCode></common:result>\n"
        "  <software><softwareId>HU00000000-BENCH00</softwareId><softwareName>bench</softwareName>"
        "<softwareOperation>ONLINE_SERVICE</softwareOperation><softwareMainVersion>3.0</softwareMainVersion>"
        "<softwareDevName>bench</softwareDevName><softwareDevContact>bench@example.com</softwareDevContact></software>\n";
    xml.reserve(xml.size() + qsizetype(messages) * 212 + 64);
    for (int i = 0; i < messages; ++i)
        xml += "<technicalValidationMessages><common:validationResultCode>ERROR</common:validationResultCode>"
               "<common:message>line " +
               QByteArray::number(i + 1) +
               ": the element is not expected at this place</common:message></technicalValidationMessages>\n";
    xml += "</GeneralErrorResponse>\n";
    return xml;
}

// A status answer followed by a comment of that many bytes.
QByteArray commentedAnswer(qsizetype commentBytes) { return statusAnswer(10) + "<!--" + QByteArray(commentBytes, 'c') + "-->\n"; }

// A status answer with an element of no schema before its end, holding a text of that many bytes
// and that many empty elements.
QByteArray paddedAnswer(qsizetype textBytes, int elements)
{
    QByteArray xml = statusAnswer(10);
    const qsizetype end = xml.lastIndexOf("</");
    return xml.left(end) + "<p:padding xmlns:p=\"urn:padding\">" + QByteArray(textBytes, 't') +
           QByteArray("<p:e/>").repeated(elements) + "</p:padding>\n" + xml.mid(end);
}

// The client sends to HTTPS addresses alone: the local server shows a certificate for 127.0.0.1
// that openssl makes for this run in the folder, and the client trusts it as its CA.
bool makeCertificate(const QString& folder, QSslCertificate& certificate, QSslKey& key)
{
    const QString keyFile = folder + QStringLiteral("/server.key");
    const QString certificateFile = folder + QStringLiteral("/server.pem");
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), keyFile,
                   QStringLiteral("-out"), certificateFile});
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", openssl.readAll().constData());
        return false;
    }
    const QList<QSslCertificate> made = QSslCertificate::fromPath(certificateFile);
    QFile keyText(keyFile);
    if (made.isEmpty() || !keyText.open(QIODevice::ReadOnly))
        return false;
    certificate = made.first();
    key = QSslKey(&keyText, QSsl::Ec);
    if (key.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

// Takes connections encrypted with the certificate.
class TlsServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;
    QSslCertificate certificate;
    QSslKey key;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        socket->startServerEncryption();
        addPendingConnection(socket);
    }
};

// Answers every request with the current body, keeping connections alive.
class AnswerServer : public QObject
{
public:
    AnswerServer(const QSslCertificate& certificate, const QSslKey& key)
    {
        server.certificate = certificate;
        server.key = key;
    }
    void setBody(const QByteArray& value, int httpStatus = 200)
    {
        QMutexLocker lock(&mutex);
        body = value;
        status = httpStatus;
    }
    bool start()
    {
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto* pending = new QByteArray;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] { serve(socket, *pending); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, pending] {
                    delete pending;
                    socket->deleteLater();
                });
            }
        });
        return true;
    }
    quint16 port() const { return server.serverPort(); }

private:
    void serve(QTcpSocket* socket, QByteArray& pending)
    {
        pending += socket->readAll();
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : pending.left(end).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (pending.size() < end + 4 + length)
                return;
            pending.remove(0, end + 4 + length);
            QByteArray answer;
            int code = 200;
            {
                QMutexLocker lock(&mutex);
                answer = body;
                code = status;
            }
            socket->write("HTTP/1.1 " + QByteArray::number(code) + (code == 200 ? " OK" : " Bad Request") +
                          "\r\nContent-Type: application/xml;charset=UTF-8\r\nContent-Length: " +
                          QByteArray::number(answer.size()) + "\r\n\r\n");
            socket->write(answer);
        }
    }

    TlsServer server{this};
    QMutex mutex;
    QByteArray body;
    int status = 200;
};

struct Figures
{
    std::vector<double> clientMs;
    std::vector<double> bareMs;
};

double at(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// The client reads the first items of a long list and counts the others.
const int kReadAtMost = XML::answerLists().keep;

bool readThroughClient(int& notificationsRead, QString* refusal = nullptr)
{
    TB::NAVOnlineCommunicator communicator;
    NAVAPI::QueryTransactionStatusResponse answer;
    NAVAPI::GeneralErrorResponseType errorAnswer;
    if (!communicator.queryTransactionStatus(answer, errorAnswer, QStringLiteral("BENCH0000000001"))) {
        const QString text = TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
        if (refusal)
            *refusal = text;
        else
            std::fprintf(stderr, "refused: %s\n", qPrintable(text));
        return false;
    }
    notificationsRead = int(answer.result().notifications().size());
    return true;
}

// The largest answers the service sends, and what reading one whole shows.
struct LargestAnswer
{
    const char* name;
    QByteArray body;
    bool (*read)();
};

constexpr int kBatchResults = 100;
constexpr int kBatchMessages = 130;
constexpr qsizetype kInvoiceBytes = 7 * 1000 * 1000;

// Reads an answer through the client with query (asking about key); whole says that nothing of
// it was left out.
template <class Answer>
bool readWhole(bool (TB::NAVOnlineCommunicator::*query)(Answer&, NAVAPI::GeneralErrorResponseType&, const QString&),
               const QString& key, bool (*whole)(const Answer&))
{
    TB::NAVOnlineCommunicator communicator;
    Answer answer;
    NAVAPI::GeneralErrorResponseType errorAnswer;
    if ((communicator.*query)(answer, errorAnswer, key))
        return whole(answer);
    std::fprintf(stderr, "refused: %s\n", qPrintable(TB::NAVOnlineCommunicator::resultErrorText(errorAnswer)));
    return false;
}

// Every result of the batch with every message.
bool readBatchStatus()
{
    return readWhole<NAVAPI::QueryTransactionStatusResponse>(
        &TB::NAVOnlineCommunicator::queryTransactionStatus, QStringLiteral("BENCH0000000001"), [](const auto& answer) {
            const auto results = answer.processingResults().processingResult().items();
            return results.size() == kBatchResults && results.last().technicalValidationMessages().size() == kBatchMessages;
        });
}

// The invoice's data whole.
bool readLookUp()
{
    return readWhole<NAVAPI::QueryInvoiceDataResponseType>(
        &TB::NAVOnlineCommunicator::queryInvoiceData, QStringLiteral("BENCH/000001"), [](const auto& answer) {
            return answer.invoiceDataResult().invoiceData().value().size() == (kInvoiceBytes + 2) / 3 * 4;
        });
}

// The reader as the client calls it; true when it refused the document.
bool refusedByReader(const QByteArray& bytes)
{
    qint64 omitted = 0;
    try {
        XML::parseDocumentBytes(bytes, XML::answerLists(), omitted);
    } catch (QXmlParseException* e) {
        delete e;
        return true;
    }
    return false;
}

// The bare baseline of a refusal: the stream reader through the bytes, from a device as the
// reader reads them, to their end or its first error.
void bareStreamRead(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
}

// Documents made to cost a reader time or memory: each is refused.
std::vector<std::pair<const char*, QByteArray>> hostileDocuments()
{
    const auto answer = [](const QString& resultContent) { return NavFixtures::resultAnswer(resultContent).toUtf8(); };
    QString attributes;
    for (int i = 1; i <= 100000; ++i)
        attributes += QStringLiteral(" a%1=\"\"").arg(i);
    return {
        {"document type declaration", "<!DOCTYPE r [<!ENTITY a \"x\">]>" + answer("<common:funcCode>&a;</common:funcCode>")},
        {"entity amplification, 600 KB", NavFixtures::entityAmplification(600 * 1024).toUtf8()},
        {"external entity", "<!DOCTYPE r SYSTEM \"file:///etc/passwd\">" + answer(QString())},
        {"nested 100,000 deep", NavFixtures::deepNesting(100000).toUtf8()},
        {"100,000 attributes on one element", answer("<common:funcCode" + attributes + ">OK</common:funcCode>")},
        {"comment of 200 KB without its end",
         answer("<common:funcCode>OK</common:funcCode><!-- " + QString(200 * 1024, QLatin1Char('c')))},
        {"comment of 30 MB without its end",
         answer("<common:funcCode>OK</common:funcCode><!-- " + QString(30000000, QLatin1Char('c')))},
        {"CDATA section of 200 KB without its end", answer("<common:message><![CDATA[" + QString(200 * 1024, QLatin1Char('c')))},
        {"text one longer than the reader takes", paddedAnswer(XML::readerLimits().maxTextCharacters + 1, 0)},
        {"text of 30 MiB", paddedAnswer(30 * 1024 * 1024, 0)},
        {"a million empty elements", paddedAnswer(0, 1000000)},
    };
}

// The long markup read, or refused with a sentence.
std::vector<std::pair<const char*, QByteArray>> paddedAnswers()
{
    return {{"status answer + 30 MB comment", commentedAnswer(30000000)},
            {"status answer + 30 MiB text", paddedAnswer(30 * 1024 * 1024, 0)},
            {"status answer + text at the reader's limit", paddedAnswer(XML::readerLimits().maxTextCharacters, 0)},
            {"status answer + a million empty elements", paddedAnswer(0, 1000000)}};
}

// The largest answers the service sends, read whole.
std::vector<LargestAnswer> largestAnswers()
{
    QByteArray invoice = NavFixtures::largeInvoiceData(kInvoiceBytes);
    invoice.truncate(kInvoiceBytes);
    return {{"status of 100 invoices, 130 messages each", NavFixtures::batchStatusAnswer(kBatchResults, kBatchMessages),
             readBatchStatus},
            {"look-up of a 7 MB invoice", NavFixtures::lookUpAnswer(invoice, "BENCH00000000001"), readLookUp}};
}

// A refusal of a hostile document within these.
constexpr double hostileGoalMs = 50;
constexpr double hostileGoalMb = 60;

// The memory figures, each measured by this program started again for it alone: a process that
// has read nothing big before, so that what one read adds shows in its peak.
enum MemoryFigure {
    FiveThousand,
    ErrorAnswer400,
    ErrorAnswer200,
    FirstPadded,
    FirstLargest = FirstPadded + 4,
    FirstHostile = FirstLargest + 2
};

double grownMb(qint64 beforeKb) { return (PeakMemory::peakKb() - beforeKb) / 1024.0; }

// Measures one figure and prints its line (of a hostile document, its peak growth in MB alone).
int measureMemory(int which, AnswerServer& server)
{
    int read = 0;
    if (which == FiveThousand) {
        const QByteArray five = statusAnswer(5000);
        server.setBody(five);
        const qint64 before = PeakMemory::reset();
        if (!readThroughClient(read) || read != kReadAtMost)
            return 1;
        std::printf("5,000 notifications (%lld bytes): peak memory grew by %.1f MB\n", static_cast<long long>(five.size()),
                    grownMb(before));
        return 0;
    }
    if (which == ErrorAnswer400 || which == ErrorAnswer200) {
        // As the service sends it (HTTP 400) and as it came in the field (HTTP 200).
        const int httpStatus = which == ErrorAnswer400 ? 400 : 200;
        QByteArray huge = errorAnswer(150000);
        const long long hugeBytes = huge.size();
        server.setBody(huge, httpStatus);
        huge.clear();
        const qint64 before = PeakMemory::reset();
        QElapsedTimer timer;
        timer.start();
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::QueryTransactionStatusResponse answer;
        NAVAPI::GeneralErrorResponseType refusal;
        if (communicator.queryTransactionStatus(answer, refusal, QStringLiteral("BENCH0000000001")))
            return 1;
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("error answer with 150,000 validation messages (%lld bytes, HTTP %d): peak memory grew by %.1f MB, "
                    "%.0f ms\n",
                    hugeBytes, httpStatus, grownMb(before), ms);
        std::printf("  the user reads: %s\n", qPrintable(TB::NAVOnlineCommunicator::resultErrorText(refusal).left(400)));
        return 0;
    }
    if (which >= FirstPadded && which < FirstLargest) {
        const auto [name, body] = paddedAnswers().at(size_t(which - FirstPadded));
        server.setBody(body);
        const qint64 before = PeakMemory::reset();
        QElapsedTimer timer;
        timer.start();
        QString refusal;
        const bool answered = readThroughClient(read, &refusal);
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("%s (%lld bytes): %s, peak memory grew by %.1f MB, %.0f ms\n", name, static_cast<long long>(body.size()),
                    answered ? "read" : qPrintable(QStringLiteral("refused (%1)").arg(refusal.left(200))), grownMb(before), ms);
        return 0;
    }
    if (which >= FirstLargest && which < FirstHostile) {
        const LargestAnswer answer = largestAnswers().at(size_t(which - FirstLargest));
        server.setBody(answer.body);
        const qint64 before = PeakMemory::reset();
        QElapsedTimer timer;
        timer.start();
        if (!answer.read())
            return 1;
        std::printf("%s (%lld bytes): read, peak memory grew by %.1f MB, %.0f ms\n", answer.name,
                    static_cast<long long>(answer.body.size()), grownMb(before), timer.nsecsElapsed() / 1e6);
        return 0;
    }
    const auto hostile = hostileDocuments();
    if (which - FirstHostile >= int(hostile.size()))
        return 1;
    // The refusals write a critical line each.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.critical=false"));
    const QByteArray& bytes = hostile.at(size_t(which - FirstHostile)).second;
    const qint64 before = PeakMemory::reset();
    if (!refusedByReader(bytes))
        return 1;
    std::printf("%.1f\n", grownMb(before));
    return 0;
}

// The output of this program measuring one memory figure; empty after a line on what failed.
QByteArray measuredAlone(int which)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), QString::number(which)});
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the memory figure %d was not measured\n", which);
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

} // namespace

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList arguments = app.arguments();
    const int memoryFigure = arguments.size() > 2 && arguments.at(1) == QLatin1String("--memory") ? arguments.at(2).toInt() : -1;
    const int rounds = shortMode ? 1 : memoryFigure < 0 && argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    ScratchHome home;
    TB::settings.initPropertyCatalogue();
    TB::settings.taxNumber = QStringLiteral("12345678-2-41");
    // The access of the service the local server stands in for: the test service, as the client
    // is in test mode.
    using Part = TB::Settings::CredentialPart;
    TB::settings.setReportingCredential(true, Part::TechnicalUser, QStringLiteral("benchuser"));
    TB::settings.setReportingCredential(true, Part::Password, QStringLiteral("bench password"));
    TB::settings.setReportingCredential(true, Part::SigningKey, QStringLiteral("bench-signing-key"));
    TB::settings.setReportingCredential(true, Part::ExchangeKey, QStringLiteral("bench-exchange-k"));

    QSslCertificate certificate;
    QSslKey key;
    if (!makeCertificate(home.path(), certificate, key)) {
        std::fprintf(stderr, "no certificate for the local server (openssl)\n");
        return 1;
    }
    QThread serverThread;
    AnswerServer server(certificate, key);
    server.moveToThread(&serverThread);
    serverThread.start();
    const auto stopServer = qScopeGuard([&serverThread] {
        serverThread.quit();
        serverThread.wait();
    });
    bool listening = false;
    QMetaObject::invokeMethod(
        &server, [&] { listening = server.start(); }, Qt::BlockingQueuedConnection);
    if (!listening) {
        std::fprintf(stderr, "the local server does not listen\n");
        return 1;
    }
    TB::NAVOnlineConfiguration configuration;
    configuration.testMode = true;
    configuration.testRoot = QStringLiteral("https://127.0.0.1:%1/").arg(server.port());
    TB::NAVOnlineCommunicator::setConfiguration(configuration);
    if (memoryFigure >= 0)
        return measureMemory(memoryFigure, server);

    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average before: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    // Memory first, each figure in a process of its own.
    for (int which = FiveThousand; which < FirstHostile; ++which) {
        const QByteArray lines = measuredAlone(which);
        if (lines.isEmpty())
            return 1;
        std::fputs(lines.constData(), stdout);
    }
    const std::vector<std::pair<const char*, QByteArray>> hostile = hostileDocuments();
    std::vector<double> hostilePeakMb;
    for (size_t i = 0; i < hostile.size(); ++i) {
        const QByteArray figure = measuredAlone(FirstHostile + int(i));
        if (figure.isEmpty())
            return 1;
        hostilePeakMb.push_back(figure.trimmed().toDouble());
    }
    const std::vector<std::pair<const char*, QByteArray>> padded = paddedAnswers();
    const std::vector<LargestAnswer> largest = largestAnswers();
    // The refusals write a critical line each.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.critical=false"));
    int read = 0;

    const std::vector<int> sizes{10, 1000, 5000, 10000};
    std::map<int, QByteArray> bodies;
    for (int n : sizes)
        bodies[n] = statusAnswer(n);
    // Comments of 2.1, 4.2 and 8.4 MB after the answer, in hundreds of kB.
    const std::vector<int> commentSizes{21, 42, 84};
    std::map<int, QByteArray> commented;
    for (int n : commentSizes)
        commented[n] = commentedAnswer(qsizetype(n) * 100000);
    const QByteArray bareStatus = statusAnswer(10);
    std::map<int, Figures> figures;
    std::map<int, Figures> commentFigures;
    std::vector<Figures> largestFigures(largest.size());
    std::vector<Figures> hostileFigures(hostile.size());
    // The short mode leaves them out: the stream reader's first run through 100,000 attributes
    // alone takes most of a minute.
    const double bareBudgetMs = shortMode ? 0 : 2000;
    std::vector<double> bareSpentMs(hostile.size(), 0.0);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < largest.size(); ++i) {
            server.setBody(largest[i].body);
            QElapsedTimer timer;
            timer.start();
            if (!largest[i].read())
                return 1;
            largestFigures[i].clientMs.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            QDomDocument document;
            document.setContent(largest[i].body, true);
            largestFigures[i].bareMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        for (size_t i = 0; i < hostile.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            if (!refusedByReader(hostile[i].second))
                return 1;
            hostileFigures[i].clientMs.push_back(timer.nsecsElapsed() / 1e6);
            // The stream reader takes seconds where the refusal takes milliseconds (100,000
            // attributes): its runs stop once they have taken the budget.
            if (bareSpentMs[i] >= bareBudgetMs)
                continue;
            timer.restart();
            bareStreamRead(hostile[i].second);
            hostileFigures[i].bareMs.push_back(timer.nsecsElapsed() / 1e6);
            bareSpentMs[i] += hostileFigures[i].bareMs.back();
        }
        for (int n : commentSizes) {
            server.setBody(commented[n]);
            QElapsedTimer timer;
            timer.start();
            if (!readThroughClient(read) || read != 10)
                return 1;
            commentFigures[n].clientMs.push_back(timer.nsecsElapsed() / 1e6);
            server.setBody(bareStatus);
            timer.restart();
            if (!readThroughClient(read) || read != 10)
                return 1;
            commentFigures[n].bareMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Alternating: each round reads every size once, client and bare baseline in turn.
        for (int n : sizes) {
            server.setBody(bodies[n]);
            QElapsedTimer timer;
            timer.start();
            if (!readThroughClient(read) || read != std::min(n, kReadAtMost))
                return 1;
            figures[n].clientMs.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            QDomDocument document;
            document.setContent(bodies[n], true);
            figures[n].bareMs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::printf("%d rounds; median (min - max), milliseconds; per notification in microseconds\n", rounds);
    std::printf("%13s %10s | %28s %9s | %28s %9s\n", "notifications", "bytes", "client call", "per item", "bare DOM parse",
                "per item");
    for (int n : sizes) {
        const Figures& f = figures[n];
        std::printf("%13d %10lld | %8.2f (%8.2f - %8.2f) %9.2f | %8.2f (%8.2f - %8.2f) %9.2f\n", n,
                    static_cast<long long>(bodies[n].size()), at(f.clientMs, 0.5), at(f.clientMs, 0), at(f.clientMs, 1),
                    at(f.clientMs, 0.5) * 1000 / n, at(f.bareMs, 0.5), at(f.bareMs, 0), at(f.bareMs, 1),
                    at(f.bareMs, 0.5) * 1000 / n);
    }
    std::printf("status answer followed by a comment; the baseline reads the answer without it\n");
    std::printf("%13s %10s | %28s | %28s\n", "comment MB", "bytes", "client call", "client call without it");
    for (int n : commentSizes) {
        const Figures& f = commentFigures[n];
        std::printf("%13.1f %10lld | %8.2f (%8.2f - %8.2f) | %8.2f (%8.2f - %8.2f)\n", n / 10.0,
                    static_cast<long long>(commented[n].size()), at(f.clientMs, 0.5), at(f.clientMs, 0), at(f.clientMs, 1),
                    at(f.bareMs, 0.5), at(f.bareMs, 0), at(f.bareMs, 1));
    }
    std::printf("the largest answers the service sends, read whole; the baseline parses their bytes into a DOM\n");
    std::printf("%42s %10s | %28s | %28s\n", "answer", "bytes", "client call", "bare DOM parse");
    for (size_t i = 0; i < largest.size(); ++i) {
        const Figures& f = largestFigures[i];
        std::printf("%42s %10lld | %8.2f (%8.2f - %8.2f) | %8.2f (%8.2f - %8.2f)\n", largest[i].name,
                    static_cast<long long>(largest[i].body.size()), at(f.clientMs, 0.5), at(f.clientMs, 0), at(f.clientMs, 1),
                    at(f.bareMs, 0.5), at(f.bareMs, 0), at(f.bareMs, 1));
    }
    std::printf("hostile documents, refused by the reader as the client calls it (goal <= %.0f ms and <= %.0f MB); the "
                "baseline streams through them (runs of at most %.0f s each)\n",
                hostileGoalMs, hostileGoalMb, bareBudgetMs / 1000);
    std::printf("%38s %10s | %28s | %28s %5s | %7s\n", "document", "bytes", "refusal", "bare stream read", "runs", "peak MB");
    for (size_t i = 0; i < hostile.size(); ++i) {
        const Figures& f = hostileFigures[i];
        const bool within = at(f.clientMs, 0.5) <= hostileGoalMs && hostilePeakMb[i] <= hostileGoalMb;
        const QString bare =
            f.bareMs.empty() ? QStringLiteral("-")
                             : QString::asprintf("%8.2f (%8.2f - %8.2f)", at(f.bareMs, 0.5), at(f.bareMs, 0), at(f.bareMs, 1));
        std::printf("%38s %10lld | %8.2f (%8.2f - %8.2f) | %28s %5lld | %7.1f%s\n", hostile[i].first,
                    static_cast<long long>(hostile[i].second.size()), at(f.clientMs, 0.5), at(f.clientMs, 0), at(f.clientMs, 1),
                    qPrintable(bare), static_cast<long long>(f.bareMs.size()), hostilePeakMb[i], within ? "" : "  OVER");
    }
    const double per1000 = at(figures[1000].clientMs, 0.5) / 1000;
    const double per10000 = at(figures[10000].clientMs, 0.5) / 10000;
    const double growth = per10000 / per1000;
    std::printf("per notification, 10,000 against 1,000: %.2fx (goal <= 1.5: linear)%s\n", growth, growth <= 1.5 ? "" : "  OVER");
    if (getloadavg(load, 3) == 3)
        std::printf("load average after: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    return 0;
}
