#pragma once

#include "DocumentFixture.h"
#include "TB/document/Document.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

// Changes a document before it is built (a field the test is about).
using Change = std::function<void(TB::Document&)>;
Q_DECLARE_METATYPE(Change)

// Invoices for the invoice-data builder: the documents of the document tests with complete
// street addresses, the VAT rates of every kind, and the checks of the XML it builds.
namespace Builder {

// The SQLite database of the document tests with the company set up, the unit map and the
// exemption texts filled, and these VAT rates besides 27 % and AAM.
bool useDatabase();
void tearDown();
int rateId(const QString& name);

// The fixture's invoice with street addresses on both sides, and a line at a stored rate.
TB::Document invoice(int lines = 2);
TB::DocumentItem line(const QString& name, double price, double quantity, const QString& rateName = QStringLiteral("27%"));
// Saves the document and loads it back as the sender does (lines and totals); the stored id.
int store(TB::Document& document);
TB::Document load(int id);

struct Result
{
    int code = 0;
    QString xml;
    QString error;
};
// One export; xml starts as the given text, to show that a refusal leaves it as it was.
Result build(const TB::Document& document, const QString& fileName = QString(), const QString& xmlBefore = QString());

// The values of XPath expressions on the XML (one xmllint run for all); an empty list, with the
// test failed, when xmllint cannot run.
QStringList evaluate(const QString& xml, const QStringList& expressions);
// The XPath of a path of local names: "line[2]/lineNetAmount" is the lineNetAmount anywhere
// below the second line.
QString toXPath(const QString& path);

// Checks "path=value" or "#path=count" against the XML by XPath (one xmllint run for all). A path
// is a chain of local names with optional 1-based indexes ("line[2]/lineNetAmount"), each found
// anywhere below the one before; a value is the text of the first match. Empty when all hold,
// otherwise what differs.
QString mismatches(const QString& xml, const QStringList& checks);

} // namespace Builder

// Fails the test unless the XML validates against the official schemas.
#define BUILDER_VERIFY_VALID(xml)                                                                                                \
    do {                                                                                                                         \
        const auto [valid_, messages_] = XmlTestUtil::validateWithXmllint(xml);                                                  \
        QVERIFY2(valid_, qPrintable(messages_ + QLatin1Char('\n') + (xml)));                                                     \
    } while (false)

#define BUILDER_VERIFY_CHECKS(xml, checks)                                                                                       \
    do {                                                                                                                         \
        const QString wrong_ = Builder::mismatches(xml, checks);                                                                 \
        QVERIFY2(wrong_.isEmpty(), qPrintable(wrong_ + QLatin1Char('\n') + (xml)));                                              \
    } while (false)
