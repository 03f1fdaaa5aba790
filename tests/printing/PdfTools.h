#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads PDFs back with poppler's command-line tools.
namespace PdfTools {

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString info(const QString& path)
{
    return run(QStringLiteral("pdfinfo"), {path});
}

inline int pageCount(const QString& path)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(path));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline QString pageSize(const QString& path)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(info(path));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The text in reading order, with the no-break spaces of Hungarian digit grouping made plain.
inline QString text(const QString& path)
{
    QString result = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    result.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return result;
}

// The text of one page (from 1).
inline QString pageText(const QString& path, int page)
{
    const QString number = QString::number(page);
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// One row per font: name and whether it is embedded.
inline QList<QPair<QString, bool>> fonts(const QString& path)
{
    QList<QPair<QString, bool>> result;
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2)) {
        // name, type (may hold blanks), encoding, emb, sub, uni, object id
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (fields.size() >= 7)
            result << qMakePair(fields.first(), fields.at(fields.size() - 5) == QLatin1String("yes"));
    }
    return result;
}

} // namespace PdfTools
