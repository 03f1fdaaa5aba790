#pragma once

#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RowStamp.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace TB {

// The description of one table: its name, its key and its columns, each with the record's
// accessors. The SELECT, the update-then-insert and the DELETE of the table are made from it,
// and so is the stamping of every saved row with the saving user (FUSER) and the time (FIDO).
//
//     const SqlTable<Currency>& Currency::table()
//     {
//         static const auto table = SqlTable<Currency>("TVALUTAK")
//                                       .generatedKey("FAZONOSITO", &Currency::getId, &Currency::setId)
//                                       .column("FJEL", &Currency::getName, &Currency::setName)
//                                       .column("FKOD", &Currency::getCode, &Currency::setCode)
//                                       .stamped()
//                                       .orderedBy("FKOD");
//         return table;
//     }
//
// A column is bound as its name without the leading F (FJEL as ":JEL"); FUSER as ":USERID",
// or ":USER" where the key takes ":USERID" (TUSERS). Stamps are written; a versioned table's
// are also read, with the row's change number, into the record's RowStamp.
template <typename Record>
class SqlTable
{
public:
    using Read = std::function<QVariant(const Record&)>;
    using Write = std::function<void(Record&, const QVariant&)>;
    using AfterLoad = std::function<void(Record&, const QSqlQuery&)>;

    explicit SqlTable(const QString& table) : tableName(table) {}

    // The key given by the database on insert; the new value is set on the record.
    template <typename G, typename S, typename = std::enable_if_t<std::is_member_function_pointer_v<G>>>
    SqlTable& generatedKey(const QString& name, G get, S set)
    {
        keyKind = KeyKind::Generated;
        key = makeColumn(name, get, set);
        return *this;
    }
    // A key the record brings (a user name, a property key).
    template <typename G, typename S, typename = std::enable_if_t<std::is_member_function_pointer_v<G>>>
    SqlTable& givenKey(const QString& name, G get, S set)
    {
        keyKind = KeyKind::Given;
        key = makeColumn(name, get, set);
        return *this;
    }
    // A column written from a getter and loaded through a setter (null: written only), or
    // from and into a data member.
    template <typename G, typename S, typename = std::enable_if_t<std::is_member_function_pointer_v<G>>>
    SqlTable& column(const QString& name, G get, S set)
    {
        columns.append(makeColumn(name, get, set));
        return *this;
    }
    template <typename B, typename T>
    SqlTable& column(const QString& name, T B::*member)
    {
        columns.append({name, placeholderOf(name), [member](const Record& r) { return QVariant::fromValue(r.*member); },
                        [member](Record& r, const QVariant& v) { r.*member = v.value<T>(); }, 0});
        return *this;
    }
    SqlTable& column(const QString& name, Read read, Write write)
    {
        columns.append({name, placeholderOf(name), std::move(read), std::move(write), 0});
        return *this;
    }
    // A yes/no field kept as the integer 1 or 0.
    template <typename G, typename S, typename = std::enable_if_t<std::is_member_function_pointer_v<G>>>
    SqlTable& flag(const QString& name, G get, S set)
    {
        return column(
            name, [get](const Record& r) { return QVariant((r.*get)() ? 1 : 0); },
            [set](Record& r, const QVariant& v) { (r.*set)(v.toInt() != 0); });
    }
    // FUSER and FIDO, written by every save.
    SqlTable& stamped()
    {
        stamps = true;
        return *this;
    }
    // Rows shared by workstations: every update moves the row's change number (FVALTOZAT), which
    // a load reads into the record (a StampedRow) with FUSER and FIDO. A save of a record read
    // from the table changes the row only while it still has the number read: a record changed
    // or deleted since it was read is refused with a sentence, never overwritten or inserted anew.
    SqlTable& versioned()
    {
        static_assert(std::is_base_of_v<StampedRow, Record>, "a versioned table's record keeps a RowStamp");
        stamped();
        versionedRows = true;
        return *this;
    }
    bool isVersioned() const { return versionedRows; }
    SqlTable& orderedBy(const QString& columns)
    {
        order = columns;
        return *this;
    }
    // The width of a text column as the schema declares it, and the caption the user knows the
    // field by (a source text of the "Basic" context; none: the text itself is quoted).
    struct Width
    {
        const char* column;
        int characters;
        const char* caption = nullptr;
    };
    // A save refuses a longer text, and a text with a NUL character (which PostgreSQL cannot
    // store), before any statement runs, the same on every database.
    SqlTable& widths(std::initializer_list<Width> limits)
    {
        for (const Width& limit : limits)
            widthOf(QLatin1String(limit.column), limit.characters, limit.caption);
        return *this;
    }
    // One column's width, for columns whose names are made rather than spelled out.
    SqlTable& widthOf(const QString& column, int characters, const char* caption = nullptr)
    {
        if (key.name == column) {
            key.width = characters;
            key.caption = caption;
        }
        for (Column& c : columns) {
            if (c.name == column) {
                c.width = characters;
                c.caption = caption;
            }
        }
        return *this;
    }
    // The width declared for a column, 0 when none is: forms limit their fields with it.
    int width(const QString& column) const
    {
        for (const Column& c : allColumns())
            if (c.name == column)
                return c.width;
        return 0;
    }
    // What the editors let the user type into a column where that is not the column's width:
    // a name the editor caps below what the column holds, a code of a fixed length.
    struct EditorWidth
    {
        const char* column;
        int characters;
    };
    SqlTable& editorWidths(std::initializer_list<EditorWidth> limits)
    {
        for (const EditorWidth& limit : limits) {
            const QLatin1String name(limit.column);
            if (key.name == name)
                key.editorWidth = limit.characters;
            for (Column& c : columns)
                if (c.name == name)
                    c.editorWidth = limit.characters;
        }
        return *this;
    }
    // The most characters an editor takes for a column: its editor width, else its width.
    int editorWidth(const QString& column) const
    {
        for (const Column& c : allColumns())
            if (c.name == column)
                return c.editorWidth > 0 ? c.editorWidth : c.width;
        return 0;
    }
    // Runs after the columns of a loaded row are set, for values that depend on several columns.
    SqlTable& afterLoad(AfterLoad finish)
    {
        finishRow = std::move(finish);
        return *this;
    }

    QString name() const { return tableName; }
    // The key's column, and the key a record holds.
    QString keyName() const { return key.name; }
    QVariant keyOf(const Record& record) const { return key.read ? key.read(record) : QVariant(); }

    // The key and the columns, in the order selectStatement reads them and readRow expects.
    QStringList columnNames() const
    {
        QStringList names;
        for (const Column& c : allColumns())
            names << c.name;
        return names;
    }

    // What selectStatement selects: the key and the columns, then of a versioned table the
    // stamps and the change number; each qualified by the alias when one is given.
    QString selectList(const QString& alias = QString()) const
    {
        const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
        QStringList selected;
        for (const QString& name : columnNames())
            selected << prefix + name;
        if (versionedRows)
            selected << prefix + QStringLiteral("FUSER") << prefix + QStringLiteral("FIDO")
                     << QStringLiteral("COALESCE(") + prefix + QStringLiteral("FVALTOZAT, 0)");
        return selected.join(QLatin1Char(','));
    }
    // "SELECT key, columns FROM table", followed by the condition given.
    QString selectStatement(const QString& condition = QString()) const
    {
        QString sql = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + tableName;
        if (!condition.isEmpty())
            sql += QLatin1Char(' ') + condition;
        return sql;
    }
    QString keyCondition() const
    {
        return keyKind == KeyKind::None ? QString()
                                        : QStringLiteral("WHERE ") + key.name + QStringLiteral(" = ") + key.placeholder;
    }
    // The guard, when given, is a further condition on the row ("FSTATUS <> :DONE"): a row
    // that no longer meets it is left as it is and counts as not matched.
    QString updateStatement(const QString& guard = QString()) const
    {
        QStringList assignments;
        for (const Column& c : writtenColumns(false))
            assignments << c.name + QStringLiteral(" = ") + c.placeholder;
        if (versionedRows)
            assignments << QStringLiteral("FVALTOZAT = COALESCE(FVALTOZAT, 0) + 1");
        QString sql = QStringLiteral("UPDATE ") + tableName + QStringLiteral(" SET ") + assignments.join(QLatin1Char(','));
        if (keyKind != KeyKind::None)
            sql += QLatin1Char(' ') + keyCondition();
        if (!guard.isEmpty())
            sql += (keyKind != KeyKind::None ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + guard;
        return sql;
    }
    QString insertStatement(const DatabaseKind* kind) const
    {
        QStringList names, placeholders;
        for (const Column& c : writtenColumns(keyKind == KeyKind::Given)) {
            names << c.name;
            placeholders << c.placeholder;
        }
        if (versionedRows) {
            names << QStringLiteral("FVALTOZAT");
            placeholders << QStringLiteral("0");
        }
        const QString sql = QStringLiteral("INSERT INTO ") + tableName + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                            QStringLiteral(") VALUES (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
        return kind && keyKind == KeyKind::Generated ? kind->insertReturning(sql, key.name) : sql;
    }
    // The guard, when given, follows the key condition (" AND NOT EXISTS (...)"): a row that
    // does not meet it stays and counts as not deleted.
    QString deleteStatement(const QString& guard = QString()) const
    {
        QString sql = QStringLiteral("DELETE FROM ") + tableName;
        if (keyKind != KeyKind::None)
            sql += QLatin1Char(' ') + keyCondition() + guard;
        return sql;
    }

    // Binds the record's values and the stamps, with the key when the statement names it.
    void bindRecord(Statement& statement, const Record& record, const QString& userId, bool withKey) const
    {
        // The columns are walked in place: a copy of the description per row would cost more
        // than the row (lines are saved and loaded by the hundred).
        if (withKey && keyKind != KeyKind::None && key.read)
            statement.bind(key.placeholder, key.read(record));
        for (const Column& c : columns)
            if (c.read)
                statement.bind(c.placeholder, c.read(record));
        if (stamps) {
            statement.bind(userPlaceholder(), userId);
            statement.bind(QStringLiteral(":IDO"), currentDateTime());
        }
    }
    // The same description without the columns named: the read of what one use needs. A column
    // added later is read with the rest unless it is named here too.
    SqlTable without(const QStringList& names) const
    {
        SqlTable narrowed(*this);
        narrowed.columns.removeIf([&names](const Column& c) { return names.contains(c.name); });
        return narrowed;
    }

    // Sets the record from a row that selectStatement selected (its columns in their order).
    void readRow(const QSqlQuery& query, Record& record) const
    {
        int i = 0;
        if (keyKind != KeyKind::None) {
            if (key.write)
                key.write(record, query.value(i));
            ++i;
        }
        for (const Column& c : columns) {
            if (c.write)
                c.write(record, query.value(i));
            ++i;
        }
        if constexpr (std::is_base_of_v<StampedRow, Record>) {
            if (versionedRows) {
                RowStamp read;
                read.user = query.value(i).toString().trimmed();
                read.time = query.value(i + 1).toDateTime();
                read.revision = qMax<qint64>(0, query.value(i + 2).toLongLong());
                read.key = keyKind != KeyKind::None && key.read ? key.read(record) : QVariant();
                record.setRowStamp(read);
            }
        }
        if (finishRow)
            finishRow(record, query);
    }

    // Loads the record of the key the record holds. False with an empty error text when no row
    // has it; a text key must match exactly, also where the database compares without case.
    bool load(const QSqlDatabase& db, Record& record, QString& errorText) const
    {
        errorText.clear();
        Statement select(db, selectStatement(keyCondition()));
        if (keyKind != KeyKind::None)
            select.bind(key.placeholder, key.read(record));
        if (!select.exec(errorText))
            return false;
        while (select.next()) {
            if (keyKind == KeyKind::Given && select.value(0).toString() != key.read(record).toString())
                continue;
            readRow(select.sqlQuery(), record);
            return true;
        }
        return false;
    }
    // Replaces the list with every row, in the table's order.
    template <typename List>
    bool loadAll(const QSqlDatabase& db, List& list, QString& errorText) const
    {
        list.clear();
        errorText.clear();
        Statement select(db, selectStatement(order.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + order));
        if (!select.exec(errorText))
            return false;
        while (select.next()) {
            Record record;
            readRow(select.sqlQuery(), record);
            list.append(record);
        }
        return true;
    }

    // False with a message when a text is wider than its column or holds a NUL character.
    bool textsFit(const Record& record, QString& errorText) const
    {
        // Walked in place, as bindRecord walks them: a save checks every line.
        if (keyKind != KeyKind::None && !textFits(key, record, errorText))
            return false;
        for (const Column& c : columns)
            if (!textFits(c, record, errorText))
                return false;
        return true;
    }
    // The update of the record's row; rows receives how many the database matched. failure,
    // when asked, receives the database's error (a row another workstation is writing, say).
    // On a versioned table a record read from the table updates the row only while it still has
    // the change number read (0 rows otherwise), and takes the new number.
    bool update(const QSqlDatabase& db, Record& record, const QString& userId, QString& errorText, int& rows,
                QSqlError* failure = nullptr) const
    {
        rows = 0;
        if (!textsFit(record, errorText))
            return false;
        const bool againstRevision = readUnderItsKey(record);
        Statement statement(db, updateStatement(againstRevision ? revisionGuard() : QString()));
        bindRecord(statement, record, userId, true);
        if (againstRevision)
            statement.bind(QStringLiteral(":VALTOZAT"), stampOf(record).revision);
        if (!statement.exec(errorText)) {
            if (failure)
                *failure = statement.sqlQuery().lastError();
            return false;
        }
        rows = statement.rowsAffected();
        if (rows > 0)
            restamp(record, userId, againstRevision ? stampOf(record).revision + 1 : -1);
        return true;
    }
    // A new row; a generated key is handed back into the record. False with an empty error
    // text when the database wrote no row or gave no key; failure, when asked, receives the
    // database's error (a unique key another workstation took, say).
    bool insert(const QSqlDatabase& db, Record& record, const QString& userId, QString& errorText,
                QSqlError* failure = nullptr) const
    {
        if (!textsFit(record, errorText))
            return false;
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        Statement statement(db, insertStatement(kind));
        bindRecord(statement, record, userId, keyKind == KeyKind::Given);
        const auto failed = [&statement, failure]() {
            if (failure)
                *failure = statement.sqlQuery().lastError();
            return false;
        };
        if (keyKind != KeyKind::Generated) {
            if (!statement.execChanging(errorText))
                return failed();
            restamp(record, userId, 0);
            return true;
        }
        if (!statement.exec(errorText))
            return failed();
        const QVariant id = kind ? kind->newId(statement.sqlQuery()) : QVariant();
        if (!id.isValid() || id.isNull()) {
            errorText.clear();
            return false;
        }
        key.write(record, id);
        restamp(record, userId, 0);
        return true;
    }
    // Update-then-insert: the row of the record's key is updated; when there is none, a new
    // row is inserted. failure, when asked, receives the database's error of the statement
    // that failed.
    // A versioned table inserts only a record that is new (not read from it, and of a generated
    // key not yet given); any other save updates its row, and one that changes no row is refused
    // with the sentence of changedText or deletedText: it is never inserted again.
    bool save(const QSqlDatabase& db, Record& record, const QString& userId, QString& errorText,
              QSqlError* failure = nullptr) const
    {
        errorText.clear();
        int rows = 0;
        if (versionedRows) {
            const bool stored = readUnderItsKey(record) || (keyKind == KeyKind::Generated && key.read(record).toInt() > 0);
            if (!stored) {
                QSqlError refusal;
                if (insert(db, record, userId, errorText, &refusal))
                    return true;
                if (failure)
                    *failure = refusal;
                const DatabaseKind* kind = DatabaseKind::of(db.driverName());
                if (keyKind == KeyKind::Given && kind && kind->isUniqueViolation(refusal))
                    errorText = takenText(key.read(record).toString());
                return false;
            }
            if (!update(db, record, userId, errorText, rows, failure))
                return false;
            if (rows > 0)
                return true;
            const RowState state = stateOf(db, record, errorText);
            if (!errorText.isEmpty())
                return false;
            errorText = state.kind == RowState::Missing ? deletedText() : changedText(state);
            return false;
        }
        if (!update(db, record, userId, errorText, rows, failure))
            return false;
        if (rows > 0 || insert(db, record, userId, errorText, failure))
            return true;
        // Another workstation may have inserted the same key since the update: update its row.
        QString retryError;
        if (keyKind != KeyKind::Given || !update(db, record, userId, retryError, rows) || rows == 0)
            return false;
        errorText.clear();
        return true;
    }

    // How the stored row of the record stands against what the record read of it (a versioned
    // table): unchanged, changed since (by whom and when) or gone. A record not read from the
    // table counts as unchanged while its row exists. A failed read leaves the database's text in
    // errorText.
    RowState stateOf(const QSqlDatabase& db, const Record& record, QString& errorText) const
    {
        errorText.clear();
        RowState state;
        Statement select(db, QStringLiteral("SELECT ") + key.name +
                                 QStringLiteral(", FUSER, FIDO, COALESCE(FVALTOZAT, 0) FROM ") + tableName + QLatin1Char(' ') +
                                 keyCondition());
        select.bind(key.placeholder, key.read(record));
        if (!select.exec(errorText))
            return state;
        state.kind = RowState::Missing;
        while (select.next()) {
            // A text key must match exactly, also where the database compares without case.
            if (keyKind == KeyKind::Given && select.value(0).toString() != key.read(record).toString())
                continue;
            const bool read = readUnderItsKey(record);
            state.kind =
                !read || select.value(3).toLongLong() == stampOf(record).revision ? RowState::Unchanged : RowState::Changed;
            state.user = select.value(1).toString().trimmed();
            state.time = select.value(2).toDateTime();
            break;
        }
        return state;
    }

    // The record as stored, with the fields the user changed taken over: every column in which
    // edited differs from read (the record as it was read before the edit) is set from edited.
    void takeEdits(const Record& read, const Record& edited, Record& stored) const
    {
        for (const Column& c : columns)
            if (c.read && c.write && c.read(read) != c.read(edited))
                c.write(stored, c.read(edited));
    }

    // The columns that the user changed (edited differs from read) and that were changed in the
    // table since, to another value (stored differs from both): saving edited would undo that.
    QStringList clashes(const Record& read, const Record& edited, const Record& stored) const
    {
        QStringList names;
        for (const Column& c : columns) {
            if (!c.read)
                continue;
            const QVariant before = c.read(read);
            const QVariant mine = c.read(edited);
            const QVariant theirs = c.read(stored);
            if (mine != before && theirs != before && theirs != mine)
                names << c.name;
        }
        return names;
    }

    // The sentences of a refused save: the row changed since it was read (by whom, when), gone,
    // or (a given key) taken by a record stored meanwhile.
    static QString changedText(const RowState& state)
    {
        const QString who = state.user.isEmpty() ? QCoreApplication::translate("TB::SqlTable", "Another user") : state.user;
        if (!state.time.isValid())
            return QCoreApplication::translate("TB::SqlTable", "%1 changed this record after you had opened it, so your "
                                                               "changes were not saved.")
                .arg(who);
        return QCoreApplication::translate("TB::SqlTable", "%1 changed this record at %2, after you had opened it, so your "
                                                           "changes were not saved.")
            .arg(who, stampText(state.time));
    }
    static QString deletedText()
    {
        return QCoreApplication::translate("TB::SqlTable", "This record was deleted on another workstation after you had "
                                                           "opened it, so it was not saved again.");
    }
    static QString takenText(const QString& key)
    {
        return QCoreApplication::translate("TB::SqlTable", "A record with the key \"%1\" has been stored meanwhile, so this "
                                                           "one was not saved. Open that record to change it.")
            .arg(key);
    }
    // A change's time as the messages show it.
    static QString stampText(const QDateTime& time) { return time.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")); }

    // Deletes the record's row; false with an empty error text when there was none. failure,
    // when asked, receives the database's error.
    bool remove(const QSqlDatabase& db, const Record& record, QString& errorText, QSqlError* failure = nullptr,
                const QString& guard = QString()) const
    {
        errorText.clear();
        Statement statement(db, deleteStatement(guard));
        if (keyKind != KeyKind::None)
            statement.bind(key.placeholder, key.read(record));
        if (statement.execChanging(errorText))
            return true;
        if (failure)
            *failure = statement.sqlQuery().lastError();
        return false;
    }

private:
    enum class KeyKind { None, Given, Generated };
    struct Column
    {
        QString name;
        QString placeholder;
        Read read;
        Write write;
        int width = 0; // characters of a text column; 0: not checked
        const char* caption = nullptr;
        int editorWidth = 0; // 0: the width
    };

    // The start of a text as a message quotes it.
    static QString shortened(const QString& text)
    {
        constexpr int shown = 40;
        QString start = text.size() > shown ? text.left(shown) + QChar(0x2026) : text;
        start.replace(QChar(0), QChar(0xfffd));
        return start;
    }

    static QString placeholderOf(const QString& name)
    {
        return QLatin1Char(':') + (name.startsWith(QLatin1Char('F')) ? name.mid(1) : name);
    }

    template <typename G, typename S>
    static Column makeColumn(const QString& name, G get, S set)
    {
        Column c{name, placeholderOf(name), [get](const Record& r) { return QVariant::fromValue((r.*get)()); }, {}, 0};
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using Value = std::decay_t<decltype((std::declval<const Record&>().*get)())>;
            c.write = [set](Record& r, const QVariant& v) { (r.*set)(v.value<Value>()); };
        }
        return c;
    }

    // The text of a column with a width fits it and holds no NUL; false with the sentence.
    bool textFits(const Column& c, const Record& record, QString& errorText) const
    {
        if (c.width <= 0 || !c.read)
            return true;
        const QString text = c.read(record).toString();
        if (text.size() <= c.width && !text.contains(QChar(0)))
            return true;
        if (text.contains(QChar(0))) {
            errorText = QCoreApplication::translate("TB::SqlTable", "%1 contains a NUL character, which cannot be "
                                                                    "stored. Remove it and try again.")
                            .arg(c.caption ? QCoreApplication::translate("Basic", c.caption)
                                           : QLatin1Char('"') + shortened(text) + QLatin1Char('"'));
            return false;
        }
        if (c.caption) {
            errorText = QCoreApplication::translate("TB::AbstractItemEditorDlg", "%1 can be at most %2 characters long!")
                            .arg(QCoreApplication::translate("Basic", c.caption))
                            .arg(c.width);
            return false;
        }
        errorText = QCoreApplication::translate("TB::SqlTable", "The text \"%1\" is too long: at most %2 characters "
                                                                "can be stored.")
                        .arg(shortened(text))
                        .arg(c.width);
        return false;
    }
    static const RowStamp& stampOf(const Record& record)
    {
        if constexpr (std::is_base_of_v<StampedRow, Record>) {
            return record.rowStamp();
        } else {
            static const RowStamp none;
            return none;
        }
    }
    // Whether the record was read from this table under the key it holds now (a record whose
    // key the user changed is a new one).
    bool readUnderItsKey(const Record& record) const
    {
        const RowStamp& read = stampOf(record);
        return versionedRows && read.isRead() && keyKind != KeyKind::None && read.key == key.read(record);
    }
    // After a write: the record knows the number its row has now (-1: not known).
    void restamp(Record& record, const QString& userId, qint64 revision) const
    {
        if constexpr (std::is_base_of_v<StampedRow, Record>) {
            if (!versionedRows)
                return;
            RowStamp written;
            if (revision >= 0) {
                written.revision = revision;
                written.user = userId;
                written.time = currentDateTime();
                written.key = key.read(record);
            }
            record.setRowStamp(written);
        }
    }
    static QString revisionGuard() { return QStringLiteral("COALESCE(FVALTOZAT, 0) = :VALTOZAT"); }

    QString userPlaceholder() const
    {
        return key.placeholder == QLatin1String(":USERID") ? QStringLiteral(":USER") : QStringLiteral(":USERID");
    }
    QList<Column> allColumns() const
    {
        QList<Column> all;
        if (keyKind != KeyKind::None)
            all << key;
        all << columns;
        return all;
    }
    // The columns an update or insert writes, with the key when asked, then the stamps.
    QList<Column> writtenColumns(bool withKey) const
    {
        QList<Column> written;
        if (withKey)
            written << key;
        written << columns;
        if (stamps) {
            written << Column{QStringLiteral("FUSER"), userPlaceholder(), {}, {}, 0};
            written << Column{QStringLiteral("FIDO"), QStringLiteral(":IDO"), {}, {}, 0};
        }
        return written;
    }

    QString tableName;
    KeyKind keyKind = KeyKind::None;
    Column key;
    QList<Column> columns;
    bool stamps = false;
    bool versionedRows = false;
    QString order;
    AfterLoad finishRow;
};

} // namespace TB
