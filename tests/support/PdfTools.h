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

inline QString info(const QString& path) { return run(QStringLiteral("pdfinfo"), {path}); }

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
    QString result = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                                       QStringLiteral("-layout"), path, QStringLiteral("-")});
    result.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return result;
}

// A word of a page and its box in points from the page's top-left corner.
struct Word
{
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Every word with its box (pdftotext -bbox), no-break spaces made plain.
inline QList<Word> words(const QString& path)
{
    QList<Word> result;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageOrWord(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = match.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        result << Word{page,
                       match.captured(1).toDouble(),
                       match.captured(2).toDouble(),
                       match.captured(3).toDouble(),
                       match.captured(4).toDouble(),
                       text};
    }
    return result;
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
