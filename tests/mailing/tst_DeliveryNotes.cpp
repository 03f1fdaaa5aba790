/*
 * Follows delivery notes from being offered for invoicing to being marked as invoiced. Notes are
 * stored through the document fixture, loaded again as a list, turned into an invoice by
 * buildInvoice and saved with the same list, so that the save can mark them. A note's state lives
 * in FSTATUS of its header row, where 4 means invoiced; the tests set or read that column directly
 * to play another workstation or to check the outcome. The invoice has to be built before the
 * save, and the list passed to both must be the same.
 */
#include "TestRegistry.h"

#include "MailingFixture.h"
#include "TB/document/Document.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/foundation/Settings.h"
#include "TB/mailing/DeliveryNotes.h"
#include "TB/partners/Partner.h"

#include <QSqlQuery>
#include <QtTest>

using TB::Document;
namespace Notes = TB::DeliveryNotes;

namespace {

// A finally numbered delivery note of the customer, issued on the day.
int note(int customerId, const QDate& issued, const QList<TB::DocumentItem>& lines, bool numbered = true)
{
    Document document = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
    document.customer().id = customerId;
    document.setIssueDate(issued);
    // Drops whatever lines the fixture's document came with, so the sums depend on the given lines
    // alone.
    document.items().clear();
    for (const TB::DocumentItem& line : lines)
        document.items().append(line);
    // The second argument of save asks for a draft, hence the negation. A failed save gives -1.
    return Docs::save(document, !numbered) ? document.getId() : -1;
}

TB::DocumentItem discounted(double price, double quantity, double discount)
{
    TB::DocumentItem item = Docs::line(QStringLiteral("Gyertya"), price, quantity);
    item.setDiscountPercent(discount);
    return item;
}

// The final save of the editor of an invoice made of the notes.
bool saveInvoice(Document& invoice, const TB::DocumentList& notes, QString& error)
{
    TB::DocumentEditing::SaveRequest request;
    // Together with the notes passed below, this makes the save mark them as invoiced. The
    // taxpayer check accepts, so a refusal in these tests comes from the notes.
    request.fromDeliveryNotes = true;
    request.taxpayerCheck = acceptingTaxpayerCheck();
    return TB::DocumentEditing::saveDocument(invoice, request, Docs::db(), error, notes);
}

TB::DocumentList load(const QList<int>& ids)
{
    TB::DocumentList notes;
    QString error;
    // A failed load is just logged, and the caller gets the list as it stands, so a test that
    // depends on the count has to compare it.
    if (!notes.loadByIds(Docs::db(), ids, true, true, error))
        qWarning() << error;
    return notes;
}

} // namespace

// Invoices from delivery notes: which notes are offered, with which sums, and that each note
// is invoiced once.
class DeliveryNotesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Docs::setUpCompany();
        Mailing::companyAsSeller();
        recorder = std::make_unique<MessageRecorder>();
    }
    void cleanup()
    {
        // The recorder was made after the company was set up, so it goes first.
        recorder.reset();
        Docs::tearDown();
    }

    // Only finally numbered notes that are not invoiced; sums with the lines' discounts.
    void offered_data() { addDriverRows(); }
    void offered()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        const int zeta = Mailing::partner(QStringLiteral("Zéta Bt."));
        const int alfa = Mailing::partner(QStringLiteral("Alfa Kft."));
        const int drafts = Mailing::partner(QStringLiteral("Csak piszkozat Kft."));
        const int withLines = note(zeta, QDate(2024, 3, 2), {discounted(1000, 3, 10), discounted(200, 1, 0)});
        // A note whose lines were removed since.
        const int empty = note(zeta, QDate(2024, 3, 3), {discounted(10, 1, 0)});
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ?"), {empty}));
        const int invoiced = note(zeta, QDate(2024, 3, 4), {discounted(50, 1, 0)});
        // Never numbered, so it must not be offered although its customer has other open notes.
        note(zeta, QDate(2024, 3, 4), {discounted(70, 1, 0)}, false);
        // The one note of this customer is a draft, and the ordinary invoice saved for it below is
        // no delivery note. Neither may bring the customer into the list.
        note(drafts, QDate(2024, 3, 4), {discounted(70, 1, 0)}, false);
        note(alfa, QDate(2024, 3, 4), {discounted(10, 1, 0)});
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 4 WHERE FAZONOSITO = ?"), {invoiced}));
        TB::Document invoice = Docs::invoice(1);
        invoice.customer().id = drafts;
        QVERIFY(Docs::save(invoice));

        QList<QPair<int, QString>> partners;
        QString error;
        QVERIFY2(Notes::partnersWithOpenNotes(Docs::db(), partners, error), qPrintable(error));
        // Zéta was stored first, so Alfa in front shows the order by name. Zéta appears once
        // despite its two open notes.
        QCOMPARE(partners, (QList<QPair<int, QString>>{{alfa, QStringLiteral("Alfa Kft.")}, {zeta, QStringLiteral("Zéta Bt.")}}));

        QList<TB::DeliveryNoteRow> notes;
        QVERIFY2(Notes::openNotes(Docs::db(), zeta, notes, error), qPrintable(error));
        // Of Zéta's four notes the invoiced one and the draft drop out.
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.at(0).id, withLines);
        QCOMPARE(notes.at(0).issueDate, QDate(2024, 3, 2));
        QVERIFY(notes.at(0).serialNumber > 0);
        // The serial number is padded with zeros to five digits: 7 gives SL 2024/00007.
        QCOMPARE(notes.at(0).number, QStringLiteral("SL 2024/%1").arg(notes.at(0).serialNumber, 5, 10, QLatin1Char('0')));
        // 1000 x 3 less 10% is 2700, and 200 more makes 2900. VAT at 27% is 783, the gross 3683.
        QCOMPARE(notes.at(0).net, 2900.0);
        QCOMPARE(notes.at(0).vat, 783.0);
        QCOMPARE(notes.at(0).gross, 3683.0);
        QCOMPARE(notes.at(1).id, empty);
        // A note without lines is still offered, with sums of zero. A query that joined the lines
        // strictly would lose it.
        QCOMPARE(notes.at(1).net, 0.0);
        QCOMPARE(notes.at(1).gross, 0.0);
    }

    // The invoice of the notes: their lines and numbers in the notes' order, the period from the
    // earliest to the latest note date whatever order they were made in.
    void invoiceOfNotes_data()
    {
        QTest::addColumn<QList<QDate>>("issued"); // in the order the notes are made
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("period");
        QTest::newRow("in date order") << QList<QDate>{QDate(2024, 3, 2), QDate(2024, 3, 15)} << QDate(2024, 3, 2)
                                       << QDate(2024, 3, 15) << "2024.03.02. - 2024.03.15.";
        // The earliest note is neither the first nor the last made, so taking the period from
        // either end of the list would fail here.
        QTest::newRow("made out of date order") << QList<QDate>{QDate(2024, 3, 15), QDate(2024, 3, 2), QDate(2024, 3, 9)}
                                                << QDate(2024, 3, 2) << QDate(2024, 3, 15) << "2024.03.02. - 2024.03.15.";
        QTest::newRow("one note") << QList<QDate>{QDate(2024, 3, 9)} << QDate(2024, 3, 9) << QDate(2024, 3, 9)
                                  << "2024.03.09. - 2024.03.09.";
    }
    void invoiceOfNotes()
    {
        QFETCH(QList<QDate>, issued);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, period);
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::PartnerSpec spec;
        spec.name = QStringLiteral("Zéta Bt.");
        const int zeta = Mailing::partner(spec);
        Docs::setToday(QDate(2024, 3, 15));
        QList<int> ids;
        // The first line's price carries the note's index (1000, 1001, 1002), which lets the check
        // below tell the notes apart.
        for (int i = 0; i < issued.size(); ++i)
            ids << note(zeta, issued.at(i), {discounted(1000 + i, 3, 10), discounted(200, 1, 0)});
        const TB::DocumentList notes = load(ids);
        QCOMPARE(notes.size(), issued.size());
        TB::Partner partner;
        QString error;
        QVERIFY(partner.loadFromDB(&Docs::db(), QString::number(zeta), error));
        // Set on the loaded partner without saving it. buildInvoice reads the object it is given
        // and makes the invoice electronic because of it.
        partner.setElectronicDataService(true);
        Document invoice;
        Notes::buildInvoice(notes, partner, invoice);
        QCOMPARE(invoice.items().size(), 2 * issued.size());
        for (int i = 0; i < invoice.items().size(); ++i) {
            // Id 0 marks a line as new. Had the note's line id been copied along, the invoice's
            // line would still point to the note's stored row.
            QCOMPARE(invoice.items().at(i).getId(), 0);
            // Two lines for each note: odd positions hold the 200 line, even ones the numbered
            // price. With integer division, i = 4 gives 1000 + 2 = 1002, the third note.
            QCOMPARE(invoice.items().at(i).price(), i % 2 ? 200.0 : 1000.0 + i / 2);
        }
        QStringList numbers;
        for (const Document& note : notes)
            numbers << note.numberText();
        QCOMPARE(invoice.remark(), QStringLiteral("The invoice is based on the following delivery notes:\n%1\n"
                                                  "Invoicing period: %2")
                                       .arg(numbers.join(QStringLiteral(", ")), period));
        QCOMPARE(invoice.periodStart(), start);
        QCOMPARE(invoice.periodEnd(), end);
        // Both fulfilment dates are the end of the period, that is the latest note's date.
        QCOMPARE(invoice.accountingFulfilmentDate(), end);
        QCOMPARE(invoice.fulfilmentDate(), end);
        QCOMPARE(invoice.customer().id, zeta);
        QCOMPARE(invoice.customer().name, QStringLiteral("Zéta Bt."));
        QCOMPARE(invoice.seller().name, QStringLiteral("Faggyú Kft."));
        QVERIFY(invoice.electronicInvoice());
    }

    // The editor's save writes the invoice and the marks together; a note invoiced meanwhile by
    // another workstation takes the whole save back.
    void invoicedOnce_data() { addDriverRows(); }
    void invoicedOnce()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        const int zeta = Mailing::partner(QStringLiteral("Zéta Bt."));
        const int first = note(zeta, QDate(2024, 3, 2), {discounted(1000, 3, 10)});
        const int second = note(zeta, QDate(2024, 3, 3), {discounted(70, 2, 0)});
        const int third = note(zeta, QDate(2024, 3, 4), {discounted(10, 1, 0)});
        TB::Partner partner;
        QString error;
        QVERIFY(partner.loadFromDB(&Docs::db(), QString::number(zeta), error));
        // Starts from a complete invoice and lets buildInvoice put in the notes' content. The
        // country code is set afterwards, because buildInvoice fills in the customer.
        const auto invoiceOf = [&](const TB::DocumentList& notes) {
            Document invoice = Docs::invoice(1);
            Notes::buildInvoice(notes, partner, invoice);
            invoice.customer().countryCode = QStringLiteral("HU");
            return invoice;
        };

        const TB::DocumentList both = load({first, second});
        Document invoice = invoiceOf(both);
        QVERIFY2(saveInvoice(invoice, both, error), qPrintable(error));
        QVERIFY(invoice.serialNumber() > 0);
        // The two invoiced notes now have status 4, while the third, which wasn't in the list,
        // keeps 0.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSTATUS, FUSER FROM TBIZONYLATFEJ WHERE FBIZTIP = 2 ORDER BY FAZONOSITO")),
                 (QStringList{QStringLiteral("4|anna"), QStringLiteral("4|anna"), QStringLiteral("0|anna")}));

        // The same notes again: refused, nothing saved.
        Document again = invoiceOf(both);
        // both was loaded before the first save and doesn't know of the marks, so the refusal has
        // to come from the state in the database. The message names the first note of the list.
        QVERIFY(!saveInvoice(again, both, error));
        QCOMPARE(error, QStringLiteral("Delivery note %1 has already been invoiced").arg(both.at(0).numberText()));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 1);

        // Another workstation invoices the last note first.
        const TB::DocumentList last = load({third});
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlQuery mark(other.db());
        // The condition on the status lets the update count a row just when this connection made
        // the change, so the 1 checked below proves that the note was still open.
        QVERIFY(mark.prepare(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 4 WHERE FAZONOSITO = ? AND FSTATUS <> 4")));
        mark.addBindValue(third);
        QVERIFY(mark.exec());
        QCOMPARE(mark.numRowsAffected(), 1);
        // Ends the statement on the second connection before the save under test writes to the
        // same table.
        mark.finish();
        Document late = invoiceOf(last);
        QVERIFY(!saveInvoice(late, last, error));
        QCOMPARE(error, QStringLiteral("Delivery note %1 has already been invoiced").arg(last.at(0).numberText()));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 1);
        // The number given during the failed save is taken back from the object as well, so the
        // invoice counts as unnumbered again.
        QCOMPARE(late.serialNumber(), 0);
        // Taking the save back leaves the other workstation's mark in place.
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {third}).toInt(), 4);
    }

private:
    std::unique_ptr<MessageRecorder> recorder;
};

TB_REGISTER_TEST(DeliveryNotesTest)
#include "tst_DeliveryNotes.moc"
