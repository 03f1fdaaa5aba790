/*
 * Prepares a database with additional VAT rates, makes invoices in it, exports them to XML and
 * compares the XML with short textual checks. useDatabase() has to come first, because line() and
 * rateId() look up the rates it stored, and tearDown() empties the global maps it filled. A
 * document usually passes through invoice() and line(), then store() and load(), and build() gives
 * the XML. mismatches() turns its checks into XPath, has evaluate() run them through xmllint and
 * reports the differences.
 */
#include "BuilderFixture.h"

#include "XmlTestUtil.h"

#include "TB/masterdata/Vat.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace Builder {

namespace {
// The name is UTF-8 text and is decoded on insertion, as some names hold accented letters.
struct Rate
{
    const char* name;
    double percentage;
    int exemption;
};
// Besides "27%" (code 0) and "AAM" (0 %, 1000) of the document fixture.
const Rate extraRates[] = {
    {"5%", 5, 0},
    {"KBAET", 0, 1002},
    {"EUFADE", 0, 2004},
    {"Mentes 5", 0, 5},
    {"0% kód nélkül", 0, 0},
    {"Túl magas", 150, 0},
    {"Negatív", -5, 0},
    // Stored before the editor refused more than two decimals.
    {"ÁFA 27,004", 27.004, 0},
};

}

// "line[2]/lineNetAmount" -> //*[local-name()='line'][2]//*[local-name()='lineNetAmount']
QString toXPath(const QString& path)
{
    // A part of another form, such as one with a digit in its name, leaves both captures empty and
    // gives a step that matches no element.
    static const QRegularExpression step(QStringLiteral("^([A-Za-z]+)(\\[\\d+\\])?$"));
    QStringList steps;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        const QRegularExpressionMatch match = step.match(part);
        steps << QStringLiteral("*[local-name()='%1']%2").arg(match.captured(1), match.captured(2));
    }
    // The double slash finds a step at any depth below the one before. An index counts among
    // matching children of the same parent, not through the whole document.
    return QStringLiteral("//") + steps.join(QStringLiteral("//"));
}

bool useDatabase()
{
    if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
        return false;
    // Written straight into the table, which is how percentages such as 150 and -5 get there. This
    // must precede reloadVatList(), as line() searches the loaded list and not the table.
    for (const Rate& rate : extraRates)
        if (!Docs::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
                        {QString::fromUtf8(rate.name), rate.percentage, rate.exemption}))
            return false;
    QString error;
    if (!TB::reloadVatList(Docs::db(), error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }
    TB::initVatExemptionNames();
    TB::initUnitOfMeasureMap();
    return true;
}

void tearDown()
{
    TB::unitOfMeasureMap.clear();
    TB::vatExemptionNames.clear();
    Docs::tearDown();
}

int rateId(const QString& name)
{
    // A result that is no number becomes 0.
    return Docs::value(QStringLiteral("SELECT FAZONOSITO FROM TAFATIPUSOK WHERE FNEV = ?"), {name}).toInt();
}

TB::Document invoice(int lines)
{
    TB::Document document = Docs::invoice(lines);
    TB::DocumentParty& customer = document.customer();
    customer.publicPlaceName = QStringLiteral("Piac");
    customer.publicPlaceType = QStringLiteral("utca");
    customer.houseNumber = QStringLiteral("12/B");
    return document;
}

TB::DocumentItem line(const QString& name, double price, double quantity, const QString& rateName)
{
    // Holding the shared pointer keeps the list alive for the whole loop.
    const std::shared_ptr<const TB::VatList> rates = TB::vatListSnapshot();
    for (const TB::Vat& rate : *rates) {
        if (rate.getName() == rateName) {
            // The whole record, with its name and exemption code, as a line loaded from the database has it.
            TB::DocumentItem item = Docs::line(name, price, quantity, rate.percentage(), rate.getId());
            item.setVat(rate);
            return item;
        }
    }
    // An unknown name only warns; the line then carries whatever rate Docs::line() uses by
    // default.
    qWarning() << "no VAT rate" << rateName;
    return Docs::line(name, price, quantity);
}

int store(TB::Document& document)
{
    // Issued with the company's settings as the test set them.
    if (!storeSettings(TB::settings) || !Docs::save(document))
        return -1;
    return document.getId();
}

TB::Document load(int id)
{
    TB::Document document;
    QString error;
    // A failure is only logged, and the caller gets the document as the attempt left it.
    if (!document.loadFromDB(id, true, true, Docs::db(), error))
        qWarning() << "load" << id << error;
    return document;
}

Result build(const TB::Document& document, const QString& fileName, const QString& xmlBefore)
{
    Result result;
    // The export starts with this text in its output argument, so a test can see what becomes of
    // earlier content.
    result.xml = xmlBefore;
    TB::NAVOnlineInvoiceXML builder;
    result.code = builder.doExport(fileName, document, result.xml, result.error);
    return result;
}

// Returns one value for each expression, in their order, or an empty list after recording a test
// failure.
QStringList evaluate(const QString& xml, const QStringList& expressions)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("invoice.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0) {
        QTest::qFail("cannot write the XML for xmllint", __FILE__, __LINE__);
        return {};
    }
    // Closing flushes the buffered text, which xmllint must find complete.
    file.close();
    // One run for all: the values joined by a separator no value holds.
    QProcess xmllint;
    // Two expressions A and B become concat(A,'|~|',B,''). The closing empty string is there for a
    // single expression, since concat() needs at least two arguments.
    xmllint.start(XmlTestUtil::xmllintPath(),
                  {QStringLiteral("--xpath"),
                   QStringLiteral("concat(") + expressions.join(QStringLiteral(",'|~|',")) + QStringLiteral(",'')"),
                   file.fileName()});
    // The wait also returns false if the program could not be started.
    if (!xmllint.waitForFinished(30000) || xmllint.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("xmllint: ") + QString::fromUtf8(xmllint.readAllStandardError())), __FILE__,
                     __LINE__);
        return {};
    }
    QString output = QString::fromUtf8(xmllint.readAllStandardOutput());
    // Removes one line end at most, so a value's own trailing line ends stay.
    if (output.endsWith(QLatin1Char('\n')))
        output.chop(1);
    return output.split(QStringLiteral("|~|"));
}

// A check is "path=value", or "#path=count" for a number of elements. The result is empty if all
// hold. An absent element reads as an empty string, so only "#path=0" tells absent from empty.
QString mismatches(const QString& xml, const QStringList& checks)
{
    QStringList expressions;
    QStringList expected;
    for (const QString& check : checks) {
        // The first equals sign divides, so the expected value may hold others. For "#line=2" it
        // is at 5, giving the path "line" and the expected text "2".
        const qsizetype equals = check.indexOf(QLatin1Char('='));
        const bool counting = check.startsWith(QLatin1Char('#'));
        const QString path = check.mid(counting ? 1 : 0, equals - (counting ? 1 : 0));
        expressions << (counting ? QStringLiteral("count(%1)") : QStringLiteral("string(%1)")).arg(toXPath(path));
        expected << check.mid(equals + 1);
    }
    const QStringList values = evaluate(xml, expressions);
    if (values.isEmpty())
        return QStringLiteral("xmllint could not evaluate the checks");
    QStringList wrong;
    for (int i = 0; i < checks.size(); ++i)
        if (values.value(i) != expected.at(i))
            wrong << QStringLiteral("%1: got \"%2\"").arg(checks.at(i), values.value(i));
    return wrong.join(QLatin1Char('\n'));
}

} // namespace Builder
