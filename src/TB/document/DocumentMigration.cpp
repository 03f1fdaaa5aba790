#include "TB/document/DocumentMigration.h"

#include "TB/document/Document.h"
#include "TB/document/IdListQuery.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/SystemProperty.h"
#include "TB/masterdata/DocumentFormatTable.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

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

// A company-wide setting as this database stores it, or its default.
bool storedProperty(QSqlDatabase& db, const QString& key, QVariant& value, QString& errorText)
{
    for (const SystemProperty& entry : systemPropertyCatalogue())
        if (entry.getId() == key)
            value = entry.value;
    Statement select(db, QStringLiteral("SELECT FTIPUS, FSZOVEG, FSZAM FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = :KOD"));
    select.bind(QStringLiteral(":KOD"), key);
    if (!select.exec(errorText))
        return false;
    if (select.next())
        value = SystemProperty::fromColumns(select.value(0).toInt(), select.value(1), select.value(2));
    return true;
}

// 1.21 fixes what a document was issued with. The documents numbered before it get the number
// as it reads with the digits set at the upgrade, a storno the number of its partner as that
// one reads now, and every document the individual VAT exemption set at the upgrade.
bool migrateHeadersTo121(QSqlDatabase& db, QString& errorText)
{
    QVariant digits;
    QVariant exemption;
    if (!storedProperty(db, DOCUMENT_NUMBER_LEADING_ZEROS, digits, errorText) ||
        !storedProperty(db, INDIVIDUAL_VAT_EXEMPTON, exemption, errorText))
        return false;
    const int width = digits.toInt();

    Statement select(db, QStringLiteral("SELECT FAZONOSITO, FBIZTIP, FTIPUS, FSZEV, FSZSZAM, FSZSZAMELOTAG, FSTORNOSZLA "
                                        "FROM TBIZONYLATFEJ WHERE FSZSZAM > 0 AND FSZEV > 2000"));
    if (!select.exec(errorText))
        return false;
    struct Header
    {
        int id, type, subtype, year, linked;
        QString prefix, number;
    };
    QList<Header> headers;
    // The numbers of the invoices, by year and serial: a storno and its partner name each other.
    QHash<QPair<int, int>, QString> invoiceNumbers;
    while (select.next()) {
        const int year = select.value(3).toInt();
        const int serial = select.value(4).toInt();
        const QString prefix = select.value(5).toString();
        const Header header{select.value(0).toInt(),
                            select.value(1).toInt(),
                            select.value(2).toInt(),
                            year,
                            select.value(6).toInt(),
                            prefix,
                            Document::formatSerialNumber(prefix, year, serial, width)};
        headers.append(header);
        if (header.type == Document::Invoice)
            invoiceNumbers.insert(qMakePair(year, serial), header.number);
    }
    select.finish();

    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSZSZAMSZOVEG = :SZSZAMSZOVEG, "
                                        "FSTORNOSZLASZOVEG = :STORNOSZLASZOVEG WHERE FAZONOSITO = :AZONOSITO"));
    for (const Header& header : std::as_const(headers)) {
        QVariant linked(QMetaType::fromType<QString>());
        if (header.type == Document::Invoice && header.subtype != Document::Normal && header.linked > 0)
            linked = invoiceNumbers.value(qMakePair(header.year, header.linked),
                                          Document::formatSerialNumber(header.prefix, header.year, header.linked, width));
        update.bind(QStringLiteral(":SZSZAMSZOVEG"), header.number)
            .bind(QStringLiteral(":STORNOSZLASZOVEG"), linked)
            .bind(QStringLiteral(":AZONOSITO"), header.id);
        if (!update.exec(errorText))
            return false;
    }

    Statement flag(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FALANYIADOMENTES = :ALANYIADOMENTES"));
    flag.bind(QStringLiteral(":ALANYIADOMENTES"), exemption.toBool() ? 1 : 0);
    return flag.exec(errorText);
}

// 1.23 fixes whether the seller was a single entrepreneur. The documents stored before it get the
// flag of the company record at the upgrade; its name and registration number are the seller's,
// which every document stores already.
bool migrateHeadersTo123(QSqlDatabase& db, QString& errorText)
{
    Statement company(db, QStringLiteral("SELECT FEGYENIVALLALKOZO FROM TBEALLIT"));
    if (!company.exec(errorText))
        return false;
    const bool single = company.next() && company.value(0).toInt() != 0;
    company.finish();
    Statement flag(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FEGYENIVALLALKOZO = :EGYENIVALLALKOZO"));
    flag.bind(QStringLiteral(":EGYENIVALLALKOZO"), single ? 1 : 0);
    return flag.exec(errorText);
}

// 1.29 keeps the exemption case of each line's VAT rate with the line. The lines stored before it
// get the case their rate has at the upgrade, which is what every output of them read until then.
// A line whose rate was deleted before was read without a case and with the negated percentage
// as its rate's id (27 % as -27): it is stored so, and reads as it did.
bool migrateLinesTo129(QSqlDatabase& db, QString& errorText)
{
    Statement fill(db, QStringLiteral("UPDATE TBIZONYLATTETEL SET FAFAMENTESSEG = (SELECT COALESCE(A.FMENTESSEG, 0) "
                                      "FROM TAFATIPUSOK A WHERE A.FAZONOSITO = TBIZONYLATTETEL.FAFAAZON)"));
    if (!fill.exec(errorText))
        return false;
    fill.finish();
    Statement orphans(db, QStringLiteral("SELECT FAZONOSITO, FAFA FROM TBIZONYLATTETEL WHERE FAFAMENTESSEG IS NULL"));
    if (!orphans.exec(errorText))
        return false;
    QMap<int, QList<int>> linesOfId;
    if (!orphans.fetchAll(
            [&linesOfId](const QSqlQuery& row) { linesOfId[-int(row.value(1).toDouble())] << row.value(0).toInt(); }, errorText))
        return false;
    orphans.finish();
    for (auto at = linesOfId.cbegin(); at != linesOfId.cend(); ++at) {
        const QList<int>& lines = at.value();
        for (int start = 0; start < lines.size(); start += DocumentItemList::maxIdsPerStatement) {
            QSqlQuery update(db);
            if (!execForIds(db, update,
                            QStringLiteral("UPDATE TBIZONYLATTETEL SET FAFAAZON = ?, FAFAMENTESSEG = 0 "
                                           "WHERE FAZONOSITO IN"),
                            lines.mid(start, DocumentItemList::maxIdsPerStatement), QString(), {at.key()})) {
                errorText = Statement::describe(update.lastError(), db);
                return false;
            }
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
    steps.migrations.insert(qMakePair(quint16(1), quint16(21)), migrateHeadersTo121);
    steps.migrations.insert(qMakePair(quint16(1), quint16(23)), migrateHeadersTo123);
    steps.migrations.insert(qMakePair(quint16(1), quint16(29)), migrateLinesTo129);
    steps.checks.insert(qMakePair(quint16(1), quint16(15)), finalNumbersAreUnique);
    return steps;
}

} // namespace TB
