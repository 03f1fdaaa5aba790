// Reads and writes official sample documents (or the subtrees the binding covers) through the
// binding classes, and prints the time per document beside libxml2's parse time of the same text.
// Usage: bench_xml [iterations]

#include "XmlTestUtil.h"
#include "nav/api/GeneralErrorResponseType.h"
#include "nav/api/ManageInvoiceRequest.h"
#include "nav/api/QueryTransactionStatusResponse.h"
#include "nav/data/InvoiceDataType.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct Case
{
    QString sample;  // below samples/, or an absolute path (the test fixtures)
    QString element; // local name of the subtree; empty for the whole document
    std::function<std::unique_ptr<XML::BaseXMLType>()> make;
};

// The hand-made answers of the tests.
QString fixture(const QString& fileName) { return QStringLiteral(TB_TEST_DATA_DIR "/nav/") + fileName; }

// The largest official invoices, the hand-made invoice that holds every element, then the
// requests and answers.
QList<Case> cases()
{
    auto make = [](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return [] { return std::unique_ptr<XML::BaseXMLType>(new T); };
    };
    QList<Case> list;
    const QFileInfoList invoices = QDir(XmlTestUtil::navPath(QStringLiteral("samples/data")))
                                       .entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Size);
    for (const QFileInfo& invoice : invoices.mid(0, 3))
        list.append({QStringLiteral("data/") + invoice.fileName(), QString(), make((NAVDATA::InvoiceDataType*)nullptr)});
    list.append({fixture(QStringLiteral("invoices/everything_normal.xml")), QString(), make((NAVDATA::InvoiceDataType*)nullptr)});
    return list +
           QList<Case>{
               {QStringLiteral("api/manageInvoice.xml"), QString(), make((NAVAPI::ManageInvoiceRequest*)nullptr)},
               {fixture(QStringLiteral("GeneralErrorResponse.xml")), QString(), make((NAVAPI::GeneralErrorResponseType*)nullptr)},
               {fixture(QStringLiteral("queryTransactionStatusResponse_full.xml")), QString(),
                make((NAVAPI::QueryTransactionStatusResponse*)nullptr)},
           };
}

// Microseconds per parse of text as xmllint reports it. xmllint times in whole milliseconds, so a
// small text is parsed as many copies inside one document, and --repeat parses it 100 times.
double xmllintMicroseconds(const QString& text)
{
    const QString xmllint = XmlTestUtil::xmllintPath();
    if (xmllint.isEmpty())
        return -1;
    QString body = text.trimmed();
    if (body.startsWith(QLatin1String("<?xml")))
        body = body.mid(body.indexOf(QLatin1String("?>")) + 2);
    const int copies = std::max(1, int(256 * 1024 / std::max<qsizetype>(1, body.size())));
    QByteArray document;
    if (copies == 1) {
        document = text.toUtf8();
    } else {
        document = "<bench>";
        const QByteArray copy = body.toUtf8();
        for (int i = 0; i < copies; ++i)
            document += copy;
        document += "</bench>";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write(document);
    file.close();
    // One run with --repeat is too short to time in whole milliseconds: take the best of several.
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.start(xmllint, {QStringLiteral("--timing"), QStringLiteral("--repeat"), QStringLiteral("--noout"), path});
        process.waitForFinished(60000);
        const QString output = QString::fromUtf8(process.readAllStandardError());
        static const QRegularExpression line(QStringLiteral("(\\d+) iterations took (\\d+) ms"));
        const QRegularExpressionMatch m = line.match(output);
        if (!m.hasMatch())
            continue;
        const double us = m.captured(2).toDouble() * 1000.0 / m.captured(1).toDouble() / copies;
        if (best < 0 || us < best)
            best = us;
    }
    return best;
}

template <class F>
double microsecondsPer(int iterations, F&& f)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        f();
    return timer.nsecsElapsed() / 1000.0 / iterations;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int iterations = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;

    // parse: Qt's namespace-aware DOM parse alone; read and write: the binding on a parsed DOM and
    // into text (writing is mostly QXmlStreamWriter); total: fromXml (with its markup check) and
    // saveToString as the program calls them; xmllint: libxml2's parse of the same text; read %:
    // the binding's reading against the total.
    std::printf("%-52s %8s %9s %9s %9s %9s %9s %7s %7s\n", "document", "bytes", "parse us", "read us", "write us", "total us",
                "xmllint", "ratio", "read %");
    for (const Case& c : cases()) {
        const QString file = XmlTestUtil::readText(
            QFileInfo(c.sample).isAbsolute() ? c.sample : XmlTestUtil::navPath(QStringLiteral("samples/") + c.sample));
        const QString text = c.element.isEmpty() ? file : XmlTestUtil::extractElement(file, c.element);
        if (text.isEmpty()) {
            std::printf("%s: not found\n", qPrintable(c.sample + QLatin1Char(' ') + c.element));
            continue;
        }
        QString out;
        // Round trip as the program does it: fromXml (parse and read) and saveToString.
        const double total = microsecondsPer(iterations, [&] {
            std::unique_ptr<XML::BaseXMLType> object = c.make();
            object->fromXml(text);
            object->saveToString(&out, true);
        });
        // The parts: the DOM parse alone, reading from a parsed DOM, writing.
        const double parse = microsecondsPer(iterations, [&] {
            QDomDocument document;
            document.setContent(text, true);
        });
        QDomDocument document;
        document.setContent(text, true);
        const double read = microsecondsPer(iterations, [&] {
            std::unique_ptr<XML::BaseXMLType> object = c.make();
            object->fromDomElement(document.documentElement());
        });
        std::unique_ptr<XML::BaseXMLType> filled = c.make();
        filled->fromDomElement(document.documentElement());
        const double write = microsecondsPer(iterations, [&] { filled->saveToString(&out, true); });
        const double xmllint = xmllintMicroseconds(text);
        const QString shown = QFileInfo(c.sample).isAbsolute() ? QFileInfo(c.sample).fileName() : c.sample;
        const QString name = shown + (c.element.isEmpty() ? QString() : QLatin1Char(' ') + c.element);
        std::printf("%-52s %8lld %9.1f %9.1f %9.1f %9.1f %9.1f %7.1f %7.1f\n", qPrintable(name),
                    static_cast<long long>(text.toUtf8().size()), parse, read, write, total, xmllint,
                    xmllint > 0 ? total / xmllint : 0.0, total > 0 ? 100.0 * read / total : 0.0);
    }
    return 0;
}
