#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Vat.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/secrets/SecretCipher.h"
#include "TB/shell/User.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

using TB::Document;
using TB::DocumentItem;

Q_DECLARE_METATYPE(TB::IssueRequest::SellerAccount)

namespace {
QString savedError(Document& document, bool forContinue = false, bool headerOnly = false)
{
    QString error;
    if (TB::Issuer::save(document, {forContinue, headerOnly, false}, Docs::db(), error))
        return QStringLiteral("<saved>");
    return error;
}

struct ValidationCase
{
    const char* tag;
    std::function<void(Document&)> change;
    bool headerOnly;
    const char* message; // empty: valid
};

const QList<ValidationCase>& validationCases()
{
    static const QList<ValidationCase> cases{
        {"valid", [](Document&) {}, false, ""},
        {"no lines", [](Document& d) { d.items().clear(); }, false, "The document does not contain items!"},
        {"no lines, header only", [](Document& d) { d.items().clear(); }, true, ""},
        {"seller bank account", [](Document& d) { d.seller().bankAccount = QStringLiteral("1234"); }, false,
         "Format of the bank account is invalid! (vendor)"},
        {"seller account unchecked for a customer outside \"HU\"",
         [](Document& d) {
             d.seller().bankAccount = QStringLiteral("1234");
             d.customer().countryCode = QStringLiteral("hu");
         },
         false, ""},
        {"customer bank account", [](Document& d) { d.customer().bankAccount = QStringLiteral("HU-1"); }, false,
         "Format of the bank account is invalid! (customer)"},
        {"seller country code", [](Document& d) { d.seller().countryCode.clear(); }, false,
         "Contry-code is not set or invalid! (vendor)"},
        {"customer country code", [](Document& d) { d.customer().countryCode = QStringLiteral("HUN"); }, false,
         "Contry-code is not set or invalid! (customer)"},
        {"Hungarian seller without tax number", [](Document& d) { d.seller().taxNumber = QStringLiteral("  "); }, false,
         "The company's data are not complete yet. Fill them in at System > Settings before the first invoice: "
         "tab \"Company details\": Tax number."},
        {"Hungarian seller with a wrong tax number", [](Document& d) { d.seller().taxNumber = QStringLiteral("1234"); }, false,
         "The format of Hungarian tax-number is invalid or it is empty! (vendor)"},
        {"a new company: every missing field named with its tab",
         [](Document& d) {
             const QString country = d.seller().countryCode;
             d.seller() = TB::DocumentParty();
             d.seller().countryCode = country;
         },
         false,
         "The company's data are not complete yet. Fill them in at System > Settings before the first invoice: "
         "tab \"Company details\": Company name, Tax number, Bank account; tab \"Address\": Postal code, City, Street name."},
        {"Hungarian seller postal code", [](Document& d) { d.seller().postalCode = QStringLiteral("11111"); }, false,
         "Invalid hungarian area code! (vendor)"},
        {"foreign seller without postal code",
         [](Document& d) {
             d.seller().countryCode = QStringLiteral("AT");
             d.seller().postalCode.clear();
         },
         false,
         "The company's data are not complete yet. Fill them in at System > Settings before the first invoice: "
         "tab \"Address\": Postal code."},
        {"customer tax number", [](Document& d) { d.customer().taxNumber = QStringLiteral("87654321-109"); }, false,
         "The format of Hungarian tax-number is invalid! (customer)"},
        {"lower-case country code is not Hungarian",
         [](Document& d) {
             d.customer().countryCode = QStringLiteral("hu");
             d.customer().taxNumber = QStringLiteral("ATU1234");
         },
         false, ""},
        {"foreign customer without tax number",
         [](Document& d) {
             d.customer().countryCode = QStringLiteral("DE");
             d.customer().taxNumber.clear();
         },
         false, ""},
        {"customer without postal code", [](Document& d) { d.customer().postalCode.clear(); }, false,
         "Area code can not be empty! (customer)"},
        {"customer postal code format", [](Document& d) { d.customer().postalCode = QStringLiteral("ab12"); }, false,
         "Invalid area code format! (customer)"},
        {"four-letter currency code", [](Document& d) { d.setCurrencyCode(QStringLiteral("EURO")); }, false,
         "The currency of the document is not set!"},
        {"no currency", [](Document& d) { d.setCurrency(QString()); }, false, "The currency of the document is not set!"},
        {"zero exchange rate", [](Document& d) { d.setExchangeRate(0); }, false, "The exchange rate of the document is invalid!"},
        {"exchange rate not a number", [](Document& d) { d.setExchangeRate(std::numeric_limits<double>::quiet_NaN()); }, false,
         "The exchange rate of the document is invalid!"},
    };
    return cases;
}

// A trigger that refuses every line whose text is "FAIL", on each kind of database.
QStringList failingLineTrigger(const QString& driver)
{
    if (driver == QLatin1String("QSQLITE"))
        return {QStringLiteral("CREATE TRIGGER TRG_FAIL_LINE BEFORE INSERT ON TBIZONYLATTETEL WHEN NEW.FNEV = 'FAIL'"
                               " BEGIN SELECT RAISE(ABORT, 'line refused'); END")};
    if (driver == QLatin1String("QPSQL"))
        return {QStringLiteral("CREATE OR REPLACE FUNCTION TRG_FAIL_LINE_F() RETURNS trigger AS $$ BEGIN"
                               " IF NEW.FNEV = 'FAIL' THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$"
                               " LANGUAGE plpgsql"),
                QStringLiteral("CREATE TRIGGER TRG_FAIL_LINE BEFORE INSERT ON TBIZONYLATTETEL FOR EACH ROW"
                               " EXECUTE FUNCTION TRG_FAIL_LINE_F()")};
    if (driver == QLatin1String("QMYSQL"))
        return {QStringLiteral("CREATE TRIGGER TRG_FAIL_LINE BEFORE INSERT ON TBIZONYLATTETEL FOR EACH ROW BEGIN"
                               " IF NEW.FNEV = 'FAIL' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'line refused';"
                               " END IF; END")};
    return {QStringLiteral("CREATE EXCEPTION E_LINE_REFUSED 'line refused'"),
            QStringLiteral("CREATE TRIGGER TRG_FAIL_LINE FOR TBIZONYLATTETEL ACTIVE BEFORE INSERT AS BEGIN"
                           " IF (NEW.FNEV = 'FAIL') THEN EXCEPTION E_LINE_REFUSED; END")};
}

QStringList droppingTrigger(const QString& driver)
{
    QStringList drop{QStringLiteral("DROP TRIGGER TRG_FAIL_LINE")};
    if (driver == QLatin1String("QPSQL"))
        drop = QStringList{QStringLiteral("DROP TRIGGER TRG_FAIL_LINE ON TBIZONYLATTETEL"),
                           QStringLiteral("DROP FUNCTION TRG_FAIL_LINE_F()")};
    if (driver == QLatin1String("QIBASE"))
        drop << QStringLiteral("DROP EXCEPTION E_LINE_REFUSED");
    return drop;
}

bool runPlain(const QStringList& statements, bool quiet = false)
{
    for (const QString& statement : statements) {
        QSqlQuery query(Docs::db());
        if (!query.exec(statement)) {
            if (!quiet)
                qWarning() << statement << query.lastError().text();
            return false;
        }
    }
    return true;
}

QStringList lineTexts(int headerId)
{
    return Docs::rows(QStringLiteral("SELECT FNEV FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ? ORDER BY FAZONOSITO"), {headerId});
}
}

// Saving: numbering, the rules before a save, the reporting row, and what happens when a save
// fails or meets another workstation.
class DocumentSavingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // A line whose stored rate was deleted behind the program's back loads with the treatment it
    // was saved with, the rate's id and exemption case included: a save refuses it, naming the
    // line and the rate, whether it would issue the document or keep it to be continued, and the
    // stored line keeps its rate. (A line whose rate an older program deleted carries no id since
    // the upgrade that keeps the case with the line, with the negated percentage as its id and no
    // case: the save names it the same way.)
    void lineAtDeletedRate_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<bool>("forContinue");
        QTest::addColumn<bool>("upgraded"); // deleted by an older program, the line as the upgrade left it
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" 18 %, issued"))) << driver << false << false << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" 18 %, to be continued"))) << driver << false << true << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" exempt, issued"))) << driver << true << false << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" 18 %, deleted before the upgrade, issued")))
                << driver << false << false << true;
            QTest::newRow(qPrintable(driver + QStringLiteral(" exempt, deleted before the upgrade, to be continued")))
                << driver << true << true << true;
        }
    }
    void lineAtDeletedRate()
    {
        QFETCH(QString, driver);
        QFETCH(bool, exempt);
        QFETCH(bool, forContinue);
        QFETCH(bool, upgraded);
        if (!Docs::useDatabase(driver))
            return;
        const TB::Vat rate =
            exempt
                ? TB::Vat(Docs::exemptRateId(), QStringLiteral("AAM"), 1000, 0)
                : TB::Vat(SharedDatabases::insert(QStringLiteral("TAFATIPUSOK"),
                                                  {QStringLiteral("FNEV"), QStringLiteral("FAFA"), QStringLiteral("FMENTESSEG")},
                                                  {QStringLiteral("18%"), 18.0, 0}),
                          QStringLiteral("18%"), 0, 18);
        QVERIFY(rate.getId() > 0);
        Document draft = Docs::invoice(1);
        draft.items()[0].setVat(rate);
        draft.calculateTotals();
        QVERIFY(Docs::save(draft, true));
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {rate.getId()}));
        const int storedId = upgraded ? -int(rate.percentage()) : rate.getId();
        if (upgraded)
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATTETEL SET FAFAAZON = ?, FAFAMENTESSEG = 0"), {storedId}));
        QString error;
        QVERIFY2(TB::reloadVatList(Docs::db(), error), qPrintable(error));

        Document loaded;
        QVERIFY2(loaded.loadFromDB(draft.getId(), true, true, Docs::db(), error), qPrintable(error));
        QCOMPARE(loaded.items().at(0).vat().getId(), storedId);
        QCOMPARE(loaded.items().at(0).vat().exemption(), upgraded ? 0 : rate.exemption());
        QVERIFY(!TB::Issuer::save(loaded, TB::IssueRequest(forContinue, false, false), Docs::db(), error));
        QCOMPARE(error, upgraded ? QStringLiteral("Line 1 (Gyertya): its VAT rate \"%1\" was deleted, so the document was not "
                                                  "saved. Choose the rate of the line again.")
                                       .arg(rate.getName())
                                 : QStringLiteral("The VAT rate %1 of line 1 was deleted on another workstation, so the document "
                                                  "was not saved. Choose the rate of the line again.")
                                       .arg(rate.getName()));
        QCOMPARE(Docs::rows(QStringLiteral("SELECT L.FAFAAZON, D.FSZSZAM FROM TBIZONYLATTETEL L, TBIZONYLATFEJ D "
                                           "WHERE L.FBIZONYLATFEJ = D.FAZONOSITO")),
                 QStringList{QStringLiteral("%1|%2").arg(storedId).arg(draft.serialNumber())});
    }

    // The rates and articles that a document's lines name, some deleted on another workstation
    // after they were chosen: the save refuses with the first line, in the lines' order, that names
    // one of them, and stores nothing; a code of the line's own that names no article is saved.
    void linesPointingAtDeletedRows_data()
    {
        QTest::addColumn<QString>("driver");
        // Per line: its rate, its item code, and "master" where the code was taken from the item
        // master.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("refusal");
        const QString rateGone = QStringLiteral("The VAT rate %1 of line %2 was deleted on another workstation, so the "
                                                "document was not saved. Choose the rate of the line again.");
        const QString itemGone = QStringLiteral("The item GY-1 of line %1 was deleted on another workstation, so the document "
                                                "was not saved. Choose the item of the line again.");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* tag) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + tag));
            };
            row("a deleted rate between kept ones") << driver << QStringList{"27%||", "18%||", "27%||"} << QStringList{"18%"}
                                                    << rateGone.arg(QStringLiteral("18%")).arg(2);
            row("one deleted rate on two lines") << driver << QStringList{"27%||", "18%||", "18%||"} << QStringList{"18%"}
                                                 << rateGone.arg(QStringLiteral("18%")).arg(2);
            row("two deleted rates") << driver << QStringList{"5%||", "18%||"} << QStringList{"5%", "18%"}
                                     << rateGone.arg(QStringLiteral("5%")).arg(1);
            row("a code of the line's own, then the same from the item master")
                << driver << QStringList{"27%|GY-1|", "27%|GY-1|master"} << QStringList{"GY-1"} << itemGone.arg(2);
            row("a deleted article before a deleted rate")
                << driver << QStringList{"27%|GY-1|master", "18%||"} << QStringList{"GY-1", "18%"} << itemGone.arg(1);
            row("codes of the lines' own naming no article")
                << driver << QStringList{"27%|SAJÁT-1|", "18%|SAJÁT-2|", "27%|SAJÁT-1|"} << QStringList{} << QString();
            row("an article of the item master on two lines")
                << driver << QStringList{"27%|GY-1|master", "5%|GY-1|master"} << QStringList{} << QString();
        }
    }
    void linesPointingAtDeletedRows()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, deleted);
        QFETCH(QString, refusal);
        if (!Docs::useDatabase(driver))
            return;
        QVERIFY(Docs::storePointedAt() > 0);
        QHash<QString, TB::Vat> rates{{QStringLiteral("27%"), TB::Vat(Docs::standardRateId(), QStringLiteral("27%"), 0, 27)}};
        for (const double percent : {18.0, 5.0}) {
            const QString name = QStringLiteral("%1%").arg(percent);
            const int id = SharedDatabases::insert(QStringLiteral("TAFATIPUSOK"),
                                                   {QStringLiteral("FNEV"), QStringLiteral("FAFA"), QStringLiteral("FMENTESSEG")},
                                                   {name, percent, 0});
            QVERIFY(id > 0);
            rates.insert(name, TB::Vat(id, name, 0, percent));
        }
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TTORZS WHERE FRAKTKOD = ?"), {QStringLiteral("GY-1")}));
        QVERIFY(Docs::exec(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FEGYSEG) VALUES (?, ?, ?)"),
                           {QStringLiteral("GY-1"), QStringLiteral("Gyertya"), QStringLiteral("db")}));
        Document invoice = Docs::invoice(int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char('|'));
            DocumentItem& line = invoice.items()[i];
            line.setVat(rates.value(fields.at(0)));
            line.setItemCode(fields.at(1));
            line.setFromItemMaster(fields.at(2) == QLatin1String("master"));
        }
        invoice.calculateTotals();
        for (const QString& gone : deleted)
            QVERIFY(rates.contains(gone)
                        ? Docs::exec(QStringLiteral("DELETE FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {rates.value(gone).getId()})
                        : Docs::exec(QStringLiteral("DELETE FROM TTORZS WHERE FRAKTKOD = ?"), {gone}));
        QCOMPARE(savedError(invoice), refusal.isEmpty() ? QStringLiteral("<saved>") : refusal);
        QCOMPARE(Docs::count(), refusal.isEmpty() ? 1 : 0);
    }

    void validation_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < validationCases().size(); ++i)
            QTest::newRow(validationCases().at(i).tag) << i;
    }
    void validation()
    {
        QFETCH(int, index);
        const ValidationCase& c = validationCases().at(index);
        Document document = Docs::invoice();
        c.change(document);
        QString error;
        QCOMPARE(TB::Issuer::validateForNAV(document, c.headerOnly, error, false), QByteArray(c.message).isEmpty());
        QCOMPARE(error, QString::fromUtf8(c.message));
    }

    // The highest number of a type and year is read from the top of its index, also before the
    // database has statistics of a table filled in bulk (PostgreSQL then costs every index of
    // the type alike): the plan reads one entry, not every document of the year, and the next
    // number follows the highest, whichever row holds it.
    void numberingReadsItsIndex_data() { addDriverRows(); }
    void numberingReadsItsIndex()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        const bool postgres = driver == QLatin1String("QPSQL");
        if (postgres) {
            QSqlQuery upkeep(TB::mainDatabase());
            QVERIFY(upkeep.exec(QStringLiteral("ALTER TABLE TBIZONYLATFEJ SET (autovacuum_enabled = false)")));
        }
        Document seed = Docs::invoice();
        seed.setSerialNumber(5000);
        QVERIFY(Docs::save(seed));
        // Copies numbered 1 to 4,999, in bulk, after the highest.
        for (int step = 0; step < 13; ++step)
            QVERIFY(
                Docs::exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FBIZTIP, FSZEV, FSZSZAM, FKIALLDATUM, FTIPUS, FSTATUS)"
                                          " SELECT FBIZTIP, FSZEV, FSZSZAM - ?, FKIALLDATUM, FTIPUS, FSTATUS FROM TBIZONYLATFEJ"
                                          " WHERE FBIZTIP = 1 AND FSZSZAM > ?"),
                           {1 << step, 5000 - (1 << step)}));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1 AND FSZSZAM > 0")), 5000);
        if (postgres) {
            QString statement = TB::Issuer::highestNumberStatement(TB::mainDbConnection.kind());
            statement.replace(QStringLiteral(":BIZTIP"), QStringLiteral("1"))
                .replace(QStringLiteral(":SZEV"), QString::number(seed.year()));
            QSqlQuery explain(TB::mainDatabase());
            QVERIFY(explain.exec(QStringLiteral("EXPLAIN ") + statement));
            QStringList plan;
            while (explain.next())
                plan << explain.value(0).toString();
            const QString text = plan.join(QLatin1Char('\n'));
            QVERIFY2(text.contains(QLatin1String("Index Only Scan Backward")) ||
                         text.contains(QLatin1String("Index Scan Backward")),
                     qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("Sort")) && !text.contains(QLatin1String("Aggregate")), qPrintable(text));
        }
        Document next = Docs::invoice();
        QVERIFY(Docs::save(next));
        QCOMPARE(next.serialNumber(), 5001);
    }

    void numbering_data() { addDriverRows(); }
    void numbering()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document lastYear = Docs::invoice();
        lastYear.setYear(2023);
        lastYear.setIssueDate(QDate(2023, 12, 1));
        lastYear.setSerialNumber(7);
        QVERIFY(Docs::save(lastYear));
        QCOMPARE(lastYear.serialNumber(), 7);

        Document first = Docs::invoice();
        QVERIFY(Docs::save(first));
        QCOMPARE(first.serialNumber(), 1);
        QCOMPARE(first.numberPrefix(), QStringLiteral("SZ"));
        QCOMPARE(first.taxPolicy(), QStringLiteral("DEFAULT"));

        // A draft carries a negative number; its final save takes MAX + 1 and freezes the
        // settings of that moment.
        Document draft = Docs::invoice();
        QVERIFY(Docs::save(draft, true));
        QVERIFY(draft.serialNumber() < 0);
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {draft.getId()}).toInt(),
                 draft.serialNumber());
        const int draftId = draft.getId();
        QVERIFY(Docs::save(draft, true));
        QVERIFY(draft.serialNumber() < 0);
        // Changed on another workstation: this one's copy of the settings still holds the old ones.
        {
            Docs::OtherWorkstation other;
            TB::Settings elsewhere(TB::settings);
            elsewhere.setDocumentInvoicePrefix(QStringLiteral("NEW"));
            elsewhere.setTaxPolicy(QStringLiteral("KATA"));
            elsewhere.setCashAccounting(true);
            QVERIFY(storeSettings(elsewhere, other.db()));
        }
        QVERIFY(Docs::save(draft));
        QCOMPARE(draft.getId(), draftId);
        QCOMPARE(draft.serialNumber(), 2);
        QCOMPARE(draft.numberPrefix(), QStringLiteral("NEW"));
        QCOMPARE(draft.taxPolicy(), QStringLiteral("KATA"));
        QCOMPARE(draft.cashAccounting(), true);
        QCOMPARE(Docs::count(QStringLiteral("WHERE FAZONOSITO = ? AND FSZSZAM = 2 AND FSZSZAMELOTAG = ?"),
                             {draftId, QStringLiteral("NEW")}),
                 1);

        // Worksheets are numbered at their first save of either kind; business documents share
        // one counter.
        Document worksheet = Docs::ofKind(Document::Worksheet, 0);
        QVERIFY(Docs::save(worksheet, true));
        QCOMPARE(worksheet.serialNumber(), 1);
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        QVERIFY(Docs::save(note));
        Document proforma = Docs::ofKind(Document::BusinessDocument, Document::ProformaInvoice);
        QVERIFY(Docs::save(proforma));
        QCOMPARE(note.serialNumber(), 1);
        QCOMPARE(proforma.serialNumber(), 2);
        QCOMPARE(note.numberPrefix(), QStringLiteral("SL"));
        QCOMPARE(proforma.numberPrefix(), QStringLiteral("DB"));

        // Temporary numbers stay negative after 2038.
        Docs::setToday(QDate(2040, 1, 1));
        Document late = Docs::invoice();
        late.setIssueDate(QDate(2040, 1, 1));
        QVERIFY(Docs::save(late, true));
        QVERIFY(late.serialNumber() < 0);
        QString error;
        QCOMPARE(TB::Issuer::nextSerialNumber(late, false, Docs::db(), error), 3);
    }

    void issueDateOrder_data() { addDriverRows(); }
    void issueDateOrder()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document latest = Docs::invoice();
        QVERIFY(Docs::save(latest));

        Document earlier = Docs::invoice();
        earlier.setIssueDate(QDate(2024, 3, 1));
        QCOMPARE(savedError(earlier), QStringLiteral("Creation date can not be less than 2024.03.05!"));
        QCOMPARE(savedError(earlier, true), QStringLiteral("Creation date can not be less than 2024.03.05!"));
        QCOMPARE(earlier.getId(), 0);
        // A missing date counts as the earliest; an invoice without one is not issued at all.
        earlier.setIssueDate(QDate());
        QCOMPARE(savedError(earlier, true), QStringLiteral("Creation date can not be less than 2024.03.05!"));
        QVERIFY(savedError(earlier).contains(QStringLiteral("the issue date is missing or invalid")));
        earlier.setIssueDate(QDate(2024, 3, 5));
        QCOMPARE(savedError(earlier), QStringLiteral("<saved>"));

        Document storno = Docs::invoice();
        storno.setSubtype(Document::StornoInvoice);
        storno.setStornoReference(1);
        storno.setIssueDate(QDate(2024, 2, 1));
        QCOMPARE(savedError(storno), QStringLiteral("<saved>"));
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        note.setIssueDate(QDate(2020, 1, 1));
        QCOMPARE(savedError(note), QStringLiteral("<saved>"));
        Document header = Docs::ofKind(Document::BusinessDocument, Document::Normal);
        header.setIssueDate(QDate(2020, 1, 1));
        QCOMPARE(savedError(header, false, true), QStringLiteral("<saved>"));
    }

    // Tax numbers are asked of the tax authority, and the user answers, before the transaction.
    // An invoice dated before the first day the tax authority takes is refused for its date, as
    // the editor saves it (numbered in the year of that date); the first day is issued.
    void issueDateTheTaxAuthorityTakes_data()
    {
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QString>("error"); // empty: saved
        const QString sentence = QStringLiteral("This invoice cannot be reported to the tax authority: the issue date %1 is "
                                                "earlier than 2010.01.01, the first date the tax authority takes.");
        QTest::newRow("1900") << QDate(1900, 1, 1) << sentence.arg(QStringLiteral("1900.01.01"));
        QTest::newRow("the day before") << QDate(2009, 12, 31) << sentence.arg(QStringLiteral("2009.12.31"));
        QTest::newRow("the first day") << QDate(2010, 1, 1) << QString();
    }
    void issueDateTheTaxAuthorityTakes()
    {
        QFETCH(QDate, issued);
        QFETCH(QString, error);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Document invoice = Docs::invoice();
        invoice.setIssueDate(issued);
        invoice.setFulfilmentDate(issued);
        invoice.setPaymentDueDate(issued);
        invoice.setYear(issued.year());
        QCOMPARE(savedError(invoice), error.isEmpty() ? QStringLiteral("<saved>") : error);
        QCOMPARE(invoice.serialNumber() > 0, error.isEmpty());
    }

    void verification_data() { addDriverRows(); }
    void verification()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        MessageRecorder messages;
        QStringList asked;
        QList<bool> inTransaction;
        QString refused;
        TB::IssueRequest verifying(false, false, true);
        verifying.taxpayerCheck = [&](const QStringList& taxNumbers) {
            QList<TB::TaxNumberCheck> checks;
            for (const QString& taxNumber : taxNumbers) {
                asked << taxNumber;
                inTransaction << TB::mainDbConnection.inTransaction();
                if (taxNumber != refused)
                    checks.append({TB::TaxNumberCheck::Outcome::Valid, QString()});
                else
                    checks.append({TB::TaxNumberCheck::Outcome::Invalid, QStringLiteral("INVALID_TAXNUMBER")});
            }
            return checks;
        };
        Document document = Docs::invoice();
        QString error;
        QVERIFY2(TB::Issuer::save(document, verifying, Docs::db(), error), qPrintable(error));
        QCOMPARE(asked, (QStringList{"12345678-2-41", "87654321-1-09"}));
        QCOMPARE(inTransaction, (QList<bool>{false, false}));
        QVERIFY(messages.messages.isEmpty());

        // Refused: the user decides; No stores nothing.
        refused = QStringLiteral("87654321-1-09");
        Document next = Docs::invoice();
        messages.answers = {TB::Button::No};
        QVERIFY(!TB::Issuer::save(next, verifying, Docs::db(), error));
        QCOMPARE(error, QStringLiteral("Verification of customer's taxnumber failed. INVALID_TAXNUMBER"));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Question);
        QVERIFY(messages.messages.at(0).text.endsWith(QStringLiteral("\nDo you really want to continue?")));
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(next.getId(), 0);
        QCOMPARE(next.serialNumber(), 0);
        messages.answers = {TB::Button::Yes};
        QVERIFY2(TB::Issuer::save(next, verifying, Docs::db(), error), qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(next.serialNumber(), 2);

        refused = QStringLiteral("12345678-2-41");
        Document third = Docs::invoice();
        messages.answers = {TB::Button::No};
        QVERIFY(!TB::Issuer::save(third, verifying, Docs::db(), error));
        QVERIFY(error.startsWith(QStringLiteral("Verification of vendor's taxnumber failed. INVALID_TAXNUMBER (If the")));

        // A caller that holds the transaction has validated before; nothing is asked inside.
        asked.clear();
        {
            TB::DBConnection::Transaction outer(TB::mainDbConnection);
            QVERIFY2(TB::Issuer::save(third, verifying, Docs::db(), error), qPrintable(error));
            QVERIFY(asked.isEmpty());
            QVERIFY(outer.rollback());
        }
        QCOMPARE(Docs::count(), 2);

        // Without a connection to the tax authority the user is told so and decides.
        verifying.taxpayerCheck = nullptr;
        Document fourth = Docs::invoice();
        messages.answers = {TB::Button::No};
        QVERIFY(!TB::Issuer::save(fourth, verifying, Docs::db(), error));
        QVERIFY2(error.contains(QStringLiteral("the access to the tax authority's ")) &&
                     error.contains(QStringLiteral(" service is not set (Settings, tab \"NAV Online Invoice\", column ")),
                 qPrintable(error));
    }

    // Another workstation changed the company's data after this one read them: a numbered
    // document carries them as stored, with the account the request names, whatever this
    // workstation's copy holds; the tax authority is asked about the seller's tax number as
    // stored. What is changed while the tax authority is asked is issued as the save reads it in
    // its transaction, but a tax number changed after each question refuses the save.
    void sellerAsStored_data()
    {
        using Account = TB::IssueRequest::SellerAccount;
        QTest::addColumn<QString>("driver");
        QTest::addColumn<Account>("account");
        // What another workstation changes while the tax authority is asked: "", "phone",
        // "exemption" (the individual VAT exemption) or "tax number" (after every question).
        QTest::addColumn<QString>("changedWhileAsked");
        QTest::addColumn<QString>("bankAccount");
        QTest::addColumn<QString>("refusal");
        // The phone and the exemption the issued document carries.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("exemption");
        const QString missing = QStringLiteral("The bank account chosen for the document is no longer among the company's "
                                               "accounts (it was changed on another workstation), so the document was not "
                                               "saved. Choose the bank account again.");
        const QString meanwhile = QStringLiteral("The company's data were changed on another workstation while the document "
                                                 "was being saved, so it was not saved. Please save it again.");
        const QString phone = QStringLiteral("+36 62 555 0002");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("main account") << Account::Main << QString() << "22222222-33333333-44444444" << QString() << phone << "0";
            row("currency account") << Account::Currency1 << QString() << "66666666-77777777" << QString() << phone << "0";
            row("third currency account") << Account::Currency3 << QString() << "88888888-99999999" << QString() << phone << "0";
            row("the order's account") << Account::OfDocument << QString() << "11111111-22222222-33333333" << QString() << phone
                                       << "0";
            row("currency account given up") << Account::Currency2 << QString() << QString() << missing << QString() << QString();
            row("phone changed while the tax authority is asked")
                << Account::Main << "phone"
                << "22222222-33333333-44444444" << QString() << "+36 62 555 0003"
                << "0";
            row("exemption changed while the tax authority is asked")
                << Account::Main << "exemption"
                << "22222222-33333333-44444444" << QString() << phone << "1";
            row("tax number changed after every question")
                << Account::Main << "tax number" << QString() << meanwhile << QString() << QString();
        }
    }
    void sellerAsStored()
    {
        QFETCH(QString, driver);
        QFETCH(TB::IssueRequest::SellerAccount, account);
        QFETCH(QString, changedWhileAsked);
        QFETCH(QString, bankAccount);
        QFETCH(QString, refusal);
        QFETCH(QString, phone);
        QFETCH(QString, exemption);
        if (!Docs::useDatabase(driver))
            return;
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        // Every field of the seller block differs from this workstation's copy.
        TB::Settings elsewhere = Docs::movedToSzeged();
        elsewhere.setCountry(QStringLiteral("Magyarország"));
        elsewhere.setPublicPlaceType(QStringLiteral("tér"));
        elsewhere.setDistrict(QStringLiteral("Belváros"));
        elsewhere.setBuilding(QStringLiteral("B"));
        elsewhere.setStaircase(QStringLiteral("2"));
        elsewhere.setFloor(QStringLiteral("3"));
        elsewhere.setDoor(QStringLiteral("14"));
        elsewhere.phone = QStringLiteral("+36 62 555 0002");
        elsewhere.fax = QStringLiteral("+36 62 555 0009");
        elsewhere.email = QStringLiteral("iroda@gyertya.example");
        elsewhere.setVendorBankName(QStringLiteral("Szegedi Takarék"));
        elsewhere.currencyAccount1 = QStringLiteral("66666666-77777777");
        elsewhere.currencyAccount3 = QStringLiteral("88888888-99999999");
        elsewhere.taxNumberEU = QStringLiteral("HU87654320");
        elsewhere.registrationId = QStringLiteral("06-09-123456");
        elsewhere.setDocumentInvoicePrefix(QStringLiteral("SZE"));
        elsewhere.setIndividualVatExemption(false);
        TB::IssueRequest request(false, false, true);
        request.sellerAccount = account;
        // The seller's tax numbers the tax authority was asked about, in order.
        QStringList askedSeller;
        int questions = 0;
        request.taxpayerCheck = [&](const QStringList& taxNumbers) {
            askedSeller << taxNumbers.value(0);
            ++questions;
            if (!changedWhileAsked.isEmpty()) {
                TB::Settings later(elsewhere);
                if (changedWhileAsked == QLatin1String("phone"))
                    later.phone = QStringLiteral("+36 62 555 0003");
                else if (changedWhileAsked == QLatin1String("exemption"))
                    later.setIndividualVatExemption(!elsewhere.isIndividualVatExemption());
                else
                    later.taxNumber = QStringLiteral("1234567%1-2-41").arg(questions);
                storeSettings(later, other.db());
            }
            return QList<TB::TaxNumberCheck>(taxNumbers.size(), {TB::TaxNumberCheck::Outcome::Valid, QString()});
        };
        QVERIFY(storeSettings(elsewhere, other.db()));
        const QString before = TB::settings.companyName;
        const QString taxNumberHere = TB::settings.taxNumber;

        Document invoice = Docs::invoice();
        QString error;
        const bool saved = TB::Issuer::save(invoice, request, Docs::db(), error);
        QCOMPARE(error, refusal);
        QCOMPARE(saved, refusal.isEmpty());
        // This workstation's copy is left as it was: only the documents take the stored data.
        QCOMPARE(TB::settings.companyName, before);
        if (!saved) {
            QCOMPARE(Docs::count(), 0);
            QCOMPARE(invoice.seller().name, before);
            return;
        }
        // Asked first about the tax number this workstation knew, then about the one issued.
        QCOMPARE(askedSeller, (QStringList{taxNumberHere, QStringLiteral("87654320-2-06")}));
        const QString stored = QStringLiteral("Szegedi Gyertya Kft.|6720|Szeged|Kárász|5|%2|%1|87654320-2-06|SZE|%3");
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FCEGNEV, FCEGIRSZ, FCEGTELEP, FCEGKOZTER_NEV, FCEGHAZSZAM, FCEGTEL, "
                                           "FCEGBANKSZLA, FCEGADOSZAM, FSZSZAMELOTAG, FALANYIADOMENTES FROM TBIZONYLATFEJ")),
                 QStringList{stored.arg(bankAccount, phone, exemption)});
        QCOMPARE(invoice.seller().name, QStringLiteral("Szegedi Gyertya Kft."));
        QCOMPARE(invoice.seller().bankAccount, bankAccount);
        // The whole block as stored, read back.
        TB::DocumentParty expected = TB::sellerFromSettings(elsewhere);
        expected.bankAccount = bankAccount;
        expected.phone = phone;
        Document reloaded;
        QVERIFY2(reloaded.loadFromDB(invoice.getId(), false, false, Docs::db(), error), qPrintable(error));
        QCOMPARE(Docs::partyFields(reloaded.seller()), Docs::partyFields(expected));
    }

    // Saves while another workstation keeps changing the company's data: while this
    // workstation's copy holds the seller's tax number as stored, each save asks the tax
    // authority once, none is refused, and each document carries the company as its save read it
    // in its transaction. A tax number changed between the question and the save, and again
    // after the question made about the new one, refuses the save with a sentence.
    void companyChangedDuringSaves_data()
    {
        QTest::addColumn<QString>("driver");
        // "phone", "name" or "tax number": what the other workstation changes during each save.
        QTest::addColumn<QString>("changed");
        for (const QString& driver : TestDatabase::drivers())
            for (const char* changed : {"phone", "name", "tax number"})
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(changed)))
                    << driver << QString::fromLatin1(changed);
    }
    void companyChangedDuringSaves()
    {
        QFETCH(QString, driver);
        QFETCH(QString, changed);
        if (!Docs::useDatabase(driver))
            return;
        QVERIFY(storeSettings(TB::settings));
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        const bool taxNumber = changed == QLatin1String("tax number");
        TB::IssueRequest request(false, false, true);
        int questions = 0;
        QString changedTo;
        request.taxpayerCheck = [&](const QStringList& taxNumbers) {
            ++questions;
            TB::Settings later(TB::settings);
            changedTo = QStringLiteral("%1").arg(questions);
            if (changed == QLatin1String("phone"))
                later.phone = QStringLiteral("+36 1 555 010") + changedTo;
            else if (changed == QLatin1String("name"))
                later.companyName = QStringLiteral("Faggyú Kft. ") + changedTo;
            else
                later.taxNumber = QStringLiteral("1234567") + changedTo + QStringLiteral("-2-41");
            storeSettings(later, other.db());
            return QList<TB::TaxNumberCheck>(taxNumbers.size(), {TB::TaxNumberCheck::Outcome::Valid, QString()});
        };
        const int saves = 4;
        QStringList refusals;
        QStringList issuedWith;
        for (int i = 0; i < saves; ++i) {
            Document invoice = Docs::invoice();
            QString error;
            if (!TB::Issuer::save(invoice, request, Docs::db(), error)) {
                refusals << error;
                continue;
            }
            issuedWith << (changed == QLatin1String("phone") ? invoice.seller().phone : invoice.seller().name);
            QCOMPARE(
                Docs::rows(QStringLiteral("SELECT FCEGTEL, FCEGNEV FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {invoice.getId()}),
                QStringList{invoice.seller().phone + QLatin1Char('|') + invoice.seller().name});
        }
        if (taxNumber) {
            // Asked twice per save (the number this workstation knew, then the one read), and
            // changed again each time: nothing issued with a number the tax authority was not
            // asked about.
            QCOMPARE(refusals, QStringList(saves, QStringLiteral("The company's data were changed on another workstation "
                                                                 "while the document was being saved, so it was not "
                                                                 "saved. Please save it again.")));
            QCOMPARE(questions, 2 * saves);
            QCOMPARE(Docs::count(), 0);
            return;
        }
        QCOMPARE(refusals, QStringList());
        QCOMPARE(questions, saves);
        QStringList expected;
        for (int i = 1; i <= saves; ++i)
            expected << (changed == QLatin1String("phone") ? QStringLiteral("+36 1 555 010%1") : QStringLiteral("Faggyú Kft. %1"))
                            .arg(i);
        // Each as stored during its own save, after the question: read in its transaction.
        QCOMPARE(issuedWith, expected);
        QCOMPARE(Docs::count(), saves);
    }

    // Whether a final invoice is queued, for which service and with which registration, is the
    // company's setting as stored: another workstation may have left or entered the test mode,
    // or changed the registration, since this one read the settings. An invoice issued in test
    // mode goes to the test service when its access is entered, and nowhere otherwise.
    void reportingAsStored_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("liveHere");
        QTest::addColumn<bool>("liveStored");
        QTest::addColumn<bool>("registrationStored");
        QTest::addColumn<bool>("testAccess");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("queued"); // the service of the row, empty when none
        const QString missing = QStringLiteral("The registration of NAV Online Invoice is missing!");
        const QString production = TB::NAVOnlineInvoice::serviceProduction;
        const QString test = TB::NAVOnlineInvoice::serviceTest;
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("test mode left elsewhere") << false << true << true << false << QString() << production;
            row("test mode entered elsewhere") << true << false << true << false << QString() << QString();
            row("test mode entered elsewhere, test access") << true << false << true << true << QString() << test;
            row("test mode, test access") << false << false << true << true << QString() << test;
            row("registration removed elsewhere") << true << true << false << false << missing << QString();
            row("test mode left elsewhere, no registration") << false << true << false << true << missing << QString();
        }
    }
    void reportingAsStored()
    {
        QFETCH(QString, driver);
        QFETCH(bool, liveHere);
        QFETCH(bool, liveStored);
        QFETCH(bool, registrationStored);
        QFETCH(bool, testAccess);
        QFETCH(QString, refusal);
        QFETCH(QString, queued);
        if (!Docs::useDatabase(driver))
            return;
        Docs::enterCredentials(testAccess);
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        TB::Settings elsewhere(TB::settings);
        elsewhere.setNAVOnlineInvoiceTestMode(!liveStored);
        if (!registrationStored)
            elsewhere.setNAVOnlineInvoiceXMLSigningKey(QString());
        QVERIFY(storeSettings(elsewhere, other.db()));
        // This workstation's mode and copy, as it read them before.
        const TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        TB::NAVOnlineConfiguration here = configuration;
        here.testMode = !liveHere;
        TB::NAVOnlineCommunicator::setConfiguration(here);
        TB::settings.setNAVOnlineInvoiceTestMode(!liveHere);
        const auto restore = qScopeGuard([configuration] { TB::NAVOnlineCommunicator::setConfiguration(configuration); });

        Document invoice = Docs::invoice();
        QString error;
        QCOMPARE(TB::Issuer::save(invoice, {false, false, false}, Docs::db(), error), refusal.isEmpty());
        QCOMPARE(error, refusal);
        QCOMPARE(Docs::count(), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZOLGALTATAS FROM TNAVONLINESZAMLA")),
                 queued.isEmpty() ? QStringList() : QStringList{queued});
    }

    void reportingRow_data() { addDriverRows(); }
    void reportingRow()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        const auto queued = [] { return Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA")).toInt(); };
        // Test mode: nothing queued, whatever the registration.
        Document tested = Docs::invoice();
        QVERIFY(Docs::save(tested));
        QCOMPARE(queued(), 0);

        // Production without a complete registration: the whole save is refused.
        setReportingLive(true);
        Docs::enterCredentials();
        TB::settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("  "));
        QVERIFY(storeSettings(TB::settings));
        Document refused = Docs::invoice(3);
        refused.items()[0].setId(55);
        const QStringList before = refused.items().at(0).remarkLines();
        QCOMPARE(savedError(refused), QStringLiteral("The registration of NAV Online Invoice is missing!"));
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ <> ?"), {tested.getId()})
                     .toInt(),
                 0);
        QCOMPARE(refused.getId(), 0);
        QCOMPARE(refused.serialNumber(), 0);
        QVERIFY(refused.numberPrefix().isEmpty());
        QVERIFY(refused.taxPolicy().isEmpty());
        QCOMPARE(refused.items().at(0).getId(), 55);
        QCOMPARE(refused.items().at(1).getId(), 0);

        // A stored key that cannot be read on this workstation is said so, not taken as missing.
        TB::settings.setProperty(TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY,
                                 TB::SecretCipher::encipher(QByteArray(TB::SecretCipher::kKeyLength, 'w'), QStringLiteral("x")));
        QVERIFY(storeSettings(TB::settings));
        const QString unreadable = savedError(refused);
        QVERIFY2(unreadable.startsWith(QStringLiteral("XML signing key of the production service: ")), qPrintable(unreadable));
        QCOMPARE(Docs::count(), 1);

        TB::settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("signing-key"));
        QVERIFY(storeSettings(TB::settings));
        Docs::setToday(QDate(2024, 3, 5), QTime(11, 0));
        QVERIFY(Docs::save(refused));
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZAMLA, FSTATUSZ, FUZENET, FPROGPELDANY, FUSER FROM TNAVONLINESZAMLA")),
                 QStringList{QStringLiteral("%1|_CREATED|-|%2|anna").arg(refused.getId()).arg(TB::programInstanceId)});
        TB::NAVOnlineInvoice row;
        QString error;
        QVERIFY2(row.loadFromDB(refused.getId(), Docs::db(), error), qPrintable(error));
        QCOMPARE(row.validUntil(), QDateTime(QDate(2024, 3, 5), QTime(11, 5)));
        QCOMPARE(row.transactionId().size(), 38);

        // Queued once: queueing again is refused and changes nothing.
        QVERIFY(!TB::Issuer::queueNAVOnlineInvoice(refused, Docs::db(), error));
        QCOMPARE(error, QStringLiteral("The invoice is already queued for reporting or reported."));
        TB::NAVOnlineInvoice again;
        QVERIFY(again.loadFromDB(refused.getId(), Docs::db(), error));
        QCOMPARE(again.transactionId(), row.transactionId());

        // Drafts, pro forma invoices and other documents are not reported.
        Document draft = Docs::invoice();
        QVERIFY(Docs::save(draft, true));
        Document proforma = Docs::ofKind(Document::BusinessDocument, Document::ProformaInvoice);
        QVERIFY(Docs::save(proforma));
        QCOMPARE(queued(), 1);
        QVERIFY(!TB::Issuer::queueNAVOnlineInvoice(proforma, Docs::db(), error));
        QCOMPARE(error, QStringLiteral("This document is not an invoice!"));
        // An invoice saved in test mode without the test service's access is queued later by the
        // lists.
        QVERIFY2(TB::Issuer::queueNAVOnlineInvoice(tested, Docs::db(), error), qPrintable(error));
        QCOMPARE(queued(), 2);
    }

    // The row of the queue: the sender's view.
    void queueRecord_data() { addDriverRows(); }
    void queueRecord()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        QString error;
        TB::NAVOnlineInvoice missing;
        QVERIFY(!missing.loadFromDB(42, Docs::db(), error));
        QCOMPARE(error, QStringLiteral("Empty result!"));
        QCOMPARE(missing.getId(), -1);
        QVERIFY(!missing.loadNextPending(TB::programInstanceId, Docs::db(), error));
        QVERIFY(error.isEmpty());

        const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
        struct Row
        {
            int id;
            QString status;
            QString instance;
            QDateTime lease;
            QTime saved;
        };
        const QList<Row> queue{{1, QStringLiteral("DONE"), TB::programInstanceId, now, QTime(8, 0)},
                               {2, QStringLiteral("_SENT"), QStringLiteral("{other}"), now, QTime(8, 1)},
                               {3, QStringLiteral("ABORTED"), QStringLiteral("{other}"), now.addSecs(-60), QTime(8, 2)},
                               {4, QStringLiteral("_CREATED"), QStringLiteral("{other}"), now.addSecs(-1), QTime(9, 0)},
                               {5, QStringLiteral("RECEIVED"), TB::programInstanceId, now.addDays(30), QTime(8, 30)}};
        for (const Row& r : queue) {
            TB::setSeam(&TB::Seams::clock, [r] { return QDateTime(QDate(2024, 3, 5), r.saved); });
            TB::NAVOnlineInvoice record;
            record.setId(r.id);
            record.setStatus(r.status);
            record.setProgramInstance(r.instance);
            record.setValidUntil(r.lease);
            QVERIFY2(record.saveToDB(Docs::db(), error), qPrintable(error));
        }
        // Row 2's lease ends at this very moment: not yet free for others.
        QStringList taken;
        for (int i = 0; i < 3; ++i) {
            Docs::setToday(now.date(), now.time());
            TB::NAVOnlineInvoice next;
            if (!next.loadNextPending(TB::programInstanceId, Docs::db(), error))
                break;
            taken << QString::number(next.getId());
            // Worked on: saved again, so it goes behind the others.
            Docs::setToday(now.date(), now.time().addSecs(60 * (i + 1)));
            QVERIFY(next.saveToDB(Docs::db(), error));
        }
        QCOMPARE(taken, (QStringList{"5", "4", "5"}));

        // Stored cut to the columns, kept whole in memory; an update keeps one row.
        TB::NAVOnlineInvoice record;
        QVERIFY(record.loadFromDB(4, Docs::db(), error));
        record.setStatus(QString(60, QLatin1Char('S')));
        const int longer = TB::NAVOnlineInvoice::messageLength + 300;
        record.setMessage(QString(longer, QChar(0x0151)));
        QVERIFY2(record.saveToDB(Docs::db(), error), qPrintable(error));
        QCOMPARE(record.message().size(), longer);
        TB::NAVOnlineInvoice reloaded;
        QVERIFY(reloaded.loadFromDB(4, Docs::db(), error));
        QCOMPARE(reloaded.status(), QString(50, QLatin1Char('S')));
        // The message cut is marked.
        QCOMPARE(reloaded.message(), QString(TB::NAVOnlineInvoice::messageLength - 1, QChar(0x0151)) + QChar(0x2026));
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA")).toInt(), 5);
        QVERIFY(reloaded.deleteFromDB(Docs::db(), error));
        QVERIFY(!reloaded.deleteFromDB(Docs::db(), error));
        QVERIFY(error.isEmpty());
    }

    // Two workstations take the next number at the same moment: the unique index stops the
    // second, which saves again with the number after.
    void numberTakenMeanwhile_data() { addDriverRows(true); }
    void numberTakenMeanwhile()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        Document first = Docs::invoice();
        QVERIFY(Docs::save(first));

        int theirs = 0;
        QString theirError;
        bool fired = false;
        QList<int> tried;
        TB::IssueRequest request(false, false, false);
        request.beforeHeaderWrite = [&](const Document& saving) {
            tried << saving.serialNumber();
            if (fired)
                return;
            fired = true;
            Document other_ = Docs::invoice();
            if (TB::Issuer::save(other_, {false, false, false}, other.db(), theirError))
                theirs = other_.serialNumber();
        };
        Document mine = Docs::invoice(3);
        mine.items()[0].setRemarkLines({QStringLiteral("megjegyzés")});
        QString error;
        QVERIFY2(TB::Issuer::save(mine, request, Docs::db(), error), qPrintable(error));
        QVERIFY2(theirError.isEmpty(), qPrintable(theirError));
        QCOMPARE(theirs, 2);
        QCOMPARE(mine.serialNumber(), 3);
        QCOMPARE(tried, (QList<int>{2, 3}));
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ ORDER BY FSZSZAM")), (QStringList{"1", "2", "3"}));
        QCOMPARE(lineTexts(mine.getId()).size(), 3);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZTETELMEGJEGYZ")).toInt(), 1);

        // Inside a caller's transaction the save cannot try again: it says why, unchanged.
        fired = false;
        Document nested = Docs::invoice();
        {
            TB::DBConnection::Transaction outer(TB::mainDbConnection);
            QVERIFY(!TB::Issuer::save(nested, request, Docs::db(), error));
            outer.rollback();
        }
        QCOMPARE(error, QStringLiteral("Another workstation took the same document number at the same moment, so the "
                                       "document was not saved. Please save it again."));
        QCOMPARE(nested.serialNumber(), 0);
        QCOMPARE(nested.getId(), 0);
        QVERIFY(nested.numberPrefix().isEmpty());
        QVERIFY(Docs::save(nested));
        QCOMPARE(nested.serialNumber(), 5);
    }

    // Other workstations take the number a save or a storno wants again and again: the whole
    // transaction runs again with the next number each time, until it is saved, or it gives up
    // with a sentence once its time limit has passed and leaves everything as it was. A save that
    // stalled between taking its number and writing it for longer than the limit says so.
    void takenNumbersAreRetried_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("storno");
        QTest::addColumn<int>("taken");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("stallMs"); // after the other workstation took the number
        const QStringList servers = TestDatabase::drivers().mid(1);
        if (servers.isEmpty())
            QSKIP("no test servers (run the tests through scripts/test.sh)");
        for (const QString& driver : servers) {
            const auto name = [&driver](const char* what) {
                return (driver + QStringLiteral(", ") + QLatin1String(what)).toUtf8();
            };
            QTest::newRow(name("save, taken 8 times").constData())
                << driver << false << 8 << TB::defaultRetryLimitMs << true << 0;
            QTest::newRow(name("storno, taken 8 times").constData())
                << driver << true << 8 << TB::defaultRetryLimitMs << true << 0;
            QTest::newRow(name("save, no time to try again").constData()) << driver << false << 1 << 0 << false << 0;
            QTest::newRow(name("storno, no time to try again").constData()) << driver << true << 1 << 0 << false << 0;
            QTest::newRow(name("save, stalled past the limit").constData()) << driver << false << 1 << 2000 << false << 2100;
            QTest::newRow(name("storno, stalled past the limit").constData()) << driver << true << 1 << 2000 << false << 2100;
        }
    }
    void takenNumbersAreRetried()
    {
        QFETCH(QString, driver);
        QFETCH(bool, storno);
        QFETCH(int, taken);
        QFETCH(int, limitMs);
        QFETCH(bool, saved);
        QFETCH(int, stallMs);
        if (!Docs::useDatabase(driver))
            return;
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        // The invoice to cancel is not the last one: MariaDB holds off new numbers right after
        // a header that a transaction changed until it ends.
        Document issued = Docs::invoice();
        QVERIFY(Docs::save(issued));
        Document last = Docs::invoice();
        QVERIFY(Docs::save(last));

        // Right before each attempt writes its numbered header, the other workstation saves an
        // invoice with that very number.
        int left = taken;
        bool inside = false;
        QStringList theirErrors;
        TB::IssueRequest request(false, false, false);
        request.retryLimitMs = limitMs;
        request.beforeHeaderWrite = [&](const Document& saving) {
            if (inside || left == 0 || saving.serialNumber() <= 0)
                return;
            inside = true;
            --left;
            Document theirs = Docs::invoice();
            QString theirError;
            if (!TB::Issuer::save(theirs, {false, false, false}, other.db(), theirError))
                theirErrors << theirError;
            inside = false;
            QThread::msleep(static_cast<unsigned long>(stallMs));
        };
        Document mine = storno ? issued : Docs::invoice();
        const Document before = mine;
        QString error, stornoNumber;
        int stornoId = 0;
        TB::RetryOutcome retry;
        const bool done = storno ? TB::Issuer::cancel(mine, Docs::db(), stornoNumber, stornoId, error, request, &retry)
                                 : TB::Issuer::save(mine, request, Docs::db(), error, &retry);
        QVERIFY2(theirErrors.isEmpty(), qPrintable(theirErrors.join(QLatin1Char('\n'))));
        QCOMPARE(done, saved);
        QCOMPARE(left, 0);
        // PostgreSQL cannot free a prepared statement in the spoilt transaction of a collision:
        // none may be left behind (the count is not prepared itself, so it does not count itself).
        if (driver == QLatin1String("QPSQL")) {
            QSqlQuery prepared(Docs::db());
            QVERIFY(prepared.exec(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")) && prepared.next());
            QCOMPARE(prepared.value(0).toInt(), 0);
        }
        QStringList numbers;
        for (int number = 1; number <= 2 + taken + (saved ? 1 : 0); ++number)
            numbers << QString::number(number);
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ ORDER BY FSZSZAM")), numbers);
        if (saved) {
            QCOMPARE(retry.attempts, taken + 1);
            QVERIFY(error.isEmpty());
            const int ours =
                storno ? Docs::value(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {stornoId}).toInt()
                       : mine.serialNumber();
            QCOMPARE(ours, taken + 3);
            if (storno)
                QCOMPARE(stornoNumber, QStringLiteral("SZ 2024/%1").arg(taken + 3, 5, 10, QLatin1Char('0')));
            QCOMPARE(Docs::count(QStringLiteral("WHERE FTIPUS = ?"), {int(Document::StornoInvoice)}), storno ? 1 : 0);
            return;
        }
        QCOMPARE(retry.attempts, 1);
        QCOMPARE(retry.overran, stallMs > 0);
        if (stallMs > 0)
            QCOMPARE(error, QStringLiteral("Saving the document took longer than 2 seconds, so it was not finished and "
                                           "nothing of it was saved. Please save it again."));
        else
            QCOMPARE(error, QStringLiteral("Another workstation took the same document number at the same moment, so the "
                                           "document was not saved. Please save it again."));
        QCOMPARE(mine.serialNumber(), before.serialNumber());
        QCOMPARE(mine.subtype(), before.subtype());
        QCOMPARE(mine.getId(), before.getId());
        // The claim of the invoice went back with the rest.
        QCOMPARE(Docs::count(QStringLiteral("WHERE FTIPUS <> 0")), 0);
    }

    // Workstations that save invoices at the same moment all have them saved, numbered without
    // a gap or a number twice, each with its reporting row; on a SQLite file two programs take
    // turns. The answers tell how many saves had to try again and the longest save.
    void workstationsSaveAtOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("workstations");
        QTest::addColumn<int>("invoices");
        for (const QString& driver : TestDatabase::drivers()) {
            const bool file = driver == QLatin1String("QSQLITE");
            QTest::newRow(qPrintable(driver)) << driver << (file ? 2 : 4) << (file ? 25 : 50);
        }
    }
    void workstationsSaveAtOnce()
    {
        QFETCH(QString, driver);
        QFETCH(int, workstations);
        QFETCH(int, invoices);
        if (!Docs::useDatabase(driver))
            return;
        TestDatabase* shared = SharedDatabases::current(driver);
        QVERIFY(shared);
        // The system properties are in the database, as after the first start of a workstation,
        // with the production mode and the registration: each invoice is queued.
        QString error;
        QVERIFY2(TB::settings.loadFromDB(Docs::db(), error), qPrintable(error));
        setReportingLive(true);
        Docs::enterCredentials();
        // The workstations read the registration with the database's key file, each in its own
        // settings folder.
        const TB::DatabaseKeyRecord named = TB::settings.secretsKey();
        QVERIFY(named.named());
        const QString databaseKey = TB::databaseKeyFile(named.fingerprint);
        const QString keys = QDir::homePath() + QStringLiteral("/.tallowbridge/") + QFileInfo(databaseKey).fileName();
        QVERIFY(QDir().mkpath(QFileInfo(keys).path()));
        QFile::remove(keys);
        QVERIFY(QFile::copy(databaseKey, keys));
        // What the program's time limit does is shown above; here no save may fail because the
        // machine is slow.
        const QStringList action{QStringLiteral("invoices"), QString::number(invoices), QString::number(Docs::standardRateId()),
                                 QString::number(600000)};
        const QStringList answers = actAtOnce(*shared, QList<QStringList>(workstations, action));
        qInfo().noquote() << driver << answers.join(QStringLiteral("; "));
        QCOMPARE(answers.size(), workstations);
        for (const QString& answer : answers)
            QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
        QStringList numbers;
        for (int number = 1; number <= workstations * invoices; ++number)
            numbers << QString::number(number);
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FBIZTIP = 1 ORDER BY FSZSZAM")), numbers);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA Q JOIN TBIZONYLATFEJ D "
                                            "ON D.FAZONOSITO = Q.FSZAMLA WHERE Q.FSTATUSZ = ?"),
                             {TB::NAVOnlineInvoice::statusCreated})
                     .toInt(),
                 workstations * invoices);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL")).toInt(), 2 * workstations * invoices);
    }

    // A program that writes to a SQLite file holds the others off; a save waits for it, once more
    // when it did not finish in time, then says so, leaves nothing behind and works once it has.
    void busyFileIsWaitedFor()
    {
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        struct Restore
        {
            ~Restore()
            {
                QString error;
                TB::mainDbConnection.setBusyTimeout(TB::DBConnection::defaultBusyTimeoutMs);
                TB::mainDbConnection.reopen(error);
            }
        } restore;
        TB::mainDbConnection.setBusyTimeout(50);
        QString error;
        QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
        Docs::OtherWorkstation other;
        QSqlQuery writing(other.db());
        QVERIFY2(writing.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(writing.lastError().text()));
        QVERIFY(writing.exec(QStringLiteral("UPDATE TAFATIPUSOK SET FAFA = FAFA")));

        Document waiting = Docs::invoice();
        TB::RetryOutcome retry;
        QVERIFY(!TB::Issuer::save(waiting, {false, false, false}, Docs::db(), error, &retry));
        QCOMPARE(error, QStringLiteral("The database is busy: another workstation or program is writing to it and did not "
                                       "finish within a few seconds. Nothing was changed; try again."));
        // It waited twice, as a save on a server waits for another one's lock.
        QCOMPARE(retry.attempts, 2);
        QCOMPARE(retry.lockWaits, 2);
        QCOMPARE(waiting.getId(), 0);
        QCOMPARE(waiting.serialNumber(), 0);

        QVERIFY(writing.exec(QStringLiteral("COMMIT")));
        QVERIFY(Docs::save(waiting));
        QCOMPARE(waiting.serialNumber(), 1);
        QCOMPARE(Docs::count(), 1);
    }

    // A re-save deletes the old lines first: when a new line fails, the old ones stay, and so
    // does the object.
    void failedLineKeepsOldLines_data() { addDriverRows(); }
    void failedLineKeepsOldLines()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        runPlain(droppingTrigger(driver), true);
        QVERIFY(runPlain(failingLineTrigger(driver)));
        Document draft = Docs::invoice(4);
        draft.items()[2].setRemarkLines({QStringLiteral("régi")});
        QVERIFY(Docs::save(draft, true));
        const QStringList stored = lineTexts(draft.getId());
        const Document before = draft;

        draft.items()[0].setName(QStringLiteral("changed"));
        draft.items()[2].setName(QStringLiteral("FAIL"));
        const Document edited = draft;
        for (bool forContinue : {true, false}) {
            QString error;
            QVERIFY(!TB::Issuer::save(draft, {forContinue, false, false}, Docs::db(), error));
            QVERIFY2(error.contains(QStringLiteral("line refused")), qPrintable(error));
            QCOMPARE(lineTexts(draft.getId()), stored);
            QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZTETELMEGJEGYZ")).toInt(), 1);
            QCOMPARE(
                Docs::value(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {draft.getId()}).toInt(),
                before.serialNumber());
            QCOMPARE(draft.serialNumber(), before.serialNumber());
            QCOMPARE(draft.numberPrefix(), before.numberPrefix());
            for (int i = 0; i < draft.items().size(); ++i) {
                QCOMPARE(draft.items().at(i).getId(), before.items().at(i).getId());
                QCOMPARE(draft.items().at(i).getName(), edited.items().at(i).getName());
            }
        }
        QVERIFY(runPlain(droppingTrigger(driver)));
        QVERIFY(Docs::save(draft));
        QCOMPARE(lineTexts(draft.getId()).size(), 4);
    }

    // An issued invoice is never written again; a stale object cannot overwrite a row that
    // changed meanwhile.
    void issuedStaysIssued_data() { addDriverRows(); }
    void issuedStaysIssued()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        const QString issued = QStringLiteral("The invoice has been issued: it cannot be changed or deleted, only cancelled "
                                              "by a storno invoice.");
        Document draft = Docs::invoice();
        QVERIFY(Docs::save(draft, true));
        const Document stale = draft;
        QVERIFY(Docs::save(draft));

        draft.setRemark(QStringLiteral("changed"));
        QCOMPARE(savedError(draft), issued);
        QCOMPARE(savedError(draft, false, true), issued);
        QString error;
        QVERIFY(!TB::DocumentState::remove(draft, false, Docs::db(), error));
        QCOMPARE(error, issued);
        QVERIFY(!TB::DocumentState::remove(draft, true, Docs::db(), error));
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL")).toInt(), 2);

        // The copy from before the issue reaches the row and is refused there.
        Document old = stale;
        QCOMPARE(savedError(old, true), issued);
        QVERIFY(!TB::DocumentState::remove(old, false, Docs::db(), error));
        QCOMPARE(error, issued);
        QCOMPARE(Docs::count(QStringLiteral("WHERE FSZSZAM = 1")), 1);
        Document loaded;
        QVERIFY(loaded.loadFromDB(draft.getId(), true, true, Docs::db(), error));
        QVERIFY(loaded.remark().isEmpty());

        // A business document numbered meanwhile elsewhere: this copy is out of date.
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        QVERIFY(Docs::save(note, true));
        Document elsewhere = note;
        QVERIFY(Docs::save(elsewhere));
        QCOMPARE(savedError(note), QStringLiteral("The document was changed on another workstation meanwhile. Load it "
                                                  "again and repeat your change."));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 2")), 1);

        // Invoiced delivery notes are read-only.
        QVERIFY2(TB::DocumentState::setState(elsewhere, Docs::db(), Document::Invoiced, error), qPrintable(error));
        const QString readOnly = QStringLiteral("The document is invoiced or deleted: it cannot be changed.");
        QCOMPARE(savedError(elsewhere), readOnly);
        QVERIFY(!TB::DocumentState::remove(elsewhere, false, Docs::db(), error));
        QCOMPARE(error, readOnly);
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 0 WHERE FAZONOSITO = ?"), {elsewhere.getId()}));
        Document staleNote;
        QVERIFY(staleNote.loadFromDB(elsewhere.getId(), true, false, Docs::db(), error));
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 4 WHERE FAZONOSITO = ?"), {elsewhere.getId()}));
        QCOMPARE(savedError(staleNote), readOnly);
        QVERIFY(!TB::DocumentState::remove(staleNote, false, Docs::db(), error));
        QCOMPARE(error, readOnly);
    }

    // The save runs in the caller's transaction when there is one, and on its own otherwise.
    void callersTransaction_data() { addDriverRows(); }
    void callersTransaction()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document rolledBack = Docs::invoice();
        QString error;
        {
            TB::DBConnection::Transaction outer(TB::mainDbConnection);
            QVERIFY(TB::Issuer::save(rolledBack, {false, false, false}, Docs::db(), error));
            QVERIFY(TB::mainDbConnection.inTransaction());
        }
        QCOMPARE(Docs::count(), 0);
        Document committed = Docs::invoice();
        {
            TB::DBConnection::Transaction outer(TB::mainDbConnection);
            QVERIFY(TB::Issuer::save(committed, {false, false, false}, Docs::db(), error));
            QVERIFY(outer.commit());
        }
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(committed.serialNumber(), 1);

        // The home currency always has the rate 1.
        Document forint = Docs::invoice();
        forint.setExchangeRate(392.5);
        QVERIFY(Docs::save(forint));
        QCOMPARE(forint.exchangeRate(), 1.0);
        QCOMPARE(Docs::value(QStringLiteral("SELECT FKEDVEZMENY FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {forint.getId()})
                     .toDouble(),
                 1.0);
    }
};
TB_REGISTER_TEST(DocumentSavingTest)

#include "tst_DocumentSaving.moc"
