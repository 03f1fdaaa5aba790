#pragma once

// The list window and editor dialog of an entity family, written once. A family declares
// its data in a traits struct derived from FamilyTraits and names its classes:
//
//   struct VatFamily : FamilyTraits<VatFamily, Vat, VatList> {
//       using ListModel = VatListTableModel;       // ListTableModelT<VatList>
//       using ItemModel = VatItemTableModel;       // ItemTableModelT<Vat>
//       using Delegate = VatItemEditorDelegate;    // made with (Vat*) when it takes one
//       using EditorDlg = VatItemEditorDlg;        // ItemEditorDlgT<VatFamily>
//       static constexpr const char* context = "Vat";
//       static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Vat", "Vat list");
//       static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Vat", "Vat editor");
//       static constexpr const char* icon = ":/icons/run-configure.png";
//       static bool mayChange() { return currentUser.hasRight(User::RIGHT_DOCUMENTS); }
//   };
//   class VatItemListDlg : public ItemListDlgT<VatFamily> { Q_OBJECT public: using ItemListDlgT::ItemListDlgT; };
//
// The failed-save box is titled "Critical error" in the family's context: mark it with
// QT_TRANSLATE_NOOP(context, "Critical error") next to the family.

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RowStamp.h"
#include "TB/foundation/TableChanges.h"
#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/gui/AbstractItemEditorDlg.h"
#include "TB/listframework/gui/AbstractItemListDlg.h"
#include "TB/listframework/gui/StaleRecord.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace TB {

// The editor dialog of a family: OK is enabled only for users who may change the table.
// The family's editor implements validate on record().
template <typename Family>
class ItemEditorDlgT : public AbstractItemEditorDlg
{
public:
    explicit ItemEditorDlgT(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : AbstractItemEditorDlg(parent, flags)
    {
        setModified(Family::mayChange());
    }

    typename Family::ItemModel* itemModel() const { return dynamic_cast<typename Family::ItemModel*>(tviewItemEditor->model()); }
    // The record being edited, null while no item model is set.
    typename Family::Record* record() const
    {
        auto* model = itemModel();
        return model ? model->record() : nullptr;
    }

protected:
    // False with a message when a text is longer than its column holds.
    bool textsFit(QString& error) const
    {
        auto* model = itemModel();
        return !model || model->textsFit(error);
    }

    // A check of the record: when broken, its message (translated in the editor's context).
    struct Rule
    {
        std::function<bool(const typename Family::Record&)> broken;
        const char* message;
    };
    // True when the record breaks none of the rules, tested in order, and its texts fit their
    // columns; otherwise false with the first message.
    bool passes(const char* context, std::initializer_list<Rule> rules, QString& error) const
    {
        const typename Family::Record* item = record();
        if (!item)
            return false;
        for (const Rule& rule : rules) {
            if (rule.broken(*item)) {
                error = QCoreApplication::translate(context, rule.message);
                return false;
            }
        }
        return textsFit(error);
    }
};

// The list window of a family: owns the list, its model and the current record.
template <typename Family>
class ItemListDlgT : public AbstractItemListDlg
{
public:
    using Record = typename Family::Record;
    using List = typename Family::List;
    using ListModel = typename Family::ListModel;
    // Records of a table that keeps change numbers (see SqlTable::versioned).
    static constexpr bool keepsStamps = std::is_base_of_v<StampedRow, Record>;

    explicit ItemListDlgT(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : AbstractItemListDlg(parent, flags)
    {
        // The model reads the list as it is built.
        model = std::make_unique<ListModel>(&list, &mainDbConnection);
        tviewItemList->setModel(model.get());
        // A reset or a sort may put another record under the remembered row: Edit and Delete
        // must not act on whoever moved into it.
        QObject::connect(model.get(), &QAbstractItemModel::modelReset, this, [this]() { forgetSelectedRow(); });
        QObject::connect(model.get(), &QAbstractItemModel::layoutChanged, this, [this]() { forgetSelectedRow(); });
        tviewItemList->resizeColumnsToContents();
        // A record added or changed is shown whole, not cut or wrapped in the width of the
        // columns the list had before.
        const auto fitColumns = [this]() { tviewItemList->resizeColumnsToContents(); };
        QObject::connect(model.get(), &QAbstractItemModel::rowsInserted, this, fitColumns);
        QObject::connect(model.get(), &QAbstractItemModel::dataChanged, this, fitColumns);
        QObject::connect(model.get(), &QAbstractItemModel::modelReset, this, fitColumns);
        setWindowTitle(QCoreApplication::translate(Family::context, Family::listTitle));
        if (Family::icon)
            setWindowIcon(QIcon(QString::fromLatin1(Family::icon)));
        setEditable(Family::mayChange());
        // What other workstations add, change and delete reaches the list.
        QObject::connect(&TableChanges::instance(), &TableChanges::changed, this, [this](const QString& table) {
            if (followedTables().contains(table))
                followChanges();
        });
    }

    ~ItemListDlgT() override
    {
        tviewItemList->setModel(nullptr);
        model.reset();
        current.reset();
    }

    void selectItem(void* item) override
    {
        if (!item)
            return;
        const int row = model->rowOf(*static_cast<Record*>(item));
        if (row >= 0)
            tviewItemList->selectRow(row);
    }

    void onRefreshList() override
    {
        model->refresh();
        AbstractItemListDlg::onRefreshList();
    }

    void newItem() override { current = std::make_unique<Record>(Family::newRecord()); }

    // Takes the record of the selected row; none when the row lies outside the list.
    void loadSelectedItem() override
    {
        const int row = selectedRow();
        if (row >= 0 && row < list.size())
            current = std::make_unique<Record>(list.at(row));
        else
            current.reset();
    }

    void* currentItem() override { return current.get(); }

    // Edits a copy of the current record; the copy replaces it when the editor is accepted. A
    // stored record is read again first: the editor shows what is stored, not the list's copy.
    bool editItem() override
    {
        if (!AbstractItemListDlg::editItem() || !current)
            return false;
        if constexpr (keepsStamps) {
            if (current->rowStamp().isRead() && !readCurrentAgain())
                return false;
            asRead = std::make_unique<Record>(*current);
        }
        return runEditor();
    }

    // The core refuses what the user may not do; its message is shown as it comes. A record that
    // another workstation changed since it was read is refused too: the list takes the stored
    // record, and the editor opens again on it with the user's changes to the fields they edited.
    // A record deleted meanwhile leaves the list.
    bool saveItem() override
    {
        if (!AbstractItemListDlg::saveItem() || !current)
            return false;
        for (;;) {
            QString error;
            if (Family::save(*current, mainDatabase(), error)) {
                model->storeItem(*current);
                return true;
            }
            if (error.isEmpty())
                error = QCoreApplication::translate("TB::AbstractItemListDlg",
                                                    "The record was not saved: the database changed no row.");
            if constexpr (!keepsStamps) {
                critical(QCoreApplication::translate(Family::context, "Critical error"), error);
                return false;
            } else if (!takeStoredOver(error)) {
                return false;
            }
        }
    }

    bool deleteItem() override
    {
        if (!AbstractItemListDlg::deleteItem() || !current)
            return false;
        QString error;
        if (Family::remove(*current, mainDatabase(), error))
            return true;
        // No row to delete: gone already, which refuses the delete rather than fails it. A use
        // added meanwhile on another workstation refuses it too.
        if (!error.isEmpty() && !deleteRefusal().isEmpty())
            warning(windowTitle(), error);
        else if (error.isEmpty())
            warning(windowTitle(), QCoreApplication::translate("TB::AbstractItemListDlg",
                                                               "The record was not deleted: it is no longer in the database; "
                                                               "another workstation may have deleted it."));
        else
            critical(windowTitle(), error);
        return false;
    }

    QString deleteRefusal() override { return current ? Family::deleteRefusal(*current, mainDatabase()) : QString(); }

    ListModel* listModel() const { return model.get(); }
    const List& items() const { return list; }

protected:
    bool userMayChange() const override { return Family::mayChange(); }

    // The stored record of the key the record holds; false with an empty error text when there
    // is none. A window whose records need more than their row (a partner's currency) adds it in
    // completeRead.
    virtual bool readStored(Record& record, QString& error)
    {
        if constexpr (keepsStamps) {
            if (!Record::table().load(mainDatabase(), record, error))
                return false;
            completeRead(record);
            return true;
        } else {
            error.clear();
            return false;
        }
    }
    virtual void completeRead(Record&) {}
    // The tables whose changes make the window read its list again.
    virtual QStringList followedTables() const
    {
        if constexpr (keepsStamps)
            return {Record::table().name()};
        else
            return {};
    }

    // After a refused save (error says why): a record another workstation changed is taken over
    // as stored, with the fields the user edited, and the editor opens on it again; true when the
    // user saves again. Without editAgain the list shows the stored record for the user to edit
    // anew. A record deleted meanwhile leaves the list.
    bool takeStoredOver(const QString& error, bool editAgain = true)
    {
        StoredRecordView<Record> view;
        view.read = [this](Record& record, QString& e) { return readStored(record, e); };
        view.show = [this](const Record& record) { model->storeItem(record); };
        view.drop = [this](const Record& record) { dropFromList(record); };
        view.complete = [this](Record& record) { completeRead(record); };
        view.edit = [this]() { return runEditor(); };
        return TB::takeStoredOver(current, asRead, view, QCoreApplication::translate(Family::context, "Critical error"), error,
                                  editAgain);
    }

    // Reads the list again after a change elsewhere; the record chosen stays chosen.
    void followChanges()
    {
        const int row = selectedRow();
        const bool chosen = row >= 0 && row < list.size();
        const auto id = chosen ? list.at(row).getId() : decltype(list.at(0).getId())();
        onRefreshList();
        if (!chosen)
            return;
        Record wanted;
        wanted.setId(id);
        const int now = model->rowOf(wanted);
        if (now < 0)
            return;
        tviewItemList->selectRow(now);
        onSelectTableItem(model->index(now, 0));
    }

    // The current record read again, put into its row; a record gone meanwhile leaves the list
    // with a message. False when the record cannot be edited.
    bool readCurrentAgain()
    {
        Record stored = *current;
        QString error;
        if (readStored(stored, error)) {
            current = std::make_unique<Record>(stored);
            model->storeItem(stored);
            return true;
        }
        if (!error.isEmpty()) {
            critical(QCoreApplication::translate(Family::context, "Critical error"), error);
            return false;
        }
        warning(staleTitle(StaleRecord::Deleted), goneFromListText());
        dropFromList(*current);
        return false;
    }

    // A record another workstation deleted leaves the list, and the windows that picked from it
    // hear of it as of a delete.
    void dropFromList(const Record& gone)
    {
        const int row = model->rowOf(gone);
        current = std::make_unique<Record>(gone);
        if (row >= 0)
            model->removeRows(row, 1, QModelIndex());
        forgetSelectedRow();
        emit itemDeleted(current.get());
    }

    // The editor dialog on a copy of the current record; the copy replaces it when accepted.
    bool runEditor()
    {
        Record copy(*current);
        std::unique_ptr<typename Family::ItemModel> itemModel = makeItemModel(&copy);
        if (!itemModel)
            return false;
        std::unique_ptr<typename Family::Delegate> delegate = makeDelegate(&copy);
        typename Family::EditorDlg dialog(nullptr);
        dialog.setWindowTitle(QCoreApplication::translate(Family::context, Family::editorTitle));
        dialog.setModel(itemModel.get());
        dialog.tviewItemEditor->setItemDelegate(delegate.get());
        const QFont font = dialog.tviewItemEditor->font();
        dialog.tviewItemEditor->setColumnWidth(0, 20 * (font.pixelSize() < 1 ? font.pointSize() : font.pixelSize()));
        Family::setUpEditor(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        current = std::make_unique<Record>(copy);
        return true;
    }

    // The item model and the delegate of one edit, made from the record (or, for a delegate,
    // from nothing); a family whose editor needs more (the groups of a group type) overrides
    // them. Without a model there is no edit.
    virtual std::unique_ptr<typename Family::ItemModel> makeItemModel(Record* record)
    {
        if constexpr (std::is_constructible_v<typename Family::ItemModel, Record*>)
            return std::make_unique<typename Family::ItemModel>(record);
        else
            return nullptr;
    }
    virtual std::unique_ptr<typename Family::Delegate> makeDelegate(Record* record)
    {
        if constexpr (std::is_constructible_v<typename Family::Delegate, Record*>)
            return std::make_unique<typename Family::Delegate>(record);
        else if constexpr (std::is_default_constructible_v<typename Family::Delegate>)
            return std::make_unique<typename Family::Delegate>();
        else
            return nullptr;
    }

    List list;
    std::unique_ptr<ListModel> model;
    std::unique_ptr<Record> current;
    // The current record as it was read before the editor changed it.
    std::unique_ptr<Record> asRead;
};

} // namespace TB
