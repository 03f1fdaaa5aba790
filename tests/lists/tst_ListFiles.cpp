#include "DocumentFixture.h"
#include "TestRegistry.h"
#include "XmlTestUtil.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/ExportWriter.h"
#include "TB/lists/gui/DocumentListsDlg.h"

#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using TB::Document;

namespace {

// A reportable invoice of 2024-03-05 (both parties with a street address), saved; or, without
// the seller's street, one the tax authority would refuse.
Document reportableInvoice(bool sellerStreet)
{
    Document document = Docs::invoice(0);
    document.setFormatId(1005);
    for (TB::DocumentParty* party : {&document.seller(), &document.customer()}) {
        party->publicPlaceName = QStringLiteral("Fő");
        party->publicPlaceType = QStringLiteral("utca");
        party->houseNumber = QStringLiteral("1");
    }
    if (!sellerStreet)
        document.seller() = Docs::invoice(0).seller();
    document.items().append(Docs::line(QStringLiteral("Egy <b>&\"x\"</b>"), 10, 1));
    Docs::save(document);
    return document;
}

QByteArray contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}

// The files the lists write for one document.
class ListFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup()
    {
        TB::DocumentListsDlg::setXmlFileChooser(nullptr);
        Docs::tearDown();
    }

    void invoiceDataFileName_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("name");
        QTest::newRow("padded") << 2024 << 42 << "navonlineszla_2024_00042.xml";
        QTest::newRow("five digits") << 2024 << 12345 << "navonlineszla_2024_12345.xml";
        QTest::newRow("longer keeps its digits") << 2024 << 1234567 << "navonlineszla_2024_1234567.xml";
        QTest::newRow("short year") << 99 << 1 << "navonlineszla_0099_00001.xml";
    }
    void invoiceDataFileName()
    {
        QFETCH(int, year);
        QFETCH(int, serial);
        QFETCH(QString, name);
        QCOMPARE(TB::invoiceDataFileName(year, serial), name);
    }

    // The selected invoice's data, built anew, valid against the tax authority's schema; an
    // invoice that cannot be reported is refused with the builder's sentence and the file
    // already there is kept.
    void invoiceDataExport_data()
    {
        QTest::addColumn<bool>("sellerStreet");
        QTest::newRow("reportable invoice") << true;
        QTest::newRow("seller without street") << false;
    }
    void invoiceDataExport()
    {
        QFETCH(bool, sellerStreet);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const Document invoice = reportableInvoice(sellerStreet);
        QVERIFY(invoice.getId() > 0);
        QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("export.xml"));
        {
            QFile previous(fileName);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("previous");
        }
        QString proposed;
        TB::DocumentListsDlg::setXmlFileChooser([&](QWidget*, const QString& name) {
            proposed = name;
            return fileName;
        });
        TB::DocumentListsDlg window;
        window.edFilterDocCreated1->setDate(QDate(2024, 1, 1));
        window.clickOnBtnRefresh();
        QCOMPARE(window.tvClosedInvoices->model()->rowCount(), 1);
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        MessageRecorder messages;
        window.clickOnBtnNAVOnlineInvoiceXMLExport();
        QCOMPARE(proposed, TB::invoiceDataFileName(2024, invoice.serialNumber()));
        if (!sellerStreet) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.at(0).title, QStringLiteral("Error"));
            QVERIFY2(messages.messages.at(0).text.contains(invoice.numberText()), qPrintable(messages.all()));
            QCOMPARE(contents(fileName), QByteArray("previous"));
            return;
        }
        QCOMPARE(messages.all(), QString());
        const QString xml = QString::fromUtf8(contents(fileName));
        QVERIFY(xml.contains(invoice.numberText()));
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors));
        // Nothing chosen: nothing written, nothing said.
        QVERIFY(QFile::remove(fileName));
        TB::DocumentListsDlg::setXmlFileChooser([](QWidget*, const QString&) { return QString(); });
        window.clickOnBtnNAVOnlineInvoiceXMLExport();
        QVERIFY(!QFile::exists(fileName));
        QCOMPARE(messages.all(), QString());
    }
};

TB_REGISTER_TEST(ListFilesTest)
#include "tst_ListFiles.moc"
