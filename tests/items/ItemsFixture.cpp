/*
 * Names the tables a test case starts empty and writes single reference rows for it. Each row
 * helper does one insert and returns its int result, which callers use as the row's id, so a group
 * is inserted before the groupType that takes its id.
 */
#include "ItemsFixture.h"

namespace Items {

bool useDatabase(const QString& driver, bool emptied)
{
    // Built once, on the first call. With emptied false an empty list is passed instead, so no
    // table is named.
    static const QStringList tables{QStringLiteral("TTORZS"),     QStringLiteral("TTULAJERTEK"), QStringLiteral("TTULAJDONSAGOK"),
                                    QStringLiteral("TPARTNEREK"), QStringLiteral("TCSOPORTOK"),  QStringLiteral("TTIPUSOK"),
                                    QStringLiteral("TAFATIPUSOK")};
    return SharedDatabases::use(driver, emptied ? tables : QStringList());
}

int partner(const QString& name, int type)
{
    return insert(QStringLiteral("TPARTNEREK"), {QStringLiteral("FNEV"), QStringLiteral("FTIPUS")}, {name, type});
}

int group(const QString& name, int function)
{
    return insert(QStringLiteral("TCSOPORTOK"), {QStringLiteral("FNEV"), QStringLiteral("FFUNKCIO")}, {name, function});
}

int groupType(const QString& name, int groupId)
{
    return insert(QStringLiteral("TTIPUSOK"), {QStringLiteral("FNEV"), QStringLiteral("FCSOPORT")}, {name, groupId});
}

int vat(const QString& name, double percentage)
{
    // The third column is 0 for every rate.
    return insert(QStringLiteral("TAFATIPUSOK"), {QStringLiteral("FNEV"), QStringLiteral("FAFA"), QStringLiteral("FMENTESSEG")},
                  {name, percentage, 0});
}

int property(const QString& name, int type)
{
    return insert(QStringLiteral("TTULAJDONSAGOK"), {QStringLiteral("FNEV"), QStringLiteral("FTIPUS")}, {name, type});
}

} // namespace Items
