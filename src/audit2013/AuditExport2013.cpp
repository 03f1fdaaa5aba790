#include "audit2013/AuditExport2013.h"

#include "TB/foundation/Money.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSaveFile>

namespace TB::AuditExport2013 {

void logUnserializable(const char* enumerationName, int value)
{
    qCritical().noquote()
        << QStringLiteral("Unable to serialize a(n) %1 enum because it has invalid value").arg(QLatin1String(enumerationName))
        << value;
}

QString decimalContent(double value) { return roundedDecimalText(value, 2); }

QString dateContent(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

bool saveToFile(const Szamlak& root, const QString& fileName, QString& error)
{
    const auto failed = [&] {
        error = QCoreApplication::translate("TB::AuditExport2013", "Unable to write %1").arg(QDir::toNativeSeparators(fileName));
        return false;
    };

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical() << "Unable to open file '" << fileName << "'" << file.errorString();
        return failed();
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writeSzamlak(root, writer);
    writer.writeEndDocument();
    // Without a commit the temporary file is dropped and the previous file stays as it was.
    if (writer.hasError() || !file.commit()) {
        qCritical() << "Unable to write" << fileName << file.errorString();
        return failed();
    }
    error.clear();
    return true;
}

} // namespace TB::AuditExport2013
