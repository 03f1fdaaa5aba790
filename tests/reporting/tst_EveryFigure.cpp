#include "TestRegistry.h"

#include "BuilderFixture.h"
#include "DecimalReference.h"
#include "PdfTools.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/DocumentItemTableModel.h"
#include "TB/editor/gui/DocumentItemNumericDelegates.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/numbers/TypedNumber.h"
#include "TB/numbers/gui/NumberFields.h"
#include "TB/printing/DocumentFormats.h"
#include "VX/VexoPainters.h"
#include "audit2013/AuditExport2013.h"

#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>
#include <cmath>

using TB::Document;
using TB::DocumentItem;
using Grid = TB::DocumentItemListTableModel;

namespace {

using namespace DecimalReference;

// What each output of the program writes of one line.
struct LineFigures
{
    QString csvQuantity, csvUnitPrice, csvNet;
    QString auditQuantity, auditUnitPrice, auditNet;
    QString reportedQuantity, reportedUnitPrice, reportedNet;
    QString gridQuantity, gridUnitPrice, gridNetUnitPrice, gridTotal;
    QString editorQuantity, editorUnitPrice, editorNetUnitPrice, editorTotal;
    QString lineEditorQuantity, lineEditorPrice;
};

// Every output of a stored invoice: its print (the PDF's text), and per line the itemised CSV,
// the audit file, the invoice data, the line grid with the texts its cell editors open with, and
// the line editor.
struct Figures
{
    QString printed;
    QList<LineFigures> lines;
};

QString withoutUnit(const QString& text) { return text.section(QLatin1Char(' '), 0, -2); }

// The cell editor the grid opens on the cell, as the user sees it (without its unit).
QString openedText(const Grid& grid, int row, int column)
{
    std::unique_ptr<TB::DocumentItemListNumberDelegate> delegate;
    if (column == Grid::Amount)
        delegate = std::make_unique<TB::DocumentItemListAmountDelegate>();
    else if (column == Grid::ItemTotal)
        delegate = std::make_unique<TB::DocumentItemListTotalDelegate>();
    else
        delegate = std::make_unique<TB::DocumentItemListPriceDelegate>();
    QWidget parent;
    const QModelIndex cell = grid.index(row, column);
    QWidget* editor = delegate->createEditor(&parent, QStyleOptionViewItem(), cell);
    delegate->setEditorData(editor, cell);
    const QString text = TB::typedTextOf(editor);
    // The text it opens with is one it takes back as it stands (a total of 0 is one no price
    // gives, and is not taken whatever its text).
    const TB::TypedNumber read = TB::readTypedNumber(text, grid.numberRule(column), true);
    if (read.state == TB::TypedNumber::Refused)
        return text + QStringLiteral(" (refused: ") + read.refusal + QLatin1Char(')');
    return text;
}

Figures figuresOf(const Document& invoice)
{
    Figures figures;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    QString error;
    if (!TB::OutputFiles::exportPdf(invoice, path, 1, error))
        qWarning() << "print" << error;
    figures.printed = PdfTools::text(path).simplified();

    TB::CsvWriter csv;
    TB::ItemizedExport::appendInvoice(csv, invoice);
    const QStringList header = TB::ItemizedExport::header();
    const QStringList rows = csv.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    TB::AuditExport2013::Osszesites summary;
    QList<TB::AuditExport2013::TermekSzolgaltatasTetelek> audited;
    TB::TaxOfficeExport::fillItemsAndSummary(invoice, summary, audited);

    const Builder::Result built = Builder::build(invoice);
    if (built.code != 0)
        qWarning() << "invoice data" << built.error;
    QList<QMap<QString, QString>> reported;
    QXmlStreamReader reader(built.xml);
    while (!reader.atEnd()) {
        if (!reader.readNextStartElement())
            continue;
        const QString name = reader.name().toString();
        if (name == QLatin1String("line"))
            reported.append(QMap<QString, QString>());
        else if (!reported.isEmpty() && (name == QLatin1String("quantity") || name == QLatin1String("unitPrice") ||
                                         name == QLatin1String("lineNetAmount")))
            reported.last().insert(name, reader.readElementText());
    }

    TB::DocumentItemList lines;
    for (const DocumentItem& item : invoice.items())
        lines.append(item);
    const Grid grid(&lines, nullptr, true);
    for (int i = 0; i < invoice.items().size(); ++i) {
        LineFigures line;
        const QStringList fields = rows.value(i).split(QLatin1Char(';'));
        line.csvQuantity = fields.value(header.indexOf(QStringLiteral("Quantity")));
        line.csvUnitPrice = fields.value(header.indexOf(QStringLiteral("Unit price")));
        line.csvNet = fields.value(header.indexOf(QStringLiteral("Item price")));

        QString xml;
        QXmlStreamWriter writer(&xml);
        TB::AuditExport2013::writeRecord(audited.value(i), writer);
        QXmlStreamReader auditReader(xml);
        while (!auditReader.atEnd()) {
            if (auditReader.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString name = auditReader.name().toString();
            if (name == QLatin1String("menny"))
                line.auditQuantity = auditReader.readElementText();
            else if (name == QLatin1String("nettoegysar"))
                line.auditUnitPrice = auditReader.readElementText();
            else if (name == QLatin1String("nettoar"))
                line.auditNet = auditReader.readElementText();
        }

        line.reportedQuantity = reported.value(i).value(QStringLiteral("quantity"));
        line.reportedUnitPrice = reported.value(i).value(QStringLiteral("unitPrice"));
        line.reportedNet = reported.value(i).value(QStringLiteral("lineNetAmount"));

        line.gridQuantity = withoutUnit(grid.data(grid.index(i, Grid::Amount)).toString());
        line.gridUnitPrice = grid.data(grid.index(i, Grid::UnitPrice)).toString();
        line.gridNetUnitPrice = grid.data(grid.index(i, Grid::NetItemPrice)).toString();
        line.gridTotal = grid.data(grid.index(i, Grid::ItemTotal)).toString();
        line.editorQuantity = openedText(grid, i, Grid::Amount);
        line.editorUnitPrice = openedText(grid, i, Grid::UnitPrice);
        line.editorNetUnitPrice = openedText(grid, i, Grid::NetItemPrice);
        line.editorTotal = openedText(grid, i, Grid::ItemTotal);

        DocumentItem copy = invoice.items().at(i);
        const TB::DocumentItemTableModel editor(&copy, nullptr);
        line.lineEditorQuantity = editor.data(editor.index(TB::DocumentItemTableModel::Amount, 0)).toString();
        line.lineEditorPrice = editor.data(editor.index(TB::DocumentItemTableModel::NetPrice, 0)).toString();
        figures.lines.append(line);
    }
    return figures;
}

// The exact decimal of a double as the outputs write it: in files with at least least decimals,
// on paper and on screen the Hungarian way, in a field opened for typing with a decimal comma.
QString file(double value, int least, int most) { return carried(shortest(value), least, most); }
QString onScreen(double value, int least, int most) { return shown(file(value, least, most)); }
QString typed(double value, int least, int most) { return file(value, least, most).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString printedForm(const QString& text) { return QString(text).replace(QChar(0x00A0), QLatin1Char(' ')); }

// A decimal half at the given decimals whose first digit stands at 10^magnitude ("0.00000000015",
// "12.34567890125"); empty when no double reads back as it.
QString decimalHalf(int magnitude, int decimals)
{
    const QString pattern = QStringLiteral("12345678901234567890");
    QString whole = QStringLiteral("0");
    QString fraction;
    if (magnitude >= 0) {
        whole = pattern.left(magnitude + 1);
        fraction = pattern.mid(magnitude + 1, decimals);
    } else {
        if (-magnitude > decimals)
            return QString();
        fraction = QString(-magnitude - 1, QLatin1Char('0')) + pattern.left(decimals + magnitude + 1);
    }
    const QString half = whole + QLatin1Char('.') + fraction + QLatin1Char('5');
    return shortest(half.toDouble()) == half ? half : QString();
}

} // namespace

// Every figure of a line (quantity, unit price, net) as the program writes it on paper, in the
// itemised CSV, the audit file and the invoice data, in the line grid, the texts its cell editors
// open with, and the line editor: each the exact decimal rounding of the stored number, halves
// away from zero on its shortest form, and all of them the same at every magnitude.
class EveryFigureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Docs::setUpCompany();
        QVERIFY(Builder::useDatabase());
        TB::DocumentFormats::registerBuiltIn();
    }
    void cleanup()
    {
        TB::DocumentFormats::clear();
        Builder::tearDown();
    }

    // Decimal halves of the ten decimals a quantity or unit price carries and of the two an
    // amount carries, from 1e-10 to 1e12, each with the doubles next to it on both sides: as
    // quantities at a price of 1 and as unit prices of a quantity of 1.
    void magnitudes_data()
    {
        QTest::addColumn<QString>("half");
        for (int decimals : {10, 2}) {
            for (int magnitude = -10; magnitude <= 11; ++magnitude) {
                const QString half = decimalHalf(magnitude, decimals);
                if (!half.isEmpty())
                    QTest::addRow("%s", qPrintable(half)) << half;
            }
        }
    }
    void magnitudes()
    {
        QFETCH(QString, half);
        const double value = half.toDouble();
        const QList<double> values{std::nextafter(value, 0.0), value, std::nextafter(value, 1e300)};
        Document invoice = Builder::invoice(0);
        // A line of its own keeps the invoice's totals off nothing.
        invoice.items().append(Builder::line(QStringLiteral("Alap"), 100, 1, QStringLiteral("AAM")));
        for (double x : values)
            invoice.items().append(Builder::line(QStringLiteral("Mennyiség"), 1, x, QStringLiteral("AAM")));
        for (double x : values)
            invoice.items().append(Builder::line(QStringLiteral("Egységár"), x, 1, QStringLiteral("AAM")));
        QVERIFY(Builder::store(invoice) > 0);
        const Document stored = Builder::load(invoice.getId());
        const Figures figures = figuresOf(stored);
        QCOMPARE(figures.lines.size(), 7);

        QStringList differences;
        const auto expect = [&differences](const QString& what, const QString& written, const QString& exact) {
            if (written != exact)
                differences << QStringLiteral("%1: %2, exactly %3").arg(what, written, exact);
        };
        for (int i = 1; i < 7; ++i) {
            const DocumentItem& item = stored.items().at(i);
            const LineFigures& line = figures.lines.at(i);
            const bool ofQuantity = i <= 3;
            const double x = ofQuantity ? item.quantity() : item.price();
            QCOMPARE(x, values.at((i - 1) % 3));
            const QString what = QStringLiteral("%1 %2: ").arg(ofQuantity ? "quantity" : "unit price", shortest(x));
            const QString net = rounded(shortest(x), 2);
            expect(what + QStringLiteral("net in the CSV"), line.csvNet, net);
            expect(what + QStringLiteral("net in the audit file"), line.auditNet, net);
            expect(what + QStringLiteral("net in the invoice data"), line.reportedNet, net);
            expect(what + QStringLiteral("net in the grid"), line.gridTotal, onScreen(x, 2, 2));
            expect(what + QStringLiteral("net in its cell editor"), line.editorTotal, typed(x, 2, 2));
            const auto writtenAs = [&](const QString& csv, const QString& audit, const QString& reported, const QString& grid,
                                       const QString& cell, const QString& lineEditor, const QString& kind) {
                expect(what + kind + QStringLiteral(" in the CSV"), csv, file(x, 2, 10));
                expect(what + kind + QStringLiteral(" in the audit file"), audit, rounded(shortest(x), 2));
                expect(what + kind + QStringLiteral(" in the invoice data"), reported, file(x, 0, 10));
                expect(what + kind + QStringLiteral(" in the grid"), grid, onScreen(x, 2, 10));
                expect(what + kind + QStringLiteral(" in the line editor"), lineEditor, onScreen(x, 2, 10));
                // The field takes 15 digits: beyond them it opens rounded to what it takes.
                expect(what + kind + QStringLiteral(" in its cell editor"), cell, typed(x, 2, TB::keptDecimals(x, 10)));
            };
            if (ofQuantity) {
                writtenAs(line.csvQuantity, line.auditQuantity, line.reportedQuantity, line.gridQuantity, line.editorQuantity,
                          line.lineEditorQuantity, QStringLiteral("quantity"));
            } else {
                writtenAs(line.csvUnitPrice, line.auditUnitPrice, line.reportedUnitPrice, line.gridNetUnitPrice,
                          line.editorNetUnitPrice, line.lineEditorPrice, QStringLiteral("unit price"));
                expect(what + QStringLiteral("unit price after no discount in the grid"), line.gridUnitPrice, onScreen(x, 2, 10));
            }
            // On paper: quantity, unit, unit price and discount side by side, then the net.
            const QString printedLine =
                printedForm(ofQuantity ? onScreen(x, 2, 10) + QStringLiteral(" db 1,00 0,00 ")
                                       : QStringLiteral("1,00 db ") + onScreen(x, 2, 10) + QStringLiteral(" 0,00 ")) +
                printedForm(onScreen(x, 2, 2));
            if (!figures.printed.contains(printedLine))
                differences << what + QStringLiteral("not printed as ") + printedLine;
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n')) + QStringLiteral("\n") + figures.printed));
    }

    // The cases the figures were seen to differ in, made as the user makes them: typed into the
    // grid's cells, or a price taken from the item master over a euro rate.
    void namedCases_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("exchangeRate");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<double>("masterPrice");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discounted");
        QTest::addColumn<QString>("net");
        const QString forints = QStringLiteral("HUF");
        QTest::newRow("50 000,00 over a quantity of 11")
            << 1005 << forints << 1.0 << QStringList{"3=11", "8=50000"} << 0.0 << "4545.4545454545"
            << "4545.4545454545"
            << "50000.00";
        QTest::newRow("forints over a euro rate")
            << 1105 << QStringLiteral("EUR") << 385.50 << QStringList() << 400130.10 << "1037.9509727626"
            << "1037.9509727626"
            << "1037.95";
        // Exactly 1.004999999999999598: the doubles multiply to 1.0049999999999997.
        QTest::newRow("a net just below a half")
            << 1005 << forints << 1.0 << QStringList{"3=1,0050000201", "6=0,99999998"} << 0.0 << "0.99999998"
            << "0.99999998"
            << "1.00";
        QTest::newRow("33.33 % off 1 234 567,845, printed by the partner system's layout")
            << 10001 << forints << 1.0 << QStringList{"6=1234567,845", "5=33,33"} << 0.0 << "1234567.845"
            << "823086.3822615"
            << "823086.38";
        // The doubles give 9.392999999999999, which the field would refuse once touched.
        QTest::newRow("a discounted price of 9,393")
            << 1005 << forints << 1.0 << QStringList{"6=12,524", "5=25"} << 0.0 << "12.524"
            << "9.393"
            << "9.39";
        QTest::newRow("1 000 000 000 over a quantity of 3")
            << 1005 << forints << 1.0 << QStringList{"3=3", "8=1000000000"} << 0.0 << "333333333.333333"
            << "333333333.333333"
            << "1000000000.00";
    }
    void namedCases()
    {
        QFETCH(int, formatId);
        QFETCH(QString, currency);
        QFETCH(double, exchangeRate);
        QFETCH(QStringList, typed);
        QFETCH(double, masterPrice);
        if (formatId > 10000)
            VX::registerDocumentFormats();
        Document invoice = Builder::invoice(0);
        invoice.setFormatId(formatId);
        invoice.setCurrency(currency == QLatin1String("HUF") ? QStringLiteral("Ft") : currency);
        invoice.setCurrencyCode(currency);
        invoice.setExchangeRate(exchangeRate);
        TB::DocumentItemList lines;
        lines.append(Builder::line(QStringLiteral("Tétel"), 0, 1, QStringLiteral("AAM")));
        if (masterPrice != 0) {
            // The item master's price over the document's rate, as a picked article fills the line.
            lines[0].setExchangeRateDivisor(exchangeRate);
            lines[0].setPrice(lines[0].priceFromMaster(masterPrice));
        }
        Grid grid(&lines, nullptr, true);
        for (const QString& step : typed) {
            const QModelIndex cell = grid.index(0, step.section(QLatin1Char('='), 0, 0).toInt());
            QVERIFY2(grid.setData(cell, step.section(QLatin1Char('='), 1), Qt::EditRole), qPrintable(grid.refusal()));
        }
        invoice.items().append(lines.at(0));
        QVERIFY(Builder::store(invoice) > 0);
        const Document stored = Builder::load(invoice.getId());
        const DocumentItem& item = stored.items().at(0);
        const Figures figures = figuresOf(stored);
        QCOMPARE(figures.lines.size(), 1);
        const LineFigures& line = figures.lines.first();

        QFETCH(QString, price);
        QFETCH(QString, discounted);
        QFETCH(QString, net);
        QCOMPARE(shortest(item.price()), price);
        QCOMPARE(shortest(item.unitPrice(false)), discounted);
        QCOMPARE(line.csvUnitPrice, carried(discounted, 2, 10));
        QCOMPARE(line.auditUnitPrice, rounded(discounted, 2));
        QCOMPARE(line.reportedUnitPrice, carried(price, 0, 10));
        QCOMPARE(line.gridNetUnitPrice, shown(carried(price, 2, 10)));
        QCOMPARE(line.gridUnitPrice, shown(carried(discounted, 2, 10)));
        QCOMPARE(line.editorNetUnitPrice, carried(price, 2, 10).replace(QLatin1Char('.'), QLatin1Char(',')));
        QCOMPARE(line.editorUnitPrice, carried(discounted, 2, 10).replace(QLatin1Char('.'), QLatin1Char(',')));
        QCOMPARE(line.lineEditorPrice, shown(carried(price, 2, 10)));
        QCOMPARE(line.csvNet, net);
        QCOMPARE(line.auditNet, net);
        QCOMPARE(line.reportedNet, net);
        QCOMPARE(line.gridTotal, shown(net));
        QCOMPARE(line.editorTotal, QString(net).replace(QLatin1Char('.'), QLatin1Char(',')));
        // The built-in layouts print the unit price and the discount, the partner system's the
        // price after the discount.
        const QString printedPrice = printedForm(shown(carried(formatId > 10000 ? discounted : price, 2, 10)));
        QVERIFY2(figures.printed.contains(QLatin1Char(' ') + printedPrice + QLatin1Char(' ')),
                 qPrintable(printedPrice + QStringLiteral("\n") + figures.printed));
        QVERIFY2(figures.printed.contains(QLatin1Char(' ') + printedForm(shown(net))),
                 qPrintable(printedForm(shown(net)) + QStringLiteral("\n") + figures.printed));
    }
};
TB_REGISTER_TEST(EveryFigureTest)

#include "tst_EveryFigure.moc"
