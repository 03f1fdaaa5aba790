#pragma once

#include "TB/listframework/AbstractListTableModel.h"
#include "TB/listframework/Numbers.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <type_traits>

namespace TB {

// One shown field of a record: a column of a list model, a row of an item model.
// value answers the roles the field knows and gives an invalid value for the others;
// setValue (empty for a read-only field) returns whether it took the value.
template <typename Record>
struct Field
{
    const char* caption; // source text, translated in the table's context
    std::function<QVariant(const Record&, int role)> value;
    std::function<bool(Record&, const QVariant&, int role)> setValue = {};
    // The most characters the field's column holds (0: no limit); the editor refuses more.
    int maxLength = 0;
};

// The fields of a family's model, the translation context of their captions and the roles
// that the model answers (any other role gives an invalid value).
template <typename Record>
struct FieldTable
{
    const char* context;
    QList<int> roles;
    QList<Field<Record>> fields;

    QString caption(int i) const { return QCoreApplication::translate(context, fields.at(i).caption); }
};

// A field shown as the text of a getter and written through a setter with the value's text;
// maxLength is the width of its column.
template <typename Record, typename Base>
Field<Record> textField(const char* caption, QString (Base::*get)() const, void (Base::*set)(const QString&) = nullptr,
                        int maxLength = 0)
{
    Field<Record> field{caption, [get](const Record& r, int) { return QVariant((r.*get)()); }};
    if (set)
        field.setValue = [set](Record& r, const QVariant& v, int) {
            (r.*set)(v.toString());
            return true;
        };
    field.maxLength = maxLength;
    return field;
}

// The same, as wide as the column of the record's table that holds it.
template <typename Record, typename Base>
Field<Record> columnTextField(const char* caption, QString (Base::*get)() const, void (Base::*set)(const QString&),
                              const char* column)
{
    return textField<Record>(caption, get, set, Record::table().width(QLatin1String(column)));
}

// A number shown in the Hungarian way with a fixed count of decimals ("1 234 567,89", never
// "1,23457e+06"); the other roles give the number itself, which an editor changes.
template <typename Record, typename Base, typename Value>
Field<Record> decimalField(const char* caption, Value (Base::*get)() const, int decimals, void (Base::*set)(Value) = nullptr)
{
    Field<Record> field{caption, [get, decimals](const Record& r, int role) {
                            const double number = double((r.*get)());
                            return role == Qt::DisplayRole ? QVariant(formatDecimal(number, decimals)) : QVariant(number);
                        }};
    if (set)
        field.setValue = [set](Record& r, const QVariant& v, int) {
            bool ok = false;
            const double number = v.toDouble(&ok);
            if (!ok)
                return false;
            (r.*set)(Value(number));
            return true;
        };
    return field;
}

// A code shown as its text from a map (a code the map lacks as its number); Qt::UserRole gives
// the code. Only a code of the map is taken, from any role. The map is read when shown, so a
// map filled at start-up may be named before.
template <typename Record, typename Base>
Field<Record> codeField(const char* caption, int (Base::*get)() const, void (Base::*set)(int), const QMap<int, QString>* names)
{
    return {caption,
            [get, names](const Record& r, int role) {
                const int code = (r.*get)();
                if (role == Qt::UserRole || !names->contains(code))
                    return QVariant(code);
                return QVariant(names->value(code));
            },
            [set, names](Record& r, const QVariant& v, int) {
                bool ok = false;
                const int code = v.toInt(&ok);
                if (!ok || !names->contains(code))
                    return false;
                (r.*set)(code);
                return true;
            }};
}

namespace detail {
template <typename List, typename = void>
struct HasLoadFromDB : std::false_type
{
};
template <typename List>
struct HasLoadFromDB<List, std::void_t<decltype(std::declval<List&>().loadFromDB(std::declval<QSqlDatabase&>()))>>
    : std::true_type
{
};
}

// List model over a family's list (not owned): one row per element in list order, one column
// per field. The list is (re)loaded by refresh, which the constructor performs.
template <typename List>
class ListTableModelT : public AbstractListTableModel
{
public:
    using Record = typename List::value_type;
    // How the family's list is read; the default is the list's own loadFromDB.
    using Loader = std::function<void(List&, QSqlDatabase&)>;

    ListTableModelT(List* list, DBConnection* connection, const FieldTable<Record>& columns, Loader loader = {})
        : AbstractListTableModel(connection), list(list), columns(columns), loader(std::move(loader))
    {
        if constexpr (detail::HasLoadFromDB<List>::value) {
            if (!this->loader)
                this->loader = [](List& l, QSqlDatabase& d) { l.loadFromDB(d); };
        }
        refresh();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !list ? 0 : int(list->size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.fields.size());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || !columns.roles.contains(role))
            return QVariant();
        if (index.row() >= rowCount() || index.column() >= columnCount())
            return QString();
        return columns.fields.at(index.column()).value(list->at(index.row()), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return columns.caption(section);
        return AbstractListTableModel::headerData(section, orientation, role);
    }

    // Reads the list anew; a failed load reports itself and leaves the list empty.
    void refresh() override
    {
        if (!list || !loader) {
            AbstractListTableModel::refresh();
            return;
        }
        // Read first and swap afterwards, so that the views never see a half-read list.
        // Without a database the family's load fails and reports it like any other failure.
        QSqlDatabase current = database();
        List fresh;
        loader(fresh, current);
        beginResetModel();
        static_cast<QList<Record>&>(*list).swap(fresh);
        endResetModel();
    }

    bool removeItem(int row) override
    {
        if (!list || row < 0 || row >= list->size())
            return false;
        list->removeAt(row);
        return true;
    }

    void addItem(const Record& record)
    {
        if (!list)
            return;
        beginInsertRows(QModelIndex(), int(list->size()), int(list->size()));
        list->append(record);
        endInsertRows();
    }

    // The row of the first element with the record's id, -1 when none has it.
    int rowOf(const Record& record) const
    {
        if (list)
            for (int row = 0; row < list->size(); ++row)
                if (list->at(row).getId() == record.getId())
                    return row;
        return -1;
    }

    // Puts the record into the list: over the element of the same id (repainting its row),
    // or as a new last row.
    void storeItem(const Record& record)
    {
        const int row = rowOf(record);
        if (row < 0) {
            addItem(record);
            return;
        }
        (*list)[row] = record;
        refreshRow(row);
    }

    List* itemList() const { return list; }

protected:
    List* list;
    FieldTable<Record> columns;
    Loader loader;
};

// One record (the copy being edited, not owned) as the rows of a single column "Value";
// every valid cell is editable and writes straight into the record.
template <typename Record>
class ItemTableModelT : public AbstractListTableModel
{
public:
    ItemTableModelT(Record* record, const FieldTable<Record>& rows) : AbstractListTableModel(nullptr), item(record), rows(rows) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.fields.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || !item || !rows.roles.contains(role))
            return QVariant();
        if (index.row() >= rowCount() || index.column() != 0 || !rows.fields.at(index.row()).value)
            return QString();
        return rows.fields.at(index.row()).value(*item, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || !item || index.row() >= rowCount() || index.column() != 0)
            return AbstractListTableModel::setData(index, value, role);
        const auto& set = rows.fields.at(index.row()).setValue;
        if (!set || !set(*item, value, role))
            return AbstractListTableModel::setData(index, value, role);
        emit dataChanged(index, index, {});
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role == Qt::DisplayRole) {
            if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
                return rows.caption(section);
            if (orientation == Qt::Horizontal && section == 0)
                return QCoreApplication::translate("Basic", "Value");
        }
        return AbstractListTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags result = AbstractListTableModel::flags(index);
        if (index.isValid())
            result |= Qt::ItemIsEditable;
        return result;
    }

    void refresh() override {}

    Record* record() const { return item; }

    // False with a message naming the first field whose text is longer than its column.
    bool textsFit(QString& error) const
    {
        if (!item)
            return true;
        for (const Field<Record>& field : rows.fields) {
            if (field.maxLength <= 0 || !field.value)
                continue;
            if (field.value(*item, Qt::DisplayRole).toString().size() > field.maxLength) {
                error = QCoreApplication::translate("TB::AbstractItemEditorDlg", "%1 can be at most %2 characters long!")
                            .arg(QCoreApplication::translate(rows.context, field.caption))
                            .arg(field.maxLength);
                return false;
            }
        }
        return true;
    }

protected:
    Record* item;
    FieldTable<Record> rows;
};

// The models of a family whose fields need nothing but the record: the family declares them
// once as `static FieldTable<Record> fields()`, for its list and its editor alike.
template <typename Family>
class FamilyListModel : public ListTableModelT<typename Family::List>
{
public:
    FamilyListModel(typename Family::List* list, DBConnection* connection)
        : ListTableModelT<typename Family::List>(list, connection, Family::fields())
    {
    }
};

template <typename Family>
class FamilyItemModel : public ItemTableModelT<typename Family::Record>
{
public:
    explicit FamilyItemModel(typename Family::Record* record) : ItemTableModelT<typename Family::Record>(record, Family::fields())
    {
    }
};

} // namespace TB
