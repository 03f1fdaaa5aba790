/*
 * Fills the list window's two columns, name and rights, with the users that User::loadList reads.
 * The rights are turned into readable texts by the same function that serves the editor's rights
 * row.
 */
#include "TB/shell/UserListTableModel.h"

#include "TB/foundation/ChoiceLists.h"

namespace TB {

QString userRightTexts(const QString& rights, const QString& separator)
{
    QStringList texts;
    // Goes through the known rights rather than the text, so unknown parts are left out and an
    // empty text gives an empty result.
    for (auto it = userRightNames.cbegin(); it != userRightNames.cend(); ++it)
        if (rights.contains(it.key()))
            texts << it.value();
    return texts.join(separator);
}

namespace {
const FieldTable<User> userColumns{"Basic",
                                   {Qt::DisplayRole},
                                   {textField<User>(QT_TRANSLATE_NOOP("Basic", "Username"), &User::getName),
                                    {QT_TRANSLATE_NOOP("Basic", "Rights"), [](const User& user, int) {
                                         return QVariant(userRightTexts(user.getRights(), QStringLiteral(", ")));
                                     }}}};
}

UserListTableModel::UserListTableModel(QList<User>* list, DBConnection* connection)
    : ListTableModelT(list, connection, userColumns, [](QList<User>& users, QSqlDatabase& db) { User::loadList(users, db); })
{
}

} // namespace TB
