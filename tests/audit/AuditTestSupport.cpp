/*
 * Reads, writes and checks the files of the audit tests. A test writes an export, has xmllint
 * validate it against a schema, and turns it into lists of texts by element path to compare with
 * what it expects.
 */
#include "AuditTestSupport.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

namespace AuditFiles {

QString dataPath(const QString& name) { return QDir(TestPaths::testDataDir() + QStringLiteral("/audit")).filePath(name); }

QString structurePath() { return dataPath(QStringLiteral("audit2013.xsd")); }

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads as empty, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failure marks the running test as failed but returns from this function only; the caller
    // goes on.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

bool haveXmllint() { return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(); }

std::pair<bool, QString> validate(const QString& path, const QString& schema)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path});
    // False also when xmllint could not be started; the limit is 30 seconds.
    if (!xmllint.waitForFinished(30000))
        return {false, QStringLiteral("xmllint did not finish")};
    return {xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0,
            QString::fromUtf8(xmllint.readAllStandardError())};
}

// For <a><b>x</b></a> the end of b records "x" under "b". It also sets hasChildren, so the end of
// a records nothing.
QMap<QString, QStringList> elementTexts(const QByteArray& xml)
{
    QMap<QString, QStringList> texts;
    QStringList path;
    QString text;
    bool hasChildren = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            text.clear();
            hasChildren = false;
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            text += reader.text();
        } else if (reader.isEndElement()) {
            // An empty element is recorded with an empty text, so it counts as present. The root
            // has a path of one name and is left out.
            if (!hasChildren && path.size() > 1)
                texts[path.mid(1).join(QLatin1Char('/'))].append(text);
            path.removeLast();
            text.clear();
            hasChildren = true;
        }
    }
    return texts;
}

} // namespace AuditFiles
