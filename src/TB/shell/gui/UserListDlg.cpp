#include "TB/shell/gui/UserListDlg.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/PasswordEncoder.h"
#include "TB/foundation/Settings.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <memory>
#include <stdexcept>

namespace TB {

namespace {
// The failed save of the framework is titled in the family's context.
const char* const saveErrorTitle = QT_TRANSLATE_NOOP("User", "Critical error");
}

UserListDlg::UserListDlg(QWidget* parent, Qt::WindowFlags flags) : ItemListDlgT(parent, flags)
{
    tviewItemList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tviewItemList->resizeColumnsToContents();
}

void UserListDlg::newItem()
{
    ItemListDlgT::newItem();
    loadedId.clear();
}

void UserListDlg::loadSelectedItem()
{
    ItemListDlgT::loadSelectedItem();
    loadedId = current ? current->getId() : QString();
}

bool UserListDlg::saveItem()
{
    if (!AbstractItemListDlg::saveItem() || !current)
        return false;
    QSqlDatabase& db = mainDatabase();
    User stored(current->getId(), QString(), QString(), QString());
    QString error;
    const bool found = User::loadFromDB(db, stored, error);
    if (!error.isEmpty()) {
        critical(QCoreApplication::translate("QApplication", "Critical error", "Base"), error);
        return false;
    }

    // A user read from the list and deleted on another workstation since is not created again.
    const bool isNew = loadedId.isEmpty() || loadedId != current->getId();
    if (!found && !isNew) {
        warning(staleTitle(StaleRecord::Deleted), SqlTable<User>::deletedText());
        dropFromList(*current);
        return false;
    }

    // The editor's values stay with the window's user until the save has succeeded.
    User user(*current);
    if (user.getPassword().isEmpty()) {
        if (!found) {
            information(QCoreApplication::translate("QApplication", "Information", "Base"),
                        QCoreApplication::translate("QApplication", "Password can not be empty!", "User"));
            return false;
        }
        user.setPassword(stored.getPassword());
        user.setSalt(stored.getSalt());
    } else {
        QString salt;
        try {
            user.setPassword(settings.encodeNewPassword(current->getPassword(), salt));
        } catch (std::invalid_argument* e) {
            std::unique_ptr<std::invalid_argument> owned(e);
            warning(QCoreApplication::translate("QApplication", "Warning", "Base"), passwordErrorText(*e));
            return false;
        }
        user.setSalt(salt);
    }

    const QString stamp = currentUserId.value();
    const bool saved = isNew ? user.saveNewToDB(db, stamp, error) : user.saveToDB(db, stamp, error);
    if (!saved) {
        // A user changed elsewhere meanwhile is shown as stored, to be edited again: a password
        // typed here is not kept for a second save the user might not notice it is missing from.
        takeStoredOver(error, false);
        return false;
    }
    *current = user;
    loadedId = user.getId();
    model->storeItem(*current);
    return true;
}

} // namespace TB
