// Reads and writes official sample documents (or the subtrees the binding covers) through the
// binding classes, and prints the time per document beside libxml2's in the same process: parse
// of the same UTF-8 bytes and write of the tree back into a buffer. Rounds alternate the two (in
// turn first); per document the median and the range over the rounds, and the ratio of the
// medians with its goal (a round trip within 3 times libxml2's), OVER where it is past it. Pin it:
//   taskset -c 2,3 build/bin/bench_xml [--short] [iterations per round] [rounds]

#include "XmlTestUtil.h"
#include "nav/api/GeneralErrorResponseType.h"
#include "nav/api/ManageInvoiceRequest.h"
#include "nav/api/QueryTransactionStatusResponse.h"
#include "nav/data/InvoiceDataType.h"

#include "ShortMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>

namespace {

// A read-and-write round trip through the binding within this many times libxml2's.
constexpr double goal = 3.0;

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

// libxml2's round trip of the same document: parse the bytes, write the tree, free both.
void libxmlRoundTrip(const QByteArray& bytes)
{
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), "doc.xml", "UTF-8", XML_PARSE_NONET);
    if (!document)
        return;
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document, &out, &size, "UTF-8");
    xmlFree(out);
    xmlFreeDoc(document);
}

struct Figures
{
    QList<double> values;
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n == 0 ? 0 : n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend()); }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()); }
};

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
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    const int iterations = shortMode ? 1 : argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    const int rounds = shortMode ? 1 : argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 11;
    xmlInitParser();

    // total: fromXml (parse, markup check, read) and saveToString as the program calls them;
    // libxml2: parse and write of the same bytes; ratio: of the medians. parse, read and write: the
    // parts of total (Qt's namespace-aware DOM parse, the binding on a parsed DOM, writing), medians.
    std::printf("%-44s %7s %8s %8s %8s %19s %19s %6s (goal <= %.0f)\n", "document", "bytes", "parse us", "read us", "write us",
                "total us (range)", "libxml2 us (range)", "ratio", goal);
    for (const Case& c : cases()) {
        const QString file = XmlTestUtil::readText(
            QFileInfo(c.sample).isAbsolute() ? c.sample : XmlTestUtil::navPath(QStringLiteral("samples/") + c.sample));
        const QString text = c.element.isEmpty() ? file : XmlTestUtil::extractElement(file, c.element);
        if (text.isEmpty()) {
            std::printf("%s: not found\n", qPrintable(c.sample + QLatin1Char(' ') + c.element));
            continue;
        }
        const QByteArray bytes = text.toUtf8();
        QString out;
        QDomDocument document;
        document.setContent(text, true);
        std::unique_ptr<XML::BaseXMLType> filled = c.make();
        filled->fromDomElement(document.documentElement());
        Figures total, libxml, parse, read, write;
        for (int round = 0; round < rounds; ++round) {
            const auto binding = [&] {
                total.values << microsecondsPer(iterations, [&] {
                    std::unique_ptr<XML::BaseXMLType> object = c.make();
                    object->fromXml(text);
                    object->saveToString(&out, true);
                });
            };
            const auto baseline = [&] { libxml.values << microsecondsPer(iterations, [&] { libxmlRoundTrip(bytes); }); };
            if (round % 2) {
                baseline();
                binding();
            } else {
                binding();
                baseline();
            }
            parse.values << microsecondsPer(iterations, [&] {
                QDomDocument parsed;
                parsed.setContent(text, true);
            });
            read.values << microsecondsPer(iterations, [&] {
                std::unique_ptr<XML::BaseXMLType> object = c.make();
                object->fromDomElement(document.documentElement());
            });
            write.values << microsecondsPer(iterations, [&] { filled->saveToString(&out, true); });
        }
        const QString shown = QFileInfo(c.sample).isAbsolute() ? QFileInfo(c.sample).fileName() : c.sample;
        const QString name = shown + (c.element.isEmpty() ? QString() : QLatin1Char(' ') + c.element);
        const auto withRange = [](const Figures& f) {
            return QStringLiteral("%1 (%2-%3)").arg(f.median(), 0, 'f', 1).arg(f.min(), 0, 'f', 0).arg(f.max(), 0, 'f', 0);
        };
        const double ratio = libxml.median() > 0 ? total.median() / libxml.median() : 0.0;
        std::printf("%-44s %7lld %8.1f %8.1f %8.1f %19s %19s %6.1f%s\n", qPrintable(name), static_cast<long long>(bytes.size()),
                    parse.median(), read.median(), write.median(), qPrintable(withRange(total)), qPrintable(withRange(libxml)),
                    ratio, ratio <= goal ? "" : "  OVER");
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    xmlCleanupParser();
    return 0;
}
