// Builds the invoice data of a 100-line invoice as the reporting thread does (the document as
// loaded, doExport into a text) against its bare baseline: the same elements, namespaces,
// attributes and texts written by QXmlStreamWriter alone, formatted as the binding writes them
// (the floor of any builder that writes this document). The runs of the two alternate, each
// first in turn; the median and range (min - max) of each, and the ratio of the medians with its
// goal, OVER where it is past it.
// Usage: taskset -c 2,3 bench_invoicedata [--short] [iterations]

#include "BuilderFixture.h"
#include "Measures.h"
#include "ShortMode.h"
#include "TB/document/Document.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/Vat.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The builder (the binding's objects made from the document, its checks and amounts, then
// written) within three times the bare writer, as the binding's round trip is within three times
// libxml2's (bench_xml).
constexpr double goal = 3.0;

// The forint invoice of the builder tests with 100 lines at three VAT rates, units known and
// unknown, discounts, intermediated services and remark lines, and a remark of its own.
TB::Document invoice()
{
    TB::Document document = Builder::invoice(100);
    document.setId(42);
    document.setSerialNumber(1234);
    document.setNumberPrefix(QStringLiteral("SZ"));
    document.setRemark(QString::fromUtf8("Köszönjük a vásárlást!\nFizetés 8 napon belül."));
    const TB::Vat rates[] = {TB::Vat(1, QStringLiteral("27%"), 0, 27), TB::Vat(2, QStringLiteral("5%"), 0, 5),
                             TB::Vat(3, QStringLiteral("AAM"), 1000, 0)};
    const char* const units[] = {"db", "kg", "óra", "doboz"};
    for (int i = 0; i < 100; ++i) {
        TB::DocumentItem& line = document.items()[i];
        line.setUnit(QString::fromUtf8(units[i % 4]));
        line.setDiscountPercent(i % 5 == 0 ? 10 : 0);
        line.setIntermediatedService(i % 11 == 0);
        line.setVat(rates[i % 3]);
        if (i % 4 == 0)
            line.setRemarkLines({QStringLiteral("Szállítás raktárból"), QString::fromUtf8("Tétel megjegyzés %1").arg(i)});
    }
    document.calculateTotals();
    return document;
}

// One step of the document as written: an element's start (with the namespaces it declares and
// its attributes), a text, or an element's end.
struct Token
{
    QXmlStreamReader::TokenType type;
    QString namespaceUri;
    QString name;
    QXmlStreamNamespaceDeclarations namespaces;
    QXmlStreamAttributes attributes;
};

std::vector<Token> tokensOf(const QString& xml)
{
    std::vector<Token> tokens;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            tokens.push_back({reader.tokenType(), reader.namespaceUri().toString(), reader.name().toString(),
                              reader.namespaceDeclarations(), reader.attributes()});
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                tokens.push_back({reader.tokenType(), QString(), reader.text().toString(), {}, {}});
            break;
        case QXmlStreamReader::EndElement:
            tokens.push_back({reader.tokenType(), QString(), QString(), {}, {}});
            break;
        default:
            break;
        }
    }
    return tokens;
}

// The bare baseline: the tokens written as the binding writes a document.
QString written(const std::vector<Token>& tokens)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    for (const Token& token : tokens) {
        switch (token.type) {
        case QXmlStreamReader::StartElement:
            for (const QXmlStreamNamespaceDeclaration& declaration : token.namespaces) {
                if (declaration.prefix().isEmpty())
                    writer.writeDefaultNamespace(declaration.namespaceUri().toString());
                else
                    writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
            }
            writer.writeStartElement(token.namespaceUri, token.name);
            writer.writeAttributes(token.attributes);
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(token.name);
            break;
        default:
            writer.writeEndElement();
        }
    }
    writer.writeEndDocument();
    return text;
}

struct Series : Bench::Series
{
    void print(const char* what) const
    {
        std::printf("%-40s median %6.3f ms (%.3f - %.3f), p90 %6.3f ms\n", what, median(), min(), max(), at(0.9));
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    const int iterations = shortMode ? 1 : argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 500;
    TB::settings.initPropertyCatalogue();
    TB::settings.setDocumentNumberLeadingZeros(5);
    TB::initVatExemptionNames();
    TB::initUnitOfMeasureMap();
    const TB::Document document = invoice();

    QString xml;
    QString error;
    if (TB::NAVOnlineInvoiceXML().doExport(QString(), document, xml, error) != 0) {
        std::printf("doExport refused: %s\n", qPrintable(error));
        return 1;
    }
    const std::vector<Token> tokens = tokensOf(xml);
    const QString bare = written(tokens);
    if (bare != xml) {
        std::printf("the bare writer wrote another document (%lld characters against %lld)\n",
                    static_cast<long long>(bare.size()), static_cast<long long>(xml.size()));
        return 1;
    }
    Series built, baseline;
    for (int i = 0; i < iterations; ++i) {
        const auto build = [&] {
            QString text;
            QElapsedTimer timer;
            timer.start();
            TB::NAVOnlineInvoiceXML().doExport(QString(), document, text, error);
            built.values.push_back(timer.nsecsElapsed() / 1e6);
        };
        const auto write = [&] {
            QElapsedTimer timer;
            timer.start();
            const QString text = written(tokens);
            baseline.values.push_back(timer.nsecsElapsed() / 1e6);
        };
        if (i % 2) {
            write();
            build();
        } else {
            build();
            write();
        }
    }
    std::printf("100 lines, %lld bytes of XML, %d alternating runs\n", static_cast<long long>(xml.toUtf8().size()), iterations);
    built.print("doExport");
    baseline.print("bare QXmlStreamWriter, the same document");
    const double ratio = built.median() / baseline.median();
    std::printf("%-40s %6.2f (goal <= %.1f)%s\n", "ratio of the medians", ratio, goal, ratio <= goal ? "" : "  OVER");
    std::printf("load average: %s\n", qPrintable(Bench::loadAverage()));
    return 0;
}
