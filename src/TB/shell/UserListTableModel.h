#pragma once

#include "TB/listframework/ListTableModelT.h"
#include "TB/shell/User.h"

#include <QList>

namespace TB {

// The texts of the rights that a rights text holds, in key order, joined by the separator.
QString userRightTexts(const QString& rights, const QString& separator);

// The users of a list window: the user name and the texts of the user's rights.
class UserListTableModel : public ListTableModelT<QList<User>>
{
    Q_OBJECT

public:
    UserListTableModel(QList<User>* list, DBConnection* connection);
};

} // namespace TB
