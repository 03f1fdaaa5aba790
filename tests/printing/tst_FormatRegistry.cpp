/*
 * Checks the table of print formats from both ends: the painter class, rounding and filters each
 * id is registered with, and the text that ends up in an exported PDF. The tests share the global
 * lists TB::documentFormats and TB::documentPainters, which init() fills with the built-in
 * formats; a test that needs the ids from 10001 up adds them with VX::registerDocumentFormats().
 * The printing tests pick a format by id, build and save a document of its type, export it and
 * read it back through PdfTools. Most expectations are literal ids and texts, so a change to the
 * table has to be made here too.
 */
#include "TestRegistry.h"

#include "PdfTools.h"
#include "PrintFixture.h"
#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/DocumentItemTableModel.h"
#include "TB/foundation/MessageService.h"
#include "TB/printing/BaseDocumentPainterHuEng.h"
#include "TB/printing/BaseDocumentPainterHuEng2019.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/printing/DocumentLayout.h"
#include "TB/printing/DocumentPainter01.h"
#include "TB/printing/DocumentPainter02.h"
#include "TB/printing/ReverseInvoicePainter01.h"
#include "TB/printing/ReverseInvoicePainter02.h"
#include "VX/VXReverseInvoicePainter.h"
#include "VX/VXReverseInvoicePainterHuEng.h"
#include "VX/VexoPainters.h"

#include <QtTest>
#include <typeinfo>

using TypePairs = QList<QPair<int, int>>;

namespace {
// Returns the address of the entry inside the global list, not of a copy, so look it up again
// after anything that registers or clears formats. An unknown id gives null, which callers check
// with QVERIFY before use.
const TB::DocumentFormat* formatOf(int id)
{
    for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
        if (format.getId() == id)
            return &format;
    return nullptr;
}

// Quantities as typed, with a price that makes each line's net a round amount.
struct StoredQuantity
{
    // Goes into the document unrounded; the tests then look for all its decimals.
    double quantity;
    double price;
    // UTF-8 text with a decimal comma, as the layouts print it; it also names the data row in
    // quantitiesShownAsPrinted_data().
    const char* printed;
};
// Each value changes visibly if decimals are lost: at six decimals 2.123456789 becomes 2,123457,
// and at two 3.000000001 becomes 3,00. The last one needs ten decimals to differ from zero, and
// its net is 0.0000000001 x 999999999999 = 99.9999999999 before rounding.
const StoredQuantity storedQuantities[] = {{2.123456789, 100, "2,123456789"},
                                           {0.123456789, 1000, "0,123456789"},
                                           {3.000000001, 10, "3,000000001"},
                                           {0.0000000001, 999999999999, "0,0000000001"}};

// Keeps the list's own order, and filters() compares with that order, so moving a format in the
// table changes the result as much as adding one.
QList<int> acceptedIds(TB::DocumentFormatList& list)
{
    QList<int> ids;
    for (const TB::DocumentFormat& format : std::as_const(list))
        if (list.acceptsItem(format))
            ids << format.getId();
    return ids;
}

// The layouts the invoice data, the audit export and the printing treat as reverse charge.
bool isReverseChargePainter(const KM::DocumentPainter* painter)
{
    // A dynamic_cast also matches classes derived from the four named here, unlike the exact
    // typeid comparison in painters(). A null painter gives false.
    return dynamic_cast<const TB::ReverseInvoicePainter*>(painter) || dynamic_cast<const TB::ReverseInvoicePainter02*>(painter) ||
           dynamic_cast<const VX::VXReverseInvoicePainter*>(painter) ||
           dynamic_cast<const VX::VXReverseInvoicePainterHuEng*>(painter);
}
}

// Qt Test runs a slot with a matching _data slot once per row, with init() before and cleanup()
// after each row.
class FormatRegistryTest : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The base setup does not run by itself once this class has its own init(). The type names
        // are set before the formats are registered, the same order registeredOncePerRun()
        // repeats.
        PrintTestCase::init();
        TB::Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
    }
    // resolvePainter() installs a handler that refers to a local list. Qt Test calls cleanup()
    // even when a check has ended the test early, so the handler cannot outlive that list and
    // write to it from a later test.
    void cleanup() { TB::resetSeam(&TB::Seams::messages); }

    void painters_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("painterClass");
        QTest::addColumn<int>("rounding");
        // A type_info cannot be copied into a row, so its name is stored. The spelling depends on
        // the compiler, but painters() takes the name the same way in the same program, so the two
        // can be compared.
        const auto row = [](int id, const std::type_info& type, int rounding) {
            QTest::addRow("%d", id) << id << QString::fromLatin1(type.name()) << rounding;
        };
        // Only 2001 has rounding 0 here; 1001 and 3001 have 1.
        for (int id : {1001, 2001, 3001})
            row(id, typeid(TB::DocumentPainter), id == 2001 ? 0 : 1);
        row(1002, typeid(TB::DocumentPainter), 5);
        row(1101, typeid(TB::DocumentPainter), 0);
        row(1003, typeid(TB::DocumentPainter01), 1);
        row(1004, typeid(TB::DocumentPainter01), 5);
        for (int id : {1102, 2002, 2101})
            row(id, typeid(TB::DocumentPainter01), 0);
        // The same class as the three ids above but with rounding 1 instead of 0: the class alone
        // does not determine the rounding.
        for (int id : {2012, 2111, 2211})
            row(id, typeid(TB::DocumentPainter01), 1);
        row(1005, typeid(TB::DocumentPainter02), 1);
        row(1006, typeid(TB::DocumentPainter02), 5);
        row(1104, typeid(TB::DocumentPainter02), 0);
        for (int id : {1103, 2003, 2102})
            row(id, typeid(TB::BaseDocumentPainterHuEng), 0);
        for (int id : {2013, 2112, 2212})
            row(id, typeid(TB::BaseDocumentPainterHuEng), 1);
        row(1105, typeid(TB::BaseDocumentPainterHuEng2019), 0);
        row(1201, typeid(TB::ReverseInvoicePainter), 1);
        row(1202, typeid(TB::ReverseInvoicePainter), 5);
        row(1203, typeid(TB::ReverseInvoicePainter01), 1);
        row(1204, typeid(TB::ReverseInvoicePainter01), 5);
        row(1205, typeid(TB::ReverseInvoicePainter01), 5); // "Not rounded" in its name only
        row(1206, typeid(TB::ReverseInvoicePainter02), 1);
        row(1207, typeid(TB::ReverseInvoicePainter02), 5);
        row(1208, typeid(TB::ReverseInvoicePainter02), 0);
        // The ids from here on are missing after init(); painters() adds them before it looks them
        // up.
        row(10001, typeid(VX::BaseDocumentPainterVexo), 1);
        row(10002, typeid(VX::BaseDocumentPainterHuEngVexo), 1);
        row(10003, typeid(VX::BaseDocumentPainterVexo), 5);
        row(10004, typeid(VX::BaseDocumentPainterHuEngVexo), 5);
        row(10101, typeid(VX::BaseDocumentPainterHuEngVexo), 0);
        row(10201, typeid(VX::VXReverseInvoicePainter), 1);
        row(10202, typeid(VX::VXReverseInvoicePainterHuEng), 1);
        row(10203, typeid(VX::VXReverseInvoicePainter), 5);
        row(10204, typeid(VX::VXReverseInvoicePainterHuEng), 5);
        row(10205, typeid(VX::VXReverseInvoicePainter), 0);
        row(10206, typeid(VX::VXReverseInvoicePainter), 0); // the Hungarian layout despite its name
    }

    // Each format has a painter of its own, of its layout's class, prepared with its rounding.
    void painters()
    {
        QFETCH(int, id);
        QFETCH(QString, painterClass);
        QFETCH(int, rounding);
        VX::registerDocumentFormats();
        const TB::DocumentFormat* format = formatOf(id);
        QVERIFY(format);
        QVERIFY(format->painter);
        // Dereferencing inside typeid gives the class of the actual object, and the match is
        // exact: a painter of a derived class fails.
        QCOMPARE(QString::fromLatin1(typeid(*format->painter).name()), painterClass);
        QCOMPARE(format->rounding, rounding);
        // The rounding is held twice, in the format and in its painter, and the two have to agree.
        QCOMPARE(format->painter->getRounding(), rounding);
        QVERIFY(format->painter->hasBegun());
        // Exactly one entry: the painter is neither missing from the shared list nor entered
        // twice.
        QCOMPARE(TB::documentPainters.count(format->painter), 1);
    }

    // Reporting, the audit export and printing decide reverse charge by the same formats.
    void reverseChargeAgreesWithTheLayouts()
    {
        VX::registerDocumentFormats();
        // The 31 built-in formats of registeredOncePerRun() and the 11 with ids from 10001 to
        // 10206.
        QCOMPARE(TB::documentFormats.size(), 42);
        for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats)) {
            const auto* layout = dynamic_cast<const TB::DocumentLayout*>(format.painter);
            QVERIFY(layout);
            const bool reverseCharge = TB::DocumentFormatTable::isReverseCharge(format.getId());
            // Three sources have to give one answer: the painter's class, the table and the layout
            // itself. The id is in the message because this is a loop, not data rows, and a
            // failure would not otherwise say which format it was.
            QVERIFY2(isReverseChargePainter(format.painter) == reverseCharge, qPrintable(QString::number(format.getId())));
            QVERIFY2(layout->isReverseChargeLayout() == reverseCharge, qPrintable(QString::number(format.getId())));
            // No format has a rounding of -1, so a lookup that reports success without setting the
            // value fails the comparison below.
            int builtIn = -1;
            QVERIFY(TB::DocumentFormatTable::roundingOf(format.getId(), builtIn));
            QCOMPARE(format.rounding, builtIn);
        }
    }

    // Registering again replaces every painter; stopping releases them all.
    void registeredOncePerRun()
    {
        QCOMPARE(TB::documentFormats.size(), 31);
        QCOMPARE(TB::documentPainters.size(), 31);
        // Repeats what init() has just done. The counts must stay at 31 rather than grow to 62.
        TB::Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        QCOMPARE(TB::documentFormats.size(), 31);
        QCOMPARE(TB::documentPainters.size(), 31);
        // After the painters are replaced, no format may still point to one that has left the
        // shared list.
        for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
            QVERIFY(TB::documentPainters.contains(format.painter));
        TB::DocumentFormats::clear();
        QVERIFY(TB::documentPainters.isEmpty());
    }

    void everyFormatPrints_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("bilingual");
        QTest::addColumn<bool>("reverseCharge");
        // Format 10206 carries a bilingual name but prints with the Hungarian reverse-charge layout.
        const QList<int> bilingual{1103, 1105, 2003, 2013, 2102, 2112, 2212, 10002, 10004, 10101, 10202, 10204};
        // The rows are read from the live table, and Qt Test runs a data slot before the init() of
        // its rows, so the ids from 10001 up have to be registered here as well. The bilingual ids
        // above are listed by hand: a new bilingual format missing there would be expected to
        // print "Oldal:".
        VX::registerDocumentFormats();
        for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
            QTest::addRow("%d", format.getId()) << format.getId() << bilingual.contains(format.getId())
                                                << TB::DocumentFormatTable::isReverseCharge(format.getId());
    }

    // Every format prints a one-page A4 document of its own kind: parties, number, the line,
    // its page line in its language and the totals its layout has.
    void everyFormatPrints()
    {
        QFETCH(int, id);
        QFETCH(bool, bilingual);
        QFETCH(bool, reverseCharge);
        VX::registerDocumentFormats();
        const TB::DocumentFormat* format = formatOf(id);
        QVERIFY(format);
        TB::Document document = Docs::ofKind(format->type, format->subtype);
        document.setFormatId(id);
        // Two pieces at 1000 make 2 000,00 net; the tax of 540,00 brings the total to 2 540.
        document.items().append(Print::line(QStringLiteral("Gyertya"), 1000, 2, Docs::standardRateId()));
        document = Print::saved(document);
        // The directory and the PDF in it are deleted when this object goes out of scope, so the
        // path is good only within the test.
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        QCOMPARE(PdfTools::pageCount(path), 1);
        QVERIFY2(PdfTools::pageSize(path).contains(QLatin1String("(A4)")), qPrintable(PdfTools::pageSize(path)));
        const QString text = PdfTools::text(path);
        QStringList expected{QStringLiteral("Faggyú Kft."), QStringLiteral("Alfa Kft."), document.numberText(),
                             // The partner-system layouts print an item's code, not its running number.
                             id >= 10000 ? QStringLiteral("K-Gye - Gyertya") : QStringLiteral("1. Gyertya"),
                             QStringLiteral("2 000,00"),
                             bilingual ? QStringLiteral("Oldal/Page: 1/1.") : QStringLiteral("Oldal: 1/1.")};
        if (reverseCharge)
            expected << QStringLiteral("Fordított adózás!");
        else
            expected << QStringLiteral("540,00") << QStringLiteral("2 540");
        for (const QString& part : std::as_const(expected))
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        // The loop above proves only that texts are present. These two comparisons also prove
        // absence: no tax amount on a reverse-charge document and no bilingual page line on a
        // Hungarian one.
        QCOMPARE(text.contains(QStringLiteral("540,00")), !reverseCharge);
        QCOMPARE(text.contains(QStringLiteral("Oldal/Page")), bilingual);
    }

    // Quantities of up to ten decimals, as they are typed and reported, print as stored on every
    // layout, never cut to fewer decimals: the line of 0,0000000001 at a price of almost a
    // thousand billion is worth 100,00.
    void quantitiesPrintedAsStored_data() { everyFormatPrints_data(); }
    void quantitiesPrintedAsStored()
    {
        QFETCH(int, id);
        VX::registerDocumentFormats();
        const TB::DocumentFormat* format = formatOf(id);
        QVERIFY(format);
        TB::Document document = Docs::ofKind(format->type, format->subtype);
        document.setFormatId(id);
        document.items().clear();
        for (const StoredQuantity& stored : storedQuantities)
            document.items().append(Print::line(QStringLiteral("Tétel"), stored.price, stored.quantity, Docs::standardRateId()));
        document = Print::saved(document);
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        // The -layout output pads columns with runs of blanks; simplified() reduces each run and
        // line break to one blank, which the searches below rely on.
        const QString text = PdfTools::text(path).simplified().replace(QChar(0x00A0), QLatin1Char(' '));
        for (const StoredQuantity& stored : storedQuantities) {
            const QString printed = QString::fromUtf8(stored.printed);
            // The blanks on both sides demand the whole number, so 2,123456789 is not found inside
            // 12,123456789.
            QVERIFY2(text.contains(QLatin1Char(' ') + printed + QLatin1Char(' ')),
                     qPrintable(printed + QStringLiteral("\n") + text));
        }
        // What rounding to six or two decimals would leave behind. The blanks around 3,00 keep it
        // from matching the end of 13,00, and the unit after 0,00 ties that match to a quantity.
        for (const char* cut : {"2,123457", "0,123457", " 3,00 ", " 0,00 db", "1,123457"})
            QVERIFY2(!text.contains(QLatin1String(cut)), qPrintable(QLatin1String(cut) + QStringLiteral("\n") + text));
        QVERIFY2(text.contains(QStringLiteral("100,00")), qPrintable(text));
        const QStringList misplaced = PdfTools::misplacedWords(path);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }

    // The line editor and the line grid show a quantity as it is printed.
    void quantitiesShownAsPrinted_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("printed");
        for (const StoredQuantity& stored : storedQuantities)
            QTest::addRow("%s", stored.printed) << stored.quantity << QString::fromUtf8(stored.printed);
        // More decimals than the invoice data carries (an imported order's) round as reported.
        QTest::newRow("twelve decimals") << 1.123456789012 << QStringLiteral("1,123456789");
        // At least two decimals are shown, so 1234567.5 gains a zero, while in the row above
        // 1.123456789012 rounds to 1.1234567890 at ten decimals and loses its final zero.
        QTest::newRow("thousands") << 1234567.5 << QStringLiteral("1 234 567,50");
        QTest::newRow("storno") << -2.5 << QStringLiteral("-2,50");
    }
    void quantitiesShownAsPrinted()
    {
        QFETCH(double, quantity);
        QFETCH(QString, printed);
        // Takes its text by value and changes the copy. The digit groups are joined by no-break
        // spaces, which the expected texts write as plain blanks.
        const auto plain = [](QString text) { return text.replace(QChar(0x00A0), QLatin1Char(' ')); };
        QCOMPARE(plain(TB::Layout::quantityText(quantity)), printed);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        TB::DocumentItem line = Docs::line(QStringLiteral("Tétel"), 10, quantity);
        line.setUnit(QStringLiteral("db"));
        TB::DocumentItemTableModel editor(&line, nullptr);
        // The editor shows one line with its fields as rows, so Amount is the row here; in the
        // grid below it is the column.
        const QString inEditor = plain(editor.data(editor.index(TB::DocumentItemTableModel::Amount, 0)).toString());
        // Set back before the comparison, because a failing QCOMPARE leaves the function at once
        // and the Hungarian default would stay on for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(inEditor, printed);
        TB::DocumentItemList lines;
        lines.append(line);
        TB::DocumentItemListTableModel grid(&lines, nullptr, false);
        // The grid adds the unit to the number, so -2.5 has to read "-2,50 db".
        QCOMPARE(plain(grid.data(grid.index(0, TB::DocumentItemListTableModel::Amount)).toString()),
                 printed + QStringLiteral(" db"));
    }

    void filters_data()
    {
        QTest::addColumn<TypePairs>("filter");
        QTest::addColumn<bool>("hideObsolete");
        QTest::addColumn<QList<int>>("accepted");
        QTest::newRow("invoices offered") << TypePairs{{1, 0}} << true << QList<int>{1005, 1006, 1105, 1206, 1207, 1208};
        QTest::newRow("business documents offered") << TypePairs{{2, 21}, {2, 22}, {2, 23}} << true
                                                    << QList<int>{2002, 2003, 2012, 2013, 2101, 2102, 2111, 2112, 2211, 2212};
        // The same filter as the first row but with obsolete formats let through: 19 ids instead
        // of 6.
        QTest::newRow("every invoice format")
            << TypePairs{{1, 0}} << false << QList<int>{1001, 1002, 1003, 1004, 1005, 1006, 1101, 1102, 1103, 1104,
                                                        1105, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208};
    }

    void filters()
    {
        // The alias is needed here: the comma in QPair<int, int> would split the macro's
        // arguments.
        QFETCH(TypePairs, filter);
        QFETCH(bool, hideObsolete);
        QFETCH(QList<int>, accepted);
        // Works on a copy, so the filter and the obsolete setting do not stay behind in the global
        // list.
        TB::DocumentFormatList list = TB::documentFormats;
        list.clearFilter();
        list.setHideObsolete(hideObsolete);
        for (const auto& [type, subtype] : filter)
            list.addFilter(type, subtype);
        QCOMPARE(acceptedIds(list), accepted);
        QCOMPARE(TB::DocumentFormatTable::subtypeOf(2101), 22);
        QCOMPARE(TB::DocumentFormatTable::subtypeOf(3001), 23);
        // An id that is not in the table falls back to subtype 21.
        QCOMPARE(TB::DocumentFormatTable::subtypeOf(4711), 21);
    }

    void resolvePainter_data()
    {
        QTest::addColumn<int>("storedId");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("resolvedId");
        // True when the stored id is not registered, so a format has to be asked for; -1 in the
        // other columns stands for no choice and no painter.
        QTest::addColumn<bool>("offered");
        QTest::newRow("a registered format") << 2012 << -1 << 2012 << false;
        QTest::newRow("a registered format, a choice left unused") << 2012 << 2102 << 2012 << false;
        QTest::newRow("an unknown id, a format chosen") << 4711 << 2102 << 2102 << true;
        QTest::newRow("an unknown id, nothing chosen") << 4711 << -1 << -1 << true;
        QTest::newRow("an unknown id, an unknown choice") << 4711 << 4712 << -1 << true;
    }

    // An unknown stored format offers the formats of the document's type, obsolete ones too; the
    // window asks for one before it asks for the painter.
    void resolvePainter()
    {
        QFETCH(int, storedId);
        QFETCH(int, chosen);
        QFETCH(int, resolvedId);
        QFETCH(bool, offered);
        QStringList messages;
        // Collects the texts and answers Ok, so the test can check the messages without a box
        // waiting for a click.
        TB::setSeam(&TB::Seams::messages, [&](TB::MessageKind, const QString&, const QString& text, int, int) {
            messages << text;
            return TB::Button::Ok;
        });

        QCOMPARE(TB::DocumentFormats::isRegistered(storedId), !offered);
        QList<int> offeredIds;
        for (const auto& format : TB::DocumentFormats::choicesFor(TB::Document::BusinessDocument))
            offeredIds << format.first;
        // The same in each row, since it depends on the document type and not on the stored id. It
        // includes 2001, which filters() leaves out when obsolete formats are hidden. The outer
        // parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(offeredIds, (QList<int>{2001, 2002, 2003, 2012, 2013, 2101, 2102, 2111, 2112, 2211, 2212}));

        TB::DocumentFormat format;
        format.setId(storedId);
        // The choice counts only if the stored id is unknown: 2012 stays 2012 although 2102 is
        // chosen, while 4711 with 2102 turns the format itself into 2102, id and name included.
        KM::DocumentPainter* painter = format.resolvePainter(chosen);

        QCOMPARE(painter != nullptr, resolvedId != -1);
        if (painter) {
            QCOMPARE(format.getId(), resolvedId);
            // The very object the table holds, not a new one, so the caller must not delete it.
            QCOMPARE(painter, formatOf(resolvedId)->painter);
            QCOMPARE(format.getName(), formatOf(resolvedId)->getName());
            QVERIFY(messages.isEmpty());
        } else {
            // A failed lookup gives null and exactly one message.
            QCOMPARE(messages, QStringList{QStringLiteral("Format of the document is invalid!")});
        }
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it, as the last
// line does.
TB_REGISTER_TEST(FormatRegistryTest)
#include "tst_FormatRegistry.moc"
