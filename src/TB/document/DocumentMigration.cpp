#include "TB/document/DocumentMigration.h"

#include "TB/document/Document.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/masterdata/DocumentFormatTable.h"

#include <QCoreApplication>
#include <QList>

namespace TB {

namespace {
bool migrateHeadersTo18(QSqlDatabase& db, QString& errorText)
{
    // The prefixes come from the system properties of this database.
    if (!settings.loadFromDB(db, errorText))
        return false;

    Statement select(db, QStringLiteral("SELECT FAZONOSITO, FBIZTIP, FTIPUS, FFORMATUM FROM TBIZONYLATFEJ"));
    if (!select.exec(errorText))
        return false;
    struct Header
    {
        int id, type, oldSubtype, format;
    };
    QList<Header> headers;
    while (select.next())
        headers.append({select.value(0).toInt(), select.value(1).toInt(), select.value(2).toInt(), select.value(3).toInt()});
    select.finish();

    for (const Header& header : std::as_const(headers)) {
        if (header.type == 1 || header.type == 99) {
            Statement update(
                db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSZSZAMELOTAG = :SZSZAMELOTAG WHERE FAZONOSITO = :AZONOSITO"));
            update.bind(QStringLiteral(":SZSZAMELOTAG"), Document::numberPrefixFor(header.type, header.oldSubtype));
            update.bind(QStringLiteral(":AZONOSITO"), header.id);
            if (!update.exec(errorText))
                return false;
        } else if (header.type == 2) {
            const int subtype = DocumentFormatTable::subtypeOf(header.format);
            Statement update(
                db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FBIZTIP = :BIZTIP,FSTATUS = :STATUS,FTIPUS = :TIPUS,"
                                   "FADOSZABALY = :ADOSZABALY,FSZSZAMELOTAG = :SZSZAMELOTAG WHERE FAZONOSITO = :AZONOSITO"));
            update.bind(QStringLiteral(":BIZTIP"), 2);
            update.bind(QStringLiteral(":STATUS"), header.oldSubtype != 0 ? 5 : 0);
            update.bind(QStringLiteral(":TIPUS"), subtype);
            update.bind(QStringLiteral(":ADOSZABALY"), QStringLiteral("DEFAULT"));
            update.bind(QStringLiteral(":SZSZAMELOTAG"), Document::numberPrefixFor(2, subtype));
            update.bind(QStringLiteral(":AZONOSITO"), header.id);
            if (!update.exec(errorText))
                return false;
        }
    }
    return true;
}

// 1.15 makes the final number of a document unique per type and year. Documents that share one
// would make the new index fail half-way: they are named before the step changes anything.
bool finalNumbersAreUnique(QSqlDatabase& db, QString& problem)
{
    Statement groups(db, QStringLiteral("SELECT FBIZTIP, FSZEV, FSZSZAM FROM TBIZONYLATFEJ WHERE FSZSZAM > 0 "
                                        "GROUP BY FBIZTIP, FSZEV, FSZSZAM HAVING COUNT(*) > 1 ORDER BY FBIZTIP, FSZEV, FSZSZAM"));
    if (!groups.exec(problem))
        return false;
    QStringList shared;
    while (groups.next()) {
        Statement documents(db, QStringLiteral("SELECT FAZONOSITO FROM TBIZONYLATFEJ WHERE FBIZTIP = :BIZTIP AND FSZEV = :SZEV "
                                               "AND FSZSZAM = :SZSZAM ORDER BY FAZONOSITO"));
        documents.bind(QStringLiteral(":BIZTIP"), groups.value(0)).bind(QStringLiteral(":SZEV"), groups.value(1));
        documents.bind(QStringLiteral(":SZSZAM"), groups.value(2));
        if (!documents.exec(problem))
            return false;
        QStringList ids;
        while (documents.next())
            ids << documents.value(0).toString();
        shared << QCoreApplication::translate("Main", "type %1, year %2, number %3: documents %4")
                      .arg(groups.value(0).toInt())
                      .arg(groups.value(1).toInt())
                      .arg(groups.value(2).toInt())
                      .arg(ids.join(QStringLiteral(", ")));
    }
    if (shared.isEmpty())
        return true;
    problem = QCoreApplication::translate("Main", "From version 1.15 on, the documents of one type and year have different final "
                                                  "numbers, but these documents share theirs:") +
              QLatin1Char('\n') + shared.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
              QCoreApplication::translate("Main", "Give them different numbers, then start the program again.");
    return false;
}
}

DbVersion::DataSteps documentDataSteps()
{
    DbVersion::DataSteps steps;
    steps.migrations.insert(qMakePair(quint16(1), quint16(8)), migrateHeadersTo18);
    steps.checks.insert(qMakePair(quint16(1), quint16(15)), finalNumbersAreUnique);
    return steps;
}

} // namespace TB
