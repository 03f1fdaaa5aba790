#pragma once

#include "DocumentFixture.h"
#include "TB/document/Document.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

// Documents printed through the real document model on a SQLite file: the company of
// Docs::setUpCompany, every format registered with its layout, and besides the stored 27 %
// and the exempt 0 % "AAM" rates a 5 % rate without a name and a second exempt rate "TAM".
namespace Print {

// Opens the database and registers the formats for a test class (skipped when it cannot);
// reset gives each test the company's settings again; close undoes every seam.
bool open();
void reset();
void close();
// Gives the settings an INI file whose automatic output folder is the given one.
void setAutoSaveFolder(const QString& folder);

int fivePercentRateId();
int secondExemptRateId();
// A line at a stored rate (Docs::standardRateId, Docs::exemptRateId, ...).
TB::DocumentItem line(const QString& name, double price, double quantity, int rateId);

// An invoice of the format with the given lines, saved with its final number.
TB::Document savedInvoice(int formatId, const QList<TB::DocumentItem>& lines);
TB::Document saved(TB::Document document);

// An invoice of the format whose texts outgrow their columns: per line a 250-character name, a
// 20-character item code and a 300-character remark line; a 200-character customer name; an
// address with a 100-character street and every part after it (house number, building,
// staircase, floor, door); a 600-character remark of the invoice. Saved with its final number;
// printedWords receives the words of these texts, each of which the page must show once.
TB::Document longTextInvoice(int formatId, int lines, QStringList& printedWords);

// Prints longTextInvoice of the format into a PDF and reads its words back: what is wrong with
// them (a word off the page, two words overlapping, a word of the texts missing or printed
// twice); empty when nothing is.
QStringList longTextFaults(int formatId, int lines);

// Writes the stored document into dir/<name>.pdf through its format (the document's output);
// the path, or an empty one with the test failed.
QString exportPdf(const TB::Document& document, const QTemporaryDir& dir, const QString& name = QStringLiteral("out"));
// The same through a print preview of the format's painter with the print mode given.
QString previewPdf(const TB::Document& document, const QTemporaryDir& dir, int mode = 0,
                   const QString& name = QStringLiteral("preview"));

} // namespace Print

// Base of the test classes that print: the database and the formats for the class (skipped when
// they cannot be had), the company's settings again for each test, every seam undone at the end.
// A class that needs more at one of these steps calls the base's slot from its own.
class PrintTestCase : public QObject
{
    Q_OBJECT

protected slots:
    void initTestCase() { Print::open(); }
    void cleanupTestCase() { Print::close(); }
    void init() { Print::reset(); }
};
