#include "TB/shell/UserItemTableModel.h"

#include "TB/shell/UserListTableModel.h"

namespace TB {

namespace {
// A password row shows a mask and gives the text itself only to the editor.
QVariant maskedPassword(const QString& password, int role)
{
    return role == Qt::EditRole ? QVariant(password) : QVariant(QStringLiteral("****"));
}

FieldTable<User> userRows(QString* passwordAgain)
{
    return {"User",
            {Qt::DisplayRole, Qt::EditRole},
            {{QT_TRANSLATE_NOOP("User", "Username"), [](const User& u, int) { return QVariant(u.getName()); },
              [](User& u, const QVariant& v, int) {
                  u.setName(v.toString());
                  u.setId(v.toString());
                  return true;
              }},
             {QT_TRANSLATE_NOOP("User", "Rights"),
              [](const User& u, int) { return QVariant(userRightTexts(u.getRights(), QStringLiteral(", \n"))); },
              [](User& u, const QVariant& v, int) {
                  u.setRights(v.toString());
                  return true;
              }},
             {QT_TRANSLATE_NOOP("User", "Password"), [](const User& u, int role) { return maskedPassword(u.getPassword(), role); },
              [](User& u, const QVariant& v, int) {
                  u.setPassword(v.toString());
                  return true;
              }},
             {QT_TRANSLATE_NOOP("User", "Password again"),
              [passwordAgain](const User&, int role) { return maskedPassword(*passwordAgain, role); },
              [passwordAgain](User&, const QVariant& v, int) {
                  *passwordAgain = v.toString();
                  return true;
              }}}};
}
}

UserItemTableModel::UserItemTableModel(User* user) : ItemTableModelT(user, userRows(&passwordAgain))
{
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
