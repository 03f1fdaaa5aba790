/*
 * Builds the file names a document is written under and the name of its print job. The pdf, xml
 * and hash names all come from outputFileName, which joins prefix, year, issued serial and copy
 * index; fileNamePart cleans the prefix and the serial, while folder and extension go in as given.
 * Without a serial number from 1 up the file name is empty, and the print job falls back to the
 * cleaned number text.
 */
#include "TB/document/Document.h"

#include <QCoreApplication>

namespace TB {

namespace {
// A number prefix is typed by users ("SZ/", "../x"): it must neither name another folder nor
// hold characters a file system refuses.
QString fileNamePart(const QString& text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString part = text;
    for (QChar& c : part)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = QLatin1Char('_');
    // Runs after the replacement above: "../x" is ".._x" by now and leaves as "___x". Dots further
    // in stay.
    for (int i = 0; i < part.size() && part.at(i) == QLatin1Char('.'); ++i)
        part[i] = QLatin1Char('_');
    return part;
}

}

QString Document::outputFileName(const QString& folder, const QString& defaultPrefix, const QString& extension,
                                 int copyIndex) const
{
    if (d.serialNumber < 1)
        return QString();
    QString prefix = d.numberPrefix.trimmed();
    if (prefix.isEmpty())
        prefix = QCoreApplication::translate("QApplication", defaultPrefix.toUtf8().constData());
    // An empty folder gets the slash too, and printJobName counts on it when it cuts off the first
    // character. Folder "out", prefix "SZ/", year 2024, serial text "00012" and copy 1 give
    // "out/SZ__2024_00012_01.pdf".
    const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    // The serial as the document was issued with it, whatever the settings say now.
    return folder + separator + fileNamePart(prefix) +
           QStringLiteral("_%1_%2_%3.")
               .arg(d.year, 4, 10, QLatin1Char('0'))
               .arg(fileNamePart(issuedSerialText()))
               .arg(copyIndex, 2, 10, QLatin1Char('0')) +
           extension;
}

QString Document::pdfFileName(const QString& folder, int copyIndex) const
{
    return outputFileName(folder, QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QStringLiteral("pdf"), copyIndex);
}

QString Document::xmlFileName(const QString& folder, int copyIndex) const
{
    return outputFileName(folder, QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QStringLiteral("xml"), copyIndex);
}

QString Document::hashFileName(const QString& folder) const
{
    // The copy index is fixed, so all copies of a document share one hash file name.
    return outputFileName(folder, QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QStringLiteral("hash.txt"), 1);
}

QString Document::printJobName(int copyIndex) const
{
    if (d.serialNumber < 1)
        return fileNamePart(numberText().trimmed());
    const QString file =
        outputFileName(QString(), QStringLiteral(QT_TRANSLATE_NOOP("QApplication", "Inv")), QString(), copyIndex);
    // "/" + name + "."
    return file.mid(1, file.size() - 2);
}

} // namespace TB
