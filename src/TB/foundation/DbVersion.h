#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace TB {

// Verifies the schema version of the main database and brings an older one up to date with
// the installed upgrade scripts, one transaction for the whole run.
class DbVersion
{
public:
    DbVersion();

    quint16 major;
    quint16 minor;
    quint16 dbMajor = 0;
    quint16 dbMinor = 0;
    QString scriptFolder;

    static constexpr quint16 programMajor = 1;
    static constexpr quint16 programMinor = 7;
    static constexpr quint16 programPatch = 0;

    bool checkDbVersion();
    bool writeVersion(quint16 newMajor, quint16 newMinor);
    bool runScript(const QString& baseName);
    bool readStatements(const QString& fileName, QStringList& statements, const QString& separator);
    bool executeStatements(const QStringList& statements);
    static QString driverSuffix(const QString& driverName);
    bool migrateDocumentHeaders();

private:
    struct PendingMessage
    {
        int kind;
        QString title;
        QString text;
    };
    bool upgrade();
    void report(int kind, const QString& text);
    void flushMessages();
    QList<PendingMessage> pending;
    bool deferMessages = false;
};

} // namespace TB
