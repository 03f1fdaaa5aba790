#include "TestRegistry.h"

#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"
#include "VX/Order.h"
#include "VxFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString stateOf = QStringLiteral("SELECT finvoicestate, finvoicenum, finvoicestate_user FROM tpreinvhead WHERE fid = ?");

TB::Document onlyInvoice()
{
    TB::Document document;
    QString error;
    const int id = SharedDatabases::value(QStringLiteral("SELECT MAX(FAZONOSITO) FROM TBIZONYLATFEJ")).toInt();
    if (!document.loadFromDB(id, true, true, Vx::mainDb(), error))
        qWarning() << error;
    return document;
}
}

// An order of the partner system becomes an invoice of the program exactly once.
class OrderImportTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Vx::tearDown(); }

    // What the order holds decides the invoice's format, or why there is none.
    void converts_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<bool>("unknownCustomer");
        QTest::addColumn<double>("vat");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("failure");
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("forint") << "HUF" << QVariant(0.0) << false << 27.0 << 10002 << "";
            row("euro") << "EUR" << QVariant(391.5) << false << 27.0 << 10101 << "";
            row("lower-case code") << "huf" << QVariant(1.0) << false << 27.0 << 0
                                   << "Order R-1: column fcurrency (currency) holds \"huf\", but the program has no "
                                      "currency of that code.";
            row("no customer") << "HUF" << QVariant(1.0) << true << 27.0 << 0
                               << "Order R-1: column fcustomer_QTfaz (customer) holds 0, but the program has no partner of "
                                  "that id.";
            row("no 18 % rate") << "HUF" << QVariant(1.0) << false << 18.0 << 0
                                << "Order R-1, line 2 (Kanóc): column fvatpercent (VAT rate) holds 18, but the program has "
                                   "no VAT rate of 18 %.";
            row("euro at rate 0") << "EUR" << QVariant(0.0) << false << 27.0 << 0
                                  << "Order R-1: an invoice in EUR needs an exchange rate above 0 in column frate "
                                     "(exchange rate).";
            row("euro without rate") << "EUR" << QVariant() << false << 27.0 << 0
                                     << "Order R-1: an invoice in EUR needs an exchange rate above 0 in column frate "
                                        "(exchange rate).";
        }
    }
    void converts()
    {
        QFETCH(QString, driver);
        QFETCH(QString, currency);
        QFETCH(QVariant, rate);
        QFETCH(bool, unknownCustomer);
        QFETCH(double, vat);
        QFETCH(int, format);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        Vx::OrderRow row;
        row.currency = currency;
        row.rate = rate;
        if (unknownCustomer)
            row.customer = 0;
        QVERIFY(Vx::insertOrder(row));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27, QStringLiteral("illatos")));
        QVERIFY(Vx::insertLine(12, 1, QStringLiteral("Kanóc"), 2, 125.5, vat));

        QString error;
        VX::ImportWarnings warnings;
        const bool imported = Vx::importOrder(1, error, warnings);
        QVERIFY(warnings.isEmpty());
        if (!failure.isEmpty()) {
            QVERIFY(!imported);
            QCOMPARE(error, failure);
            QCOMPARE(Vx::invoiceCount(), 0);
            // Refused before it was taken: it waits to be mended.
            QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"WAIT_FOR_INVOICE||"});
            return;
        }
        QVERIFY2(imported, qPrintable(error));
        const TB::Document invoice = onlyInvoice();
        QCOMPARE(invoice.formatId(), format);
        QCOMPARE(invoice.currencyCode(), currency);
        QCOMPARE(invoice.exchangeRate(), currency == QLatin1String("HUF") ? 1.0 : 391.5);
        QCOMPARE(invoice.items().size(), 2);
        // 3 x 1000 and 2 x 125.50 at 27 %; a forint invoice of a rounding format in whole forints.
        QCOMPARE(invoice.grossTotal(), currency == QLatin1String("HUF") ? 3251.0 + 878.0 : 3810.0 + 318.77);
    }

    void importsAnOrderAsAnInvoice_data() { addDriverRows(); }
    void importsAnOrderAsAnInvoice()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        // Reported in production mode: the invoice is queued.
        setReportingLive(true);
        TB::settings.setNAVOnlineInvoiceTechnicalUser(QStringLiteral("technical"));
        TB::settings.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("secret"));
        TB::settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("signing-key"));
        TB::settings.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("exchange-key"));
        QVERIFY(storeSettings(TB::settings));
        Vx::OrderRow row;
        row.performanceDate = QDate(2023, 12, 31);
        row.invoiceDate = QDate(2024, 1, 5);
        row.bankAccount.clear();
        QVERIFY(Vx::insertOrder(row));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Közvetített"), 1, 500, 27, QString(), 3));
        QVERIFY(Vx::insertLine(12, 1, QStringLiteral("Saját"), 1, 500, 27, QString(), 2));

        QString error;
        VX::ImportWarnings warnings;
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.filesNotWritten.join(QLatin1Char('\n'))));

        const TB::Document invoice = onlyInvoice();
        QCOMPARE(invoice.year(), 2023);
        QCOMPARE(invoice.serialNumber(), 1);
        QCOMPARE(invoice.issueDate(), QDate(2024, 1, 5));
        QCOMPARE(invoice.orderNumber(), QStringLiteral("R-1"));
        QCOMPARE(invoice.seller().name, QStringLiteral("Faggyú Kft."));
        QCOMPARE(invoice.seller().bankName, QStringLiteral("Faggyú Bank"));
        QCOMPARE(invoice.seller().bankAccount, QString());
        QCOMPARE(invoice.customer().name, QStringLiteral("Alfa Kft."));
        QCOMPARE(invoice.customer().organisationalUnit, QStringLiteral("Beszerzés"));
        QVERIFY(invoice.electronicInvoice());
        QCOMPARE(invoice.paymentMethod(), QStringLiteral("Átutalás"));
        QCOMPARE(invoice.remark(), QStringLiteral("Köszönjük!"));
        QCOMPARE(invoice.copies(), 2);
        QCOMPARE(invoice.items().size(), 2);
        for (const TB::DocumentItem& item : invoice.items())
            QCOMPARE(item.intermediatedService(), item.getName() == QStringLiteral("Közvetített"));

        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{QStringLiteral("IMPORT_FINISHED|%1|anna").arg(invoice.numberText())});
        QCOMPARE(invoice.numberText(), QStringLiteral("SZ 2023/00001"));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA")).toInt(), 1);
        QCOMPARE(QDir(Vx::outputFolder()).entryList({QStringLiteral("*.pdf")}), QStringList{"SZ_2023_00001_01.pdf"});

        // Imported once: a second attempt writes nothing, and names the invoice.
        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(error, QStringLiteral("Order R-1 was imported already: its invoice is SZ 2023/00001."));
        QCOMPARE(Vx::invoiceCount(), 1);
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{QStringLiteral("IMPORT_FINISHED|%1|anna").arg(invoice.numberText())});
    }

    // The list was read, then another workstation took the order: this one makes no invoice and
    // does not overwrite the other's state.
    void anOrderClaimedElsewhereMakesNoInvoice_data() { addDriverRows(); }
    void anOrderClaimedElsewhereMakesNoInvoice()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27));
        Vx::Lists lists;
        QVERIFY(Vx::loadLists(lists));
        VX::Order order;
        QString error;
        QVERIFY(order.loadById(1, true, Vx::partnerDb(), error));

        TB::currentUserId = QStringLiteral("bela");
        QVERIFY2(order.claim(Vx::otherPartnerConnection(), error), qPrintable(error));
        TB::currentUserId = QStringLiteral("anna");

        VX::ImportWarnings warnings;
        QVERIFY(!order.import(Vx::mainDb(), Vx::partnerDb(), lists.partners, lists.currencies, lists.vats, error, warnings,
                              acceptingTaxpayerCheck()));
        QCOMPARE(error, QStringLiteral("Order R-1 is no longer ready to import"));
        QVERIFY(warnings.isEmpty());
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"IMPORT_STARTED||bela"});
    }

    // The invoice's files go into the automatic output folder: the PDF, the invoice data and the
    // hash the tax authority has not given yet (logged). A folder that cannot be written, or none,
    // leaves the invoice imported and the PDF named in a warning; the other files are logged.
    void invoiceFiles_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("folder"); // "writable", "a file" or "none"
        QTest::addColumn<QString>("reason"); // of the PDF's warning; empty: no warning
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(name))) << driver;
            };
            row("folder writable") << QStringLiteral("writable") << QString();
            row("folder cannot be written") << QStringLiteral("a file")
                                            << QStringLiteral("/SZ_2024_00001_01.pdf cannot be written: Not a directory");
            row("no folder") << QStringLiteral("none") << QStringLiteral("No folder is set for the automatic output files.");
        }
    }
    void invoiceFiles()
    {
        QFETCH(QString, driver);
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27));
        const QString documents = Vx::outputFolder();
        if (folder != QLatin1String("writable"))
            QVERIFY(QDir(documents).removeRecursively());
        if (folder == QLatin1String("a file")) {
            // Where the folder should be: nobody, not even root, writes into it.
            QFile blocker(documents);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Order::import: invoice data file: .+")));
        }
        if (folder != QLatin1String("none"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Order::import: hash file: .+")));
        QString error;
        VX::ImportWarnings warnings;
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));

        QCOMPARE(Vx::invoiceCount(), 1);
        const TB::Document invoice = onlyInvoice();
        QVERIFY(invoice.electronicInvoice());
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{QStringLiteral("IMPORT_FINISHED|%1|anna").arg(invoice.numberText())});
        if (reason.isEmpty()) {
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.filesNotWritten.join(QLatin1Char('\n'))));
            QCOMPARE(QDir(documents).entryList(QDir::Files, QDir::Name),
                     (QStringList{QStringLiteral("SZ_2024_00001_01.pdf"), QStringLiteral("SZ_2024_00001_01.xml")}));
            return;
        }
        // The number and the state reached the partner system: only the file is missing.
        QVERIFY(warnings.notWrittenBack.isEmpty());
        QCOMPARE(warnings.filesNotWritten.size(), 1);
        const QString warning = warnings.filesNotWritten.at(0);
        QVERIFY2(warning.startsWith(QStringLiteral("Order R-1: the PDF of invoice SZ 2024/00001 could not be written: ")) &&
                     warning.endsWith(reason),
                 qPrintable(warning));
    }

    // A value the partner system left empty is not read as 0: the whole order is refused with a
    // sentence naming the order and the line, nothing is invoiced, and the order is not taken: it
    // stays ready to import once the partner system fills the value in.
    void refusesAnIncompleteOrder_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("vat");
        QTest::addColumn<bool>("withDates");
        QTest::addColumn<QString>("failure");
        const QVariant none;
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("no unit price") << QVariant(2) << none << QVariant(27) << true
                                 << "Order R-1, line 2 (Kanóc): missing unit price.";
            row("no quantity") << none << QVariant(125.5) << QVariant(27) << true
                               << "Order R-1, line 2 (Kanóc): missing quantity.";
            // Read as 0 it would match the exempt 0 % rate and leave out the VAT.
            row("no VAT rate") << QVariant(2) << QVariant(125.5) << none << true
                               << "Order R-1, line 2 (Kanóc): missing VAT rate.";
            row("nothing but the text") << none << none << none << true
                                        << "Order R-1, line 2 (Kanóc): missing unit price, quantity, VAT rate.";
            row("no dates") << QVariant(2) << QVariant(125.5) << QVariant(27) << false
                            << "Order R-1: missing invoice date, performance date.";
        }
    }
    void refusesAnIncompleteOrder()
    {
        QFETCH(QString, driver);
        QFETCH(QVariant, quantity);
        QFETCH(QVariant, price);
        QFETCH(QVariant, vat);
        QFETCH(bool, withDates);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        Vx::OrderRow row;
        if (!withDates)
            row.performanceDate = row.invoiceDate = QVariant();
        QVERIFY(Vx::insertOrder(row));
        // Stored out of order: the lines count in the order of their ids.
        QVERIFY(Vx::insertLine(12, 1, QStringLiteral("Kanóc"), quantity, price, vat));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27));

        QString error;
        VX::ImportWarnings warnings;
        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(error, failure);
        QVERIFY(warnings.isEmpty());
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"WAIT_FOR_INVOICE||"});
    }

    // Values as they stand in the partner system: a text that is not a number where a number
    // belongs ("abc", a decimal comma, an empty text), a fraction where a whole number belongs, a
    // text that is not a date, are not read as 0 or as no date. The order is refused with a
    // sentence naming it, the line and the column, before anything is numbered, and stays ready
    // to import: once the value is mended there, it is imported. A number written as text in the
    // database's notation is read.
    void refusesValuesThatAreNotNumbers_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("failure"); // empty: imported as it stands
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("letters as quantity") << "fquantity"
                                       << "abc"
                                       << "2"
                                       << "Order R-1, line 2 (Kanóc): column fquantity (quantity) holds \"abc\", which is not "
                                          "a number.";
            row("decimal comma in the price")
                << "funitprice"
                << "1,5"
                << "125.5"
                << "Order R-1, line 2 (Kanóc): column funitprice (unit price) holds \"1,5\", which is not a number.";
            row("empty text as VAT rate")
                << "fvatpercent"
                << ""
                << "27"
                << "Order R-1, line 2 (Kanóc): column fvatpercent (VAT rate) holds \"\", which is not a number.";
            row("a fraction as special values")
                << "fspecialvalues"
                << "1.5"
                << "1"
                << "Order R-1, line 2 (Kanóc): column fspecialvalues (special values) holds \"1.5\", which is not a whole "
                   "number.";
            row("letters as exchange rate") << "frate"
                                            << "abc"
                                            << "1"
                                            << "Order R-1: column frate (exchange rate) holds \"abc\", which is not a number.";
            row("a fraction as customer")
                << "fcustomer_QTfaz"
                << "2.5"
                << ""
                << "Order R-1: column fcustomer_QTfaz (customer) holds \"2.5\", which is not a whole number.";
            row("a due date that is no date") << "fduedate"
                                              << "soon"
                                              << "2024-03-13"
                                              << "Order R-1: column fduedate (due date) holds \"soon\", which is not a date.";
            row("a number written as text") << "fquantity"
                                            << "2.5"
                                            << ""
                                            << "";
        }
    }
    void refusesValuesThatAreNotNumbers()
    {
        QFETCH(QString, driver);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, mended);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        // The partner system keeps these columns as text.
        QMap<QString, QString> texts;
        for (const char* name :
             {"fcustomer_QTfaz", "frate", "fduedate", "fquantity", "funitprice", "fvatpercent", "fspecialvalues"})
            texts.insert(QLatin1String(name), QStringLiteral("VARCHAR(100)"));
        QVERIFY(Vx::reshapeTables(texts));
        Vx::OrderRow row;
        row.customer = QString::number(Vx::alfaId());
        row.rate = QStringLiteral("1");
        row.dueDate = QStringLiteral("2024-03-13");
        QVERIFY(Vx::insertOrder(row));
        QVERIFY(
            Vx::insertLine(11, 1, QStringLiteral("Gyertya"), QStringLiteral("3"), QStringLiteral("1000"), QStringLiteral("27")));
        QVERIFY(
            Vx::insertLine(12, 1, QStringLiteral("Kanóc"), QStringLiteral("2"), QStringLiteral("125.5"), QStringLiteral("27")));
        const bool ofHeader = QStringList{"frate", "fcustomer_QTfaz", "fduedate"}.contains(column);
        const QString table = ofHeader ? QStringLiteral("tpreinvhead") : QStringLiteral("tpreinvitem");
        const QString where = ofHeader ? QStringLiteral("fid = 1") : QStringLiteral("fid = 12");
        const auto store = [&](const QString& value) {
            return SharedDatabases::exec(Vx::partnerDb(),
                                         QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, where), {value});
        };
        QVERIFY(store(stored));

        QString error;
        VX::ImportWarnings warnings;
        if (failure.isEmpty()) {
            QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
            QCOMPARE(onlyInvoice().items().at(1).quantity(), 2.5);
            return;
        }
        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(error, failure);
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"WAIT_FOR_INVOICE||"});

        QVERIFY(store(mended.isEmpty() ? QString::number(Vx::alfaId()) : mended));
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
        QCOMPARE(Vx::invoiceCount(), 1);
        const TB::Document invoice = onlyInvoice();
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{QStringLiteral("IMPORT_FINISHED|%1|anna").arg(invoice.numberText())});
        QCOMPARE(invoice.grossTotal(), 3251.0 + 878.0);
    }

    // Text in the encoding its column declares is decoded by the database (a Latin-2 column of
    // MariaDB); Latin-2 bytes that reach the program as they are (SQLite text, PostgreSQL bytes,
    // MariaDB binary) are read as the partner system's single-byte encoding. Bytes the driver
    // itself read as broken UTF-8 (a Firebird column without a character set) refuse the order
    // with a sentence naming the order, the line and the column; once the text is mended, the
    // order is imported.
    void textInOtherEncodings_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("definition"); // of fdescription; empty: as usual
        QTest::addColumn<QString>("latin2");     // the SQL expression of the Latin-2 bytes of "Fűszer"
        QTest::addColumn<QString>("utf8");       // the SQL expression of the text mended
        QTest::addColumn<bool>("decoded");
        const auto add = [](const char* name, const QString& driver, const QString& definition, const QString& latin2,
                            const QString& utf8, bool decoded) {
            if (TestDatabase::drivers().contains(driver))
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name)))
                    << driver << definition << latin2 << utf8 << decoded;
        };
        const QString text = QStringLiteral("'Fűszer'");
        add("Latin-2 bytes in a text column", QStringLiteral("QSQLITE"), QString(),
            QStringLiteral("CAST(X'46FB737A6572' AS TEXT)"), text, true);
        add("Latin-2 bytes in a byte column", QStringLiteral("QPSQL"), QStringLiteral("BYTEA"),
            QStringLiteral("decode('46fb737a6572', 'hex')"), QStringLiteral("decode('46c5b1737a6572', 'hex')"), true);
        add("a Latin-2 column", QStringLiteral("QMYSQL"), QStringLiteral("VARCHAR(100) CHARACTER SET latin2"), text, text, true);
        add("Latin-2 bytes in a binary column", QStringLiteral("QMYSQL"), QStringLiteral("VARBINARY(100)"),
            QStringLiteral("X'46FB737A6572'"), QStringLiteral("X'46C5B1737A6572'"), true);
        add("Latin-2 bytes in a column without character set", QStringLiteral("QIBASE"),
            QStringLiteral("VARCHAR(100) CHARACTER SET NONE"),
            QStringLiteral("CAST(x'46FB737A6572' AS VARCHAR(100) CHARACTER SET NONE)"),
            QStringLiteral("CAST(x'46C5B1737A6572' AS VARCHAR(100) CHARACTER SET NONE)"), false);
    }
    void textInOtherEncodings()
    {
        QFETCH(QString, driver);
        QFETCH(QString, definition);
        QFETCH(QString, latin2);
        QFETCH(QString, utf8);
        QFETCH(bool, decoded);
        if (!Vx::useDatabases(driver))
            return;
        if (!definition.isEmpty())
            QVERIFY(Vx::reshapeTables({{QStringLiteral("fdescription"), definition}}));
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        QVERIFY(Vx::insertLine(11, 1, QString(), 3, 1000, 27));
        const auto store = [](const QString& expression) {
            return SharedDatabases::exec(
                Vx::partnerDb(), QStringLiteral("UPDATE tpreinvitem SET fdescription = %1 WHERE fid = 11").arg(expression));
        };
        QVERIFY(store(latin2));

        QString error;
        VX::ImportWarnings warnings;
        if (!decoded) {
            QVERIFY(!Vx::importOrder(1, error, warnings));
            const QString replaced = QStringLiteral("F") + QChar(QChar::ReplacementCharacter) + QStringLiteral("szer");
            QCOMPARE(error, QStringLiteral("Order R-1, line 1: the text in column fdescription (description) holds the "
                                           "replacement character U+FFFD, which stands for characters that could not be "
                                           "read: \"%1\".")
                                .arg(replaced));
            QCOMPARE(Vx::invoiceCount(), 0);
            QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"WAIT_FOR_INVOICE||"});
            QVERIFY(store(utf8));
        }
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
        QCOMPARE(onlyInvoice().items().at(0).getName(), QStringLiteral("Fűszer"));
    }

    // Whatever refuses an order, before it is taken or by the save after it, leaves the main
    // database as it was and the order ready to import: mended, it is imported.
    void aRefusedOrderIsImportedOnceMended_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QString>("failure");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("without lines") << false << "Order R-1: The document does not contain items!";
            // Found only by the save, which reads the numbered invoices.
            row("dated before the latest invoice") << true << "Order R-1: Creation date can not be less than 2024.03.05!";
        }
    }
    void aRefusedOrderIsImportedOnceMended()
    {
        QFETCH(QString, driver);
        QFETCH(bool, withLines);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        Vx::OrderRow later;
        later.id = 2;
        later.orderNumber = QStringLiteral("R-2");
        QVERIFY(Vx::insertOrder(later));
        QVERIFY(Vx::insertLine(21, 2, QStringLiteral("Gyertya"), 1, 100, 27));
        QString error;
        VX::ImportWarnings warnings;
        QVERIFY2(Vx::importOrder(2, error, warnings), qPrintable(error));
        Vx::OrderRow row;
        row.invoiceDate = withLines ? QDate(2024, 3, 4) : QDate(2024, 3, 5);
        QVERIFY(Vx::insertOrder(row));
        if (withLines)
            QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27));

        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(error, failure);
        QCOMPARE(Vx::invoiceCount(), 1);
        QCOMPARE(Vx::partnerValue(QStringLiteral("SELECT finvoicestate FROM tpreinvhead WHERE fid = 1")).toString(),
                 QStringLiteral("WAIT_FOR_INVOICE"));

        const bool mended =
            withLines
                ? SharedDatabases::exec(Vx::partnerDb(), QStringLiteral("UPDATE tpreinvhead SET finvoicedate = ? WHERE fid = 1"),
                                        {QDate(2024, 3, 5)})
                : Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27);
        QVERIFY(mended);
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
        QCOMPARE(Vx::invoiceCount(), 2);
        QCOMPARE(Vx::partnerRows(stateOf, {1}),
                 QStringList{QStringLiteral("IMPORT_FINISHED|%1|anna").arg(onlyInvoice().numberText())});
    }

    // A value the invoice cannot take as it stands (beyond the largest amount, longer than its
    // field, a negative VAT rate, a NUL character, a missing or unknown customer, a line without
    // text) refuses the order with a sentence naming it, the line and the column, before
    // anything is numbered; the order stays ready to import and is imported once the value is
    // mended in the partner system.
    void valuesTheInvoiceCannotTake_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("mended"); // "<alfa>": the id of the partner Alfa
        QTest::addColumn<QString>("failure");
        const QString largest = QLocale().toString(TB::DocumentItem::maxAmount, 'f', 2);
        const QVariant alfa(QStringLiteral("<alfa>"));
        for (const QString& driver : {QStringLiteral("QSQLITE"), QStringLiteral("QMYSQL")}) {
            if (!TestDatabase::drivers().contains(driver))
                continue;
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            const auto beyond = [&largest](const char* column, double value) {
                return QStringLiteral("Order R-1, line 2 (Kanóc): column %1 holds %2, outside what the invoice takes (from -%3 "
                                      "to %3).")
                    .arg(QLatin1String(column), QLocale().toString(value, 'f', QLocale::FloatingPointShortest), largest);
            };
            row("a quantity beyond the largest")
                << "fquantity" << QVariant(1e13) << QVariant(2.0) << beyond("fquantity (quantity)", 1e13);
            row("a unit price beyond the largest")
                << "funitprice" << QVariant(-1e15) << QVariant(125.5) << beyond("funitprice (unit price)", -1e15);
            // Each fits, their product does not: the invoice's own check, named by the order.
            row("a line amount beyond the largest")
                << "funitprice" << QVariant(1e11) << QVariant(125.5)
                << QStringLiteral("Order R-1: Line 2 (Kanóc): the amount of the line must be from -%1 to %1.").arg(largest);
            row("a negative VAT rate") << "fvatpercent" << QVariant(-27.0) << QVariant(27.0)
                                       << "Order R-1, line 2 (Kanóc): column fvatpercent (VAT rate) holds -27, but the "
                                          "program has no VAT rate of -27 %.";
            row("a description of 100,000 characters")
                << "fdescription" << QVariant(QString(100000, QLatin1Char('x'))) << QVariant(QStringLiteral("Kanóc"))
                << "Order R-1, line 2: column fdescription (description) holds 100000 characters, but the invoice takes at "
                   "most 500.";
            row("a unit of 5,000 characters")
                << "famountunit" << QVariant(QString(5000, QLatin1Char('u'))) << QVariant(QStringLiteral("db"))
                << "Order R-1, line 2 (Kanóc): column famountunit (unit) holds 5000 characters, "
                   "but the invoice takes at most 50.";
            row("an order number of 5,000 characters")
                << "fordernum" << QVariant(QString(5000, QLatin1Char('9'))) << QVariant(QStringLiteral("R-1"))
                << "Order #1: column fordernum (order number) holds 5000 characters, but the invoice takes at most 100.";
            row("a NUL in the description") << "fdescription" << QVariant(QStringLiteral("Kan") + QChar(0) + QStringLiteral("c"))
                                            << QVariant(QStringLiteral("Kanóc"))
                                            << "Order R-1, line 2: column fdescription (description) holds the control "
                                               "character U+0000 at character 4, which is not text.";
            row("a NUL in the remark") << "fnotes" << QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                       << QVariant(QStringLiteral("ab"))
                                       << "Order R-1, line 2 (Kanóc): column fnotes (remark) holds the control character "
                                          "U+0000 at character 2, which is not text.";
            row("no customer") << "fcustomer_QTfaz" << QVariant() << alfa << "Order R-1: missing customer.";
            row("an unknown customer") << "fcustomer_QTfaz" << QVariant(0) << alfa
                                       << "Order R-1: column fcustomer_QTfaz (customer) holds 0, but the program has no "
                                          "partner of that id.";
            row("no description") << "fdescription" << QVariant() << QVariant(QStringLiteral("Kanóc"))
                                  << "Order R-1, line 2: missing description.";
            row("a blank description") << "fdescription" << QVariant(QStringLiteral("   ")) << QVariant(QStringLiteral("Kanóc"))
                                       << "Order R-1, line 2: missing description.";
        }
    }
    void valuesTheInvoiceCannotTake()
    {
        QFETCH(QString, driver);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, mended);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        // Columns as wide as a partner system may have them.
        QVERIFY(Vx::reshapeTables({{QStringLiteral("fquantity"), QStringLiteral("DOUBLE PRECISION")},
                                   {QStringLiteral("funitprice"), QStringLiteral("DOUBLE PRECISION")},
                                   {QStringLiteral("fdescription"), QStringLiteral("MEDIUMTEXT")},
                                   {QStringLiteral("fnotes"), QStringLiteral("VARCHAR(6000)")},
                                   {QStringLiteral("famountunit"), QStringLiteral("VARCHAR(6000)")},
                                   {QStringLiteral("fordernum"), QStringLiteral("VARCHAR(6000)")}}));
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27));
        QVERIFY(Vx::insertLine(12, 1, QStringLiteral("Kanóc"), 2, 125.5, 27));
        const bool ofHeader = column == QLatin1String("fordernum") || column == QLatin1String("fcustomer_QTfaz");
        const auto store = [&](const QVariant& value) {
            return SharedDatabases::exec(Vx::partnerDb(),
                                         ofHeader ? QStringLiteral("UPDATE tpreinvhead SET %1 = ? WHERE fid = 1").arg(column)
                                                  : QStringLiteral("UPDATE tpreinvitem SET %1 = ? WHERE fid = 12").arg(column),
                                         {value});
        };
        QVERIFY(store(stored));
        if (column == QLatin1String("funitprice") && stored.toDouble() == 1e11)
            QVERIFY(
                SharedDatabases::exec(Vx::partnerDb(), QStringLiteral("UPDATE tpreinvitem SET fquantity = 100 WHERE fid = 12")));

        QString error;
        VX::ImportWarnings warnings;
        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(error, failure);
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"WAIT_FOR_INVOICE||"});

        QVERIFY(store(mended == QVariant(QStringLiteral("<alfa>")) ? QVariant(Vx::alfaId()) : mended));
        QVERIFY(SharedDatabases::exec(Vx::partnerDb(), QStringLiteral("UPDATE tpreinvitem SET fquantity = 2 WHERE fid = 12")));
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
        const TB::Document invoice = onlyInvoice();
        QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{QStringLiteral("IMPORT_FINISHED|%1|anna").arg(invoice.numberText())});
        QCOMPARE(invoice.items().at(1).getName(), QStringLiteral("Kanóc"));
        QCOMPARE(invoice.grossTotal(), 3251.0 + 878.0);
    }

    // Text that is not UTF-8 is the partner system's single-byte encoding of Hungarian text:
    // Windows-1250, whose quotation marks, dashes and letters such as š, ť, ž lie in 0x80-0x9F,
    // or ISO 8859-2, which agrees with it on every Hungarian letter. It is read so, never as
    // control characters; text whose bytes read otherwise in the two, with nothing to tell which,
    // bytes that are no text in either, and bytes that are UTF-8 only in part refuse the order
    // naming it, the line and the column, with both readings where there are two. A column that
    // declares its encoding is decoded by the server; the replacement character is refused
    // alike whether the driver decoded it or the bytes hold it.
    void readsTheSingleByteEncodingOfHungarianText_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("definition"); // of the column; empty: as usual
        QTest::addColumn<QString>("column");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");    // as imported; empty: refused
        QTest::addColumn<QString>("failure"); // what follows "Order R-1, " or "Order R-1: "
        const QString quoted = QStringLiteral("„Gyertya” – šťž");
        const QByteArray windows = QByteArray::fromHex("8447796572747961942096209a9d9e");
        const QByteArray hungarian = QByteArray::fromHex("46fb737a657220f5"); // "Fűszer ő", either encoding
        const QByteArray slovak = QByteArray::fromHex("a96fb96b61");          // "Šoška" in ISO 8859-2
        const QByteArray undefined = QByteArray::fromHex("848141");           // 0x81 is no character
        const QByteArray utf8 = QStringLiteral("Fűszer ő").toUtf8();
        // A UTF-8 "ő" and "é" beside Windows-1250 quotation marks; a UTF-8 "ő" beside a Latin-2 one.
        const QByteArray mixed = QByteArray("Gyertya \xc5\x91 \x84id\xc3\xa9zet\x94");
        const QByteArray utf8AndLatin2 = QByteArray("F\xc5\x91 \xf5");
        const QString replaced = QStringLiteral("Gyertya ") + QChar(QChar::ReplacementCharacter);
        const QString replacement =
            QStringLiteral("line 1: the text in column fdescription (description) holds the replacement character U+FFFD, "
                           "which stands for characters that could not be read: \"%1\".")
                .arg(replaced);
        struct Kind
        {
            const char* driver;
            const char* name;
            QString definition;
        };
        const Kind kinds[] = {{"QSQLITE", "text column", QString()},
                              {"QMYSQL", "binary column", QStringLiteral("VARBINARY(100)")}};
        for (const Kind& kind : kinds) {
            const QString driver = QLatin1String(kind.driver);
            if (!TestDatabase::drivers().contains(driver))
                continue;
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(kind.name) + QStringLiteral(": ") +
                                                QLatin1String(name)))
                       << driver << kind.definition;
            };
            row("Windows-1250 punctuation and letters") << "fdescription" << windows << quoted << QString();
            row("Windows-1250 in the department") << "fcustorgname" << windows << quoted << QString();
            row("Hungarian letters, the same in both") << "fdescription" << hungarian << QStringLiteral("Fűszer ő") << QString();
            row("UTF-8") << "fdescription" << utf8 << QStringLiteral("Fűszer ő") << QString();
            row("letters the two read otherwise")
                << "fdescription" << slovak << QString()
                << "line 1: column fdescription (description) holds text whose single-byte encoding cannot be told: "
                   "\"©oąka\" in Windows-1250, \"Šoška\" in ISO 8859-2.";
            row("a byte that is no text") << "fdescription" << undefined << QString()
                                          << "line 1: column fdescription (description) holds the control character U+0081 "
                                             "at character 2, which is not text.";
            // UTF-8's continuation bytes lie in 0x80-0x9F too: they tell nothing for Windows-1250.
            row("UTF-8 beside Windows-1250 quotation marks")
                << "fdescription" << mixed << QString()
                << QStringLiteral("line 1: column fdescription (description) holds text that is UTF-8 only in part, so its "
                                  "encoding cannot be told: \"Gyertya Ĺ‘ „idĂ©zet”\" in Windows-1250, \"Gyertya ő %1id"
                                  "ézet%1\" as UTF-8.")
                       .arg(QChar(QChar::ReplacementCharacter));
            row("UTF-8 beside a Latin-2 letter")
                << "fdescription" << utf8AndLatin2 << QString()
                << QStringLiteral("line 1: column fdescription (description) holds text that is UTF-8 only in part, so its "
                                  "encoding cannot be told: \"FĹ‘ ő\" in Windows-1250, \"Fő %1\" as UTF-8.")
                       .arg(QChar(QChar::ReplacementCharacter));
            row("a replacement character stored as UTF-8") << "fdescription" << replaced.toUtf8() << QString() << replacement;
        }
        // The driver decodes the column: the same character is refused alike.
        if (TestDatabase::drivers().contains(QStringLiteral("QMYSQL")))
            QTest::newRow("QMYSQL a UTF-8 column: a replacement character")
                << QStringLiteral("QMYSQL") << QStringLiteral("VARCHAR(100) CHARACTER SET utf8") << "fdescription"
                << replaced.toUtf8() << QString() << replacement;
        if (TestDatabase::drivers().contains(QStringLiteral("QMYSQL")))
            QTest::newRow("QMYSQL a Windows-1250 column")
                << QStringLiteral("QMYSQL") << QStringLiteral("VARCHAR(100) CHARACTER SET cp1250") << "fdescription" << windows
                << quoted << QString();
    }
    void readsTheSingleByteEncodingOfHungarianText()
    {
        QFETCH(QString, driver);
        QFETCH(QString, definition);
        QFETCH(QString, column);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        if (!definition.isEmpty())
            QVERIFY(Vx::reshapeTables({{column, definition}}));
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000, 27));
        const QString table =
            column == QLatin1String("fcustorgname") ? QStringLiteral("tpreinvhead") : QStringLiteral("tpreinvitem");
        // The bytes as a program of the partner system wrote them, written into the statement.
        const QString literal = driver == QLatin1String("QSQLITE")
                                    ? QStringLiteral("CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(bytes.toHex()))
                                    : QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
        QVERIFY(SharedDatabases::exec(Vx::partnerDb(), QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, literal)));

        // The list shows it as the invoice will.
        VX::OrderList orders;
        QString error;
        QVERIFY2(orders.load(Vx::partnerDb(), VX::WaitForInvoice, QDate(2024, 3, 5), QDate(2024, 3, 5), error),
                 qPrintable(error));
        QCOMPARE(orders.size(), 1);
        if (column == QLatin1String("fcustorgname"))
            QCOMPARE(orders.first().customerOrganisationalUnit(), text);

        VX::ImportWarnings warnings;
        if (text.isEmpty()) {
            QVERIFY(!Vx::importOrder(1, error, warnings));
            QCOMPARE(error, QStringLiteral("Order R-1, ") + failure);
            QCOMPARE(Vx::invoiceCount(), 0);
            QCOMPARE(Vx::partnerRows(stateOf, {1}), QStringList{"WAIT_FOR_INVOICE||"});
            return;
        }
        QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
        const TB::Document invoice = onlyInvoice();
        QCOMPARE(column == QLatin1String("fcustorgname") ? invoice.customer().organisationalUnit
                                                         : invoice.items().at(0).getName(),
                 text);
        // Stored so: read back from the program's database.
        QCOMPARE(SharedDatabases::value(column == QLatin1String("fcustorgname")
                                            ? QStringLiteral("SELECT FVEVOSZERVEGYSEG FROM TBIZONYLATFEJ")
                                            : QStringLiteral("SELECT FNEV FROM TBIZONYLATTETEL"))
                     .toString(),
                 text);
    }
};

TB_REGISTER_TEST(OrderImportTest)
#include "tst_OrderImport.moc"
