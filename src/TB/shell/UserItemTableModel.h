#pragma once

#include "TB/listframework/ListTableModelT.h"
#include "TB/shell/User.h"

namespace TB {

// One user in the editor: name, rights, password and the password typed again. The stored
// password never reaches the editor: the model empties it, and an empty password keeps it.
class UserItemTableModel : public ItemTableModelT<User>
{
    Q_OBJECT

public:
    explicit UserItemTableModel(User* user);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString getPasswordAgain() const { return passwordAgain; }

private:
    QString passwordAgain;
    bool passwordStored = false;
};

} // namespace TB
