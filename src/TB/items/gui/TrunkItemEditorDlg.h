#pragma once

#include "ui_TrunkItemEditorDlg.h"

#include "TB/foundation/gui/GuardedWindow.h"
#include "TB/items/Trunk.h"
#include "TB/numbers/TypedNumber.h"

#include <QLocale>
#include <QMap>
#include <QMdiSubWindow>
#include <QModelIndex>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <memory>

class QHBoxLayout;
class QMdiArea;
class QSqlQuery;

namespace TB {

class AbstractItemListDlg;
class DBConnection;
class Group;
class GroupList;
class GroupTypeList;
class Partner;
class PartnerList;
class TrunkPropertyValueListEditorDelegate;
class TrunkPropertyValueListTableModel;
class TrunkSearchWidget;
class VatList;

// The item master's window: one article at a time, found by its storage code or on the search
// tab, edited, saved and deleted; its supplier, producer, group, group type and VAT rate come
// from combo boxes and from their list windows opened as pickers. It is also the article
// picker of the document lines: with Select enabled, Select hands the article over through
// itemSelect and closes the window. Fields the user leaves alone keep their stored values.
class TrunkItemEditorDlg : public QMdiSubWindow, public Ui_TrunkItemEditorDlg, public GuardedWindow
{
    Q_OBJECT

public:
    TrunkItemEditorDlg(DBConnection* connection, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TrunkItemEditorDlg() override;

    // The workspace of the main window, set by the opener before the window is shown; pickers
    // open there. Without one (the picker of the document lines) they open inside this window.
    QMdiArea* workspace = nullptr;

    // Opens the window as the picker of a document line: Select enabled, the article of the
    // line's code (when there is one) in the form, and the Search tab showing every article with
    // that one selected. Select hands over the selected row on the Search tab, the form's
    // article on the other.
    void openForPicking(const QString& storageCode);

    const Trunk& currentItem() const { return item; }
    TrunkSearchWidget* searchPanel() const { return searchWidget; }
    // Checks the form and copies it into the current article; false with the first failure's
    // message, the focus on that field.
    bool validate(QString& error);
    // The statement of the ticked search conditions; bindSearchValues binds its values.
    QString buildSearchQuery();
    void bindSearchValues(QSqlQuery& query);

    // The form shows something else than what was filled in or saved, for a user who may save it.
    bool hasUnsavedWork() override;
    bool askToDropUnsavedWork() override;

Q_SIGNALS:
    void itemSelect(TB::Trunk item);

public Q_SLOTS:
    void editingFinishedStorageCode();
    void onClickProducer();
    void onClickSupplier();
    void onCustomerAdded(void* item);
    void onCustomerChanged(void* item);
    void onCustomerDeleted(void* item);
    void onProducerSelected(void* item);
    void onSupplierSelected(void* item);
    void onClickGroup();
    void onGroupIndexChanged(int index);
    void onGroupAdded(void* item);
    void onGroupChanged(void* item);
    void onGroupDeleted(void* item);
    void onGroupSelected(void* item);
    void onClickGroupType();
    void onGroupTypeIndexChanged(int index);
    void onGroupTypeAdded(void* item);
    void onGroupTypeChanged(void* item);
    void onGroupTypeDeleted(void* item);
    void onGroupTypeSelected(void* item);
    void onClickVAT();
    void onVATAdded(void* item);
    void onVATChanged(void* item);
    void onVATDeleted(void* item);
    void onVATSelected(void* item);
    void onBtnSave();
    void onBtnLoad();
    void onBtnClear();
    void onBtnSelect();
    void onBtnDelete();
    void onBtnNew();
    void onRefreshResultTable();
    void showContextMenuPropTable(const QPoint& position);
    void doubleClickOnSearchResultTable(QModelIndex index);
    void onClearPropertyValue();

protected:
    // Closing asks first: the window would otherwise drop changes the user has not saved.
    void closeEvent(QCloseEvent* event) override;

private:
    void initControls();
    // What the number field takes, named with its caption.
    NumberRule numberRule(const QLineEdit* edit) const;
    // A new article starts at the general VAT rate (the first rate when there is none).
    void selectGeneralVatRate();
    // Fills the form from the current article (nothing for one without storage code when
    // skipping is asked).
    void showTrunk(bool skipWithoutStorageCode);
    void resetPropertyValueModel();
    void showImage();
    // Tells why a save was refused; an article changed on another workstation since it was
    // read is shown as stored now, with the user's changes.
    void showRefusedSave(const QString& error);
    void openPartnerList(QComboBox* combo, const Partner& chosen);
    // The supplier and producer boxes follow the partners added, changed and deleted here or on
    // another workstation (their table's change counter), the VAT box the rates.
    void followChange(const QString& table);
    void followVatRates();
    // Hands a list window opened as picker to the workspace (or shows it inside this window);
    // false when an open picker of the same title was brought forward instead.
    bool openPicker(AbstractItemListDlg* window);
    void updateIntermediatedServiceVisibility(const Group& group);
    // Makes the entry of the id current; an id the list no longer holds (its record was
    // deleted) gets an entry showing its number, so that the stored value stays.
    void selectId(QComboBox* combo, int id, bool keepUnknown);
    // Shows a text in a field and remembers it: a field still showing it is left alone.
    void setShownText(QLineEdit* edit, const QString& text);
    bool isUntouched(const QWidget* field, const QString& text) const;
    // Everything the form shows of the article, as one text to compare.
    QString formState() const;
    void markClean() { cleanState = formState(); }
    // Frames the fields a save refused; the next check takes the frames away.
    void markInvalid(const QList<QWidget*>& fields);
    QSqlDatabase database() const;

    DBConnection* connection;
    QMap<QString, QVariant> searchBindValues;
    std::unique_ptr<PartnerList> partners;
    std::unique_ptr<GroupList> groups;
    std::unique_ptr<GroupTypeList> groupTypes;
    std::unique_ptr<VatList> vats;
    Trunk item;
    // The article as it was read or last saved, before the form changed it.
    Trunk readItem;
    std::unique_ptr<TrunkPropertyValueListTableModel> valueModel;
    std::unique_ptr<TrunkPropertyValueListEditorDelegate> valueDelegate;
    QWidget* form;
    TrunkSearchWidget* searchWidget = nullptr;
    QHBoxLayout* searchLayout = nullptr;
    QLocale locale;
    // What the form showed of the numbers and the description when the article was filled in.
    QMap<const QWidget*, QString> shownTexts;
    // What the form showed when the article was filled in or last saved: New asks only when
    // the form shows something else.
    QString cleanState;
    QList<QWidget*> markedFields;
};

} // namespace TB
