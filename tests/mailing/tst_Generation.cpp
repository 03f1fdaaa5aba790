/*
 * Runs the generator of recurring invoices against a test database and checks what it leaves in
 * the header and definition tables, the output folder, the messages and the mail server. The tests
 * first store partners, patterns and definitions, then load the partner list, then hand it to a
 * generator whose printing, and mostly its mail too, is replaced by a lambda. The period searched,
 * the output options and the replaced parts are what vary. The current date, the global settings
 * and the message recorder are shared state: init() sets them up before each test and cleanup()
 * drops them, so a test may change them freely.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestServers.h"

#include "MailingFixture.h"
#include "PdfTools.h"
#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/mailing/AutoInvoiceGenerator.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/PartnerList.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/shell/User.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using TB::AutoInvoiceGenerator;

namespace {

// What the outputs of a run did.
struct Outputs
{
    // Copies are counted from 1, so the second copy of SZ 2025/00001 is kept as "SZ 2025/00001/2".
    QStringList printed;        // "number/copy" of each printed copy
    QList<int> mailedCustomers; // customers whose mail applied (and failed: no server)
};

// A generator whose printed copies are recorded and whose mail goes to a port where nothing
// listens, so that a mail that applies fails at once and one that does not apply succeeds.
std::unique_ptr<AutoInvoiceGenerator> makeGenerator(TB::PartnerList& partners, Outputs& outputs)
{
    // The generator keeps a pointer to the partners and lambdas that refer to outputs, so a test
    // has to declare both before the generator and keep them alive as long as it runs.
    auto generator = std::make_unique<AutoInvoiceGenerator>(&partners);
    TB::IssueRequest request;
    // Accepting the tax numbers here keeps the issuing from depending on an answer from outside
    // the test.
    request.taxpayerCheck = acceptingTaxpayerCheck();
    generator->setIssueRequest(request);
    // The printer's result is how many times the copy came out, so true counts as one in the
    // invoice's printed counter.
    generator->setCopyPrinter([&outputs](QWidget*, const TB::Document& invoice, int copy) {
        outputs.printed << QStringLiteral("%1/%2").arg(invoice.numberText()).arg(copy);
        return true;
    });
    // Stands in for the generator's own sending and thereby also for its rule of giving up on a
    // server after one failure. The mail is still built from the real template, and the error text
    // goes back through the reference for the warning at the end of the run.
    generator->setMailSender([&outputs](QWidget*, TB::Document& invoice, TB::PartnerList& list, QString& error, bool&) {
        TB::InvoiceMailTemplate mail(&invoice, &list, QStringLiteral("new_invoice"));
        const bool sent = mail.sendMail(nullptr, TB::InvoiceMailTemplate::NewInvoice, false, error);
        // A mail that does not apply reports success without connecting, so a failure here means
        // that the customer wanted the mail and it was tried.
        if (!sent)
            outputs.mailedCustomers << invoice.customer().id;
        return sent;
    });
    return generator;
}

// Finds a free port by letting the system choose one for a short-lived listener, then points the
// mail settings at it. A connection to it is refused at once, so no test has to wait for a
// timeout.
void mailToNowhere()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The port has to be read while the probe still listens: a closed QTcpServer reports 0.
    const int port = probe.serverPort();
    probe.close();
    TB::settings.setSmtpEnableAutoSending(true);
    TB::settings.setSmtpServer(QStringLiteral("127.0.0.1"));
    TB::settings.setSmtpPort(port);
    // Plain TCP, so the failure comes from the refused connection itself and not from a TLS
    // handshake.
    TB::settings.setSmtpConnectionType(SmtpClient::TcpConnection);
    TB::settings.email = QStringLiteral("szamla@faggyu.hu");
    // The templates are taken from the source tree, because a mail that could not be built would
    // fail before it reached the server.
    TB::settings.setMailTemplateDir(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
}

// Definitions due in March 2025 for customers of the names, each asking for the mail of a new
// invoice unless it is the quiet one; their mail goes to the silent server, waited for 0.3 s.
void dueWithSilentMail(const TestServers::SilentServer& silent, const QStringList& names, const QString& quiet = QString())
{
    // Sets all the mail settings first; the port it picked is then replaced by the silent
    // server's, so the two steps cannot change places.
    mailToNowhere();
    TB::settings.setSmtpPort(silent.port());
    // The shorter wait stays in force until resetSeam() is called, which the tests do after their
    // last run. The 300 ms are what the warning later shows as 0.3 seconds.
    TB::setSeam(&TB::Seams::mailWaitMs, 300);
    const int pattern = Mailing::pattern(QStringLiteral("Díj"), 1);
    for (const QString& name : names) {
        Mailing::PartnerSpec spec;
        spec.name = name;
        // 1 asks for the mail of a new invoice and 0 does not. Elsewhere 2 is used for customers
        // who get no such mail either.
        spec.notifications = name == quiet ? 0 : 1;
        QVERIFY(Mailing::definition(Mailing::partner(spec), pattern, 1, QDate(2025, 3, 1)) > 0);
    }
}

// A generator over the partners that asks nobody about tax numbers and prints nowhere.
std::unique_ptr<AutoInvoiceGenerator> quietGenerator(TB::PartnerList& partners)
{
    // No mail sender is set here, unlike in makeGenerator(). The generator's own sending therefore
    // runs, which is the part that waits for a server and remembers that it did not answer.
    auto generator = std::make_unique<AutoInvoiceGenerator>(&partners);
    TB::IssueRequest request;
    request.taxpayerCheck = acceptingTaxpayerCheck();
    generator->setIssueRequest(request);
    generator->setCopyPrinter([](QWidget*, const TB::Document&, int) { return true; });
    return generator;
}

// Sets just the year and the month and leaves byYear and byMonth at their defaults. With these, a
// definition due in January or April 2025 is not selected; dates() switches both off to select
// whatever is due.
TB::GenerationConditions march2025()
{
    TB::GenerationConditions conditions;
    conditions.year = 2025;
    conditions.month = 3;
    return conditions;
}

} // namespace

// Invoices from recurring definitions: each made once, whatever runs or workstations try, and a
// failure leaves nothing behind.
class GenerationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Docs::setUpCompany();
        // The expected issue, due and fulfilment dates are counted from this fixed day; dates()
        // replaces it with the day of its row.
        Docs::setToday(QDate(2025, 3, 5));
        Mailing::companyAsSeller();
        // run() expects this text in the comment column of the invoices it makes.
        TB::settings.defaultInvoiceComment = QStringLiteral("Köszönjük!");
        // In run() the customer whose own number of copies is 0 ends up with one copy, while the
        // one who asks for 2 gets two.
        TB::settings.copies = 1;
        ini = std::make_unique<Mailing::IniFile>();
        recorder = std::make_unique<MessageRecorder>();
    }
    void cleanup()
    {
        // Undoes init() in the reverse order. Qt Test calls this after a failed test as well, so
        // the next one starts with a new recorder and settings file.
        recorder.reset();
        ini.reset();
        Docs::tearDown();
    }

    // Definitions whose customer or pattern no longer exists (a database written before saves
    // checked them may hold them) are selected, shown as such, and the run names each as not made
    // and why; the others are made as ever.
    void orphansNamedByTheRun_data() { addDriverRows(); }
    void orphansNamedByTheRun()
    {
        QFETCH(QString, driver);
        // The database has to be chosen before anything is stored, as the helpers below write into
        // it. On false the test ends without checking anything.
        if (!Mailing::useDatabase(driver))
            return;
        mailToNowhere();
        const int alfa = Mailing::partner(QStringLiteral("Alfa Kft."));
        const int gone = Mailing::partner(QStringLiteral("Megszűnt Bt."));
        const int pattern = Mailing::pattern(QStringLiteral("Bérleti díj"), 1);
        const int oldPattern = Mailing::pattern(QStringLiteral("Régi díj"), 1);
        // The three definitions share due day and frequency, so only the missing customer or
        // pattern can make their results differ.
        const int made = Mailing::definition(alfa, pattern, 1, QDate(2025, 3, 1));
        const int noCustomer = Mailing::definition(gone, pattern, 1, QDate(2025, 3, 1));
        const int noPattern = Mailing::definition(alfa, oldPattern, 1, QDate(2025, 3, 1));
        QVERIFY(made > 0 && noCustomer > 0 && noPattern > 0);
        // Deleted as an older program did, past the uses.
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {gone}));
        // A pattern is not removed from the table: its header row stays with status 5, and the
        // search has to treat that as gone just like a missing customer row.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 5 WHERE FAZONOSITO = ?"), {oldPattern}));

        QList<TB::GenerationRow> rows;
        QString error;
        QVERIFY2(AutoInvoiceGenerator::search(Docs::db(), march2025(), rows, error), qPrintable(error));
        QCOMPARE(rows.size(), 3);
        QStringList marks;
        // Each row becomes its definition id followed by two flags, customer gone and pattern
        // gone. The definition without a customer reads "id:10", the one without a pattern
        // "id:01".
        for (const TB::GenerationRow& row : std::as_const(rows))
            marks << QStringLiteral("%1:%2%3").arg(row.definitionId).arg(int(row.customerGone)).arg(int(row.patternGone));
        // Both lists are sorted as text before they are compared, so the test does not depend on
        // the order in which the search returns the rows.
        marks.sort();
        QStringList expected{QStringLiteral("%1:00").arg(made), QStringLiteral("%1:10").arg(noCustomer),
                             QStringLiteral("%1:01").arg(noPattern)};
        expected.sort();
        QCOMPARE(marks, expected);

        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        Outputs outputs;
        QTemporaryDir folder;
        TB::GenerationOptions options;
        options.toFile = true;
        options.outputFolder = folder.path();
        auto generator = makeGenerator(partners, outputs);
        // The result counts the invoices made, so the two refused definitions are not in it.
        QCOMPARE(generator->run(march2025(), options), 1);
        // Going through means that the run reached its end, not that each definition gave an
        // invoice. It is false when the run was stopped, as in quitEndsTheRun().
        QVERIFY(generator->wentThrough());
        const QString warning = QStringLiteral("These recurring invoices were not made:\n\n");
        const QString customerGone =
            QStringLiteral("Recurring invoice %1: its customer no longer exists. Choose another customer "
                           "in the recurring invoice, or delete it.")
                .arg(noCustomer);
        const QString patternGone =
            QStringLiteral("Recurring invoice %1: its pattern no longer exists. Choose another pattern in "
                           "the recurring invoice, or delete it.")
                .arg(noPattern);
        // Looks for the sentences anywhere in the messages, so the order in which the two
        // definitions are named is left open.
        QVERIFY2(recorder->all().contains(customerGone) && recorder->all().contains(patternGone) &&
                     recorder->all().contains(warning),
                 qPrintable(recorder->all()));
        // Nothing of theirs moved on; the one made did.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FAZONOSITO, FSZLAGENNEXT FROM TAUTOBIZONYLAT ORDER BY FAZONOSITO")),
                 (QStringList{QStringLiteral("%1|2025-04-01").arg(made), QStringLiteral("%1|2025-03-01").arg(noCustomer),
                              QStringLiteral("%1|2025-03-01").arg(noPattern)}));
        // Patterns are stored in the same header table, so the count has to be narrowed to type 1,
        // the invoices.
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FBIZTIP = 1")).toInt(), 1);
    }

    // A run over March 2025: numbered invoices with the period, the stamps, the dates, the
    // copies and the mail, the definitions moved on; a second run makes nothing.
    void run_data() { addDriverRows(); }
    void run()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        mailToNowhere();
        Mailing::PartnerSpec asks;
        asks.name = QStringLiteral("Alfa Kft.");
        // This customer brings own values for copies, deadline and mail, so each of them can be
        // told apart in the result from those of the second customer.
        asks.copies = 2;
        asks.paymentDeadline = 8;
        asks.notifications = 1;
        const int alfa = Mailing::partner(asks);
        Mailing::PartnerSpec quiet;
        quiet.name = QStringLiteral("Béta Bt.");
        quiet.notifications = 2;
        quiet.copies = 0;
        quiet.paymentDeadline = 15;
        const int beta = Mailing::partner(quiet);
        const int pattern = Mailing::pattern(QStringLiteral("Bérleti díj"), 2);
        // Frequency 2 covers three months: a period starting on 1 March ends on 31 May and the
        // next one is due on 1 June. Frequency 1 moves the due day on by one month.
        const int quarterly = Mailing::definition(alfa, pattern, 2, QDate(2025, 3, 1));
        // Overdue since January, yet outside the month asked for: the run must leave it as it is
        // and not catch up on it.
        const int monthlyLate = Mailing::definition(beta, pattern, 1, QDate(2025, 1, 1));
        const int monthly = Mailing::definition(beta, pattern, 1, QDate(2025, 3, 1));
        // Due after the month asked for, so it must not be made early.
        const int april = Mailing::definition(alfa, pattern, 1, QDate(2025, 4, 1));
        QVERIFY(quarterly > 0 && monthly > 0 && april > 0 && monthlyLate > 0);
        // This user is stamped on the new invoices and on the definitions moved on. Definitions
        // that were not touched keep "anna", which tells the two groups apart below.
        TB::currentUserId = QStringLiteral("béla");

        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        Outputs outputs;
        QTemporaryDir folder;
        TB::GenerationOptions options;
        options.toFile = true;
        options.toPrinter = true;
        options.outputFolder = folder.path();
        auto generator = makeGenerator(partners, outputs);
        // Of the four definitions only the quarterly one and the monthly one due on 1 March are in
        // the period.
        QCOMPARE(generator->run(march2025(), options), 2);
        // The one mail that applied could not go: the run ends by naming its invoice and why.
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.first().kind, TB::MessageKind::Warning);
        // The reason names the port from the settings, since mailToNowhere() gets a different one
        // from the system each time.
        QVERIFY2(recorder->all().contains(QStringLiteral("\n\nSZ 2025/00001\nThe mail server 127.0.0.1 refused the connection "
                                                         "on port %1: no mail server listens there.")
                                              .arg(TB::settings.getSmtpPort())),
                 qPrintable(recorder->all()));
        // The warning says where the mail is sent again.
        QVERIFY2(recorder->all().contains(QStringLiteral("send it from the document lists: select it on the page "
                                                         "\"Closed invoices\" and press \"Send by e-mail\".")),
                 qPrintable(recorder->all()));
        // The second invoice belongs to the customer who wants no mail, so there is nothing about
        // it to warn of.
        QVERIFY(!recorder->all().contains(QStringLiteral("SZ 2025/00002")));

        // FNYOMTATVA counts the copies that came out and FPELDANY holds the number wanted: 2 and 2
        // for the first customer, 1 and 1 for the second. The serial numbers follow on without a
        // gap.
        QCOMPARE(Docs::rows(QStringLiteral(
                     "SELECT FVEVOAZONOSITO, FSZSZAM, FSZSZAMELOTAG, FUSER, FNYOMTATVA, FPELDANY, FRENDSZAM, "
                     "FMEGRENDELES, FHIVATKOZAS, FMEGJEGYZES FROM TBIZONYLATFEJ WHERE FBIZTIP = 1 ORDER BY FSZSZAM")),
                 (QStringList{QStringLiteral("%1|1|SZ|béla|2|2|ABC-123|M-7|H-9|Köszönjük!").arg(alfa),
                              QStringLiteral("%1|2|SZ|béla|1|1|ABC-123|M-7|H-9|Köszönjük!").arg(beta)}));
        TB::Document first;
        QString error;
        const int firstId =
            Docs::value(QStringLiteral("SELECT FAZONOSITO FROM TBIZONYLATFEJ WHERE FBIZTIP = 1 AND FSZSZAM = 1")).toInt();
        QVERIFY2(first.loadFromDB(firstId, true, true, Docs::db(), error), qPrintable(error));
        QCOMPARE(first.issueDate(), QDate(2025, 3, 5));
        // The issue date of 5 March plus the customer's 8 days.
        QCOMPARE(first.paymentDueDate(), QDate(2025, 3, 13));
        // The issue date falls inside the period, so it is the fulfilment date too; dates() covers
        // the other cases.
        QCOMPARE(first.fulfilmentDate(), QDate(2025, 3, 5));
        QCOMPARE(first.periodStart(), QDate(2025, 3, 1));
        QCOMPARE(first.periodEnd(), QDate(2025, 5, 31));
        // The accounting fulfilment is the last day of the period, unlike the fulfilment date
        // above.
        QCOMPARE(first.accountingFulfilmentDate(), QDate(2025, 5, 31));
        QCOMPARE(first.year(), 2025);
        QCOMPARE(first.seller().name, QStringLiteral("Faggyú Kft."));
        QCOMPARE(first.customer().name, QStringLiteral("Alfa Kft."));
        QCOMPARE(first.items().size(), 2);
        // The period is appended to the item's name from the pattern, which shows the buyer the
        // months that are invoiced.
        QCOMPARE(first.items().at(0).getName(), QStringLiteral("Gyertya (2025.03.01 - 2025.05.31)"));
        QVERIFY(first.grossTotal() > 0);
        // In the order the definitions were stored: the quarterly one moved to June, the January
        // one stayed, the monthly one moved to April. The last two show the same date, and only
        // the user tells that the fourth was due in April from the start.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZLAGENNEXT, FUSER FROM TAUTOBIZONYLAT ORDER BY FAZONOSITO")),
                 (QStringList{QStringLiteral("2025-06-01|béla"), QStringLiteral("2025-01-01|anna"),
                              QStringLiteral("2025-04-01|béla"), QStringLiteral("2025-04-01|anna")}));
        // Only the PDF files are listed, because an XML file is written next to each of them. A
        // name holds the invoice number and the copy: copy 2 of SZ 2025/00001 is
        // SZ_2025_00001_02.pdf.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("SZ_2025_00001_01.pdf"), QStringLiteral("SZ_2025_00001_02.pdf"),
                              QStringLiteral("SZ_2025_00002_01.pdf")}));
        QCOMPARE(outputs.printed, (QStringList{QStringLiteral("SZ 2025/00001/1"), QStringLiteral("SZ 2025/00001/2"),
                                               QStringLiteral("SZ 2025/00002/1")}));
        // The second customer's mail did not apply, so just the first one's was tried and failed.
        QCOMPARE(outputs.mailedCustomers, QList<int>{alfa});

        // Nothing is due any more.
        outputs = Outputs();
        // The lambdas still refer to the same outputs object, which is why it was emptied in place
        // and not replaced by a new variable. Both definitions made before are now due after
        // March, so the search finds nothing.
        QCOMPARE(generator->run(march2025(), options), 0);
        QVERIFY(recorder->contains(QStringLiteral("There are no auto invoices to bind customers")));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 2);
        QVERIFY(outputs.printed.isEmpty());
    }

    // A mail server that accepts but never answers is waited for once in a run: the mails of the
    // later invoices are not tried, and the end warning names each invoice with its reason. An
    // invoice whose customer wants no mail is not named.
    void silentMailServer()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        TestServers::SilentServer silent;
        // If the server did not listen, the connection would be refused at once and the test would
        // not reach the waiting it is about.
        QVERIFY(silent.server.isListening());
        // The quiet customer comes last, after the server has already failed to answer. This shows
        // that its invoice is not listed as "not tried" either.
        dueWithSilentMail(
            silent,
            {QStringLiteral("Alfa Kft."), QStringLiteral("Beta Bt."), QStringLiteral("Ceta Kft."), QStringLiteral("Delta Kft.")},
            QStringLiteral("Delta Kft."));
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        const auto generator = quietGenerator(partners);
        QList<int> progress;
        // Packs both numbers into one: 2 done of 4 is kept as 2 * 10 + 4 = 24. That stays readable
        // as long as the total has one digit.
        generator->setProgress([&progress](int done, int total) { progress << done * 10 + total; });
        TB::GenerationOptions options;
        options.toPrinter = true;
        // Unsent mail does not hold back the invoices: all four are made and counted.
        QCOMPARE(generator->run(march2025(), options), 4);
        TB::resetSeam(&TB::Seams::mailWaitMs);

        // Progress is told once before the first invoice, as 0 of 4, and then after each one.
        QCOMPARE(progress, (QList<int>{4, 14, 24, 34, 44}));
        // Three customers want mail, but the server sees one connection. A second one would mean
        // that the run waited for the dead server again.
        QCOMPARE(silent.connections(), 1);
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.first().kind, TB::MessageKind::Warning);
        // The first invoice has the full reason and the two after it share one line. As the text
        // has to end there, the fourth invoice cannot follow.
        QVERIFY2(recorder->all().endsWith(
                     QStringLiteral("\n\nSZ 2025/00001\nThe mail server 127.0.0.1 did not answer on port %1 in 0.3 seconds, "
                                    "so the mail was not sent. Check the port and the secured connection in the settings: a "
                                    "port for SSL/TLS (usually 465) does not answer a connection without it.\n\nSZ "
                                    "2025/00002, SZ 2025/00003\nNot tried: the mail server 127.0.0.1 did not answer an "
                                    "earlier mail.")
                         .arg(silent.port())),
                 qPrintable(recorder->all()));
    }

    // Quitting while a run waits for its mail server ends the run with the invoice in hand: what
    // was made stays made, the rest is left for the next run, and the run says so.
    void quitEndsTheRun()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        TestServers::SilentServer silent;
        dueWithSilentMail(silent, {QStringLiteral("Alfa Kft."), QStringLiteral("Beta Bt."), QStringLiteral("Ceta Kft.")});
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        const auto generator = quietGenerator(partners);
        // The quit is asked once the first invoice is done, as its mail was being waited for.
        generator->setProgress([](int done, int) {
            // Asking for the stop just after the first invoice leaves two definitions that the run
            // must not start.
            if (done == 1)
                TB::MailActivity::instance().requestStop();
        });
        TB::GenerationOptions options;
        options.toPrinter = true;
        {
            // As the window holds it while it runs and tells the outcome.
            const TB::MailActivity::Scope running;
            // The first of the three invoices is complete and kept; the stop takes effect before
            // the next definition is claimed.
            QCOMPARE(generator->run(march2025(), options), 1);
        }
        QVERIFY(!generator->wentThrough());
        QCOMPARE(generator->generatedNumbers(), QStringList{QStringLiteral("SZ 2025/00001")});
        // First comes the warning about the mail that was not sent, then the notice about the
        // definitions left over. Stopping must not swallow the first one.
        QCOMPARE(recorder->messages.size(), 2);
        QCOMPARE(recorder->messages.at(0).kind, TB::MessageKind::Warning);
        QCOMPARE(recorder->messages.at(1).text,
                 QStringLiteral("The run was stopped as the program quits: 2 selected definition(s) were not generated yet. "
                                "The next run generates them."));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 1);

        // The next run (the quit was not carried out here) makes the rest.
        recorder->messages.clear();
        // Without this the old callback would ask for the stop again after the first invoice of
        // the new run.
        generator->setProgress({});
        // The first definition has already moved on to April, so only the two left over are still
        // due in March and none is invoiced twice.
        QCOMPARE(generator->run(march2025(), options), 2);
        TB::resetSeam(&TB::Seams::mailWaitMs);
        // The outcome belongs to the latest run: the earlier stop no longer shows on the same
        // generator.
        QVERIFY(generator->wentThrough());
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 3);
    }

    // Only a copy that came out counts, as many times as it did (the print dialog's copies of its
    // job): one that neither the printer nor the PDF file offered in its place took is not counted.
    void copyNotPrintedIsNotCounted_data()
    {
        QTest::addColumn<QList<int>>("times"); // each copy came out so many times
        QTest::addColumn<int>("counted");
        // The first copy came out once and the second not at all: 1 + 0 = 1.
        QTest::newRow("the second not printed") << QList<int>{1, 0} << 1;
        // Two of the first copy and one of the second make 2 + 1 = 3, more than the 2 copies
        // wanted.
        QTest::newRow("the first twice") << QList<int>{2, 1} << 3;
    }
    void copyNotPrintedIsNotCounted()
    {
        QFETCH(QList<int>, times);
        QFETCH(int, counted);
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::PartnerSpec spec;
        spec.copies = 2;
        Mailing::definition(Mailing::partner(spec), Mailing::pattern(QStringLiteral("Díj")), 1, QDate(2025, 3, 1));
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        Outputs outputs;
        auto generator = makeGenerator(partners, outputs);
        // Replaces the recording printer of makeGenerator(). Copies count from 1 and the list from
        // 0, so copy 2 reads the second entry.
        generator->setCopyPrinter([&times](QWidget*, const TB::Document&, int copy) { return times.value(copy - 1); });
        TB::GenerationOptions options;
        options.toPrinter = true;
        // A copy that did not come out does not undo the invoice, which still counts as made.
        QCOMPARE(generator->run(march2025(), options), 1);
        // Only the printed counter follows the printer; the number of copies wanted stays 2 in
        // both rows.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FNYOMTATVA, FPELDANY FROM TBIZONYLATFEJ WHERE FBIZTIP = 1")),
                 QStringList{QStringLiteral("%1|2").arg(counted)});
    }

    // Each copy's files come from the invoice's save, then the copy is printed and counted. A
    // folder that cannot be written leaves the invoice generated, printed and counted, and logs
    // each file with the reason.
    void filesOfEachCopy_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("writable");
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            // The driver is part of the row's name, so a failure tells both the database and the
            // kind of folder.
            QTest::newRow(qPrintable(driver + QStringLiteral(": folder writable"))) << driver << true;
            QTest::newRow(qPrintable(driver + QStringLiteral(": folder cannot be written"))) << driver << false;
        }
    }
    void filesOfEachCopy()
    {
        QFETCH(QString, driver);
        QFETCH(bool, writable);
        if (!Mailing::useDatabase(driver))
            return;
        Mailing::PartnerSpec spec;
        spec.copies = 2;
        // With 2 no mail of a new invoice applies, so a failed one cannot add a message to those
        // checked below.
        spec.notifications = 2;
        Mailing::definition(Mailing::partner(spec), Mailing::pattern(QStringLiteral("Díj")), 1, QDate(2025, 3, 1));
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        QTemporaryDir dir;
        // A file where the folder should be: nobody, not even root, writes into it.
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TB::GenerationOptions options;
        options.toFile = true;
        options.toPrinter = true;
        // In the second case the path is a plain file, so creating anything below it fails even
        // for a user with full rights.
        options.outputFolder = writable ? dir.path() : blocker;
        const QStringList names{QStringLiteral("SZ_2025_00001_01.pdf"), QStringLiteral("SZ_2025_00001_01.xml"),
                                QStringLiteral("SZ_2025_00001_02.pdf"), QStringLiteral("SZ_2025_00001_02.xml")};
        // The warnings have to be announced before the run. Qt Test also fails a test when an
        // announced message does not come, so this checks that each of the four files is logged.
        if (!writable)
            for (const QString& name : names)
                QTest::ignoreMessage(
                    QtWarningMsg,
                    QRegularExpression(QStringLiteral("^file not written: \"%1/%2\" \".*%2 cannot be written: .+\"$")
                                           .arg(QRegularExpression::escape(blocker), name)));
        Outputs outputs;
        auto generator = makeGenerator(partners, outputs);
        QCOMPARE(generator->run(march2025(), options), 1);
        // A file that could not be written goes to the log alone; the user gets no message box for
        // it.
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->all()));
        // Number 1, two copies printed of two wanted, whether or not the folder took the files.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZSZAM, FNYOMTATVA, FPELDANY FROM TBIZONYLATFEJ WHERE FBIZTIP = 1")),
                 QStringList{QStringLiteral("1|2|2")});
        QCOMPARE(outputs.printed, (QStringList{QStringLiteral("SZ 2025/00001/1"), QStringLiteral("SZ 2025/00001/2")}));
        QStringList onDisk = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        // The blocking file lies in the directory in both cases and is not an output of the run.
        onDisk.removeOne(QStringLiteral("blocker"));
        QCOMPARE(onDisk, writable ? names : QStringList());
    }

    // Another workstation stored new company data after this one read them: the generated
    // invoice is issued with them and with the company's defaults as stored (its header, its
    // invoice data and its PDF).
    void sellerChangedElsewhere_data() { addDriverRows(); }
    void sellerChangedElsewhere()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        Mailing::PartnerSpec spec;
        spec.notifications = 2;
        Mailing::definition(Mailing::partner(spec), Mailing::pattern(QStringLiteral("Díj")), 1, QDate(2025, 3, 1));
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        {
            // The block limits the life of the other workstation, so it is gone before the
            // generator runs.
            Docs::OtherWorkstation other;
            QVERIFY(other.isOpen());
            // A separate settings object: TB::settings keeps the old company, so the new data can
            // reach the invoice only by being read again from the database.
            TB::Settings elsewhere = Docs::movedToSzeged();
            elsewhere.defaultInvoiceComment = QStringLiteral("Köszönjük, Szeged!");
            QVERIFY(storeSettings(elsewhere, other.db()));
        }
        // The layouts themselves, so that the PDF holds the printed text.
        TB::DocumentFormats::registerBuiltIn();
        // Puts the test's own formats back even when a failing check leaves the function early;
        // otherwise later tests would print with the real layouts.
        const auto blank = qScopeGuard([] { Mailing::registerFormats(); });
        QTemporaryDir dir;
        TB::GenerationOptions options;
        options.toFile = true;
        options.outputFolder = dir.path();
        Outputs outputs;
        auto generator = makeGenerator(partners, outputs);
        QCOMPARE(generator->run(march2025(), options), 1);
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->all()));
        // The seller's data are copied into the invoice header, and the comment proves that the
        // company's defaults were read again too, not just its name and address.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FCEGNEV, FCEGIRSZ, FCEGTELEP, FCEGADOSZAM, FCEGBANKSZLA, FMEGJEGYZES "
                                           "FROM TBIZONYLATFEJ WHERE FBIZTIP = 1")),
                 QStringList{QStringLiteral(
                     "Szegedi Gyertya Kft.|6720|Szeged|87654320-2-06|22222222-33333333-44444444|Köszönjük, Szeged!")});
        QFile data(dir.filePath(QStringLiteral("SZ_2025_00001_01.xml")));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(data.readAll());
        // The XML file has to carry the same seller as the header, as both come from the same
        // issuing.
        for (const QString& part : Docs::movedSellerInData())
            QVERIFY2(xml.contains(part), qPrintable(part));
        // Text taken out of a PDF is broken up by line ends and spacing; simplified() turns each
        // run of white space into one space, so the parts can be found.
        const QString pdf = PdfTools::text(dir.filePath(QStringLiteral("SZ_2025_00001_01.pdf"))).simplified();
        for (const char* part : {"Szegedi Gyertya Kft.", "6720", "Szeged", "87654320-2-06", "22222222-33333333-44444444"})
            QVERIFY2(pdf.contains(QString::fromUtf8(part)), qPrintable(QString::fromUtf8(part) + QStringLiteral(" in ") + pdf));
        // Finding the new name is not enough: a leftover of the old one would mean that the layout
        // still reads the settings in memory.
        QVERIFY2(!pdf.contains(QStringLiteral("Faggyú")), qPrintable(pdf));
    }

    // The fulfilment date follows where issue and due date fall in the period.
    void dates_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<int>("companyDeadline");
        QTest::addColumn<QDate>("expectedDue");
        QTest::addColumn<QDate>("expectedFulfilment");
        // The period is 1 March to 31 May. Issue on 5 March plus 8 days gives 13 March; the issue
        // date lies inside the period and is the fulfilment date.
        QTest::newRow("inside the period") << QDate(2025, 3, 5) << 2 << QDate(2025, 3, 1) << 8 << 0 << QDate(2025, 3, 13)
                                           << QDate(2025, 3, 5);
        // Issued on 20 February, before the period. The 8 days count from its first day, 1 March,
        // which gives 9 March and not 28 February, and the fulfilment is that due date.
        QTest::newRow("ahead of the period")
            << QDate(2025, 2, 20) << 2 << QDate(2025, 3, 1) << 8 << 0 << QDate(2025, 3, 9) << QDate(2025, 3, 9);
        // The January period is over when the invoice is issued on 10 March. The 15 days count
        // from the issue date, giving 25 March, and the fulfilment follows the due date.
        QTest::newRow("late") << QDate(2025, 3, 10) << 1 << QDate(2025, 1, 1) << 15 << 0 << QDate(2025, 3, 25)
                              << QDate(2025, 3, 25);
        // With 0 for both customer and company, 14 days are used: 5 March becomes 19 March.
        QTest::newRow("no deadline anywhere")
            << QDate(2025, 3, 5) << 1 << QDate(2025, 3, 1) << 0 << 0 << QDate(2025, 3, 19) << QDate(2025, 3, 5);
        // The customer has no deadline, so the company's 30 days apply: from 5 March over the end
        // of March to 4 April. The fulfilment stays on the issue date.
        QTest::newRow("company's deadline") << QDate(2025, 3, 5) << 4 << QDate(2025, 3, 1) << 0 << 30 << QDate(2025, 4, 4)
                                            << QDate(2025, 3, 5);
    }
    void dates()
    {
        QFETCH(QDate, today);
        QFETCH(int, frequency);
        QFETCH(QDate, due);
        QFETCH(int, deadline);
        QFETCH(int, companyDeadline);
        QFETCH(QDate, expectedDue);
        QFETCH(QDate, expectedFulfilment);
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Docs::setToday(today);
        TB::settings.defaultPaymentDeadline = companyDeadline;
        // Changing the setting in memory is not enough, because a run takes the company's defaults
        // as they are stored.
        QVERIFY(storeSettings(TB::settings));
        Mailing::PartnerSpec spec;
        spec.paymentDeadline = deadline;
        const int customer = Mailing::partner(spec);
        const int definition = Mailing::definition(customer, Mailing::pattern(QStringLiteral("Díj"), 1), frequency, due);
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        Outputs outputs;
        auto generator = makeGenerator(partners, outputs);
        TB::GenerationConditions conditions;
        // Both filters are off because the rows are due in different months; the overdue January
        // definition would not be found in a search for March.
        conditions.byYear = conditions.byMonth = false;
        QCOMPARE(generator->run(conditions, TB::GenerationOptions()), 1);
        TB::Document invoice;
        QString error;
        // Loaded back from the database, so the dates checked are those that were stored.
        QVERIFY(invoice.loadFromDB(Docs::value(QStringLiteral("SELECT FAZONOSITO FROM TBIZONYLATFEJ WHERE FBIZTIP = 1")).toInt(),
                                   false, false, Docs::db(), error));
        QCOMPARE(invoice.paymentDueDate(), expectedDue);
        QCOMPARE(invoice.fulfilmentDate(), expectedFulfilment);
        QVERIFY(definition > 0);
    }

    // Another workstation generated the definition after this run read it: this run makes nothing.
    void claimedByAnother_data() { addDriverRows(); }
    void claimedByAnother()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        const int customer = Mailing::partner(QStringLiteral("Alfa Kft."));
        const int definition = Mailing::definition(customer, Mailing::pattern(QStringLiteral("Díj")), 1, QDate(2025, 3, 1));
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        TB::AutoInvoiceList definitions;
        TB::VatList rates;
        QList<TB::GenerationRow> rows;
        QString error;
        // run() loads these by itself. Here generate() is called directly, so the test can step in
        // between the search and the making of the invoice.
        QVERIFY(definitions.loadFromDB(Docs::db(), error) && rates.load(Docs::db(), error));
        // The row found now keeps the due day of 1 March, which is out of date once the other
        // workstation has moved the definition on.
        QVERIFY(AutoInvoiceGenerator::search(Docs::db(), march2025(), rows, error));
        QCOMPARE(rows.size(), 1);

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlQuery claim(other.db());
        // The due day that was read is part of the condition, so of two workstations holding the
        // same day only the first changes the row. The other finds no row to update and knows that
        // it came too late.
        QVERIFY(claim.prepare(
            QStringLiteral("UPDATE TAUTOBIZONYLAT SET FSZLAGENNEXT = ?, FUSER = ? WHERE FAZONOSITO = ? AND FSZLAGENNEXT = ?")));
        claim.addBindValue(QDate(2025, 4, 1));
        claim.addBindValue(QStringLiteral("other"));
        claim.addBindValue(definition);
        claim.addBindValue(QDate(2025, 3, 1));
        QVERIFY(claim.exec());
        // One row changed proves that the claim took hold; with none the test would show nothing
        // about a lost race.
        QCOMPARE(claim.numRowsAffected(), 1);
        // Ends the statement, so that the other connection keeps no query open while the generator
        // goes to the same table.
        claim.finish();

        Outputs outputs;
        auto generator = makeGenerator(partners, outputs);
        QString message;
        QString number;
        // Losing the race has its own outcome, Skipped, and the number stays empty because no
        // invoice was made.
        QCOMPARE(generator->generate(rows.at(0), definitions, rates, TB::GenerationOptions(), message, number),
                 AutoInvoiceGenerator::Outcome::Skipped);
        QVERIFY(number.isEmpty());
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 0);
        // The other's date and user remain. A second step would have moved the definition to May
        // and left a month without an invoice.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZLAGENNEXT, FUSER FROM TAUTOBIZONYLAT")),
                 QStringList{QStringLiteral("2025-04-01|other")});
    }

    // The invoice's save fails after the definition was claimed: neither stays.
    void failedSaveLeavesNothing_data() { addDriverRows(); }
    void failedSaveLeavesNothing()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        const int customer = Mailing::partner(QStringLiteral("Alfa Kft."));
        Mailing::definition(customer, Mailing::pattern(QStringLiteral("Díj")), 1, QDate(2025, 3, 1));
        TB::PartnerList partners;
        QVERIFY(partners.loadFromDB(Docs::db()));
        Outputs outputs;
        auto generator = makeGenerator(partners, outputs);
        // The number the save takes is taken meanwhile in the same transaction.
        TB::IssueRequest request;
        // The new request replaces the whole one set by makeGenerator(), so the taxpayer check has
        // to be given again.
        request.taxpayerCheck = acceptingTaxpayerCheck();
        // Called when the invoice already has its number but its header is not written yet. The
        // row inserted here takes the same type, year and number, so the header that follows
        // collides with it.
        request.beforeHeaderWrite = [](const TB::Document& document) {
            if (document.type() == TB::Document::Invoice)
                Docs::exec(
                    QStringLiteral("INSERT INTO TBIZONYLATFEJ (FBIZTIP, FTIPUS, FSZEV, FSZSZAM, FSTATUS) VALUES (1, 0, ?, ?, 0)"),
                    {document.year(), document.serialNumber()});
        };
        generator->setIssueRequest(request);
        QTemporaryDir folder;
        TB::GenerationOptions options;
        options.toFile = true;
        options.toPrinter = true;
        options.outputFolder = folder.path();
        // One definition was due, but its invoice could not be saved, so nothing counts as made.
        QCOMPARE(generator->run(march2025(), options), 0);
        QVERIFY(recorder->contains(QStringLiteral("doc.saveToDB:")));
        // The row inserted by the hook is gone as well, which shows that the whole transaction was
        // rolled back and not just the invoice's own rows.
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 0);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA")).toInt(), 0);
        // The claim had moved the due day on before the save. With 1 March and "anna" back, the
        // next run can make the invoice.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZLAGENNEXT, FUSER FROM TAUTOBIZONYLAT")),
                 QStringList{QStringLiteral("2025-03-01|anna")});
        // No copy was printed and no file was left, so no paper or PDF exists for an invoice that
        // the database does not hold.
        QVERIFY(outputs.printed.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

private:
    // Takes the messages a run would show to the user. It is made anew in init(), so the message
    // counts in a test start from zero.
    std::unique_ptr<MessageRecorder> recorder;
    std::unique_ptr<Mailing::IniFile> ini;
};

// The class is declared in a .cpp file, so the meta-object code for its Q_OBJECT has to be
// included below, after the full declaration.
TB_REGISTER_TEST(GenerationTest)
#include "tst_Generation.moc"
