#include "audit2013/AuditExport2013.h"

#include "TB/numbers/DecimalText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <cmath>

namespace TB::AuditExport2013 {

void logUnserializable(const char* enumerationName, int value)
{
    qCritical().noquote()
        << QStringLiteral("Unable to serialize a(n) %1 enum because it has invalid value").arg(QLatin1String(enumerationName))
        << value;
}

// A value that is no number is written as nothing owed.
QString decimalContent(double value) { return decimalText(std::isfinite(value) ? value : 0.0, 2); }

QString dateContent(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

void writeTextContent(QXmlStreamWriter& writer, const QString& name, const QString& text)
{
    // XML 1.0 carries tab, line feed and carriage return of the control characters, and no
    // lone surrogate nor U+FFFE and U+FFFF. The stream writer would stop at such a character;
    // a vertical tab (a line break pasted from a word processor) is best read as a blank.
    const auto carried = [](char16_t c) {
        return c == 0x9 || c == 0xA || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
    };
    writer.writeStartElement(name);
    QString run;
    run.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // Written raw, a reader would take it for a line end and give back a line feed.
            if (!run.isEmpty())
                writer.writeCharacters(run);
            run.clear();
            writer.writeEntityReference(QStringLiteral("#xD"));
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            run += c;
            run += text.at(++i);
        } else {
            run += carried(c.unicode()) ? c : QChar(QLatin1Char(' '));
        }
    }
    if (!run.isEmpty())
        writer.writeCharacters(run);
    writer.writeEndElement();
}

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
