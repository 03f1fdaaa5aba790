#include "TB/document/DocumentMigration.h"

#include "TB/document/Document.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"

#include <QList>

namespace TB {

namespace {
bool migrateHeadersTo18(QSqlDatabase& db, QString& errorText)
{
    // The prefixes come from the system properties of this database.
    if (!settings.loadFromDB(db, errorText))
        return false;
    Document::initTypesAndFormats();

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
            Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSZSZAMELOTAG = :SZSZAMELOTAG WHERE FAZONOSITO = :AZONOSITO"));
            update.bind(QStringLiteral(":SZSZAMELOTAG"), Document::numberPrefixFor(header.type, header.oldSubtype));
            update.bind(QStringLiteral(":AZONOSITO"), header.id);
            if (!update.exec(errorText))
                return false;
        } else if (header.type == 2) {
            const int subtype = Document::DocumentFormat::subtypeOf(header.format);
            Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FBIZTIP = :BIZTIP,FSTATUS = :STATUS,FTIPUS = :TIPUS,"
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
}

void registerDocumentDataMigrations()
{
    DbVersion::setDataMigration(1, 8, migrateHeadersTo18);
}

} // namespace TB
