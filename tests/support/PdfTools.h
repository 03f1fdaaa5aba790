#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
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

// The size of page 1 in points (pdfinfo's "Page size"); an empty size when it cannot be read.
inline QSizeF pagePoints(const QString& path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info(path));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// What is wrong with the places of a PDF's words: a word that leaves its page, or two words of
// one page whose boxes overlap. A box runs from the font's ascent to its descent, taller than the
// layouts' line pitch of 1.3 times the font size, so the boxes of two lines that follow each other
// overlap by about a tenth of their height: boxes overlap when they share more than a fifth of
// the lower one's height. Empty when every word stands clear.
inline QStringList misplacedWords(const QString& path)
{
    const QSizeF page = pagePoints(path);
    const QList<Word> all = words(path);
    QStringList faults;
    if (page.isEmpty() || all.isEmpty())
        return {QStringLiteral("no page size or no words in %1").arg(path)};
    const auto box = [](const Word& w) {
        return QStringLiteral("\"%1\" (page %2, %3-%4 x %5-%6)")
            .arg(w.text)
            .arg(w.page)
            .arg(w.xMin, 0, 'f', 1)
            .arg(w.xMax, 0, 'f', 1)
            .arg(w.yMin, 0, 'f', 1)
            .arg(w.yMax, 0, 'f', 1);
    };
    constexpr double hair = 0.1;
    constexpr double lineOverlap = 0.2;
    for (int i = 0; i < all.size(); ++i) {
        const Word& a = all.at(i);
        if (a.xMin < 0 || a.yMin < 0 || a.xMax > page.width() || a.yMax > page.height())
            faults << QStringLiteral("outside the page: ") + box(a);
        for (int j = i + 1; j < all.size(); ++j) {
            const Word& b = all.at(j);
            if (a.page != b.page)
                continue;
            const double across = qMin(a.xMax, b.xMax) - qMax(a.xMin, b.xMin);
            const double down = qMin(a.yMax, b.yMax) - qMax(a.yMin, b.yMin);
            if (across > hair && down > lineOverlap * qMin(a.yMax - a.yMin, b.yMax - b.yMin))
                faults << QStringLiteral("overlapping: ") + box(a) + QStringLiteral(" and ") + box(b);
        }
    }
    return faults;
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
