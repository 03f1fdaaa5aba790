#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace TB {

// The one CSV writer of every export: fields separated by the separator (";"), lines ended by
// CRLF, UTF-8 without byte-order mark. A field holding the separator, a quote, CR or LF is quoted
// with its quotes doubled; a text a spreadsheet would take for a formula (starting with =, +, -,
// @, TAB or CR) gets a leading ' unless it is a plain number.
class CsvWriter
{
public:
    explicit CsvWriter(QChar separator = QLatin1Char(';')) : separator(separator) {}

    void addText(const QString& text);
    // An amount with exactly 2 decimals and "." as decimal point, rounded to the cent.
    void addMoney(double amount);
    void addRow(const QStringList& texts);
    // A field made by field() or money() before, as it stands (for a value repeated on many rows).
    void addEscaped(const QString& escaped) { append(escaped); }
    void endRow();

    QByteArray data() const { return text.toUtf8(); }
    const QString& toString() const { return text; }

    QString field(const QString& text) const;
    static QString money(double amount);

private:
    void append(const QString& field);

    QChar separator;
    QString text;
    bool rowStarted = false;
};

// Escapes a text for HTML content and attribute values (<, >, & and ").
QString htmlEscaped(const QString& text);

// Replaces the file with data through QSaveFile: a failed write keeps the previous file. False
// with a sentence naming the file and the reason.
bool writeExportFile(const QString& fileName, const QByteArray& data, QString& error);

// The file name completed by the suffix the chosen filter stands for when it has none: "csv"
// when the filter contains "*.csv", otherwise "html".
QString suffixForFilter(const QString& filter);
QString withDefaultSuffix(const QString& fileName, const QString& filter);
// The proposed name of an invoice's regenerated invoice data: "navonlineszla_", the year in at
// least 4 digits, "_", the serial number as the invoice was issued with it ("0042"), ".xml".
QString invoiceDataFileName(int year, const QString& serial);

} // namespace TB
