/*
 * Compares three sources for the length of a text: the width in a table's description, the width
 * declared in the real database, and the number of characters a form's line edit accepts. Tables
 * and form fields stand in two lists, and the data slots hand only an index into them to the test
 * slots. The first test reads the declared widths from the catalog of each driver's database; the
 * second makes each editor through a delegate or dialog of the program and types into it. A table
 * or form field is covered only once it has an entry in its list.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"
#include "TB/items/Trunk.h"
#include "TB/items/TrunkProperty.h"
#include "TB/items/TrunkPropertyValue.h"
#include "TB/items/gui/TrunkPropertyItemEditorDelegate.h"
#include "TB/items/gui/TrunkPropertyValueListEditorDelegate.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/Group.h"
#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Storage.h"
#include "TB/masterdata/Vat.h"
#include "TB/masterdata/gui/CountryWindows.h"
#include "TB/masterdata/gui/GroupWindows.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/masterdata/gui/StorageWindows.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerItemTableModel.h"
#include "TB/partners/gui/PartnerItemEditorDelegate.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/FirstAdminDlg.h"

#include <QLineEdit>
#include <QMap>
#include <QStandardItemModel>
#include <QtTest>
#include <functional>

namespace {

// What a table description says of its columns' widths.
struct Described
{
    const char* tag;
    QString table;
    QStringList columns;
    // Hides the record type of the table, so that tables of different records fit into one list.
    std::function<int(const QString& column)> width;
};

template <typename Record>
Described described(const char* tag, const TB::SqlTable<Record>& table)
{
    // The lambda keeps a reference to the table and not a copy, so only a table that lives as long
    // as the static list in descriptions() may be passed.
    return {tag, table.name(), table.columnNames(), [&table](const QString& column) { return table.width(column); }};
}

const QList<Described>& descriptions()
{
    // Made at the first call and kept, so that the index stored in a data row still means the same
    // entry when the test slot asks for it.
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
        described("item property", TB::TrunkProperty::table()),
    };
    return all;
}

// The line edit of one form field, made with the given widget as parent (which also owns the
// delegate that makes it).
using FieldEditor = std::function<QLineEdit*(QWidget* parent)>;

// The editor of a row of an item table, as the delegate makes it.
template <typename Delegate, typename... Args>
FieldEditor rowOf(int row, Args... args)
{
    // The constructor arguments are copied into the lambda, because it runs only later, when the
    // test has a parent widget to offer.
    return [row, args...](QWidget* parent) {
        auto* delegate = new Delegate(args..., parent);
        // The model needs row + 1 rows for index(row, 0) to be valid: row 2 takes a model of 3
        // rows. One column is enough, as the editor is asked for in column 0.
        const auto* rows = new QStandardItemModel(row + 1, 1, parent);
        // The cast gives null when the delegate made something other than a line edit for this
        // row, and the test stops at that.
        return qobject_cast<QLineEdit*>(delegate->createEditor(parent, QStyleOptionViewItem(), rows->index(row, 0)));
    };
}

// The text value of an item property.
QLineEdit* propertyTextValue(QWidget* parent)
{
    // Static because the delegate is given the address of the list and must still find it after
    // this function has returned. The check below keeps it at one entry; without it each call
    // would add another.
    static TB::TrunkPropertyValueList values;
    if (values.entries().isEmpty())
        values.entries() << TB::TrunkPropertyValue(
            -1, QString(), TB::TrunkProperty(1, QStringLiteral("Szín"), TB::TrunkProperty::Text, QString()), QVariant());
    auto* delegate = new TB::TrunkPropertyValueListEditorDelegate(&values, parent);
    const auto* rows = new QStandardItemModel(1, 1, parent);
    return qobject_cast<QLineEdit*>(delegate->createEditor(parent, QStyleOptionViewItem(), rows->index(0, 0)));
}

QLineEdit* firstAdministrator(QWidget* parent)
{
    // The parent deletes the dialog, so the pointer returned must not be used after the parent is
    // gone.
    auto* dialog = new TB::FirstAdminDlg(parent);
    return dialog->edUser;
}

// A form field, the width its table's description gives it, and what users can type into it.
struct FormField
{
    const char* tag;
    FieldEditor editor;
    int described;
    // Written out as a plain number, so that a changed description fails the test and does not
    // quietly change what it expects.
    int typed;
};

template <typename Record>
int editorWidthOf(const TB::SqlTable<Record>& table, const char* column)
{
    return table.editorWidth(QLatin1String(column));
}

const QList<FormField>& formFields()
{
    using namespace TB;
    using PartnerRow = PartnerItemTableModel::Row;
    // The partner fields listed here all take 100 characters. The country and currency lists are
    // null, so this suits only rows whose editor does without them.
    const auto partner = [](const char* tag, int row, const char* column) {
        return FormField{
            tag, rowOf<PartnerItemEditorDelegate>(row, static_cast<CountryList*>(nullptr), static_cast<CurrencyList*>(nullptr)),
            editorWidthOf(Partner::table(), column), 100};
    };
    static const QList<FormField> all{
        {"VAT rate name", rowOf<VatItemEditorDelegate>(0), editorWidthOf(Vat::table(), "FNEV"), 70},
        {"group name", rowOf<GroupItemEditorDelegate>(0), editorWidthOf(Group::table(), "FNEV"), 70},
        {"group description", rowOf<GroupItemEditorDelegate>(1), editorWidthOf(Group::table(), "FLEIRAS"), 255},
        {"group type name", rowOf<GroupTypeItemEditorDelegate>(0, static_cast<GroupList*>(nullptr)),
         editorWidthOf(GroupType::table(), "FNEV"), 70},
        {"group type description", rowOf<GroupTypeItemEditorDelegate>(1, static_cast<GroupList*>(nullptr)),
         editorWidthOf(GroupType::table(), "FLEIRAS"), 255},
        {"payment method name", rowOf<PaymentMethodItemEditorDelegate>(0), editorWidthOf(PaymentMethod::table(), "FNEV"), 70},
        {"storage name", rowOf<StorageItemEditorDelegate>(0), editorWidthOf(Storage::table(), "FNEV"), 100},
        {"country name", rowOf<CountryItemEditorDelegate>(0), editorWidthOf(Country::table(), "FNEV"), 70},
        {"country code", rowOf<CountryItemEditorDelegate>(1), editorWidthOf(Country::table(), "FKOD"), 2},
        {"currency symbol", rowOf<CurrencyItemEditorDelegate>(0), editorWidthOf(Currency::table(), "FJEL"), 70},
        {"currency code", rowOf<CurrencyItemEditorDelegate>(1), editorWidthOf(Currency::table(), "FKOD"), 3},
        partner("partner name", PartnerRow::NameRow, "FNEV"),
        partner("partner area code", PartnerRow::AreaCodeRow, "FIRSZ"),
        partner("partner town", PartnerRow::TownRow, "FTELEPULES"),
        partner("partner district", PartnerRow::DistrictRow, "FKERULET"),
        partner("partner public place name", PartnerRow::PublicPlaceNameRow, "FKOZTER_NEV"),
        partner("partner street number", PartnerRow::StreetNumberRow, "FHAZSZAM"),
        partner("partner building", PartnerRow::BuildingRow, "FEPULET"),
        partner("partner stairway", PartnerRow::StairwayRow, "FLEPCSOHAZ"),
        partner("partner floor", PartnerRow::FloorRow, "FSZINT"),
        partner("partner door", PartnerRow::DoorRow, "FAJTO"),
        partner("partner phone", PartnerRow::PhoneRow, "FTELEFON"),
        partner("partner fax", PartnerRow::FaxRow, "FFAX"),
        partner("partner e-mail", PartnerRow::EmailRow, "FEMAIL"),
        partner("partner bank account", PartnerRow::BankAccountRow, "FBANKSZLA"),
        partner("partner tax number", PartnerRow::TaxNumberRow, "FADOSZAM"),
        partner("partner card number", PartnerRow::CardNumberRow, "FKARTYASZAM"),
        {"item property name", rowOf<TrunkPropertyItemEditorDelegate>(0), editorWidthOf(TrunkProperty::table(), "FNEV"), 70},
        {"item property description", rowOf<TrunkPropertyItemEditorDelegate>(2), editorWidthOf(TrunkProperty::table(), "FLEIRAS"),
         255},
        {"item property text value", propertyTextValue, TrunkPropertyValue::TextWidth, 1000},
        {"first administrator", firstAdministrator, User::table().width(QStringLiteral("FUSERID")), 50},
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
        // One row for each pair of driver and table, named like "QPSQL: partner"; the 13
        // descriptions give 13 rows for each driver.
        for (const QString& driver : TestDatabase::drivers())
            for (int i = 0; i < descriptions().size(); ++i)
                QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(descriptions().at(i).tag))) << driver << i;
    }
    void descriptionMatchesSchema()
    {
        QFETCH(QString, driver);
        QFETCH(int, table);
        // When use() fails for this driver, the row ends here and nothing is compared.
        if (!SharedDatabases::use(driver, {}))
            return;
        const Described& d = descriptions().at(table);
        const TB::DatabaseKind* kind = TB::DatabaseKind::of(driver);
        QVERIFY(kind);
        // The catalog query and the spelling of table names in the catalog differ between
        // databases, so both come from the DatabaseKind.
        TB::Statement select(SharedDatabases::db(), kind->textWidthsStatement);
        select.bind(QStringLiteral(":TABLE"), kind->catalogName(d.table));
        QString error;
        QVERIFY2(select.exec(error), qPrintable(error));
        // Catalogs may pad names with blanks (Firebird) or hold them in lower case (PostgreSQL),
        // while the descriptions are looked up in upper case.
        QMap<QString, int> declared;
        while (select.next())
            declared.insert(select.value(0).toString().trimmed().toUpper(), select.value(1).toInt());
        // No rows means that the catalog gave nothing for this table name. That is reported with
        // the table's name and not as a wrong width of its first column.
        QVERIFY2(!declared.isEmpty(), qPrintable(d.table));
        for (const QString& column : d.columns) {
            // The stamp holds the saving user's name, which the user table limits.
            if (column == QLatin1String("FUSER"))
                continue;
            // A column that the query does not return counts as 0, so the description has to give
            // 0 for it as well. One described as 70 but not returned fails as 70 against 0.
            // Columns that only the database has are not looked at.
            QVERIFY2(d.width(column) == declared.value(column, 0), qPrintable(QStringLiteral("%1.%2: described %3, declared %4")
                                                                                  .arg(d.table, column)
                                                                                  .arg(d.width(column))
                                                                                  .arg(declared.value(column, 0))));
        }
    }

    // Each form field takes as many characters as its table's description gives it, which are
    // as many as users could always type there: one more is not taken.
    void formFieldsTakeTheDescribedWidth_data()
    {
        QTest::addColumn<int>("field");
        for (int i = 0; i < formFields().size(); ++i)
            QTest::newRow(formFields().at(i).tag) << i;
    }
    void formFieldsTakeTheDescribedWidth()
    {
        QFETCH(int, field);
        const FormField& f = formFields().at(field);
        QCOMPARE(f.described, f.typed);
        // Owns what the editor function makes below and deletes it when the row ends.
        QWidget parent;
        QLineEdit* edit = f.editor(&parent);
        QVERIFY(edit);
        // One character too many: for the country code three K are typed and two stay.
        QTest::keyClicks(edit, QString(f.typed + 1, QLatin1Char('K')));
        QCOMPARE(edit->text(), QString(f.typed, QLatin1Char('K')));
        // The second round types exactly the full width, in small letters. All must be taken and
        // stay small, so a field that turned them into capitals would fail here.
        edit->clear();
        QTest::keyClicks(edit, QString(f.typed, QLatin1Char('k')));
        QCOMPARE(edit->text(), QString(f.typed, QLatin1Char('k')));
    }
};

TB_REGISTER_TEST(ColumnWidthsTest)

#include "tst_ColumnWidths.moc"
