/*
 * Builds the stored data the mailing tests start from: partners, pattern documents and recurring
 * definitions, on top of the document fixture's database. useDatabase comes first, as it empties
 * the tables and gives the formats a painter; the makers then save through the program's own
 * classes and return the new id. A definition needs the ids of a partner and a pattern made before
 * it.
 */
#include "MailingFixture.h"

#include "TB/document/Document.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/partners/Partner.h"
#include "TB/printing/DocumentFormats.h"

#include <QtTest>

namespace Mailing {

namespace {

// Draws nothing; the generation only needs a format that has a layout.
class BlankPainter : public KM::DocumentPainter
{
public:
    double getHeaderHeight(QPainter*, int) override { return 10; }
    double getDetailHeight(QPainter*, int) override { return 10; }
    int getDetailCount() const override { return 1; }
    double getFooterHeight(int) override { return 10; }
    void createFonts() override {}
    void deleteFonts() override {}
    bool loadDocument(int) override { return true; }
    void setParameter(const QVariant& value) override { id = value; }
    QVariant parameter() const override { return id; }
    KM::DocumentPainter* clone() const override { return new BlankPainter(*this); }

private:
    // Kept so that parameter() returns what setParameter() was given; clone() copies it too.
    QVariant id;
};

} // namespace

bool useDatabase(const QString& driver)
{
    if (!Docs::useDatabase(driver))
        return false;
    registerFormats();
    // Definitions go before the partners they refer to by id. The first statement that fails ends
    // the chain and gives false.
    return Docs::exec(QStringLiteral("DELETE FROM TAUTOBIZONYLAT")) && Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK"));
}

int partner(const PartnerSpec& spec)
{
    TB::Partner p;
    p.setName(spec.name);
    p.setType(spec.type);
    p.setEmail(spec.email);
    p.setNotifications(spec.notifications);
    p.setPaymentDeadline(spec.paymentDeadline);
    p.setCopies(spec.copies);
    p.setCountryCode(QStringLiteral("HU"));
    p.setCountry(QStringLiteral("Magyarország"));
    p.setPostalCode(QStringLiteral("4025"));
    p.setCity(QStringLiteral("Debrecen"));
    p.setPublicPlaceName(QStringLiteral("Piac"));
    p.setPublicPlaceType(spec.publicPlaceType);
    p.setHouseNumber(QStringLiteral("12"));
    p.setTaxNumber(QStringLiteral("87654321-1-09"));
    QString error;
    if (!p.saveToDB(Docs::db(), QStringLiteral("anna"), error)) {
        // qFail marks the running test as failed but doesn't leave it, so -1 goes back and the
        // caller has to check for a positive id.
        QTest::qFail(qPrintable(QStringLiteral("partner: ") + error), __FILE__, __LINE__);
        return -1;
    }
    return p.getId();
}

int partner(const QString& name)
{
    PartnerSpec spec;
    spec.name = name;
    return partner(spec);
}

int pattern(const QString& remark, int lines)
{
    TB::Document document = Docs::invoice(lines);
    document.setType(TB::Document::Pattern);
    document.setSubtype(0);
    document.setRemark(remark);
    // Gives -1 when the save fails, like the other makers, but records no failure of its own.
    return Docs::save(document) ? document.getId() : -1;
}

int definition(int customerId, int patternId, int frequency, const QDate& next)
{
    TB::AutoInvoice d;
    d.customerId = customerId;
    d.patternId = patternId;
    d.frequency = frequency;
    d.nextGeneration = next;
    d.registrationCode = QStringLiteral("ABC-123");
    d.orderId = QStringLiteral("M-7");
    d.referenceNumber = QStringLiteral("H-9");
    QString error;
    if (!d.saveToDB(Docs::db(), QStringLiteral("anna"), error)) {
        QTest::qFail(qPrintable(QStringLiteral("definition: ") + error), __FILE__, __LINE__);
        return -1;
    }
    return d.getId();
}

// dir is declared before ini, so the folder exists when the path is formed, and on destruction ini
// writes its last changes before the folder is removed.
IniFile::IniFile() : ini(std::make_unique<QSettings>(dir.filePath(QStringLiteral("test.ini")), QSettings::IniFormat))
{
    TB::settings.iniSettings = ini.get();
}

IniFile::~IniFile()
{
    // Clears the pointer just when it is still this object's. If a second IniFile has taken over
    // the settings since, its pointer stays.
    if (TB::settings.iniSettings == ini.get())
        TB::settings.iniSettings = nullptr;
}

void companyAsSeller() { setCompanyAddress(); }

void registerFormats()
{
    TB::Document::initTypeNames();
    TB::DocumentFormats::registerBuiltIn();
    // Static, because the formats keep a plain pointer to it after this function returns. They
    // share the one painter, and with it the parameter last set.
    static BlankPainter painter;
    for (TB::DocumentFormat& format : TB::documentFormats)
        format.painter = &painter;
}

} // namespace Mailing
