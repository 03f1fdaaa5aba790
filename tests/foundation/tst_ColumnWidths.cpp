#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"
#include "TB/items/Trunk.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/Group.h"
#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Storage.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/Partner.h"
#include "TB/shell/User.h"

#include <QMap>
#include <QtTest>
#include <functional>

namespace {

// What a table description says of its columns' widths.
struct Described
{
    const char* tag;
    QString table;
    QStringList columns;
    std::function<int(const QString& column)> width;
};

template <typename Record>
Described described(const char* tag, const TB::SqlTable<Record>& table)
{
    return {tag, table.name(), table.columnNames(), [&table](const QString& column) { return table.width(column); }};
}

const QList<Described>& descriptions()
{
    static const QList<Described> all{
        described("document header", TB::Document::table()),
        described("document line", TB::DocumentItem::table()),
        described("partner", TB::Partner::table()),
        described("article", TB::Trunk::table(true)),
        described("user", TB::User::table()),
        described("currency", TB::Currency::table()),
        described("country", TB::Country::table()),
        described("VAT rate", TB::Vat::table()),
        described("storage", TB::Storage::table()),
        described("payment method", TB::PaymentMethod::table()),
        described("group", TB::Group::table()),
        described("group type", TB::GroupType::table()),
    };
    return all;
}

} // namespace

// Every text column a record writes has the width that the upgrade scripts of each database
// declare, so that the forms' limits and the save's refusal hold exactly what the column holds.
class ColumnWidthsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetGlobals(); }
    void cleanup() { resetGlobals(); }

    void descriptionMatchesSchema_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("table");
        for (const QString& driver : TestDatabase::drivers())
            for (int i = 0; i < descriptions().size(); ++i)
                QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(descriptions().at(i).tag))) << driver << i;
    }
    void descriptionMatchesSchema()
    {
        QFETCH(QString, driver);
        QFETCH(int, table);
        if (!SharedDatabases::use(driver, {}))
            return;
        const Described& d = descriptions().at(table);
        const TB::DatabaseKind* kind = TB::DatabaseKind::of(driver);
        QVERIFY(kind);
        TB::Statement select(SharedDatabases::db(), kind->textWidthsStatement);
        select.bind(QStringLiteral(":TABLE"), kind->catalogName(d.table));
        QString error;
        QVERIFY2(select.exec(error), qPrintable(error));
        QMap<QString, int> declared;
        while (select.next())
            declared.insert(select.value(0).toString().trimmed().toUpper(), select.value(1).toInt());
        QVERIFY2(!declared.isEmpty(), qPrintable(d.table));
        for (const QString& column : d.columns) {
            // The stamp holds the saving user's name, which the user table limits.
            if (column == QLatin1String("FUSER"))
                continue;
            QVERIFY2(d.width(column) == declared.value(column, 0), qPrintable(QStringLiteral("%1.%2: described %3, declared %4")
                                                                                  .arg(d.table, column)
                                                                                  .arg(d.width(column))
                                                                                  .arg(declared.value(column, 0))));
        }
    }
};

TB_REGISTER_TEST(ColumnWidthsTest)

#include "tst_ColumnWidths.moc"
