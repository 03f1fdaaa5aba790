/*
 * Sets up a database, company settings and print formats for tests, builds invoices in that
 * database and turns them into PDFs whose words can be checked. open comes first, since it stores
 * two extra VAT rates and registers the formats that previewPdf looks up; reset restores the
 * settings between tests and close takes everything down. Invoices start from Docs::invoice and
 * are stored through Docs::save, after which exportPdf or previewPdf prints them. The rate ids and
 * the INI object are state shared by the whole file.
 */
#include "PrintFixture.h"

#include "KM/PrintPreview.h"
#include "PdfTools.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/masterdata/Vat.h"
#include "TB/printing/DocumentFormats.h"

#include <QHash>
#include <QSettings>
#include <QtTest>
#include <memory>

namespace Print {

namespace {
// Negative until open has stored the rate, and negative again when storing fails.
int fivePercentRate = -1;
int secondExemptRate = -1;
// Owns the object that TB::settings.iniSettings points to as a bare pointer.
std::unique_ptr<QSettings> ini;

// Stored as the master data stores a rate, which hands back the new id.
int insertRate(const QString& name, double percentage, int exemption)
{
    TB::Vat rate(-1, name, exemption, percentage);
    QString error;
    if (!rate.saveToDB(Docs::db(), QString(), error))
        return -1;
    return rate.getId();
}
}

bool open()
{
    Docs::setUpCompany();
    if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
        return false;
    fivePercentRate = insertRate(QStringLiteral(" "), 5.0, 0);
    secondExemptRate = insertRate(QStringLiteral("TAM"), 0.0, 1001);
    QString error;
    // The list is read again only after both inserts, so that it can hold the new rates; a
    // negative id stops the condition before the reload.
    if (fivePercentRate < 0 || secondExemptRate < 0 || !TB::reloadVatList(Docs::db(), error)) {
        QTest::qFail("the VAT rates of the tests cannot be stored", __FILE__, __LINE__);
        return false;
    }
    TB::Document::initTypeNames();
    TB::DocumentFormats::registerBuiltIn();
    return true;
}

void reset()
{
    // The pointer is cleared before its object is destroyed, or the settings would be left with a
    // dangling one.
    TB::settings.iniSettings = nullptr;
    ini.reset();
    TB::settings.setTaxPolicy(QStringLiteral("DEFAULT"));
    TB::settings.setCashAccounting(false);
    TB::settings.setDocumentNumberLeadingZeros(5);
    TB::settings.taxNumberEU.clear();
    TB::settings.registrationId.clear();
    if (TB::mainDbConnection.database() && TB::mainDatabase().isOpen())
        storeSettings(TB::settings);
}

void close()
{
    // Docs is torn down last, as it was set up first in open.
    TB::DocumentFormats::clear();
    TB::settings.iniSettings = nullptr;
    ini.reset();
    Docs::tearDown();
}

void setAutoSaveFolder(const QString& folder)
{
    // A second call in the same test replaces the QSettings object, so the settings let go of the
    // old one before the assignment destroys it.
    TB::settings.iniSettings = nullptr;
    ini = std::make_unique<QSettings>(QDir(folder).filePath(QStringLiteral("test.ini")), QSettings::IniFormat);
    TB::settings.iniSettings = ini.get();
    // Comes after the INI object is attached, since the folder is meant to land in that file.
    TB::settings.setDocumentAutoSaveDir(folder);
}

int fivePercentRateId() { return fivePercentRate; }

int secondExemptRateId() { return secondExemptRate; }

TB::DocumentItem line(const QString& name, double price, double quantity, int rateId)
{
    TB::Vat rate;
    rate.setId(rateId);
    QString error;
    if (!rate.loadFromDB(Docs::db(), error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    // Docs::line gets only the percentage and the id; setVat then puts the whole loaded rate on
    // the item, with its name and exemption.
    TB::DocumentItem item = Docs::line(name, price, quantity, rate.percentage(), rateId);
    item.setVat(rate);
    return item;
}

// Saves its own copy, so the caller's object stays as it was and the returned one must be used
// from here on.
TB::Document saved(TB::Document document)
{
    Docs::save(document);
    return document;
}

TB::Document savedInvoice(int formatId, const QList<TB::DocumentItem>& lines)
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    for (const TB::DocumentItem& item : lines)
        document.items().append(item);
    return saved(document);
}

namespace {
// Numbered words of a prefix, joined by blanks, as many as make the text length characters long
// (the last word cut to fit); words receives the whole ones.
QString wordsOf(const QString& prefix, int length, QStringList& words)
{
    // With the prefix "Utca" and length 100, twelve words of 7 characters and their blanks make
    // 95. The thirteenth would make 103, so it is cut to "Utca" and only Utca001 to Utca012 are
    // reported.
    QString text;
    for (int i = 1; text.size() < length; ++i) {
        const QString word = prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += word;
        if (text.size() <= length)
            words << word;
    }
    return text.left(length);
}
}

TB::Document longTextInvoice(int formatId, int lines, QStringList& printedWords)
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    TB::DocumentParty& customer = document.customer();
    customer.name = wordsOf(QStringLiteral("Vevő"), 200, printedWords);
    customer.publicPlaceName = wordsOf(QStringLiteral("Utca"), 100, printedWords);
    customer.publicPlaceType = QStringLiteral("utca");
    customer.houseNumber = QStringLiteral("12/B");
    customer.building = QStringLiteral("Ép9");
    customer.staircase = QStringLiteral("Lh8");
    customer.floor = QStringLiteral("Em7");
    customer.door = QStringLiteral("Ajtó6");
    printedWords << QStringLiteral("12/B") << QStringLiteral("Ép9") << QStringLiteral("Lh8") << QStringLiteral("Em7")
                 << QStringLiteral("Ajtó6");
    document.setRemark(wordsOf(QStringLiteral("Megjegyzés"), 600, printedWords));
    for (int i = 1; i <= lines; ++i) {
        // The line number and the letter n or m keep the words of each name and remark different
        // from all others, which lets longTextFaults expect each word exactly once.
        const QString prefix = QStringLiteral("T%1n").arg(i);
        TB::DocumentItem item = line(wordsOf(prefix, 250, printedWords), 1000, 1, Docs::standardRateId());
        // Wider than its column, where a layout prints it apart from the name.
        item.setItemCode(QStringLiteral("CIKK%1-HOSSZUKOD-XYZ").arg(i, 3, 10, QLatin1Char('0')));
        item.setRemarkLines({wordsOf(QStringLiteral("T%1m").arg(i), 300, printedWords)});
        document.items().append(item);
    }
    return saved(document);
}

QString exportPdf(const TB::Document& document, const QTemporaryDir& dir, const QString& name)
{
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    QString error;
    if (!TB::OutputFiles::exportPdf(document, path, 1, error)) {
        QTest::qFail(qPrintable(QStringLiteral("exportPdf: ") + error), __FILE__, __LINE__);
        return QString();
    }
    return path;
}

QStringList longTextFaults(int formatId, int lines)
{
    QStringList expected;
    const TB::Document document = longTextInvoice(formatId, lines, expected);
    QTemporaryDir dir;
    const QString path = exportPdf(document, dir);
    if (path.isEmpty())
        return {QStringLiteral("no PDF")};
    QStringList faults = PdfTools::misplacedWords(path);
    // Counted by exact text: a word broken or cut by the layout gives 0, one repeated on another
    // page gives 2. The PDF is read before dir goes out of scope and deletes it.
    QHash<QString, int> printed;
    for (const PdfTools::Word& word : PdfTools::words(path))
        ++printed[word.text];
    for (const QString& word : std::as_const(expected))
        if (printed.value(word) != 1)
            faults << QStringLiteral("\"%1\" printed %2 times").arg(word).arg(printed.value(word));
    return faults;
}

QString previewPdf(const TB::Document& document, const QTemporaryDir& dir, int mode, const QString& name)
{
    TB::DocumentFormat format;
    // Only the id is set for the search; findById fills in the rest, the painter included.
    format.setId(document.formatId());
    if (!TB::documentFormats.findById(format) || !format.painter) {
        QTest::qFail("the format has no painter", __FILE__, __LINE__);
        return QString();
    }
    // The painter gets the id alone, so the document must have been saved before.
    format.painter->setParameter(document.getId());
    KM::PrintPreview preview(format.painter);
    const QString path = dir.filePath(name + QStringLiteral(".pdf"));
    if (!preview.printToPdf(path, mode)) {
        QTest::qFail(qPrintable(QStringLiteral("printToPdf: ") + preview.errorText()), __FILE__, __LINE__);
        return QString();
    }
    return path;
}

} // namespace Print
