/*
 * Describes the editor's four rows as pairs of a reading and a writing function over one User. The
 * password typed again has no place in User, so its row works on a member of the model through a
 * pointer. Both password rows share the flag for a stored password, which the constructor sets
 * before it empties the user's password.
 */
#include "TB/shell/UserItemTableModel.h"

#include "TB/shell/UserListTableModel.h"

namespace TB {

namespace {
// A password row gives the text itself only to the editor; it shows a mask while a password
// is typed or, with nothing typed, stored (kept by the save), and nothing otherwise.
QVariant maskedPassword(const QString& typed, bool stored, int role)
{
    if (role == Qt::EditRole)
        return typed;
    return !typed.isEmpty() || stored ? QStringLiteral("****") : QString();
}

FieldTable<User> userRows(QString* passwordAgain, const bool* passwordStored)
{
    return {"User",
            {Qt::DisplayRole, Qt::EditRole},
            {{QT_TRANSLATE_NOOP("User", "Username"), [](const User& u, int) { return QVariant(u.getName()); },
              [](User& u, const QVariant& v, int) {
                  // Name and id are set together because the id is the key of TUSERS; an edited
                  // name therefore means another user.
                  u.setName(v.toString());
                  u.setId(v.toString());
                  return true;
              },
              User::table().width(QStringLiteral("FUSERID"))},
             {QT_TRANSLATE_NOOP("User", "Rights"),
              [](const User& u, int) { return QVariant(userRightTexts(u.getRights(), QStringLiteral(", \n"))); },
              [](User& u, const QVariant& v, int) {
                  // Expects the joined right keys, not the texts that the row shows.
                  u.setRights(v.toString());
                  return true;
              }},
             {QT_TRANSLATE_NOOP("User", "Password"),
              [passwordStored](const User& u, int role) { return maskedPassword(u.getPassword(), *passwordStored, role); },
              [](User& u, const QVariant& v, int) {
                  u.setPassword(v.toString());
                  return true;
              }},
             {QT_TRANSLATE_NOOP("User", "Password again"),
              [passwordAgain, passwordStored](const User&, int role) {
                  return maskedPassword(*passwordAgain, *passwordStored, role);
              },
              [passwordAgain](User&, const QVariant& v, int) {
                  *passwordAgain = v.toString();
                  return true;
              }}}};
}
}

// The base is constructed before the two members, so only their addresses are passed on; the row
// functions may read them only afterwards.
UserItemTableModel::UserItemTableModel(User* user) : ItemTableModelT(user, userRows(&passwordAgain, &passwordStored))
{
    // Has to be noted before the password is emptied, or a stored password would show no mask.
    passwordStored = user && !user->getPassword().isEmpty();
    if (user)
        user->setPassword(QString());
}

QVariant UserItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The label of the tall rights row stands at its top.
    if (orientation == Qt::Vertical && role == Qt::TextAlignmentRole && section == 1)
        return int(Qt::AlignTop);
    return ItemTableModelT::headerData(section, orientation, role);
}

} // namespace TB
