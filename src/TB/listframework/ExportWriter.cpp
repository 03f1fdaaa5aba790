/*
 * Builds CSV text in memory, writes finished bytes to disk and makes export file names. Cell
 * values pass through field() or money() into append(), which sets the separators; endRow() must
 * follow the last cell of a row, because it also resets the flag append() relies on.
 */
#include "TB/listframework/ExportWriter.h"

#include "TB/numbers/DecimalText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace TB {

namespace {
bool isPlainNumber(const QString& text)
{
    // "-12,5" matches and stays a number, while "-1+2" does not and counts as a formula.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    return number.match(text).hasMatch();
}

bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    const bool risky = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
                       first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    return risky && !isPlainNumber(text);
}
}

QString CsvWriter::field(const QString& text) const
{
    // The apostrophe goes on before the quoting test, so it lands inside the quotes: with ";" as
    // separator, =A1;B1 becomes "'=A1;B1".
    QString value = looksLikeFormula(text) ? QLatin1Char('\'') + text : text;
    if (value.contains(separator) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\r')) ||
        value.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer pair is added, otherwise that pair would be
        // doubled too: a"b becomes "a""b".
        value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

// NaN and infinity are written as zero, so the column stays numeric.
QString CsvWriter::money(double amount) { return decimalText(std::isfinite(amount) ? amount : 0.0, 2); }

void CsvWriter::append(const QString& field)
{
    if (rowStarted)
        text += separator;
    text += field;
    rowStarted = true;
}

void CsvWriter::addText(const QString& value) { append(field(value)); }

void CsvWriter::addMoney(double amount) { append(money(amount)); }

void CsvWriter::addRow(const QStringList& texts)
{
    for (const QString& value : texts)
        addText(value);
    endRow();
}

void CsvWriter::endRow()
{
    text += QStringLiteral("\r\n");
    rowStarted = false;
}

QString htmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

bool writeExportFile(const QString& fileName, const QByteArray& data, QString& error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QCoreApplication::translate("TB::ExportWriter", "The file %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    // commit() replaces the target and runs only after every byte was accepted.
    if (file.write(data) != data.size() || !file.commit()) {
        error = QCoreApplication::translate("TB::ExportWriter", "The file %1 cannot be written: %2")
                    .arg(QDir::toNativeSeparators(fileName), file.errorString());
        file.cancelWriting();
        return false;
    }
    error.clear();
    return true;
}

QString suffixForFilter(const QString& filter)
{
    return filter.contains(QStringLiteral("*.csv")) ? QStringLiteral("csv") : QStringLiteral("html");
}

QString withDefaultSuffix(const QString& fileName, const QString& filter)
{
    const QString name = fileName.trimmed();
    // A name with any suffix is kept, so "list.v2" stays as it is, while "list" with a "*.csv"
    // filter becomes "list.csv".
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + suffixForFilter(filter);
}

QString invoiceDataFileName(int year, const QString& serial)
{
    // Year 2024 and serial "0042" give "navonlineszla_2024_0042.xml".
    return QStringLiteral("navonlineszla_%1").arg(year, 4, 10, QLatin1Char('0')) + QLatin1Char('_') + serial +
           QStringLiteral(".xml");
}

} // namespace TB
