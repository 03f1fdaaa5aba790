/*
 * Issues an invoice whose lines carry four VAT treatments, changes the rates behind them and
 * checks that nothing the invoice states moves with them. outputsOf loads a document by its id and
 * gathers six outputs as text, so what is compared comes from the stored rows and not from the
 * object that was saved. The order of steps carries the test: the first outputs are taken before
 * any change, the second after all changes, and the storno is made last, from rates that no longer
 * match the invoice. The small helpers cut the XML and CSV into lists, so that invoice and storno
 * can be compared entry by entry with the sign turned. The name tables filled before each row are
 * shared by the whole program and are emptied after it.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "XmlTestUtil.h"

#include "DocumentFixture.h"
#include "PdfTools.h"
#include "SharedDatabases.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentMigration.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/lists/DocumentSearchQuery.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/masterdata/VatFamily.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

using TB::Document;

namespace {

// What every output of a stored invoice states: the totals as the lists window and the search
// show them, the itemized CSV, the audit file, the invoice data and the text of its PDF.
struct Outputs
{
    QString listed;
    QString searched;
    QString csv;
    QString audit;
    QString xml;
    QString pdf;
};

// Two fixed decimals and a decimal point, whatever the locale, so whole forints read as
// 206.00/54.00/260.00 and the results compare as plain text.
QString totalsText(double net, double vat, double gross)
{
    return QStringLiteral("%1/%2/%3").arg(net, 0, 'f', 2).arg(vat, 0, 'f', 2).arg(gross, 0, 'f', 2);
}

// A file that cannot be opened gives a marker with its path instead of an empty text, so that a
// failed comparison shows what was missing.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<%1 missing>").arg(path);
}

// Each output that fails leaves its error text in its own field, so the comparison in the test
// prints the reason. The files are named by the document's id: a second call for the same document
// and folder writes to the same paths, which is why the texts are read into the result at once and
// not kept as file names.
Outputs outputsOf(int id, const QTemporaryDir& dir)
{
    Outputs out;
    QString error;
    Document document;
    // Without the document there is nothing to export: the error goes into the first field and the
    // others stay empty.
    if (!document.loadFromDB(id, true, true, Docs::db(), error)) {
        out.listed = error;
        return out;
    }
    const Document::PrintedTotals listed = document.printedTotals();
    out.listed = totalsText(listed.net, listed.vat, listed.gross);

    // The search has its own way to the figures: it loads by a list of ids, asks for the amounts
    // only and has shownAmounts pick what is displayed. Comparing it with printedTotals catches
    // the two drifting apart.
    TB::DocumentList found;
    if (found.loadByIds(Docs::db(), {id}, true, true, error, TB::DocumentList::Fields::Amounts) && found.size() == 1) {
        const TB::DocumentSearchQuery::Amounts shown = TB::DocumentSearchQuery::shownAmounts(found.first());
        out.searched = totalsText(shown.net, shown.vat, shown.gross);
    } else {
        out.searched = error;
    }

    const QString csv = dir.filePath(QStringLiteral("items-%1.csv").arg(id));
    QSqlQuery query(Docs::db());
    // The itemized export takes its documents from a query of ids, so this one is narrowed to the
    // single document. It is executed first, and the export runs only if that worked.
    query.prepare(QStringLiteral("SELECT FAZONOSITO FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"));
    query.addBindValue(id);
    out.csv =
        query.exec() && TB::ItemizedExport::write(Docs::db(), query, csv, QLatin1Char(';'), error, {}) ? readText(csv) : error;

    TB::TaxOfficeExport audit;
    // First and last number are the same, a range of one, so the audit file holds this document
    // alone.
    audit.setNumbers(document.year(), QString::number(document.serialNumber()), QString::number(document.serialNumber()));
    const QString auditFile = dir.filePath(QStringLiteral("audit-%1.xml").arg(id));
    int exported = 0;
    out.audit = audit.exportToFile(Docs::db(), auditFile, exported, error) ? readText(auditFile) : error;

    QString xml;
    // Here 0 means success, unlike the bool results of the other exports.
    out.xml = TB::NAVOnlineInvoiceXML().doExport(QString(), document, xml, error) == 0 ? xml : error;

    QString pdf = dir.filePath(QStringLiteral("invoice-%1.pdf").arg(id));
    // Runs of spaces and line breaks become single spaces, so a text such as "Nettó: 206 Ft" is
    // found even where the PDF's layout breaks it.
    out.pdf = TB::OutputFiles::exportPdf(document, pdf, 1, error) ? PdfTools::text(pdf).simplified() : error;
    return out;
}

// The texts of the elements whose local names match, in document order, as "name=text".
QStringList elements(const QString& xml, const QRegularExpression& names)
{
    QDomDocument document;
    // The second argument turns namespace processing on. Without it localName() is empty for every
    // element and no name would match.
    if (!document.setContent(xml, true))
        return {QStringLiteral("<not XML>")};
    QStringList found;
    // Depth first, in document order.
    for (QDomElement element = document.documentElement(); !element.isNull();) {
        if (names.match(element.localName()).hasMatch())
            found << element.localName() + QLatin1Char('=') + element.text().trimmed();
        // The next element is the first child or, failing that, the next sibling of the element or
        // of its nearest ancestor that has one. Above the root parentNode() is the document, which
        // toElement() turns into a null element, so the climb ends and the outer loop with it.
        QDomElement next = element.firstChildElement();
        for (QDomElement up = element; next.isNull() && !up.isNull(); up = up.parentNode().toElement())
            next = up.nextSiblingElement();
        element = next;
    }
    return found;
}

// Rounds instead of cutting: 0.29 times 100 is 28.999999999999996 in binary and would lose a cent.
// As whole numbers "0.00" and "-0.00" are also equal, which the lines without VAT need when they
// are negated.
qint64 cents(const QString& amount) { return std::llround(amount.toDouble() * 100); }

// "name=value" entries of the storno against the invoice's: the same names, each value negated.
void verifyNegated(const QStringList& invoice, const QStringList& storno)
{
    // The sizes are compared first because the loop reads both lists by the same index. An empty
    // list is refused too: a pattern that matched nothing would otherwise pass. A failed check
    // leaves only this helper; QtTest has then marked the test as failed, but the caller goes on.
    QCOMPARE(storno.size(), invoice.size());
    QVERIFY(!invoice.isEmpty());
    for (int i = 0; i < invoice.size(); ++i) {
        QCOMPARE(storno.at(i).section(QLatin1Char('='), 0, 0), invoice.at(i).section(QLatin1Char('='), 0, 0));
        // Everything after the first equals sign is the value: "quantity=2" against "quantity=-2"
        // compares -200 with -(200).
        QCOMPARE(cents(storno.at(i).section(QLatin1Char('='), 1)), -cents(invoice.at(i).section(QLatin1Char('='), 1)));
    }
}

// The CSV's data rows, their fields split.
QList<QStringList> csvRows(const QString& csv)
{
    // Row 0 is the header and is left out. The plain split is enough because no text of this test
    // holds a semicolon, a quote or a line break; trimming drops a carriage return at the end of a
    // line.
    QList<QStringList> rows;
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines.at(i).trimmed().split(QLatin1Char(';'));
    return rows;
}

// The changes the VAT window makes to the rates of the issued invoice.
using RateChange = std::function<void(TB::Vat& rate)>;

// Finds the rate by the name it has now, so a renamed rate can no longer be reached by its old
// one. The change is made on the loaded rate and stored through VatFamily::save, not by a bare
// UPDATE, so that whatever rules apply to saving a rate apply here too.
bool changeRate(const QString& name, const RateChange& change, QString& error)
{
    TB::Vat rate(Docs::value(QStringLiteral("SELECT FAZONOSITO FROM TAFATIPUSOK WHERE FNEV = ?"), {name}).toInt(), QString(), 0,
                 0);
    if (!rate.loadFromDB(Docs::db(), error))
        return false;
    change(rate);
    return TB::VatFamily::save(rate, Docs::db(), error);
}

} // namespace

// Lets the test data carry functions: QtTest keeps the columns by meta type. It has to stand
// outside any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(RateChange)

// An invoice keeps the VAT treatment each of its lines was issued with: after its rates are
// changed in the VAT window, every output of it states what it stated on the day of issue, its
// storno states the exact negation, and none of its rates can be deleted.
class IssuedVatTreatmentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both the invoice's and the storno's XML are validated with xmllint, so the need for it is
    // stated once, before any row runs.
    void initTestCase() { TB_REQUIRE_XMLLINT(); }
    // These tables are filled anew for each data row, since cleanup() empties them. The outputs
    // draw on them, so a new output that needs another table must have it filled here and cleared
    // there.
    void init()
    {
        Docs::setUpCompany();
        TB::initVatExemptionNames();
        TB::initUnitOfMeasureMap();
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
    }
    void cleanup()
    {
        TB::DocumentFormats::clear();
        TB::unitOfMeasureMap.clear();
        TB::vatExemptionNames.clear();
        Docs::tearDown();
    }

    void figuresAsIssued_data()
    {
        // The order of the columns is the order in which each row streams its values: driver,
        // storedBefore, then the changes to TAM, 5 % and 27 %.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("storedBefore"); // the lines stored as 1.28 did, then upgraded
        QTest::addColumn<RateChange>("changeTam");
        QTest::addColumn<RateChange>("changeReduced");
        QTest::addColumn<RateChange>("changeGeneral");
        // A change that does nothing. The rate is still loaded and saved again, so every row takes
        // the same path through changeRate.
        const RateChange none = [](TB::Vat&) {};
        const RateChange toAam = [](TB::Vat& rate) { rate.setExemption(1000); };
        const RateChange toEighteen = [](TB::Vat& rate) { rate.setPercentage(18); };
        const RateChange renamed = [](TB::Vat& rate) { rate.setName(QStringLiteral("Általános")); };
        for (const QString& driver : TestDatabase::drivers()) {
            // Starts a row with the driver in its name and first column; the caller streams the
            // other four values. The return type is written out because a deduced one would drop
            // the reference, and QTestData cannot be copied.
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("TAM's case made AAM") << false << toAam << none << none;
            row("5 % made 18 %") << false << none << toEighteen << none;
            row("27 % renamed") << false << none << none << renamed;
            row("all three") << false << toAam << toEighteen << renamed;
            row("stored by 1.28, upgraded, then all three") << true << toAam << toEighteen << renamed;
        }
    }
    void figuresAsIssued()
    {
        QFETCH(QString, driver);
        QFETCH(bool, storedBefore);
        QFETCH(RateChange, changeTam);
        QFETCH(RateChange, changeReduced);
        QFETCH(RateChange, changeGeneral);
        if (!Docs::useDatabase(driver))
            return;
        // Besides the fixture's 27 % and AAM.
        QVERIFY(SharedDatabases::insert(QStringLiteral("TAFATIPUSOK"), {"FNEV", "FAFA", "FMENTESSEG"},
                                        {QStringLiteral("TAM"), 0.0, 1001}) > 0);
        // The exemption code 0 marks a rate with a percentage and no case, unlike TAM's row above.
        QVERIFY(SharedDatabases::insert(QStringLiteral("TAFATIPUSOK"), {"FNEV", "FAFA", "FMENTESSEG"},
                                        {QStringLiteral("5%"), 5.0, 0}) > 0);
        QString error;
        // The list in memory was read before these two rows existed. The lookup below goes by that
        // list, so it must be read again first.
        QVERIFY2(TB::reloadVatList(Docs::db(), error), qPrintable(error));
        const auto rate = [](const QString& name) {
            for (const TB::Vat& known : *TB::vatListSnapshot())
                if (known.getName() == name)
                    return known;
            return TB::Vat();
        };

        // Each VAT-rate group in whole forints: 200.50 -> 201 at 27 % (VAT 54.14 -> 54), 0.50 -> 1
        // as AAM, 0.50 -> 1 as TAM, 2.70 -> 3 at 5 % (VAT 0.14 -> 0).
        Document invoice = Docs::invoice(0);
        // The expected figures hold for this format, which rounds to whole forints per rate: 201 +
        // 1 + 1 + 3 = 206 net, 54 + 0 + 0 + 0 = 54 VAT, 260 gross. Rounding the sum of the lines
        // instead would give 204.20, so 204.
        invoice.setFormatId(1005);
        const struct
        {
            const char* name;
            double price;
            double quantity;
            const char* rate;
        } lines[] = {
            {"Gyertya", 100.25, 2, "27%"}, {"Tanfolyam", 0.5, 1, "AAM"}, {"Vizsga", 0.5, 1, "TAM"}, {"Könyv", 2.7, 1, "5%"}};
        for (const auto& line : lines) {
            TB::DocumentItem item = Docs::line(QString::fromUtf8(line.name), line.price, line.quantity);
            item.setVat(rate(QString::fromUtf8(line.rate)));
            // An unknown name gives a default rate from the lookup. The check stops the test
            // there, before a line without a stored rate gets into the invoice.
            QVERIFY(item.vat().getId() > 0);
            invoice.items().append(item);
        }
        invoice.calculateTotals();
        QVERIFY(Docs::save(invoice));
        // The number is fixed here because the refusals to delete a rate quote it further down.
        QCOMPARE(invoice.numberText(), QStringLiteral("SZ 2024/00001"));

        QTemporaryDir dir;
        // The reference for everything that follows. It is checked against written-out figures
        // first, so that the later comparisons cannot pass on two equal but wrong texts.
        const Outputs issued = outputsOf(invoice.getId(), dir);
        QCOMPARE(issued.listed, QStringLiteral("206.00/54.00/260.00"));
        QCOMPARE(issued.searched, issued.listed);
        const auto [valid, messages] = XmlTestUtil::validateWithXmllint(issued.xml);
        QVERIFY2(valid, qPrintable(messages + QLatin1Char('\n') + issued.xml));
        QCOMPARE(elements(issued.xml, QRegularExpression(QStringLiteral("^invoice(Net|Vat|Gross)Amount$"))),
                 (QStringList{"invoiceNetAmount=206.00", "invoiceVatAmount=54.00", "invoiceGrossAmount=260.00"}));
        // Four treatments, each stated twice in the document, make eight entries. The order is
        // part of the check.
        QCOMPARE(elements(issued.xml, QRegularExpression(QStringLiteral("^(case|vatPercentage)$"))),
                 (QStringList{"vatPercentage=0.2700", "vatPercentage=0.0500", "case=AAM", "case=TAM", "vatPercentage=0.2700",
                              "case=AAM", "case=TAM", "vatPercentage=0.0500"}));
        QCOMPARE(elements(issued.audit, QRegularExpression(QStringLiteral("^(nettoarossz|afaertekossz|bruttoarossz)$"))),
                 (QStringList{"nettoarossz=206.00", "afaertekossz=54.00", "bruttoarossz=260.00"}));
        for (const char* shown : {"Nettó: 206 Ft", "ÁFA: 54 Ft", "Bruttó: 260 Ft"})
            QVERIFY2(issued.pdf.contains(QString::fromUtf8(shown)), qPrintable(issued.pdf));
        // The semicolons at both ends hold the match to whole fields: 1206.00 would not pass for
        // 206.00.
        QVERIFY2(issued.csv.contains(QStringLiteral(";206.00;54.00;260.00;")), qPrintable(issued.csv));

        if (storedBefore) {
            // As a database of 1.28 held them: no case with the lines; the upgrade takes the
            // rates' cases as they stand.
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATTETEL SET FAFAMENTESSEG = NULL")));
            // Steps are kept by version pair, and the casts give the key the exact type of the
            // map. A missing step comes back as an empty function, which the next check reports
            // before it is called. The step must run before the rates are changed: run later, it
            // would fill the TAM line with the case AAM.
            const TB::DbVersion::DataMigration fill =
                TB::documentDataSteps().migrations.value(qMakePair(quint16(1), quint16(29)));
            QVERIFY(fill);
            QVERIFY2(fill(Docs::db(), error), qPrintable(error));
        }

        QVERIFY2(changeRate(QStringLiteral("TAM"), changeTam, error), qPrintable(error));
        QVERIFY2(changeRate(QStringLiteral("5%"), changeReduced, error), qPrintable(error));
        QVERIFY2(changeRate(QStringLiteral("27%"), changeGeneral, error), qPrintable(error));
        // The outputs below must be made with the changed rates in memory. With the old list still
        // there, they could agree only because nothing had noticed the change.
        QVERIFY2(TB::reloadVatList(Docs::db(), error), qPrintable(error));
        // None of them can be deleted: each refusal names the invoice.
        const QStringList ratesNow = Docs::rows(QStringLiteral("SELECT FAZONOSITO FROM TAFATIPUSOK ORDER BY FAZONOSITO"));
        // This goes through the whole table, so it relies on the invoice using each rate in it:
        // the fixture's two and the two added above. A further rate in the fixture, used by no
        // document, would break the loop. The expected sentence takes the name just loaded, so a
        // renamed rate is named by its new name.
        for (const QString& id : ratesNow) {
            TB::Vat stored(id.toInt(), QString(), 0, 0);
            QVERIFY2(stored.loadFromDB(Docs::db(), error), qPrintable(error));
            QVERIFY(!TB::VatFamily::remove(stored, Docs::db(), error));
            QCOMPARE(error, QStringLiteral("The VAT rate \"%1\" cannot be deleted: the document SZ 2024/00001 uses it, and a "
                                           "stored document keeps it for its storno and its copies.")
                                .arg(stored.getName()));
        }
        // A refused delete must leave the table as it was, not merely report an error.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FAZONOSITO FROM TAFATIPUSOK ORDER BY FAZONOSITO")), ratesNow);

        const Outputs after = outputsOf(invoice.getId(), dir);
        QCOMPARE(after.listed, issued.listed);
        QCOMPARE(after.searched, issued.searched);
        QCOMPARE(after.csv, issued.csv);
        QCOMPARE(after.audit, issued.audit);
        QCOMPARE(after.xml, issued.xml);
        QCOMPARE(after.pdf, issued.pdf);

        // The storno, made now, of the invoice as it was issued.
        Document stored;
        // Loaded from the database and not taken from the object above, whose lines still hold the
        // rates as they were before the change.
        QVERIFY2(stored.loadFromDB(invoice.getId(), true, true, Docs::db(), error), qPrintable(error));
        QString stornoNumber;
        int stornoId = 0;
        QVERIFY2(TB::Issuer::cancel(stored, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));
        const Outputs storno = outputsOf(stornoId, dir);
        QCOMPARE(storno.listed, QStringLiteral("-206.00/-54.00/-260.00"));
        QCOMPARE(storno.searched, storno.listed);
        const auto [stornoValid, stornoMessages] = XmlTestUtil::validateWithXmllint(storno.xml);
        QVERIFY2(stornoValid, qPrintable(stornoMessages + QLatin1Char('\n') + storno.xml));
        // Takes names that end in Amount, with or without Normal or HUF after it, such as
        // invoiceNetAmount, and the quantity. The end anchor keeps out names that go on after
        // that.
        const QRegularExpression amounts(QStringLiteral("Amount(Normal)?(HUF)?$|^quantity$"));
        verifyNegated(elements(issued.xml, amounts), elements(storno.xml, amounts));
        // These keep their sign in a storno: the minus is carried by the quantity. The line of 2
        // at 100.25 becomes -2 at 100.25, which is -200.50.
        const QRegularExpression rates(QStringLiteral("^(vatPercentage|case|reason|unitPrice)$"));
        QCOMPARE(elements(storno.xml, rates), elements(issued.xml, rates));
        // The same split for the audit file: quantities and amounts turn their sign, while the
        // rate and the unit price, checked further down, stay.
        const QRegularExpression auditAmounts(QStringLiteral("^(menny|nettoar|adoertek|bruttoar|nettoarossz|afaertekossz|"
                                                             "bruttoarossz)$"));
        verifyNegated(elements(issued.audit, auditAmounts), elements(storno.audit, auditAmounts));
        const QRegularExpression auditRates(QStringLiteral("^(adokulcs|nettoegysar)$"));
        QCOMPARE(elements(storno.audit, auditRates), elements(issued.audit, auditRates));
        const QList<QStringList> invoiceRows = csvRows(issued.csv);
        const QList<QStringList> stornoRows = csvRows(storno.csv);
        // The rows are read by one index below, so their number is compared first.
        QCOMPARE(stornoRows.size(), invoiceRows.size());
        for (int row = 0; row < invoiceRows.size(); ++row) {
            // Totals, quantity, net, VAT and gross negated; the unit price and the rate as they were.
            for (int column : {7, 8, 9, 16, 18, 20, 21})
                QCOMPARE(cents(stornoRows.at(row).value(column)), -cents(invoiceRows.at(row).value(column)));
            // Compared as text and not in cents, so a change in the decimals of a unit price would
            // show as well.
            for (int column : {13, 14, 17, 19})
                QCOMPARE(stornoRows.at(row).value(column), invoiceRows.at(row).value(column));
        }
        for (const char* shown : {"Nettó: -206 Ft", "ÁFA: -54 Ft", "Bruttó: -260 Ft"})
            QVERIFY2(storno.pdf.contains(QString::fromUtf8(shown)), qPrintable(storno.pdf));
    }
};

// The moc file is included at the end because a class with Q_OBJECT is declared in this source
// file; without it the class's meta-object code would be missing at link time.
TB_REGISTER_TEST(IssuedVatTreatmentTest)
#include "tst_IssuedVatTreatment.moc"
