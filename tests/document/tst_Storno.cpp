/*
 * Cancels documents and changes their payment state and print count, mostly through objects loaded
 * before some other change, and checks what the database holds afterwards. A test typically saves
 * a document, loads one or more copies of it, lets one copy or a second connection change the row,
 * then acts through a copy that is out of date. Results are read back with a fresh load, because
 * the object in hand may differ from its row. Refusals are compared by their full sentence, so the
 * reason counts as much as the failure.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "LockingWorkstation.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/shell/User.h"

#include <QtTest>

using TB::Document;
using TB::DocumentItem;

namespace {
// Shared start of the refusals. The sentences are compared whole, so a change of wording in the
// issuer must be made here too.
const QString notAllowed = QStringLiteral("Cancellation is not allowed!");
const QString cancelledAlready = notAllowed + QStringLiteral(" This invoice has been cancelled already, perhaps meanwhile on "
                                                             "another workstation: an invoice is cancelled only once.");
const QString stornoNotCancelled = notAllowed + QStringLiteral(" This is a storno invoice, which cannot be cancelled.");

// A failed load is only logged and the document returned as it is; the comparisons of the calling
// test then fail, with the reason in the log above them.
Document load(int id)
{
    Document document;
    QString error;
    if (!document.loadFromDB(id, true, true, Docs::db(), error))
        qWarning() << "load" << id << error;
    return document;
}

}

// Storno, payment state and print count: each changes an issued document by one guarded
// statement, and each happens once however many workstations try.
class StornoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // Invoice 2023/00015, cancelled on 2024-01-10 while the last invoice of 2023 is 27.
    void stornoPair_data() { addDriverRows(); }
    void stornoPair()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        // The serial serves as the day of issue too: 15 is issued on December 15 and 27 on
        // December 27. With 27 taken, the storno of 15 must become 28, which tells "last of the
        // year plus one" from "next after the cancelled one".
        for (int serial : {15, 27}) {
            Document old = Docs::invoice(3);
            old.setYear(2023);
            old.setIssueDate(QDate(2023, 12, serial));
            old.setSerialNumber(serial);
            old.setNumberPrefix(QStringLiteral("SZ"));
            old.setTaxPolicy(QStringLiteral("KATA"));
            old.setCashAccounting(true);
            // Printed twice and paid: the storno has to start its print count at 0 but take over
            // the payment state.
            old.setPrintedCount(2);
            old.setState(Document::Payed);
            old.items()[0].setRemarkLines({QStringLiteral("első"), QStringLiteral("második")});
            QVERIFY(Docs::save(old));
        }
        // The objects of the loop are gone, so the invoice is found by its serial, which is unique
        // here.
        const int cancelledId = Docs::value(QStringLiteral("SELECT FAZONOSITO FROM TBIZONYLATFEJ WHERE FSZSZAM = 15")).toInt();
        Document invoice = load(cancelledId);
        // Cancelling changes the object passed in, so a copy from before is kept to compare both
        // documents with.
        const Document original = invoice;

        // The settings changed since: the storno keeps what the invoice was issued with.
        TB::settings.setDocumentInvoicePrefix(QStringLiteral("NEW"));
        TB::settings.setTaxPolicy(QStringLiteral("DEFAULT"));
        TB::settings.setCashAccounting(false);
        // Reporting goes live only after the two invoices were saved, so neither has a reporting
        // row and the single one found at the end must be the storno's.
        setReportingLive(true);
        Docs::enterCredentials();
        // The day lies in the next year on purpose: the storno is dated 2024 but numbered in 2023,
        // the year of the invoice it cancels.
        Docs::setToday(QDate(2024, 1, 10));
        // Another user cancels than the one the storno is expected to name: its text must still
        // read "anna".
        TB::currentUserId = QStringLiteral("bela");
        QString numberText;
        int stornoId = 0;
        QString error;
        QVERIFY2(TB::Issuer::cancel(invoice, TB::mainDatabase(), numberText, stornoId, error), qPrintable(error));
        QCOMPARE(numberText, QStringLiteral("SZ 2023/00028")); // as printed

        const Document storno = load(stornoId);
        QCOMPARE(storno.type(), 1);
        QCOMPARE(storno.subtype(), int(Document::StornoInvoice));
        QCOMPARE(storno.year(), 2023);
        QCOMPARE(storno.serialNumber(), 28);
        // The two documents point at each other by serial number, not by id: the storno holds 15,
        // the cancelled invoice 28.
        QCOMPARE(storno.stornoReference(), 15);
        QCOMPARE(storno.issueDate(), QDate(2024, 1, 10));
        QCOMPARE(storno.stornoDate(), QDate(2024, 1, 10));
        QCOMPARE(storno.printedCount(), 0);
        QCOMPARE(storno.numberPrefix(), QStringLiteral("SZ"));
        QCOMPARE(storno.taxPolicy(), QStringLiteral("KATA"));
        QCOMPARE(storno.cashAccounting(), true);
        QCOMPARE(storno.getText(), std::string("anna"));
        QCOMPARE(storno.state(), original.state());
        QCOMPARE(storno.paymentDueDate(), original.paymentDueDate());
        QCOMPARE(storno.fulfilmentDate(), original.fulfilmentDate());
        QVERIFY(storno.customer() == original.customer());
        QCOMPARE(storno.formatId(), original.formatId());
        QCOMPARE(storno.items().size(), 3);
        // Items are copied with the quantity negated and saved as rows of their own, hence the
        // different ids.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(storno.items().at(i).quantity(), -original.items().at(i).quantity());
            QCOMPARE(storno.items().at(i).getName(), original.items().at(i).getName());
            QVERIFY(storno.items().at(i).getId() != original.items().at(i).getId());
        }
        QCOMPARE(storno.items().at(0).remarkLines(), original.items().at(0).remarkLines());
        // Doubles are compared relative to their size, so against 0.0 only an exact zero passes:
        // the storno's totals must be the precise negatives, without a rounding remainder.
        QCOMPARE(storno.netTotal() + original.netTotal(), 0.0);
        QCOMPARE(storno.grossTotal() + original.grossTotal(), 0.0);

        // Read again from the database, to show that the claim changed the subtype, reference and
        // storno date and left the number, prefix, issue date and item rows alone.
        const Document cancelled = load(cancelledId);
        QCOMPARE(cancelled.subtype(), int(Document::Cancelled));
        QCOMPARE(cancelled.stornoReference(), 28);
        QCOMPARE(cancelled.stornoDate(), QDate(2024, 1, 10));
        // The copies printed of the cancelled invoice stay counted.
        QCOMPARE(cancelled.printedCount(), 2);
        QCOMPARE(cancelled.serialNumber(), 15);
        QCOMPARE(cancelled.issueDate(), original.issueDate());
        QCOMPARE(cancelled.numberPrefix(), QStringLiteral("SZ"));
        QCOMPARE(cancelled.items().size(), 3);
        QCOMPARE(cancelled.items().at(0).getId(), original.items().at(0).getId());
        // The object tells the same.
        QCOMPARE(invoice.subtype(), int(Document::Cancelled));
        QCOMPARE(invoice.stornoReference(), 28);
        QCOMPARE(invoice.printedCount(), 2);

        // The storno invoice is reported; the cancelled one keeps its row as it was.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZAMLA, FSTATUSZ FROM TNAVONLINESZAMLA")),
                 QStringList{QStringLiteral("%1|_CREATED").arg(stornoId)});

        // Once only; a storno invoice is not cancelled.
        QVERIFY(!TB::Issuer::cancel(invoice, TB::mainDatabase(), numberText, stornoId, error));
        QCOMPARE(error, cancelledAlready);
        // A copy, since cancelling takes an object it may change and the loaded storno is const.
        Document stornoObject = storno;
        QVERIFY(!TB::Issuer::cancel(stornoObject, TB::mainDatabase(), numberText, stornoId, error));
        QCOMPARE(error, stornoNotCancelled);
        QCOMPARE(Docs::count(QStringLiteral("WHERE FTIPUS = 2")), 1);
    }

    // Another workstation claims the invoice for its storno and finishes while this one's claim
    // waits for it: this one is told the invoice was cancelled meanwhile, on every database
    // (Firebird refuses the waiting claim as an update conflict: the next attempt reads why).
    void claimRace_data() { addDriverRows(true); }
    // The claim is an update that matches only while FTIPUS is still 0, so of two workstations one
    // finds no row to change. The other workstation is played by that bare statement, which makes
    // no storno of its own.
    void claimRace()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        Document here = load(invoice.getId());
        LockingWorkstation other(
            {QStringLiteral("UPDATE TBIZONYLATFEJ SET FTIPUS = 1 WHERE FAZONOSITO = %1 AND FTIPUS = 0").arg(invoice.getId())});
        // The other side must hold the row before this one tries to cancel; otherwise this claim
        // could come first and succeed.
        QVERIFY2(other.waitHolding(), qPrintable(other.error()));
        QString numberText, error;
        int stornoId = 0;
        TB::RetryOutcome retry;
        QVERIFY(!TB::Issuer::cancel(here, TB::mainDatabase(), numberText, stornoId, error, TB::defaultRetryLimitMs, &retry));
        QVERIFY(other.finish());
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        QCOMPARE(error, cancelledAlready);
        // A refused cancellation leaves the object as it was loaded, although the row now says
        // cancelled.
        QCOMPARE(here.subtype(), 0);
        // No storno at all: the other side only claimed, and this side's attempt must not leave
        // one behind.
        QCOMPARE(Docs::count(QStringLiteral("WHERE FTIPUS = 2")), 0);
        QCOMPARE(load(invoice.getId()).subtype(), int(Document::Cancelled));
    }

    // Two workstations cancel the same invoice from objects loaded before either did.
    void twoStaleObjects_data() { addDriverRows(); }
    // Nothing waits here, unlike in the race above: the first cancellation is complete before the
    // second starts. The second object still reads as a normal invoice, so only the row can tell
    // that it's too late.
    void twoStaleObjects()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        Document here = load(invoice.getId());
        Document there = load(invoice.getId());
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QString numberText, error;
        int stornoId = 0;
        QVERIFY2(TB::Issuer::cancel(there, other.db(), numberText, stornoId, error), qPrintable(error));
        QVERIFY(!TB::Issuer::cancel(here, TB::mainDatabase(), numberText, stornoId, error));
        QCOMPARE(error, cancelledAlready);
        QCOMPARE(here.subtype(), 0);
        QCOMPARE(Docs::count(QStringLiteral("WHERE FTIPUS = 2")), 1);
        // The invoice and one storno. The storno took number 2, which is the reference checked
        // next.
        QCOMPARE(Docs::count(), 2);
        QCOMPARE(load(invoice.getId()).stornoReference(), 2);
    }

    // When the storno cannot be saved, the claim of the invoice is undone with it.
    void failedStornoUndoesTheClaim_data() { addDriverRows(); }
    void failedStornoUndoesTheClaim()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        setReportingLive(true); // and no registration
        QString numberText, error;
        // A value no document has, to show that a failed cancellation doesn't touch the id it was
        // given.
        int stornoId = -5;
        QVERIFY(!TB::Issuer::cancel(invoice, TB::mainDatabase(), numberText, stornoId, error));
        QCOMPARE(error, QStringLiteral("The registration of NAV Online Invoice is missing!"));
        QCOMPARE(stornoId, -5);
        QCOMPARE(invoice.subtype(), 0);
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(load(invoice.getId()).subtype(), 0);
        Docs::enterCredentials();
        // In the caller's transaction (as the document lists do): its rollback undoes both.
        {
            // Left without a commit, the transaction rolls back at the end of the block. Both
            // documents are seen inside it because the count runs on the same connection.
            TB::DBConnection::Transaction outer(TB::mainDbConnection);
            QVERIFY2(TB::Issuer::cancel(invoice, TB::mainDatabase(), numberText, stornoId, error), qPrintable(error));
            QCOMPARE(Docs::count(), 2);
        }
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(load(invoice.getId()).subtype(), 0);
        // The successful call marked the object as cancelled and the rollback didn't reach it, so
        // object and row disagree. Without a new load the next attempt would start from a
        // cancelled invoice.
        invoice = load(invoice.getId());
        {
            TB::DBConnection::Transaction outer(TB::mainDbConnection);
            QVERIFY2(TB::Issuer::cancel(invoice, TB::mainDatabase(), numberText, stornoId, error), qPrintable(error));
            QVERIFY(outer.commit());
        }
        // The storno that was rolled back used up no number: the one committed follows invoice 1
        // directly.
        QCOMPARE(numberText, QStringLiteral("SZ 2024/00002"));
        QCOMPARE(load(invoice.getId()).subtype(), int(Document::Cancelled));
    }

    // A print counted from an object loaded before the storno counts the copy and keeps the
    // storno; copies counted on two workstations both count.
    void printCount_data() { addDriverRows(); }
    void printCount()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        // Both copies are loaded while the invoice is normal and unprinted. The one that prints
        // never learns of the storno, so writing back its whole content would undo the
        // cancellation.
        Document printer = load(invoice.getId());
        Document canceller = load(invoice.getId());
        QString numberText, error;
        int stornoId = 0;
        QVERIFY2(TB::Issuer::cancel(canceller, TB::mainDatabase(), numberText, stornoId, error), qPrintable(error));

        // This form of the call has no error parameter and reports through messages, so they are
        // recorded from here to the end of the test.
        MessageRecorder messages;
        TB::DocumentState::countPrinted(printer);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        QCOMPARE(printer.printedCount(), 1);
        Docs::OtherWorkstation other;
        // Copied with a count of 1 and counted on a second connection, giving 2. The first object
        // still says 1, and the row has both copies.
        Document elsewhere = printer;
        QVERIFY2(TB::DocumentState::countPrinted(elsewhere, other.db(), error), qPrintable(error));
        QCOMPARE(elsewhere.printedCount(), 2);
        const Document stored = load(invoice.getId());
        QCOMPARE(stored.printedCount(), 2);
        QCOMPARE(stored.subtype(), int(Document::Cancelled));
        QCOMPARE(stored.stornoReference(), 2);

        QVERIFY2(TB::DocumentState::resetPrinted(printer, Docs::db(), error), qPrintable(error));
        QCOMPARE(load(invoice.getId()).printedCount(), 0);

        // Unnumbered documents are not counted.
        Document draft = Docs::invoice();
        QVERIFY(Docs::save(draft, true));
        TB::DocumentState::countPrinted(draft);
        QCOMPARE(draft.printedCount(), 0);
        QCOMPARE(load(draft.getId()).printedCount(), 0);

        // A failure reaches the user.
        Document gone = stored;
        // An id beyond the few rows of this test, so the update finds nothing to change.
        gone.setId(stored.getId() + 1000);
        TB::DocumentState::countPrinted(gone);
        // Exactly one message in the whole test: it also shows that counting the draft above was
        // passed over silently.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Critical);
        QVERIFY(messages.messages.at(0).text.startsWith(QStringLiteral("saveToDB:\n")));
    }

    // The payment state is changed by itself; a stale object cannot undo another change.
    void paymentState_data() { addDriverRows(); }
    void paymentState()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        // Loaded before the payment, so it holds the old state when it is used below.
        Document stale = load(invoice.getId());
        QString error;
        QVERIFY2(TB::DocumentState::setState(invoice, TB::mainDatabase(), Document::Payed, error), qPrintable(error));
        QCOMPARE(load(invoice.getId()).state(), int(Document::Payed));
        // Marking it paid again changes nothing; setting back what this copy saw is refused.
        QVERIFY2(TB::DocumentState::setState(stale, Docs::db(), Document::Payed, error), qPrintable(error));
        // Direct statements play the other workstation. The row goes to 0, is loaded, then goes to
        // 1: the object believes 0 while the row has 1, and asking for 3 matches neither.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 0 WHERE FAZONOSITO = ?"), {invoice.getId()}));
        Document fresh = load(invoice.getId());
        // An edit that was never saved, to see that a call about the state carries nothing else of
        // the object into the row.
        fresh.setRemark(QStringLiteral("unsaved edit"));
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 1 WHERE FAZONOSITO = ?"), {invoice.getId()}));
        QVERIFY(!TB::DocumentState::setState(fresh, Docs::db(), 3, error));
        QCOMPARE(error, QStringLiteral("The document was changed on another workstation meanwhile. Load it again and "
                                       "repeat your change."));
        QCOMPARE(fresh.state(), 0);
        QCOMPARE(load(invoice.getId()).state(), 1);
        QVERIFY(load(invoice.getId()).remark().isEmpty());

        // Never saved, so there is no row to change; the refusal names the missing document rather
        // than a change made elsewhere.
        Document unsaved = Docs::invoice();
        QVERIFY(!TB::DocumentState::setState(unsaved, Docs::db(), 1, error));
        QCOMPARE(error, QStringLiteral("There are no document with the specified id"));
    }

    // Other documents are cancelled by their state: once, and then they are read-only.
    void cancelBusinessDocument_data() { addDriverRows(); }
    // These documents get no storno partner: the row itself is marked as deleted and dated, and
    // keeps its serial number.
    void cancelBusinessDocument()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        note.setPrintedCount(3);
        QVERIFY(Docs::save(note));
        Document stale = load(note.getId());
        Docs::setToday(QDate(2024, 4, 2));
        // Number and id are preset to recognizable values. As no second document is made, a
        // successful call must leave both alone.
        QString numberText = QStringLiteral("kept"), error;
        int stornoId = -7;
        QVERIFY2(TB::Issuer::cancel(note, TB::mainDatabase(), numberText, stornoId, error), qPrintable(error));
        QCOMPARE(numberText, QStringLiteral("kept"));
        QCOMPARE(stornoId, -7);
        const Document stored = load(note.getId());
        QCOMPARE(stored.state(), int(Document::Deleted));
        QCOMPARE(stored.stornoDate(), QDate(2024, 4, 2));
        // Goes from 3 back to 0, whereas a cancelled invoice keeps its count.
        QCOMPARE(stored.printedCount(), 0);
        QCOMPARE(stored.serialNumber(), 1);
        QCOMPARE(Docs::count(), 1);

        // Loaded before the deletion, so this copy still looks open; the refusal has to come from
        // the row.
        QVERIFY(!TB::Issuer::cancel(stale, TB::mainDatabase(), numberText, stornoId, error));
        QCOMPARE(error, notAllowed + QStringLiteral(" This document has been deleted already, perhaps meanwhile on another "
                                                    "workstation."));
        const QString readOnly = QStringLiteral("The document is invoiced or deleted: it cannot be changed.");
        QVERIFY(!TB::DocumentState::setState(note, Docs::db(), Document::Payed, error));
        QCOMPARE(error, readOnly);
        QVERIFY(!TB::DocumentState::remove(note, false, Docs::db(), error));
        QCOMPARE(error, readOnly);
        // The same rule through the outdated copy: being read-only is decided by what is stored,
        // not by what the object remembers.
        QVERIFY(!TB::DocumentState::setState(stale, Docs::db(), Document::Payed, error));
        QCOMPARE(error, readOnly);
        QCOMPARE(load(note.getId()).state(), int(Document::Deleted));

        // An invoiced delivery note cannot be cancelled either.
        Document invoiced = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        QVERIFY(Docs::save(invoiced));
        // Being invoiced is a state like the others and is set the same way, yet cancelling must
        // give its own reason and not the one for a deleted document.
        QVERIFY2(TB::DocumentState::setState(invoiced, Docs::db(), Document::Invoiced, error), qPrintable(error));
        QVERIFY(!TB::Issuer::cancel(invoiced, TB::mainDatabase(), numberText, stornoId, error));
        QCOMPARE(error, notAllowed + QStringLiteral(" This document has been invoiced, so it cannot be deleted."));
    }
};
TB_REGISTER_TEST(StornoTest)

#include "tst_Storno.moc"
