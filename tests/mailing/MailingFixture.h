#pragma once

#include "DocumentFixture.h"
#include "KM/DocumentPainter.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// The company and database of the document tests, with partners, patterns and recurring
// definitions of their own.
namespace Mailing {

// The document fixture's database with the definitions and partners emptied as well, and
// the formats registered.
bool useDatabase(const QString& driver);

struct PartnerSpec
{
    QString name = QStringLiteral("Alfa Kft.");
    QString email = QStringLiteral("alfa@example.hu");
    int notifications = 1;
    int paymentDeadline = 8;
    int copies = 1;
    int type = 2;
    QString publicPlaceType = QStringLiteral("utca");
};
int partner(const PartnerSpec& spec);
int partner(const QString& name);

// A pattern document (type 99, format 1005) with the given remark and lines.
int pattern(const QString& remark, int lines = 2);
// A stored definition due in the month of next.
int definition(int customerId, int patternId, int frequency, const QDate& next);

// An INI file in a scratch folder as the settings' own, for the settings kept there.
class IniFile
{
public:
    IniFile();
    ~IniFile();

private:
    QTemporaryDir dir;
    std::unique_ptr<QSettings> ini;
};

// The company as a valid seller, its tax numbers taken as verified.
void companyAsSeller();

// Registers a painter for the built-in formats (the layouts come with the printing work).
void registerFormats();

} // namespace Mailing
