#include "TestPaths.h"
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "QueuedInvoice.h"
#include "SampleInvoiceBuilder.h"
#include "StandInTest.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSender.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

namespace {

using Row = TB::NAVOnlineInvoice;

// Reads the row from the database at each call, so a check sees what the action stored and not an
// object kept from before it.
Row stored(int id)
{
    Row row;
    QString error;
    row.loadFromDB(id, TB::mainDatabase(), error);
    return row;
}

// The reporting row as stored, every column.
QStringList snapshot(int id) { return Docs::rows(QStringLiteral("SELECT * FROM TNAVONLINESZAMLA WHERE FSZAMLA = ?"), {id}); }

// As a status it makes actions() delete the row before the action; as the state afterwards it
// means that there is still no row, so both snapshots compared are empty.
const QString kNone = QStringLiteral("(none)");
// Stands for a refusal. The whole row is compared with its snapshot, so a changed message or
// transaction id fails the test as well as a changed status.
const QString kUnchanged = QStringLiteral("(unchanged)");

}

// The reporting actions of the lists against the stand-in, on a SQLite file: which status allows
// which action, the exact texts, the row untouched on every refusal, and requests only where
// the action is allowed.
class ListReportingTest : public StandInTest
{
    Q_OBJECT

public:
    // No fault here waits for a time-out: the program's own limits.
    ListReportingTest() : StandInTest(false, 15000, 60000) {}

private:
    // A saved invoice of 2024-03-05; reported: queued and sent until the stand-in has it DONE.
    int invoice(bool reported)
    {
        // Returns the document's id, or -1 when saving or queueing fails or when the wanted DONE
        // is not reached. Callers check for an id above 0 before they touch the row.
        TB::Document document = Docs::invoice(2);
        // The fixed day lies after 2024-01-01, the date that selectTheInvoice() puts into the
        // filter, and gives the year in the number "SZ 2024/00001" that reportedNumber() expects.
        Docs::setToday(QDate(2024, 3, 5));
        const bool saved = Docs::save(document);
        // The clock is put back before the result of the save is looked at, so the early return
        // does not leave the fixed day behind. Queueing and the sender's steps then run on the
        // default clock.
        TB::resetSeam(&TB::Seams::clock);
        if (!saved || !queueStoredInvoice(document.getId()))
            return -1;
        if (reported) {
            TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
            // The sample builder supplies the invoice data, so reaching DONE does not depend on
            // the program's own way of building it.
            sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
            for (QDeadlineTimer limit(kWaitLimitMs);
                 !Row::isFinished(stored(document.getId()).status()) && !limit.hasExpired();) {
                sender.step();
                // qWait() keeps processing events during the 50 ms, which a plain sleep would not
                // do.
                QTest::qWait(50);
            }
            // Leaving the loop does not prove success: the limit may have run out, or the status
            // may be a finished one other than DONE.
            if (stored(document.getId()).status() != Row::statusDone)
                return -1;
        }
        return document.getId();
    }

    // The reporting tests' company on a SQLite file, the stand-in's first account, the sample
    // invoice data and no waiting between the sender's steps; end() undoes it.
    bool begin()
    {
        Docs::setUpCompany();
        // The sender's waits go by the clock, so the tests start on the default one. invoice()
        // fixes the day just for the time of its save.
        TB::resetSeam(&TB::Seams::clock);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return false;
        // The limits are the same 15000 and 60000 that the constructor hands to the base class;
        // keep the two places equal.
        NavStandIn::useAccount(account, 15000, 60000);
        // The account is the company's registration, as stored.
        if (!storeSettings(TB::settings))
            return false;
        // Fields not set here keep their defaults. The tests that need unansweredLimit read it
        // from TB::reportingTimings() instead of writing a number of their own.
        TB::ReportingTimings timings;
        timings.pollMs = 0;
        timings.stepPauseMs = 50;
        TB::setSeam(&TB::Seams::reporting, timings);
        return true;
    }
    // Called from a scope guard, because a failed QVERIFY or QCOMPARE returns from the test at
    // once and would jump over a plain call at its end. It is static, so the guard's lambda needs
    // no capture.
    static void end()
    {
        setReportingLive(false);
        TB::resetSeam(&TB::Seams::reporting);
        Docs::tearDown();
    }

    // The closed invoices page with its one invoice selected.
    static void selectTheInvoice(TB::DocumentListsDlg& window)
    {
        // The date has to be set before the refresh, which fills the list by the filter. The start
        // must lie before 2024-03-05, the day of the invoice, or the list would stay empty.
        window.edFilterDocCreated1->setDate(QDate(2024, 1, 1));
        window.twDocumentLists->setCurrentIndex(TB::DocumentListQuery::ClosedInvoices);
        window.clickOnBtnRefresh();
        // One row proves that the list holds just this test's invoice, so row 0 below, and
        // wherever the tests read the model later, is the right one.
        QCOMPARE(window.tvClosedInvoices->model()->rowCount(), 1);
        // The click handler is called directly with a cell of row 0. It has to run before an
        // action, since the actions work on the selected invoice.
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        // The tests call the action methods directly, which a disabled button would not prevent.
        // This check therefore stands for the user being able to open the menu at all.
        QVERIFY(window.toolBtnOnlineInvoice->isEnabled());
    }

    // The reporting action of the menu: "send", "resend", "query" or "annul".
    static void act(TB::DocumentListsDlg& window, const QString& action)
    {
        // The last branch takes whatever text is left, so a new action needs its own branch before
        // it.
        if (action == QLatin1String("send"))
            window.clickOnBtnNAVOnlineManualSendInvoice();
        else if (action == QLatin1String("resend"))
            window.clickOnBtnNAVOnlineResendInvoice();
        else if (action == QLatin1String("query"))
            window.clickOnBtnNAVOnlineQueryInvoiceStatus();
        else
            window.clickOnBtnNAVOnlineSendTechnicalAnnulment();
    }

private slots:
    // Qt Test runs actions() once for each row added here, each time with its own company,
    // database and invoice. Example: "query, ABORTED" reports the invoice, sets the stored status
    // to ABORTED, and expects no message besides questions, a status containing DONE and a
    // queryInvoiceData request in the ledger.
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status");    // set before the action; (none): no row
        QTest::addColumn<bool>("reported");     // the stand-in holds the invoice
        QTest::addColumn<QString>("said");      // the last message; empty: only the question(s)
        QTest::addColumn<QString>("after");     // the status after; (unchanged): the row byte-identical
        QTest::addColumn<QString>("operation"); // the request that must have reached the stand-in

        // An invoice without a reporting row was never queued: said, and no fault.
        const QString emptyResult = QStringLiteral("This invoice was never queued for the tax authority: it was issued while "
                                                   "invoices were not reported (for example in test mode without the test "
                                                   "service's access). \"Manual send invoice to NAV\" in this menu queues it.");
        // The placeholder is filled with the status in words: for DONE the user must read
        // "Processed by the tax authority", not the stored code.
        const QString queued =
            QStringLiteral("This invoice is already in the reporting queue with the status %1; it is not queued again.");
        // The row is deleted first, so the action has to create it. No request is expected,
        // because queueing just writes the row and no sender runs after the click.
        QTest::newRow("send, no row") << "send" << kNone << false << QString() << Row::statusCreated << QString();
        QTest::newRow("send, DONE") << "send"
                                    << "DONE" << false << queued.arg("Processed by the tax authority") << kUnchanged << QString();
        QTest::newRow("send, ABORTED") << "send"
                                       << "ABORTED" << false << queued.arg("Rejected by the tax authority") << kUnchanged
                                       << QString();

        // The state in words, and what allows a re-send: a rejection, an accepted annulment, or
        // invoice data that could not be made.
        const QString onlyAborted = QStringLiteral("An invoice is sent again only when the tax authority rejected it, when its "
                                                   "technical annulment was accepted, or when its invoice data could not be "
                                                   "made; this invoice's reporting state is \"");
        // An accepted re-send puts the row back to Row::statusCreated and sends nothing by itself.
        // The operation therefore stays empty here, as for the other accepted re-sends below.
        QTest::newRow("resend, ABORTED") << "resend"
                                         << "ABORTED" << false << QString() << Row::statusCreated << QString();
        QTest::newRow("resend, ANNUL_DONE") << "resend"
                                            << "ANNUL_DONE" << false << QString() << Row::statusCreated << QString();
        // DONE has a refusal of its own, as it can name the way out: a technical annulment that
        // was accepted. "resend, ANNUL_DONE" above is the same invoice after that way was taken.
        QTest::newRow("resend, DONE") << "resend"
                                      << "DONE" << false
                                      << "The tax authority has processed this invoice (its reporting state is \"Processed by "
                                         "the tax authority\"). It is sent again only after its technical annulment has been "
                                         "accepted."
                                      << kUnchanged << QString();
        // The text stops before the name of the state and is compared by its start, so one
        // constant serves _SENT, _CREATED and ANNUL_ABORTED.
        QTest::newRow("resend, _SENT") << "resend"
                                       << "_SENT" << false << onlyAborted << kUnchanged << QString();
        QTest::newRow("resend, _CREATED") << "resend"
                                          << "_CREATED" << false << onlyAborted << kUnchanged << QString();
        QTest::newRow("resend, ANNUL_ABORTED") << "resend"
                                               << "ANNUL_ABORTED" << false << onlyAborted << kUnchanged << QString();
        QTest::newRow("resend, no row") << "resend" << kNone << false << emptyResult << kNone << QString();
        // Data that could not be built: sent again when the user asks.
        QTest::newRow("resend, _DATA_ERROR") << "resend"
                                             << "_DATA_ERROR" << false << QString() << Row::statusCreated << QString();
        // The authority may hold the number: a new report would be refused again.
        const QString numberHeld = QStringLiteral("The tax authority already holds the number of this invoice from an "
                                                  "earlier report, so it is not sent again.");
        QTest::newRow("resend, _NUMBER_TAKEN") << "resend"
                                               << "_NUMBER_TAKEN" << false << numberHeld << kUnchanged << QString();
        // The second word becomes the error code in the stored answer, while the status column
        // gets ABORTED alone. Set beside "resend, ABORTED", which is accepted, this row shows that
        // the code decides here and not the status.
        QTest::newRow("resend, ABORTED as a duplicate")
            << "resend"
            << "ABORTED INVOICE_NUMBER_NOT_UNIQUE" << false << numberHeld << kUnchanged << QString();

        const QString notDone = QStringLiteral("The tax authority has finished with this invoice (its reporting state is "
                                               "\"Processed by the tax authority\"): its state no longer changes there.");
        QTest::newRow("query, DONE") << "query"
                                     << "DONE" << true << notDone << kUnchanged << QString();
        QTest::newRow("query, _CREATED") << "query"
                                         << "_CREATED" << true << QString() << "DONE"
                                         << "queryInvoiceData";
        QTest::newRow("query, ABORTED") << "query"
                                        << "ABORTED" << true << QString() << "DONE"
                                        << "queryInvoiceData";
        QTest::newRow("query, _NUMBER_TAKEN") << "query"
                                              << "_NUMBER_TAKEN" << true << QString() << "DONE"
                                              << "queryInvoiceData";
        QTest::newRow("query, not held") << "query"
                                         << "ABORTED" << false << "The tax authority holds no processed invoice with the number "
                                         << kUnchanged << "queryInvoiceData";
        QTest::newRow("query, no row") << "query" << kNone << false << emptyResult << kNone << QString();
        // An annulment whose answer was lost has no transaction to ask about: the authority is
        // asked now whether it still lists the invoice.
        QTest::newRow("query, _ANNUL_UNKNOWN")
            << "query"
            << "_ANNUL_UNKNOWN" << true << "The answer to the technical annulment was lost; the tax authority still lists the "
            << "_ANNUL_UNKNOWN"
            << "queryInvoiceData";

        const QString onlyDone = QStringLiteral("A technical annulment is sent only for an invoice that the tax authority has "
                                                "processed, or whose earlier technical annulment it rejected; this invoice's "
                                                "reporting state is \"");
        // The expected state is part of a status, so whichever ANNUL_ state the row has reached
        // when the action returns is accepted. The request in the ledger shows that the annulment
        // was really sent.
        QTest::newRow("annul, DONE") << "annul"
                                     << "DONE" << true << QString() << "ANNUL_"
                                     << "manageAnnulment";
        QTest::newRow("annul, ABORTED") << "annul"
                                        << "ABORTED" << true << onlyDone << kUnchanged << QString();
        QTest::newRow("annul, _SENT") << "annul"
                                      << "_SENT" << true << onlyDone << kUnchanged << QString();
        QTest::newRow("annul, ANNUL_DONE") << "annul"
                                           << "ANNUL_DONE" << true << onlyDone << kUnchanged << QString();
        // A rejected annulment may be followed by another.
        QTest::newRow("annul, ANNUL_ABORTED") << "annul"
                                              << "ANNUL_ABORTED" << true << QString() << "ANNUL_"
                                              << "manageAnnulment";
        // The refusal for an invoice without a row is the same for a re-send, a query and an
        // annulment. The manual send is the action that creates the row.
        QTest::newRow("annul, no row") << "annul" << kNone << false << emptyResult << kNone << QString();
        // Sent again only after the question that tells the user (see repeatAnnulmentAsksFirst).
        QTest::newRow("annul, _ANNUL_UNKNOWN") << "annul"
                                               << "_ANNUL_UNKNOWN" << true << QString() << "ANNUL_"
                                               << "manageAnnulment";
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(bool, reported);
        QFETCH(QString, said);
        QFETCH(QString, after);
        QFETCH(QString, operation);
        // Asked before begin(), so a skipped run sets up neither company nor database.
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });

        const int id = invoice(reported);
        QVERIFY(id > 0);
        // Reporting on: a manual send queues the invoice.
        setReportingLive(true);
        // Taken before the SQL below changes or deletes the row, for the comparison near the end
        // of the test.
        const QString reportedTransaction = stored(id).transactionId();
        if (status == kNone) {
            // The invoice itself stays; just its reporting row goes, which gives the state of an
            // invoice that was not queued when it was issued.
            QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TNAVONLINESZAMLA WHERE FSZAMLA = ?"), {id}));
        } else {
            // "STATUS CODE": the stored status answer carries the authority's error code.
            const QString code = status.section(QLatin1Char(' '), 1);
            // "ABORTED INVOICE_NUMBER_NOT_UNIQUE" gives the code INVOICE_NUMBER_NOT_UNIQUE, which
            // goes into the answer. "ABORTED" alone has no second word, so the code is empty and
            // no answer is made.
            const QString answer =
                code.isEmpty() ? QString()
                               : QStringLiteral("<QueryTransactionStatusResponse xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" "
                                                "xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\"><common:result>"
                                                "<common:funcCode>OK</common:funcCode></common:result><processingResults>"
                                                "<processingResult><index>1</index><invoiceStatus>ABORTED</invoiceStatus>"
                                                "<businessValidationMessages><validationResultCode>ERROR</validationResultCode>"
                                                "<validationErrorCode>%1</validationErrorCode></businessValidationMessages>"
                                                "<compressedContentIndicator>false</compressedContentIndicator>"
                                                "</processingResult></processingResults></QueryTransactionStatusResponse>")
                                     .arg(code);
            // The first word is the status to store. The separator is a space, so names with
            // underscores such as _NUMBER_TAKEN stay whole.
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ? WHERE FSZAMLA = ?"),
                               {status.section(QLatin1Char(' '), 0, 0), id}));
            // Rows without a code keep the answer they had, so the stored XML does not get in the
            // way of what the status alone decides.
            if (!code.isEmpty())
                QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FXMLVALASZ = ? WHERE FSZAMLA = ?"), {answer, id}));
        }
        // Taken after the changes above and before the window exists, so the comparison covers
        // opening and refreshing the list as well as the action.
        const QStringList before = snapshot(id);
        // With an invoice already reported, the ledger holds the sender's requests; counting from
        // here leaves them out. A request made by opening the window would still be counted.
        const int requestsBefore = standIn.ledger().size();

        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        // A failed check inside selectTheInvoice() returns from that helper only. Without this
        // question the test would go on to act with no proper selection.
        if (QTest::currentTestFailed())
            return;

        // Made after the selection, so the list holds what the action itself showed.
        MessageRecorder messages;
        // Two answers are ready because an action may ask more than one question. How many were
        // used is not checked here.
        messages.answers << TB::Button::Yes << TB::Button::Yes;
        act(window, action);

        // Questions belong to allowed actions and are left out. A message of another kind counts
        // as something said, so an allowed action must leave these lists empty.
        QStringList texts;
        QList<TB::MessageKind> kinds;
        QStringList titles;
        for (const MessageRecorder::Message& message : std::as_const(messages.messages))
            if (message.kind != TB::MessageKind::Question) {
                texts << message.text;
                kinds << message.kind;
                titles << message.title;
            }
        // Comparing the whole list makes a failure print the unexpected text. Where a text is
        // expected there must be exactly one, and just its start is compared, since a state or an
        // invoice number may follow.
        if (said.isEmpty())
            QCOMPARE(texts, QStringList());
        else
            QVERIFY2(texts.size() == 1 && texts.at(0).startsWith(said), qPrintable(texts.join(QLatin1String(" / "))));
        // What the state of the invoice does not allow is a refusal, not a failure.
        if (!said.isEmpty() && (after == kUnchanged || after == kNone) &&
            !said.startsWith(QLatin1String("The tax authority holds no"))) {
            // constFirst() needs a filled list, which the check above ensures: with a text
            // expected, it has already returned unless there is exactly one. The condition leaves
            // out the authority's own "holds no" answer, and the query of _ANNUL_UNKNOWN, whose
            // expected state is a status.
            QCOMPARE(kinds.constFirst(), TB::MessageKind::Warning);
            QCOMPARE(titles.constFirst(), QStringLiteral("Warning"));
        }
        // Without a change expected, the whole row has to match. Otherwise part of the status is
        // enough, so "ANNUL_" covers the states that begin with it.
        if (after == kUnchanged || after == kNone)
            QCOMPARE(snapshot(id), before);
        else
            QVERIFY2(stored(id).status().contains(after), qPrintable(stored(id).status()));

        const QList<QJsonObject> requests = standIn.ledger().mid(requestsBefore);
        if (operation.isEmpty()) {
            QCOMPARE(requests.size(), 0);
        } else {
            // Other requests may go along with the expected one, so its presence is asked and not
            // its count. A manageInvoice among them would mean that a query or an annulment
            // reported the invoice once more.
            QVERIFY(!entriesOf(requests, operation).isEmpty());
            QCOMPARE(entriesOf(requests, QStringLiteral("manageInvoice")).size(), 0);
        }
        // Whatever was asked, a known transaction id stays the one the authority gave.
        if (reported && action == QLatin1String("query"))
            QCOMPARE(stored(id).transactionId(), reportedTransaction);
        // A queued row carries "-" as its message, the same text that heldInvoicesSayWhy() expects
        // where a row has nothing of its own to tell.
        if (action == QLatin1String("resend") && after == Row::statusCreated)
            QCOMPARE(stored(id).message(), QStringLiteral("-"));
        // Done or refused, the action must not leave the window disabled, or the user could not go
        // on working.
        QVERIFY(window.widget()->isEnabled());
    }

    // The authority knows an invoice by the number in the invoice data it received, the number it
    // was issued with. When the numbering settings write numbers differently now, the status
    // query and the annulment still name that number, sent or not.
    void reportedNumber_data()
    {
        // With the setting at 5, number 1 is written 00001. At 3 or 8 the same number would come
        // out shorter or longer than the one reported, and the authority would not find the
        // invoice by it.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("zerosNow"); // leading zeros when the action runs (5 when reported)
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("after"); // part of the status afterwards
        QTest::newRow("query, fewer zeros") << "query" << 3 << true << "DONE";
        QTest::newRow("query, more zeros") << "query" << 8 << true << "DONE";
        QTest::newRow("query, not sent yet") << "query" << 3 << false << "_CREATED";
        QTest::newRow("annul, fewer zeros") << "annul" << 3 << true << "ANNUL_";
        QTest::newRow("annul, no zeros") << "annul" << 0 << true << "ANNUL_";
    }
    void reportedNumber()
    {
        QFETCH(QString, action);
        QFETCH(int, zerosNow);
        QFETCH(bool, reported);
        QFETCH(QString, after);
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        // The expected text "SZ 2024/00001" rests on this setting. Should the test company change,
        // the test stops here and not at a number that seems wrong further down.
        QCOMPARE(TB::settings.getDocumentNumberLeadingZeros(), 5);
        const int id = invoice(reported);
        QVERIFY(id > 0);
        // The numbers are read from the invoice data stored with the row. The list is empty until
        // the sender has built and sent them, which the next comparison confirms for both cases.
        const QStringList sent = elementValues(stored(id).xmlInvoice(), QStringLiteral("invoiceNumber"));
        QCOMPARE(sent.isEmpty(), !reported);
        // A reported invoice is DONE, and a query of that state is refused, so the row is put into
        // a state that may be asked about. An annulment needs DONE and leaves the row as it is.
        if (action == QLatin1String("query"))
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ? WHERE FSZAMLA = ?"),
                               {reported ? Row::statusAborted : Row::statusCreated, id}));

        // Changed after the invoice was issued and, where wanted, reported. Done earlier, the new
        // setting would shape the issued number itself and the test would prove nothing.
        TB::settings.setDocumentNumberLeadingZeros(zerosNow);
        TB::Document document;
        QString error;
        QVERIFY(document.loadFromDB(id, false, false, TB::mainDatabase(), error));
        const QString expected = QStringLiteral("SZ 2024/00001");
        // The document loaded under the new setting must still give the number it was issued with.
        QCOMPARE(document.numberText(), expected);
        // The list has no first element when nothing was sent, so the condition is needed for the
        // access too.
        if (reported)
            QCOMPARE(sent.first(), expected);
        const int requestsBefore = standIn.ledger().size();

        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        MessageRecorder messages;
        messages.answers << TB::Button::Yes << TB::Button::Yes;
        act(window, action);
        // The messages go into the failure text, because a refusal there tells why the status did
        // not change.
        QVERIFY2(stored(id).status().contains(after), qPrintable(stored(id).status() + QLatin1Char(' ') + messages.all()));

        const QList<QJsonObject> requests = standIn.ledger().mid(requestsBefore);
        const QList<QJsonObject> named = entriesOf(
            requests, action == QLatin1String("query") ? QStringLiteral("queryInvoiceData") : QStringLiteral("manageAnnulment"));
        // The request is taken by index below, and a second one could name a different number
        // unnoticed, so exactly one is required.
        QCOMPARE(named.size(), 1);
        const QString request = field(named.at(0), "request");
        // The request has to be valid as a whole; finding the right number in it would not show
        // that the authority could accept it.
        const auto [valid, problems] = XmlTestUtil::validateWithXmllint(request);
        QVERIFY2(valid, qPrintable(problems));
        if (action == QLatin1String("query")) {
            QCOMPARE(elementValues(request, QStringLiteral("invoiceNumber")), QStringList{expected});
        } else {
            // An annulment request carries its own XML document as Base64 text inside
            // invoiceAnnulment. Validating the outer request says nothing about the inner one, so
            // it is decoded, validated separately and then searched for the number.
            const QStringList encoded = elementValues(request, QStringLiteral("invoiceAnnulment"));
            QCOMPARE(encoded.size(), 1);
            const QString annulment = QString::fromUtf8(QByteArray::fromBase64(encoded.first().toLatin1()));
            const auto [annulmentValid, annulmentProblems] = XmlTestUtil::validateWithXmllint(annulment);
            QVERIFY2(annulmentValid, qPrintable(annulmentProblems));
            QCOMPARE(elementValues(annulment, QStringLiteral("annulmentReference")), QStringList{expected});
        }
    }

    // Invoice data that cannot be built: the lists show the row's own state and the reason, and
    // a re-send from the lists is what sends it again (the sender leaves it alone meanwhile).
    void refusedDataShownAndResent()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const QString reason = QStringLiteral("The buyer's tax number is missing.");
        // Queued but not sent, so the sender below is the first to ask for the invoice data.
        const int id = invoice(false);
        QVERIFY(id > 0);
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        // The builder tells its failure by returning -1 with the reason in its last argument. The
        // sender is expected to store both: the status becomes statusDataError and the reason ends
        // up in the message column.
        sender.setInvoiceDataBuilder([reason](const QString&, TB::Document&, QString&, QString& error) {
            error = reason;
            return -1;
        });
        sender.step();
        QCOMPARE(stored(id).status(), Row::statusDataError);
        // The second step must find no work. If the sender tried the row again by itself, it would
        // repeat the same failure at each step.
        QCOMPARE(sender.step().action, TB::SenderStep::Action::Idle);

        setReportingLive(true);
        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        // Read after selectTheInvoice(), whose refresh loads the row with the state that the
        // sender stored.
        const QAbstractItemModel* model = window.tvClosedInvoices->model();
        QVERIFY(model->index(0, TB::DocumentListQuery::ReportingStatus)
                    .data()
                    .toString()
                    .startsWith(Row::statusName(Row::statusDataError)));
        const QString shown = model->index(0, TB::DocumentListQuery::ReportingMessage).data().toString();
        // The message has to begin with the builder's reason and go on to say where the invoice
        // can be sent again, so both parts are checked.
        QVERIFY2(shown.startsWith(reason) && shown.contains(QLatin1String("sent again from the document lists")),
                 qPrintable(shown));

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        window.clickOnBtnNAVOnlineResendInvoice();
        QCOMPARE(messages.messages.size(), 1); // the question only
        // The click alone just puts the row back into the queue; the same sender, idle until now,
        // takes it up in its next step.
        QCOMPARE(stored(id).status(), Row::statusCreated);
        // The working builder stands for data that has been put right in the meantime. It has to
        // be set before the next step, which asks for the data again.
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        const int requestsBefore = standIn.ledger().size();
        QCOMPARE(sender.step().action, TB::SenderStep::Action::Sent);
        QVERIFY(!stored(id).xmlInvoice().isEmpty());
        // Counted from after the click, so exactly one report may come from the re-sent row.
        QCOMPARE(entriesOf(standIn.ledger().mid(requestsBefore), QStringLiteral("manageInvoice")).size(), 1);
    }

    // An invoice that only the test service took is sent to the production service when the user
    // chooses it, out of the test mode and whatever its state on the test service (asking about
    // it there blocks nothing); one of an earlier version, which names no service, after the
    // production service was asked whether it knows it. The production service then takes it as
    // a new report. Otherwise the user is told why and nothing changes.
    void sendToProduction_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("noLongerAsked");
        QTest::addColumn<bool>("live");    // out of the test mode
        QTest::addColumn<QString>("said"); // the start of the question; of the refusal when nothing is sent
        QTest::addColumn<bool>("sent");
        // The two constants are starts of questions, not refusals. Which one the user sees depends
        // on whether the row names the test service or no service.
        const QString testOnly = QStringLiteral("This invoice was reported only to the tax authority's test service.");
        const QString earlier = QStringLiteral("An earlier version reported this invoice and did not record to which service.");
        QTest::newRow("DONE on the test service") << "DONE" << Row::serviceTest << false << true << testOnly << true;
        QTest::newRow("ABORTED on the test service") << "ABORTED" << Row::serviceTest << false << true << testOnly << true;
        // A row given up on the test service still counts as unfinished there. The way to
        // production must stay open, since no answer may come from the test service any more.
        QTest::newRow("no longer asked on the test service") << "_SENT" << Row::serviceTest << true << true << testOnly << true;
        QTest::newRow("processing on the test service") << "PROCESSING" << Row::serviceTest << false << true << testOnly << true;
        // Refused by the service named in the row, although the status is the same DONE as in the
        // first case.
        QTest::newRow("DONE on the production service")
            << "DONE" << Row::serviceProduction << false << true
            << "Only an invoice that was reported to the tax authority's test service alone" << false;
        // What waits for the production mode is this way alone: invoices issued in production mode go there meanwhile.
        QTest::newRow("in test mode")
            << "DONE" << Row::serviceTest << false << false
            << "The program is in test mode: an invoice that only the tax authority's test service took is sent to its "
               "production service once an administrator has turned the test mode off in the settings (tab \"NAV Online "
               "Invoice\"). Invoices issued in production mode are reported to the production service in test mode too."
            << false;
        // Rows of an earlier version name no service: the production service is asked first.
        QTest::newRow("earlier version's row, no longer asked") << "RECEIVED" << QString() << true << true << earlier << true;
        // Same as the row before, but with a try count of 0. Being still asked about must not stop
        // the production service from being asked.
        QTest::newRow("earlier version's row, still asked") << "RECEIVED" << QString() << false << true << earlier << true;
    }
    void sendToProduction()
    {
        QFETCH(QString, status);
        QFETCH(QString, service);
        QFETCH(bool, noLongerAsked);
        QFETCH(bool, live);
        QFETCH(QString, said);
        QFETCH(bool, sent);
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const int id = invoice(true);
        QVERIFY(id > 0);
        // invoice(true) ran before reporting was switched live, so the sender used the test
        // service. The cases below build on that starting point.
        QCOMPARE(stored(id).service(), Row::serviceTest);
        // A typed null QVariant is bound as SQL NULL, which stands for a row that names no
        // service. The try count is set to the limit itself for a row no longer asked about, and
        // to 0 otherwise.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ?, FSZOLGALTATAS = ?, FPROBALKOZAS = ? "
                                          "WHERE FSZAMLA = ?"),
                           {status, service.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(service),
                            noLongerAsked ? TB::reportingTimings().unansweredLimit : 0, id}));
        setReportingLive(live);
        // The production service is a service of its own, which knows nothing of the test service's.
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        configuration.productionRoot = NavStandIn::serviceUrl(QStringLiteral("production"));
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        // Taken after the row was changed and before the window opens; the refusal cases compare
        // with it.
        const QStringList before = snapshot(id);
        const int requestsBefore = standIn.ledger().size();

        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        window.clickOnBtnNAVOnlineSendToProduction();
        // A refusal shows one warning and asks nothing, so the prepared Yes stays unused. The row
        // must be unchanged and there is nothing for a sender to do, hence the return.
        if (!sent) {
            QVERIFY2(messages.messages.size() == 1 && messages.messages.at(0).kind == TB::MessageKind::Warning &&
                         messages.messages.at(0).text.startsWith(said),
                     qPrintable(messages.all()));
            QCOMPARE(snapshot(id), before);
            return;
        }
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Question);
        // The question must also end with the number of the selected invoice, so the user can see
        // which one is about to be sent for real.
        QVERIFY2(messages.messages.at(0).text.startsWith(said) &&
                     messages.messages.at(0).text.endsWith(QStringLiteral("\nInvoice: ") + window.selectedNumber.toString()),
                 qPrintable(messages.all()));
        const Row queued = stored(id);
        QCOMPARE(queued.status(), Row::statusCreated);
        QCOMPARE(queued.service(), Row::serviceProduction);
        // The former transaction id came from another service and means nothing to production. It
        // has to give way to a placeholder until production assigns one of its own.
        QVERIFY(Row::isPlaceholderTransactionId(queued.transactionId()));
        // An earlier version's row: the production service was asked about it, as the production
        // service's user.
        const QList<QJsonObject> asked = standIn.ledger().mid(requestsBefore);
        // Production is asked about the invoice just when the row names no service: one query for
        // such a row, none for a row of the test service.
        QCOMPARE(entriesOf(asked, QStringLiteral("queryInvoiceData")).size(), service.isEmpty() ? 1 : 0);

        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        // One step has to send the invoice and also bring it to DONE, as the row read next shows,
        // though the action returned is Sent.
        QCOMPARE(sender.step().action, TB::SenderStep::Action::Sent);
        const Row reported = stored(id);
        QCOMPARE(reported.status(), Row::statusDone);
        QCOMPARE(reported.service(), Row::serviceProduction);
        const QList<QJsonObject> requests = standIn.ledger().mid(requestsBefore);
        // The loop below would pass on an empty list, so there must be at least one request for it
        // to prove something.
        QVERIFY(!requests.isEmpty());
        for (const QJsonObject& entry : requests)
            QCOMPARE(field(entry, "realm"), QStringLiteral("production"));
        // The count covers the click and the sender's step together, so the invoice is reported to
        // production once.
        QCOMPARE(entriesOf(requests, QStringLiteral("manageInvoice")).size(), 1);
    }

    // A refusal says the invoice's state in Hungarian words, never as the program stores it, and
    // what would allow the action.
    void refusalsInHungarian_data()
    {
        // The expected starts are in Hungarian, and some stop at the opening quotation mark,
        // behind which the name of the state follows. refusalsInHungarian() checks that name
        // separately.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("said"); // its start
        QTest::newRow("resend, processed") << "resend"
                                           << "DONE"
                                           << "A NAV feldolgozta ezt a számlát (beküldési állapota: „";
        QTest::newRow("resend, sent") << "resend"
                                      << "_SENT"
                                      << "Számla csak akkor küldhető be újra, ha a NAV elutasította";
        QTest::newRow("annul, rejected") << "annul"
                                         << "ABORTED"
                                         << "Technikai érvénytelenítés csak olyan számláról küldhető, amelyet a NAV "
                                            "feldolgozott, vagy amelynek korábbi technikai érvénytelenítését elutasította";
        QTest::newRow("query, annulled") << "query"
                                         << "ANNUL_DONE"
                                         << "A NAV befejezte ennek a számlának a feldolgozását";
    }
    void refusalsInHungarian()
    {
        QFETCH(QString, action);
        QFETCH(QString, status);
        QFETCH(QString, said);
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const int id = invoice(false);
        QVERIFY(id > 0);
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ? WHERE FSZAMLA = ?"), {status, id}));
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        // Locals are destroyed in reverse order: first the window, then this guard, then the
        // translator. The translator is thus taken out of the application while it still exists,
        // and end() comes last.
        const auto untranslated = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        // Made after the translator is installed, so texts set while the window is built are
        // translated too.
        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        // No answers are prepared, because a refusal asks nothing.
        MessageRecorder messages;
        act(window, action);
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages.first().text;
        // statusName() is called with the translator installed and so gives the Hungarian words,
        // which must stand in Hungarian quotation marks. The stored code, for example ANNUL_DONE,
        // must not appear anywhere in the text.
        QVERIFY2(text.startsWith(said) && text.contains(QStringLiteral("„") + Row::statusName(status) + QStringLiteral("”")) &&
                     !text.contains(status),
                 qPrintable(text));
    }

    // An invoice that is not reported or asked about now says why in the list, in words: its
    // service refused the company's access (the status says so, the message says what to check
    // and where), it waits for the technical user that reported it, or the service's access is
    // not set; in Hungarian as the program shows it. A finished invoice says nothing of it.
    void heldInvoicesSayWhy_data()
    {
        // Three causes are played: "refused" records a refusal of the access, "user" names another
        // technical user in the row, and "unset" takes the password out of the settings.
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("status"); // the row's
        QTest::addColumn<bool>("hungarian");
        QTest::addColumn<QString>("shownStatus");  // what the status column ends with; empty: its name alone
        QTest::addColumn<QString>("shownMessage"); // the start of the message column; empty: the row's own
        QTest::newRow("access refused") << "refused"
                                        << "PROCESSING" << false
                                        << ", paused: the tax authority's test service refused the access"
                                        << "The tax authority's test service refused the company's access: it does not "
                                           "take the technical user tallowtest01 with its password";
        // The same refusal is in force as in the row above, but a finished invoice waits for
        // nothing, so neither column may mention it.
        QTest::newRow("access refused, finished") << "refused"
                                                  << "DONE" << false << QString() << QString();
        QTest::newRow("reported as another user")
            << "user"
            << "PROCESSING" << false << ", waits for the test service's user former" << QString();
        QTest::newRow("reported as another user, in Hungarian")
            << "user"
            << "PROCESSING" << true << ", a teszt szolgáltatás former felhasználójára vár" << QString();
        // Another user in the row holds up an invoice already sent, not one still in the queue, so
        // the status shows no addition.
        QTest::newRow("not sent yet, another user named") << "user"
                                                          << "_CREATED" << false << QString() << QString();
        QTest::newRow("access not set") << "unset"
                                        << "PROCESSING" << false << ", waits for the access of the test service to be set"
                                        << QString();
        QTest::newRow("access refused, in Hungarian")
            << "refused"
            << "PROCESSING" << true << ", szünetel: a NAV teszt szolgáltatása visszautasította a hozzáférést"
            << "A NAV teszt szolgáltatása visszautasította a cég hozzáférését";
    }
    void heldInvoicesSayWhy()
    {
        QFETCH(QString, hold);
        QFETCH(QString, status);
        QFETCH(bool, hungarian);
        QFETCH(QString, shownStatus);
        QFETCH(QString, shownMessage);
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const int id = invoice(false);
        QVERIFY(id > 0);
        // For "refused" and "unset" the row names the login of the present account, so the other
        // user is not a second cause and the text shown can come from one hold alone.
        QVERIFY(Docs::exec(
            QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ?, FSZOLGALTATAS = ?, FTECHNIKAIFELHASZNALO = ? "
                           "WHERE FSZAMLA = ?"),
            {status, Row::serviceTest, hold == QLatin1String("user") ? QStringLiteral("former") : field(account, "login"), id}));
        if (hold == QLatin1String("refused")) {
            TB::ReportingAccess::Pause refusal;
            // Service, user and access digest are those of the settings now in force, so the
            // refusal applies to the access this row would use.
            refusal.service = Row::serviceTest;
            refusal.technicalUser = field(account, "login");
            refusal.errorCode = QStringLiteral("INVALID_SECURITY_USER");
            refusal.message = QStringLiteral("Helytelen authentikációs adatok!");
            refusal.access = TB::settings.reportingAccessDigest(true);
            QString error;
            // The refusal must really be recorded; otherwise the list would show no hold, and the
            // failure would point at the display.
            QCOMPARE(TB::ReportingAccess::pause(TB::mainDatabase(), TB::currentDateTime(), refusal, error),
                     TB::ReportingAccess::Change::Done);
        } else if (hold == QLatin1String("unset")) {
            TB::settings.setReportingCredential(true, TB::Settings::CredentialPart::Password, QString());
        }
        QTranslator translator;
        if (hungarian) {
            QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        // Removing a translator that was not installed does nothing but return false, so the guard
        // needs no condition for the English cases.
        const auto untranslated = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        const QAbstractItemModel* model = window.tvClosedInvoices->model();
        const QString shownName = model->index(0, TB::DocumentListQuery::ReportingStatus).data().toString();
        // Built after the translator is installed, so name and service come out in the language of
        // the case. The expected text has three parts: the status name, the service in brackets
        // and the addition from the data row.
        const QString name =
            Row::statusName(status) + (hungarian ? QStringLiteral(" (teszt szolgáltatás)") : QStringLiteral(" (test service)"));
        // The whole text is compared, so an empty addition means that nothing may follow the
        // service.
        QCOMPARE(shownName, name + shownStatus);
        const QString message = model->index(0, TB::DocumentListQuery::ReportingMessage).data().toString();
        if (shownMessage.isEmpty())
            QCOMPARE(message, QStringLiteral("-"));
        else
            QVERIFY2(message.startsWith(shownMessage), qPrintable(message));
    }

    // A row the program no longer asks about says so in the list; the user's status query asks
    // again and follows it to its end.
    void noLongerAskedIsShownAndAskedAgain()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const int id = invoice(true);
        QVERIFY(id > 0);
        const int limit = TB::reportingTimings().unansweredLimit;
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ?, FPROBALKOZAS = ? WHERE FSZAMLA = ?"),
                           {Row::statusSent, limit, id}));
        setReportingLive(true);
        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        // Compared in full: the stored state, its service and the addition must stand together in
        // this order.
        QCOMPARE(window.tvClosedInvoices->model()->index(0, TB::DocumentListQuery::ReportingStatus).data().toString(),
                 QStringLiteral("Sent, waiting to be processed (test service), no longer asked"));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes << TB::Button::Yes;
        window.clickOnBtnNAVOnlineQueryInvoiceStatus();
        const Row row = stored(id);
        QCOMPARE(row.status(), Row::statusDone);
        // An answer has to clear the count. Left at the limit, the row would go on counting as one
        // that is no longer asked about.
        QCOMPARE(row.unansweredTries(), 0);
        QVERIFY2(!TB::ReportingQueue::noLongerAsked(row), qPrintable(messages.all()));
    }

    // In test mode the manual send queues the invoice for the test service; without the test
    // service's access it says why nothing is queued, and queues nothing.
    void manualSendInTestMode_data()
    {
        QTest::addColumn<bool>("testAccess");
        QTest::newRow("the test service's access entered") << true;
        QTest::newRow("no access to the test service") << false;
    }
    void manualSendInTestMode()
    {
        QFETCH(bool, testAccess);
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const int id = invoice(false);
        QVERIFY(id > 0);
        // A row that exists would make the manual send refuse, as "send, DONE" in actions() shows,
        // so it is deleted to leave something to queue.
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TNAVONLINESZAMLA WHERE FSZAMLA = ?"), {id}));
        setReportingLive(false);
        if (!testAccess) {
            // The access is taken away after invoice() has run, so issuing the invoice went as
            // usual and the manual send alone meets settings without it.
            NavStandIn::setAccess(TB::settings, QJsonObject(), {true});
            QVERIFY(storeSettings(TB::settings));
        }
        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        window.clickOnBtnNAVOnlineManualSendInvoice();
        // One message in both cases: the question when the invoice can be queued, or the
        // explanation in place of the question.
        QCOMPARE(messages.messages.size(), 1);
        if (testAccess) {
            QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Question);
            QCOMPARE(stored(id).status(), Row::statusCreated);
            QCOMPARE(stored(id).service(), Row::serviceTest);
            return;
        }
        // Information and not the warning that actions() expects, since the settings and not the
        // state of the invoice stand in the way.
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Information);
        QCOMPARE(messages.messages.at(0).text,
                 QStringLiteral("In test mode invoices are reported to the tax authority's test service, and its access is "
                                "not entered, so nothing is queued. An administrator enters it in the settings (tab \"NAV "
                                "Online Invoice\", column \"Test service\") or turns the test mode off."));
        // The row was deleted above, so an empty snapshot proves that none was created.
        QCOMPARE(snapshot(id), QStringList());
    }

    // After an annulment whose answer was lost, the user is told that it may have arrived before
    // another is sent; a No sends nothing and changes nothing.
    void repeatAnnulmentAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("requests"); // manageAnnulment requests
        // Each answer is paired with the number of annulments it may cause, none for No and
        // exactly one for Yes.
        QTest::newRow("declined") << int(TB::Button::No) << 0;
        QTest::newRow("confirmed") << int(TB::Button::Yes) << 1;
    }
    void repeatAnnulmentAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, requests);
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        if (!begin())
            return;
        const auto done = qScopeGuard([] { end(); });
        const int id = invoice(true);
        QVERIFY(id > 0);
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ? WHERE FSZAMLA = ?"),
                           {Row::statusAnnulUnknown, id}));
        const QStringList before = snapshot(id);
        const int requestsBefore = standIn.ledger().size();
        TB::DocumentListsDlg window;
        selectTheInvoice(window);
        if (QTest::currentTestFailed())
            return;
        MessageRecorder messages;
        messages.answers << answer;
        window.clickOnBtnNAVOnlineSendTechnicalAnnulment();
        // A Yes may be followed by further messages, so one or more are accepted. The first must
        // exist before it is read and has to be the question.
        QVERIFY2(messages.messages.size() >= 1, qPrintable(messages.all()));
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Question);
        QCOMPARE(messages.messages.at(0).text,
                 QStringLiteral("A technical annulment of this invoice was sent, but its answer was lost: it may have reached "
                                "the tax authority and may be waiting there for approval. If it did, the tax authority "
                                "refuses a second one.\n\nDo you want to send the technical annulment again?\nInvoice: ") +
                     window.selectedNumber.toString());
        QCOMPARE(entriesOf(standIn.ledger().mid(requestsBefore), QStringLiteral("manageAnnulment")).size(), requests);
        // The status must begin with ANNUL_ here. A search anywhere in the text, as in actions(),
        // would also accept _ANNUL_UNKNOWN, the state the test started from.
        if (requests == 0)
            QCOMPARE(snapshot(id), before);
        else
            QVERIFY2(stored(id).status().startsWith(QLatin1String("ANNUL_")), qPrintable(stored(id).status()));
    }

    // The confirmation of a re-send names the invoice; a No changes nothing.
    void resendDeclined()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        Docs::setUpCompany();
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const auto done = qScopeGuard([] { Docs::tearDown(); });
        const int id = invoice(false);
        QVERIFY(id > 0);
        // ABORTED is a state in which a re-send is allowed, so the action gets as far as its
        // question instead of a refusal.
        QVERIFY(
            Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ? WHERE FSZAMLA = ?"), {Row::statusAborted, id}));
        const QStringList before = snapshot(id);
        TB::DocumentListsDlg window;
        window.edFilterDocCreated1->setDate(QDate(2024, 1, 1));
        window.clickOnBtnRefresh();
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        MessageRecorder messages;
        messages.answers << TB::Button::No;
        window.clickOnBtnNAVOnlineResendInvoice();
        // The question alone: after a No there is neither a report of success nor a warning.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).text,
                 QStringLiteral("Do you really want to send again this invoice to Hungarian Tax Authority?\nInvoice: ") +
                     window.selectedNumber.toString());
        // The row stays ABORTED with its other columns as they were, so the user can still choose
        // the re-send later.
        QCOMPARE(snapshot(id), before);
    }
};

// A class with Q_OBJECT that is defined in a source file needs its generated moc code included
// after the definition, as the line below does.
TB_REGISTER_TEST(ListReportingTest)
#include "tst_ListReporting.moc"
