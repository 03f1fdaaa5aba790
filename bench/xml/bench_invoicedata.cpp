// Builds the invoice data of a 100-line invoice as the reporting thread does (the document as
// loaded, doExport into a text) and prints the median time of one export beside its spread.
// Usage: bench_invoicedata [iterations]

#include "BuilderFixture.h"
#include "TB/document/Document.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/Vat.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int iterations = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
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
    std::vector<double> times;
    times.reserve(size_t(iterations));
    for (int i = 0; i < iterations; ++i) {
        QString text;
        QElapsedTimer timer;
        timer.start();
        TB::NAVOnlineInvoiceXML().doExport(QString(), document, text, error);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[std::min(times.size() - 1, size_t(share * times.size()))]; };
    std::printf("doExport, 100 lines, %d runs, %lld bytes of XML: median %.2f ms, min %.2f ms, p90 %.2f ms\n", iterations,
                static_cast<long long>(xml.toUtf8().size()), at(0.5), times.front(), at(0.9));
    return 0;
}
