#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "PdfTools.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/DocumentSqlQueryModel.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/lists/gui/DocumentSearchDlg.h"
#include "TB/lists/gui/DocumentSearchWidget.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QtTest>

using TB::Document;

namespace {

class OpenSearch : public TB::DocumentSearchDlg
{
public:
    using TB::DocumentSearchDlg::fillResultTable;
};

// The company's digits and individual VAT exemption, here and as stored for every workstation.
bool setCompany(int digits, bool exemption)
{
    TB::settings.setDocumentNumberLeadingZeros(digits);
    TB::settings.setIndividualVatExemption(exemption);
    return storeSettings(TB::settings);
}

// An invoice as it was issued, and what its outputs must name.
struct Issued
{
    int id = 0;
    QString number;
    QString linked; // the partner of its storno, "" without one
    bool exemption = false;
};

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Document loaded(int id)
{
    Document document;
    QString error;
    if (!document.loadFromDB(id, true, true, Docs::db(), error))
        qWarning().noquote() << error;
    return document;
}
} // namespace

// What an invoice was issued with stays: a change of the company's digits or individual VAT
// exemption afterwards, on any workstation, alters none of its outputs.
class IssuedNumberTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // Invoices 1 and 2 issued with 4 digits; then 6 digits and the individual exemption set; then
    // invoice 1 cancelled (its storno is number 3) and invoice 4 issued. Prints, output files,
    // lists, search, exports, the audit file and the invoice data built now all carry each number
    // and the storno's reference as issued, and the exemption of the moment of issue.
    void outputsCarryTheIssuedNumber_data() { addDriverRows(); }
    void outputsCarryTheIssuedNumber()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabaseWithLayouts(driver))
            return;
        QVERIFY(setCompany(4, false));
        Document first = Docs::invoice();
        Document second = Docs::invoice();
        QVERIFY(Docs::save(first) && Docs::save(second));
        QVERIFY(setCompany(6, true));
        QString stornoNumber;
        int stornoId = 0;
        QString error;
        QVERIFY2(TB::Issuer::cancel(first, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));
        Document fourth = Docs::invoice();
        QVERIFY(Docs::save(fourth));

        const QList<Issued> issued{{first.getId(), QStringLiteral("SZ 2024/0001"), QStringLiteral("SZ 2024/000003"), false},
                                   {second.getId(), QStringLiteral("SZ 2024/0002"), QString(), false},
                                   {stornoId, QStringLiteral("SZ 2024/000003"), QStringLiteral("SZ 2024/0001"), false},
                                   {fourth.getId(), QStringLiteral("SZ 2024/000004"), QString(), true}};
        QCOMPARE(stornoNumber, issued.at(2).number);
        // What the invoices issued with 4 digits would read as with the digits of now.
        const QStringList repadded{QStringLiteral("2024/000001"), QStringLiteral("2024/000002")};
        const auto carries = [&repadded](const QString& text, const QStringList& numbers) {
            for (const QString& number : numbers)
                if (!text.contains(number))
                    return false;
            for (const QString& wrong : repadded)
                if (text.contains(wrong))
                    return false;
            return true;
        };

        QTemporaryDir dir;
        QMap<int, QString> listed;
        QMap<int, QString> searched;
        QSqlQuery query(Docs::db());
        TB::DocumentListQuery::Filter filter;
        QVERIFY2(TB::DocumentListQuery::buildWhere(query, filter, error) && query.exec(), qPrintable(error));
        TB::DocumentSqlQueryModel model;
        model.setQuery(std::move(query));
        for (int row = 0; row < model.rowCount(); ++row)
            listed.insert(model.stored(row, TB::DocumentListQuery::Id).toInt(),
                          model.index(row, TB::DocumentListQuery::Number).data().toString() + QLatin1Char('|') +
                              model.index(row, TB::DocumentListQuery::LinkedNumber).data().toString());
        OpenSearch search;
        search.init();
        search.fillResultTable();
        const QTableWidget* table = search.searchWidget->twResult;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 20))
                searched.insert(table->item(row, 20)->text().toInt(),
                                table->item(row, 2)->text() + QLatin1Char('|') + table->item(row, 13)->text());

        for (const Issued& invoice : issued) {
            const Document document = loaded(invoice.id);
            QCOMPARE(document.numberText(), invoice.number);
            const QString shownLink = invoice.linked.isEmpty() ? QStringLiteral("-") : invoice.linked;
            QCOMPARE(listed.value(invoice.id), invoice.number + QLatin1Char('|') + shownLink);
            QCOMPARE(searched.value(invoice.id), invoice.number + QLatin1Char('|') + shownLink);

            // The output files: named by the serial as issued, the print and the invoice data
            // naming the number and the storno's partner.
            QList<TB::OutputFile> files;
            TB::OutputFiles::writeCopy(document, Docs::db(), dir.path(), 1, false, files);
            const QString serial = invoice.number.section(QLatin1Char('/'), -1);
            QCOMPARE(files.size(), 2);
            QCOMPARE(QFileInfo(files.at(0).fileName).fileName(), QStringLiteral("SZ_2024_%1_01.pdf").arg(serial));
            QCOMPARE(QFileInfo(files.at(1).fileName).fileName(), QStringLiteral("SZ_2024_%1_01.xml").arg(serial));
            QVERIFY2(files.at(0).written && files.at(1).written, qPrintable(files.at(0).error + files.at(1).error));
            const QStringList named =
                invoice.linked.isEmpty() ? QStringList{invoice.number} : QStringList{invoice.number, invoice.linked};
            const QString printed = PdfTools::text(files.at(0).fileName);
            QVERIFY2(carries(printed, named), qPrintable(printed));
            const QString data = readAll(files.at(1).fileName);
            QVERIFY2(data.contains(QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(invoice.number)), qPrintable(data));
            if (document.subtype() == Document::StornoInvoice)
                QVERIFY2(data.contains(QStringLiteral("<originalInvoiceNumber>%1</originalInvoiceNumber>").arg(invoice.linked)),
                         qPrintable(data));
            QCOMPARE(data.contains(QStringLiteral("<individualExemption>true</individualExemption>")), invoice.exemption);
            QCOMPARE(TB::invoiceDataFileName(document.year(), document.issuedSerialText()),
                     QStringLiteral("navonlineszla_2024_%1.xml").arg(serial));

            // The invoice data as the sender builds them when it takes the row, and the
            // itemized export.
            QString xml;
            QCOMPARE(TB::NAVOnlineInvoiceXML().doExport(QString(), document, xml, error), 0);
            QCOMPARE(xml, data);
            TB::CsvWriter csv;
            TB::ItemizedExport::appendInvoice(csv, document);
            QVERIFY2(carries(csv.toString(), named), qPrintable(csv.toString()));
        }

        TB::TaxOfficeExport audit;
        audit.setPeriod(QDate(2024, 3, 5), QDate(2024, 3, 5));
        const QString auditFile = dir.filePath(QStringLiteral("audit.xml"));
        int exported = 0;
        QVERIFY2(audit.exportToFile(Docs::db(), auditFile, exported, error), qPrintable(error));
        QCOMPARE(exported, issued.size());
        const QString file = readAll(auditFile);
        QStringList numbers;
        for (const Issued& invoice : issued)
            numbers << QStringLiteral("<szlasorszam>%1</szlasorszam>").arg(invoice.number);
        numbers << QStringLiteral("<eredeti_sorszam>SZ 2024/0001</eredeti_sorszam>")
                << QStringLiteral("<kezdo_szla_szam>SZ 2024/0001</kezdo_szla_szam>")
                << QStringLiteral("<zaro_szla_szam>SZ 2024/000004</zaro_szla_szam>");
        QVERIFY2(carries(file, numbers), qPrintable(file));
    }

    // The number's text is written by the statement that writes the number, with the digits
    // stored at that moment (another workstation may have changed them since this one read
    // them): a save to continue has none, and a save taken back leaves neither.
    void numberIsFixedWhenNumbered_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("stored"); // number|text of the row afterwards, "" without a row
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            const auto row = [&driver](const char* tag) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QStringLiteral(": ") + tag));
            };
            row("final save") << driver << "final"
                              << "1|SZ 2024/000001";
            row("save to continue") << driver << "continue"
                                    << "-|";
            row("taken back after the number") << driver << "taken back"
                                               << "";
        }
    }
    void numberIsFixedWhenNumbered()
    {
        QFETCH(QString, driver);
        QFETCH(QString, save);
        QFETCH(QString, stored);
        if (!Docs::useDatabaseWithLayouts(driver))
            return;
        // Here the digits read 4 still; the database holds the 6 another workstation stored.
        QVERIFY(setCompany(6, false));
        TB::settings.setDocumentNumberLeadingZeros(4);
        Document document = Docs::invoice();
        TB::IssueRequest request(save == QLatin1String("continue"), false, false);
        QString written;
        if (save == QLatin1String("taken back"))
            request.alsoInTransaction = [&written](const Document& saved, const QSqlDatabase& db, QString& error) {
                // The row as the transaction holds it, then the save fails.
                written =
                    Docs::rows(QStringLiteral("SELECT FSZSZAMSZOVEG FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {saved.getId()})
                        .value(0);
                Q_UNUSED(db);
                error = QStringLiteral("refused");
                return false;
            };
        QString error;
        const bool saved = TB::Issuer::save(document, request, Docs::db(), error);
        QCOMPARE(saved, save != QLatin1String("taken back"));
        const QStringList rows = Docs::rows(QStringLiteral("SELECT FSZSZAM, FSZSZAMSZOVEG FROM TBIZONYLATFEJ"));
        if (stored.isEmpty()) {
            QCOMPARE(written, QStringLiteral("SZ 2024/000001"));
            QCOMPARE(rows, QStringList());
            QCOMPARE(document.serialNumber(), 0);
            QCOMPARE(document.issuedNumber(), QString());
            return;
        }
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).section(QLatin1Char('|'), 1), stored.section(QLatin1Char('|'), 1));
        QCOMPARE(document.issuedNumber(), stored.section(QLatin1Char('|'), 1));
        if (save == QLatin1String("final"))
            QCOMPARE(rows.at(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        else
            QVERIFY(rows.at(0).section(QLatin1Char('|'), 0, 0).toInt() < 0);
    }
};

TB_REGISTER_TEST(IssuedNumberTest)
#include "tst_IssuedNumber.moc"
