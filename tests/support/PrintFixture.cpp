#include "PrintFixture.h"

#include "KM/PrintPreview.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/masterdata/Vat.h"
#include "TB/printing/DocumentFormats.h"

#include <QSettings>
#include <QtTest>
#include <memory>

namespace Print {

namespace {
int fivePercentRate = -1;
int secondExemptRate = -1;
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
    if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
        return false;
    Docs::setUpCompany();
    fivePercentRate = insertRate(QStringLiteral(" "), 5.0, 0);
    secondExemptRate = insertRate(QStringLiteral("TAM"), 0.0, 1001);
    QString error;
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
    TB::settings.iniSettings = nullptr;
    ini.reset();
    TB::settings.setTaxPolicy(QStringLiteral("DEFAULT"));
    TB::settings.setCashAccounting(false);
    TB::settings.setDocumentNumberLeadingZeros(5);
}

void close()
{
    TB::DocumentFormats::clear();
    TB::settings.iniSettings = nullptr;
    ini.reset();
    Docs::tearDown();
}

void setAutoSaveFolder(const QString& folder)
{
    TB::settings.iniSettings = nullptr;
    ini = std::make_unique<QSettings>(QDir(folder).filePath(QStringLiteral("test.ini")), QSettings::IniFormat);
    TB::settings.iniSettings = ini.get();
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
    TB::DocumentItem item = Docs::line(name, price, quantity, rate.percentage(), rateId);
    item.setVat(rate);
    return item;
}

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

QString previewPdf(const TB::Document& document, const QTemporaryDir& dir, int mode, const QString& name)
{
    TB::DocumentFormat format;
    format.setId(document.formatId());
    if (!TB::documentFormats.findById(format) || !format.painter) {
        QTest::qFail("the format has no painter", __FILE__, __LINE__);
        return QString();
    }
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
