/*
 * Edits one article at a time in an MDI window and finds articles on a search tab. A storage code,
 * typed or taken from a search result, loads the article into item and readItem, and showTrunk
 * puts it into the form while noting the texts shown. Saving runs the other way: validate moves
 * the fields into item only when all of them pass, then a repeatable transaction writes it, and a
 * refusal caused by a change elsewhere merges the user's edits into the newly read article.
 * cleanState holds a text image of the form, against which unsaved work is recognised. List
 * windows opened from the buttons report records back to the slots near the end, and changes of
 * the partner and VAT tables refill their combos.
 */
#include "TB/items/gui/TrunkItemEditorDlg.h"

#include "KM/StringValidator.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/CurrentUserId.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RecordUses.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/gui/OpenFileChooser.h"
#include "TB/foundation/gui/PictureView.h"
#include "TB/items/TrunkPropertyValueListTableModel.h"
#include "TB/items/TrunkSearchQuery.h"
#include "TB/items/gui/ItemCombos.h"
#include "TB/items/gui/TrunkPropertyValueListEditorDelegate.h"
#include "TB/items/gui/TrunkSearchWidget.h"
#include "TB/listframework/Numbers.h"
#include "TB/listframework/gui/StaleRecord.h"
#include "TB/listframework/gui/WorkspaceWindows.h"
#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/Vat.h"
#include "TB/masterdata/gui/GroupWindows.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/numbers/Money.h"
#include "TB/numbers/gui/NumberFields.h"
#include "TB/partners/PartnerList.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/shell/User.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace TB {

namespace {
// Marks a combo entry that only stands for an id the list no longer holds.
constexpr int UnknownIdRole = Qt::UserRole + 1;
constexpr int ResultColumns = TrunkSearchQuery::ColumnCount;

// The order has to follow TrunkSearchQuery::Column, because cells are addressed by those numbers.
// A column added there needs a caption here, or the array ends in a null pointer. The texts are
// only marked here and translated by tr() when the table is filled, so the context named must be
// that of this class.
const char* const resultCaptions[ResultColumns] = {
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Storage code"),  QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Order code"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Name"),          QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Supplier"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Producer"),      QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Group"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Group type"),    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "VAT"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Netto prise"),   QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Total"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Minimal stock"), QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Time"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Unit"),          QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Vtsz/Szj"),
    QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Modified"),      QT_TRANSLATE_NOOP("TB::TrunkItemEditorDlg", "Modified by")};

// A quantity as typed: whole numbers without decimals, others with the digits they have.
QString quantityText(const QLocale& locale, double value)
{
    // Below 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow. So
    // 12.0 gives "12", while 2.5 goes on to the locale and becomes "2,5" in Hungarian. Infinity
    // and NaN fail the first comparison and take the second way too.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(qint64(value));
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}
}

// Members are initialised in the order of their declaration, not of this list: groups has to be
// declared before groupTypes, which takes its pointer. The lists are loaded before the search
// panel is built on them and before initControls fills the combos from them.
TrunkItemEditorDlg::TrunkItemEditorDlg(DBConnection* connection, QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags), connection(connection), partners(std::make_unique<PartnerList>()),
      groups(std::make_unique<GroupList>()), groupTypes(std::make_unique<GroupTypeList>(groups.get())),
      vats(std::make_unique<VatList>()), form(new QWidget), locale(hungarianLocale())
{
    setWidget(form);
    setupUi(form);
    setWindowTitle(form->windowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/icons/items.png")));
    // Typed numbers without group separators; the Hungarian decimal comma.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);

    const QSqlDatabase db = database();
    partners->loadFromDB(db);
    groups->loadFromDB(db);
    groupTypes->loadFromDB(db);
    vats->loadFromDB(db);

    searchLayout = new QHBoxLayout(frameSearch);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(2);
    searchWidget = new TrunkSearchWidget(partners.get(), groups.get(), groupTypes.get(), connection, frameSearch);
    searchLayout->addWidget(searchWidget);

    connect(edStorageCode, &QLineEdit::editingFinished, this, &TrunkItemEditorDlg::editingFinishedStorageCode);
    connect(btnProducer, &QPushButton::released, this, &TrunkItemEditorDlg::onClickProducer);
    connect(btnSupplier, &QPushButton::released, this, &TrunkItemEditorDlg::onClickSupplier);
    connect(btnGroup, &QPushButton::released, this, &TrunkItemEditorDlg::onClickGroup);
    connect(cboGroup, qOverload<int>(&QComboBox::currentIndexChanged), this, &TrunkItemEditorDlg::onGroupIndexChanged);
    connect(btnGroupType, &QPushButton::released, this, &TrunkItemEditorDlg::onClickGroupType);
    connect(cboGroupType, qOverload<int>(&QComboBox::currentIndexChanged), this, &TrunkItemEditorDlg::onGroupTypeIndexChanged);
    connect(btnVat, &QPushButton::released, this, &TrunkItemEditorDlg::onClickVAT);
    connect(btnSave, &QPushButton::released, this, &TrunkItemEditorDlg::onBtnSave);
    connect(btnLoad, &QPushButton::released, this, &TrunkItemEditorDlg::onBtnLoad);
    connect(btnClear, &QPushButton::released, this, &TrunkItemEditorDlg::onBtnClear);
    connect(btnSelect, &QPushButton::clicked, this, &TrunkItemEditorDlg::onBtnSelect);
    connect(btnDelete, &QPushButton::clicked, this, &TrunkItemEditorDlg::onBtnDelete);
    connect(btnNew, &QPushButton::clicked, this, &TrunkItemEditorDlg::onBtnNew);
    connect(btnClose, &QPushButton::clicked, this, &QMdiSubWindow::close);
    connect(searchWidget, &SearchWidget::refreshResultTable, this, &TrunkItemEditorDlg::onRefreshResultTable);
    connect(searchWidget->twResult, &QTableWidget::doubleClicked, this, &TrunkItemEditorDlg::doubleClickOnSearchResultTable);
    connect(tvProperties, &QWidget::customContextMenuRequested, this, &TrunkItemEditorDlg::showContextMenuPropTable);
    connect(actionClearPropertyValue, &QAction::triggered, this, &TrunkItemEditorDlg::onClearPropertyValue);
    searchWidget->twResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    searchWidget->twResult->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this policy the table does not emit customContextMenuRequested, and the menu for
    // clearing a value would not open.
    tvProperties->setContextMenuPolicy(Qt::CustomContextMenu);
    prepareRefusalLine(tvProperties);

    // Runs after the connections are made, so that filling cboGroup already loads the types of the
    // group that becomes current.
    initControls();
    // The sender is a shared instance; with this window as the receiver Qt ends the connection
    // when the window is destroyed.
    connect(&TableChanges::instance(), &TableChanges::changed, this, &TrunkItemEditorDlg::followChange);
    const bool mayChange = currentUser.hasRight(User::RIGHT_MAINTENANCE);
    btnNew->setEnabled(mayChange);
    btnSave->setEnabled(mayChange);
    btnDelete->setEnabled(mayChange);
    cboMediatedService->hide();
    // What a save requires is marked before the user meets a refusal.
    for (QLabel* caption : {lblStorageCode, lblOrderCode, lblName, lblSupplier, lblProducer, lblGroup, lblGroupType, lblVAT,
                            lblUnit, lblCustomsCode})
        caption->setText(caption->text() + QStringLiteral(" *"));
    // The mark set inside showTrunk is out of date by now, because initControls chose the general
    // VAT rate after it.
    markClean();
}

TrunkItemEditorDlg::~TrunkItemEditorDlg()
{
    // The model and the delegate belong to members of this class, which are destroyed after this
    // body; the view lets go of them before anything is torn down.
    tvProperties->setModel(nullptr);
    tvProperties->setItemDelegate(nullptr);
    // Taking the form out leaves it without an owner, so it has to be deleted explicitly below.
    setWidget(nullptr);
    // The form's widgets (the search panel with them) go before the lists they read.
    delete form;
}

// Returned by value, since copies of a QSqlDatabase share one connection. Without a connection the
// result is an invalid database, on which queries fail with an error instead of a null pointer
// being followed.
QSqlDatabase TrunkItemEditorDlg::database() const
{
    QSqlDatabase* db = connection ? connection->database() : nullptr;
    return db ? *db : QSqlDatabase();
}

void TrunkItemEditorDlg::initControls()
{
    // Only types 1 and 0 get into the two partner combos; onCustomerAdded keeps to the same rule
    // by leaving out type 2. The filter stays on the list, so the refills in followChange offer
    // the same kinds of partner.
    partners->clearFilter();
    partners->addFilter(1);
    partners->addFilter(0);
    fillPartnerCombo(partners.get(), cboProducer, true);
    fillPartnerCombo(partners.get(), cboSupplier, true);
    fillGroupCombo(groups.get(), cboGroup, true);
    fillVatCombo(vats.get(), cboVAT, true);
    // A line edit does not own its validator, so one shared object can serve several fields.
    edStorageCode->setValidator(&KM::sharedUpperCaseValidator);
    edOrderCode->setValidator(&KM::sharedUpperCaseValidator);
    // No control character (a pasted NUL or line break); the lengths are checked at the save,
    // naming the field.
    for (QLineEdit* edit : {edName, edUnit, edCustomsCode})
        edit->setValidator(&KM::sharedTextValidator);
    // What cannot be read or kept is refused as it is typed, the field saying why.
    for (QLineEdit* edit : {edNetPrice, edTotal, edAcquisitionTime, edMinimumStock})
        setNumberRule(edit, numberRule(edit));
    // item is still empty here. Showing it sets up the property table, the picture and the
    // remembered texts; with true the call would return at once, as there is no storage code.
    showTrunk(false);
    // Comes after showTrunk, which selects the rate of the empty article and would override this
    // choice.
    selectGeneralVatRate();
}

// The limits of the number fields are kept in this one place. The check while typing, the texts of
// the prices and the check at the save all ask here, so they agree on what is allowed.
NumberRule TrunkItemEditorDlg::numberRule(const QLineEdit* edit) const
{
    if (edit == edNetPrice)
        return NumberRules::itemPrice().named(lblNetPrice->text());
    if (edit == edTotal)
        return NumberRules::itemPrice().named(lblTotal->text());
    if (edit == edAcquisitionTime)
        return NumberRules::whole(0, 365).named(lblAcquisitionTime->text());
    // The last case is not tested for: a further number field would get the limits and the name of
    // the minimum stock until it has a branch of its own.
    return NumberRules::whole(0, 9999999).named(lblMinimumStock->text());
}

// Falls back to the first entry when the general rate is not among those offered; an empty combo
// is left alone.
void TrunkItemEditorDlg::selectGeneralVatRate()
{
    const int index = cboVAT->findData(vats->generalRateId());
    if (index >= 0)
        cboVAT->setCurrentIndex(index);
    else if (cboVAT->count() > 0)
        cboVAT->setCurrentIndex(0);
}

// Selects the entry that carries the id. With keepUnknown, an id the list no longer holds gets an
// entry showing its number, so that a later save writes the same id again instead of another one.
void TrunkItemEditorDlg::selectId(QComboBox* combo, int id, bool keepUnknown)
{
    // Number entries left by an earlier call go first. Counting down keeps the indexes still to be
    // visited valid while entries are removed.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, UnknownIdRole).toBool())
            combo->removeItem(i);
    int index = combo->findData(id);
    // A deleted partner 57 gives an entry "57" with 57 as its data. An id of 0 or below counts as
    // none: index stays -1 and the combo ends up with nothing chosen.
    if (index < 0 && keepUnknown && id > 0) {
        combo->addItem(QString::number(id), id);
        index = combo->count() - 1;
        combo->setItemData(index, true, UnknownIdRole);
    }
    combo->setCurrentIndex(index);
}

// Fills a field and remembers the result, which isUntouched later compares with the field to tell
// loaded text from edited text.
void TrunkItemEditorDlg::setShownText(QLineEdit* edit, const QString& text)
{
    // As the field shows it: a validator may have changed it (the codes show in upper case).
    edit->setText(text);
    shownTexts.insert(edit, edit->text());
}

// A field that was not filled through showTrunk or a save counts as touched. Text that was changed
// and then typed back as it was counts as untouched again.
bool TrunkItemEditorDlg::isUntouched(const QWidget* field, const QString& text) const
{
    const auto shown = shownTexts.constFind(field);
    return shown != shownTexts.cend() && shown.value() == text;
}

// Fills the whole form from item and marks it clean. The order matters for the combos: choosing a
// group refills the group types, so the group has to come before the type. With
// skipWithoutStorageCode an article without a code leaves the form as it stands.
void TrunkItemEditorDlg::showTrunk(bool skipWithoutStorageCode)
{
    if (skipWithoutStorageCode && item.getId().trimmed().isEmpty())
        return;
    shownTexts.clear();
    setShownText(edStorageCode, item.getId());
    setShownText(edOrderCode, item.orderCode());
    setShownText(edName, item.getName());
    selectId(cboSupplier, item.supplier(), true);
    selectId(cboProducer, item.producer(), true);

    GroupType type(item.groupType(), QString(), -1, QString());
    // An article carries only its group type; the group is found through that type. If the type is
    // gone from the list, the group combo keeps the choice it had.
    if (groupTypes->findById(type)) {
        {
            // Blocked so that onGroupIndexChanged runs exactly once, by the call below. It also
            // runs when the group was already current, a case in which the combo would send no
            // signal.
            const QSignalBlocker quiet(cboGroup);
            selectId(cboGroup, type.groupId(), true);
        }
        onGroupIndexChanged(cboGroup->currentIndex());
    }
    selectId(cboGroupType, item.groupType(), true);
    // Without a usable type id nothing is selected yet, and the first type of the group is
    // offered.
    if (cboGroupType->currentIndex() < 0 && cboGroupType->count() > 0)
        cboGroupType->setCurrentIndex(0);
    selectId(cboVAT, item.vatRate(), true);

    // Prices with every decimal they carry: 0,123456789 is not shown as 0,12.
    setShownText(edNetPrice, typedNumberText(item.purchasePrice(), numberRule(edNetPrice)));
    setShownText(edTotal, typedNumberText(item.salesPrice(), numberRule(edTotal)));
    setShownText(edAcquisitionTime, QString::number(item.procurementDays()));
    setShownText(edUnit, item.unit());
    // The placeholder belongs to a new article, see onBtnNew, and must not show through an empty
    // unit of another one.
    edUnit->setPlaceholderText(QString());
    setShownText(edMinimumStock, quantityText(locale, item.minimumStock()));
    setShownText(edCustomsCode, item.statisticalCode());
    edDescription->setPlainText(item.description());
    shownTexts.insert(edDescription, edDescription->toPlainText());
    cboMediatedService->setChecked(item.isIntermediatedService());

    resetPropertyValueModel();
    showImage();
    // With a single partner to choose from, that one is selected. The entry selectId may have
    // added for an unknown id is counted as well.
    if (cboSupplier->count() == 1)
        cboSupplier->setCurrentIndex(0);
    if (cboProducer->count() == 1)
        cboProducer->setCurrentIndex(0);
    // Frames from an earlier refused save belong to the contents just replaced.
    markInvalid({});
    // Comes last, since the clean state takes in all that was filled in above.
    markClean();
}

// Builds the model and the delegate anew over the property values of item. The view is detached
// first, because both old objects are destroyed on the way and a view still pointing to them would
// use freed memory.
void TrunkItemEditorDlg::resetPropertyValueModel()
{
    tvProperties->setModel(nullptr);
    tvProperties->setItemDelegate(nullptr);
    valueDelegate.reset();
    valueModel = std::make_unique<TrunkPropertyValueListTableModel>(&item.propertyValues(), connection);
    valueDelegate = std::make_unique<TrunkPropertyValueListEditorDelegate>(&item.propertyValues());
    tvProperties->setModel(valueModel.get());
    tvProperties->setItemDelegate(valueDelegate.get());
    // A value typed that is no number is said under the table while it stands.
    showRefusal(tvProperties, QString(), Tint::None);
    // The connection ends with its delegate, so it has to be made again for each new one.
    connect(valueDelegate.get(), &TrunkPropertyValueListEditorDelegate::refusalsChanged, this,
            [this] { showRefusal(tvProperties, valueDelegate ? valueDelegate->refusal() : QString(), Tint::None); });
}

void TrunkItemEditorDlg::showImage() { showPicture(item.image(), gvImage); }

// Has three outcomes. An article that is found replaces item and the form, an error is reported,
// and a code that is merely unknown starts a new article. Double-clicking a result, Select and
// openForPicking come through here too, after putting the code into the field.
void TrunkItemEditorDlg::editingFinishedStorageCode()
{
    const QString code = edStorageCode->text().trimmed();
    Trunk loaded;
    QString error;
    // Read into a separate object, so that a failed read leaves item and the form as they were.
    if (loaded.loadFromDB(code, database(), error, true)) {
        item = loaded;
        // Kept as the state that was read; showRefusedSave needs it to tell the user's changes
        // from those made elsewhere.
        readItem = loaded;
        showTrunk(true);
        // Filled in with the article, not typed: closing does not ask about it.
        if (edOrderCode->text().trimmed().isEmpty()) {
            edOrderCode->setText(edStorageCode->text());
            markClean();
        }
        return;
    }
    // False together with an empty error means only that no article has this code.
    if (!error.isEmpty()) {
        critical(tr("Error"), error);
        return;
    }
    // A code without an article starts a new one with what the form shows.
    if (!code.isEmpty() && edOrderCode->text().trimmed().isEmpty()) {
        edOrderCode->setText(edStorageCode->text());
        item.setId(code);
    }
}

// Works on a copy of item and replaces item at the very end, only when no check failed. A refused
// save therefore leaves the article as it was before the button was pressed.
bool TrunkItemEditorDlg::validate(QString& error)
{
    // Every field is checked at once: the user sees all that is missing in one message, the
    // fields framed, the first of them focused.
    QStringList problems;
    QList<QWidget*> failed;
    const auto fail = [&](QWidget* field, const QString& message) {
        problems << message;
        failed << field;
    };
    // A text the user left alone keeps the stored value exactly; a changed one is trimmed.
    const auto text = [this](QLineEdit* edit, const QString& stored) {
        return isUntouched(edit, edit->text()) ? stored : edit->text().trimmed();
    };
    const auto fits = [&](QLineEdit* edit, QLabel* label, const QString& value, int length) {
        if (value.size() <= length)
            return true;
        // The constructor added " *" to the captions of required fields. The message names the
        // field without it: "Name *" becomes "Name".
        QString caption = label->text();
        if (caption.endsWith(QStringLiteral(" *")))
            caption.chop(2);
        // The sentence is looked up in the context of AbstractItemEditorDlg; tr() would search
        // that of this class.
        fail(edit, QCoreApplication::translate("TB::AbstractItemEditorDlg", "%1 can be at most %2 characters long!")
                       .arg(caption)
                       .arg(length));
        return false;
    };
    // An empty field gets only its own message, and the length is tested just for a text that is
    // there. A text of blanks alone counts as empty.
    const auto required = [&](QLineEdit* edit, QLabel* label, const QString& value, int length, const QString& empty) {
        if (value.trimmed().isEmpty()) {
            fail(edit, empty);
            return false;
        }
        return fits(edit, label, value, length);
    };
    // The limits come from the table definition by column name, so they are not repeated here as
    // numbers.
    const auto width = [](const char* column) { return Trunk::table(false).editorWidth(QLatin1String(column)); };
    const auto chosen = [&](QComboBox* combo, const QString& message) {
        if (combo->currentIndex() >= 0)
            return true;
        fail(combo, message);
        return false;
    };

    // Starting from item carries over what does not come from the fields: the picture and the
    // property values are changed in item directly.
    Trunk checked(item);
    const QString storageCode = text(edStorageCode, item.getId());
    if (required(edStorageCode, lblStorageCode, storageCode, width("FRAKTKOD"), tr("Storage code can not be empty!")))
        checked.setId(storageCode);
    const QString orderCode = text(edOrderCode, item.orderCode());
    if (required(edOrderCode, lblOrderCode, orderCode, width("FRENDKOD"), tr("Order code can not be empty!")))
        checked.setOrderCode(orderCode);
    const QString name = text(edName, item.getName());
    if (required(edName, lblName, name, width("FNEV"), tr("Name can not be empty!")))
        checked.setName(name);
    if (chosen(cboSupplier, tr("Please, select from Supplier list!")))
        checked.setSupplier(cboSupplier->currentData().toInt());
    if (chosen(cboProducer, tr("Please, select from Producer list!")))
        checked.setProducer(cboProducer->currentData().toInt());
    // The group is demanded but not stored, since the article refers to its group type only.
    chosen(cboGroup, tr("Please, select from Group list!"));
    if (chosen(cboGroupType, tr("Please, select from Group type list!")))
        checked.setGroupType(cboGroupType->currentData().toInt());
    if (chosen(cboVAT, tr("Please, select from VAT list!")))
        checked.setVatRate(cboVAT->currentData().toInt());

    // Numbers the user left alone keep every digit they had; typed ones are kept as typed, with a
    // decimal comma or point, or refused saying why.
    const auto number = [&](QLineEdit* edit, auto store) {
        if (isUntouched(edit, edit->text()))
            return;
        const TypedNumber typed = readTypedNumber(edit->text(), numberRule(edit), true);
        if (typed.isNumber())
            store(typed.value);
        else
            fail(edit, typed.refusal);
    };
    number(edNetPrice, [&](double price) { checked.setPurchasePrice(price); });
    number(edTotal, [&](double price) { checked.setSalesPrice(price); });
    // The rule lets through whole numbers from 0 to 365 only, so the cast to int loses nothing.
    number(edAcquisitionTime, [&](double days) { checked.setProcurementDays(int(days)); });
    // For a new article the field is empty and untouched. text() then returns the stored "DB", and
    // the test for an empty unit passes although nothing was typed.
    const QString unit = text(edUnit, item.unit());
    if (required(edUnit, lblUnit, unit, width("FEGYSEG"), tr("Unit can not be empty!")))
        checked.setUnit(unit);
    number(edMinimumStock, [&](double quantity) { checked.setMinimumStock(quantity); });
    const QString customsCode = text(edCustomsCode, item.statisticalCode());
    if (required(edCustomsCode, lblCustomsCode, customsCode, width("FITJ"), tr("Customs Code can not be empty!")))
        checked.setStatisticalCode(customsCode);
    // A description left alone is not measured, so a stored one longer than the limit does not
    // block saving the other fields.
    if (!isUntouched(edDescription, edDescription->toPlainText())) {
        const QString description = edDescription->toPlainText().trimmed();
        if (description.size() > width("FLEIRAS"))
            fail(edDescription, tr("The description is too long (max. %1)!").arg(width("FLEIRAS")));
        else
            checked.setDescription(description);
    }
    checked.setIntermediatedService(cboMediatedService->isChecked());
    // Accepted property values are already in item; what remains to report is an entry the
    // delegate refused.
    if (valueDelegate && !valueDelegate->refusal().isEmpty())
        fail(tvProperties, valueDelegate->refusal());

    // Called with an empty list as well, which takes away the frames of the attempt before.
    markInvalid(failed);
    if (!failed.isEmpty()) {
        error = problems.join(QLatin1Char('\n'));
        failed.first()->setFocus();
        return false;
    }
    item = checked;
    return true;
}

// A field that fails again loses its frame in the first loop and gets it back in the second.
// setStyleSheet replaces the whole sheet, so a style of its own on one of these fields would be
// lost here.
void TrunkItemEditorDlg::markInvalid(const QList<QWidget*>& fields)
{
    for (QWidget* field : std::as_const(markedFields))
        field->setStyleSheet(QString());
    markedFields = fields;
    for (QWidget* field : fields)
        field->setStyleSheet(QStringLiteral("border: 1px solid #c00000;"));
}

// Puts what the user can change into one text, to be compared with cleanState. A new input has to
// be added here, or its changes are dropped on closing without a question.
QString TrunkItemEditorDlg::formState() const
{
    QStringList parts;
    for (const QLineEdit* edit :
         {edStorageCode, edOrderCode, edName, edNetPrice, edTotal, edAcquisitionTime, edUnit, edMinimumStock, edCustomsCode})
        parts << edit->text();
    // The ids are taken, not the names, so a partner or rate renamed elsewhere does not make the
    // form look changed.
    for (const QComboBox* combo : {cboSupplier, cboProducer, cboGroup, cboGroupType, cboVAT})
        parts << combo->currentData().toString();
    parts << edDescription->toPlainText() << QString::number(cboMediatedService->isChecked());
    // The hash serves as a short fingerprint of the picture, only to notice that it was replaced
    // or cleared.
    parts << QString::fromLatin1(QCryptographicHash::hash(item.image(), QCryptographicHash::Sha1).toHex());
    for (const TrunkPropertyValue& value : item.propertyValues().entries())
        parts << value.value().toString();
    // The separator is a control character. It keeps "ab" and "c" apart from "a" and "bc", which
    // would otherwise join to the same text.
    return parts.join(QChar(0x1f));
}

// Whoever lacks the maintenance right cannot save, so nothing in the form counts as unsaved work
// for them.
bool TrunkItemEditorDlg::hasUnsavedWork() { return currentUser.hasRight(User::RIGHT_MAINTENANCE) && formState() != cleanState; }

bool TrunkItemEditorDlg::askToDropUnsavedWork()
{
    return askYesNo(tr("You have unsaved changes!"),
                    tr("You have not saved the modifications of the trunk item.\nClose the window and discard them?"),
                    Button::No);
}

// An ignored event keeps the window open. The close() calls of the Close button and of onBtnSelect
// arrive here as well.
void TrunkItemEditorDlg::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// Takes the fields over through validate, writes the article, and on success makes the saved state
// the new starting point for readItem, shownTexts and cleanState.
void TrunkItemEditorDlg::onBtnSave()
{
    QString error;
    if (!validate(error)) {
        warning(tr("Invalid field"), error);
        return;
    }
    // The article and its values in one transaction, run again when another workstation was
    // writing the items' change counter at the same moment.
    const Trunk edited = item;
    const RetryOutcome outcome = runRetriedTransaction(
        database(), defaultRetryLimitMs,
        [&](QString& attemptError) {
            // Each attempt starts from the article as it was validated, whatever a rolled back
            // attempt left in item.
            item = edited;
            QSqlError failure;
            // attemptOfWrite gets the database's own error besides the result, to tell a collision
            // worth repeating from another failure.
            return attemptOfWrite(database(), item.saveToDB(database(), currentUserId.value(), attemptError, &failure), failure);
        },
        error);
    // The boxes come after the transaction has ended.
    if (outcome.last != AttemptResult::Done) {
        item = edited;
        // Still collided at the end means that the time for repeating ran out, so the user is told
        // to try again.
        if (outcome.last == AttemptResult::Collided)
            error = QCoreApplication::translate("TB::RetriedTransaction",
                                                "Another workstation kept writing the same data; nothing was saved. Try again.");
        // A failure without a text of its own still has to say something, so the article is named.
        showRefusedSave(error.trimmed().isEmpty() ? tr("The item %1 could not be saved.").arg(item.getId()) : error);
        return;
    }
    item.markStored();
    // From here on the saved article is the one that later edits are compared with.
    readItem = item;
    // The unit offered to a new item is no longer offered: the field shows the stored one.
    if (edUnit->text().isEmpty())
        edUnit->setText(item.unit());
    edUnit->setPlaceholderText(QString());
    markClean();
    // The texts just saved count as untouched from now on, and the next save keeps the values in
    // item for them.
    for (QLineEdit* edit :
         {edStorageCode, edOrderCode, edName, edNetPrice, edTotal, edAcquisitionTime, edUnit, edMinimumStock, edCustomsCode})
        shownTexts.insert(edit, edit->text());
    shownTexts.insert(edDescription, edDescription->toPlainText());
    information(tr("Information"), tr("Saved successfully"));
}

// Reads the article again to learn why the save failed. It may be gone, unchanged, in which case
// the error of the save itself is shown, or changed elsewhere, in which case both versions are
// merged.
void TrunkItemEditorDlg::showRefusedSave(const QString& error)
{
    Trunk stored;
    QString readError;
    // The reading is handed over as a function. The picture is fetched again only when item has
    // its own loaded.
    const StaleRecord stale = staleRecord(
        item, stored,
        [this](Trunk& article, QString& e) { return article.loadFromDB(article.getId(), database(), e, item.hasImageLoaded()); },
        readError);
    // A change elsewhere refuses the save (a warning); anything else failed it.
    if (stale == StaleRecord::Deleted) {
        // item and the form stay as they are, so what the user typed is not lost with the deleted
        // record.
        warning(staleTitle(stale), error);
        return;
    }
    if (stale == StaleRecord::No) {
        critical(tr("Error"), error);
        return;
    }
    // Changed on another workstation since it was read: the form shows the stored article with
    // what the user changed, to be checked and saved again.
    warning(staleTitle(stale), error + QStringLiteral("\n\n") +
                                   tr("The window shows the item as it is stored now, with your changes to the fields you "
                                      "edited: check them and save again."));
    const Trunk edited = item;
    // Three states meet here: readItem as it was read, edited as the user left it, and stored as
    // it is now. What differs between the first two is the user's change and goes into the third.
    // A name changed here and a price changed elsewhere both survive.
    stored.takeEdits(readItem, edited);
    readItem = stored;
    item = stored;
    // showTrunk marks the form clean, which the emptied cleanState below takes back: formState()
    // contains separators, so it is not equal to an empty text.
    showTrunk(false);
    // What the form shows is not saved yet.
    cleanState.clear();
}

// Deletes the article held in item, not the code that may stand in the field without having been
// loaded.
void TrunkItemEditorDlg::onBtnDelete()
{
    const QString code = item.getId();
    if (code.trimmed().isEmpty())
        return;
    // An article still in use is refused before the question.
    const RecordUses& uses = RecordUses::of(RecordUses::Item);
    const QString refusal = uses.whyNotDeleted(database(), code);
    if (!refusal.isEmpty()) {
        warning(tr("Delete"), refusal);
        return;
    }
    if (!askYesNo(tr("Delete"), tr("Do you really want to delete %1 (%2)?").arg(code, item.getName()), Button::No))
        return;
    // Run again when it met a save of an item holding the article at the same moment (Firebird).
    QString error;
    const RetryOutcome outcome = runRetriedTransaction(
        database(), defaultRetryLimitMs,
        [&](QString& attemptError) {
            QSqlError failure;
            return attemptOfWrite(database(), item.deleteFromDB(database(), attemptError, &failure), failure);
        },
        error);
    const bool deleted = outcome.last == AttemptResult::Done;
    // A collision gets a text and so does not fall into the branch for a missing row. The uses are
    // asked about a second time, because another record may have begun to refer to the article
    // after the first check; that is a refusal, not an error.
    if (!deleted) {
        if (outcome.last == AttemptResult::Collided)
            error = QCoreApplication::translate("TB::RetriedTransaction",
                                                "Another workstation kept writing the same data; nothing was saved. Try again.");
        // No row to delete: gone already, perhaps deleted elsewhere; that refuses the delete.
        if (error.trimmed().isEmpty())
            warning(tr("Warning"), tr("This code not exists in the database: %1").arg(code));
        else if (!uses.whyNotDeleted(database(), code).isEmpty())
            warning(tr("Delete"), error);
        else
            critical(tr("Error"), error);
        return;
    }
    information(tr("Information"), tr("Deleted successfully"));
}

void TrunkItemEditorDlg::onBtnNew()
{
    // Only a form that shows something else than what was filled in or saved has changes.
    if (formState() != cleanState &&
        !askYesNo(tr("You have unsaved changes!"),
                  tr("You have not saved the modifications of the trunk item.\nDo you want to continue?"), Button::No))
        return;
    item = Trunk();
    item.setUnit(QStringLiteral("DB"));
    // The default unit is in both copies, so it does not pass for a change made by the user.
    readItem = item;
    showTrunk(false);
    // The usual unit is offered, not typed into the field: a unit typed there replaces it
    // instead of being added to it, and a field left empty keeps it.
    setShownText(edUnit, QString());
    edUnit->setPlaceholderText(item.unit());
    selectGeneralVatRate();
    // Needed although showTrunk has marked the form already: the unit and the VAT rate were
    // changed after that.
    markClean();
    edStorageCode->setFocus();
}

// Turns the window into a picker. It enables Select, loads the article the caller already has,
// lists all articles, and marks the row of the loaded one so that the user starts from it.
void TrunkItemEditorDlg::openForPicking(const QString& storageCode)
{
    btnSelect->setEnabled(true);
    edStorageCode->setText(storageCode);
    if (!storageCode.trimmed().isEmpty())
        editingFinishedStorageCode();
    twMain->setCurrentWidget(tabSearch);
    // As Refresh without a condition: every article.
    searchWidget->onClickRefresh();
    QTableWidget* results = searchWidget->twResult;
    // Empty when no article was loaded; the loop then ends before its first row and nothing is
    // marked.
    const QString code = item.getId().trimmed();
    for (int row = 0; !code.isEmpty() && row < results->rowCount(); ++row) {
        if (results->item(row, TrunkSearchQuery::StorageCode)->text() == code) {
            results->selectRow(row);
            results->scrollToItem(results->item(row, TrunkSearchQuery::StorageCode));
            break;
        }
    }
    // With the focus on the table, the arrow keys move through the articles at once.
    results->setFocus();
}

void TrunkItemEditorDlg::onBtnSelect()
{
    // What the picker shows is what it hands over: on the Search tab the selected result only.
    const bool onResults = twMain->currentWidget() == tabSearch;
    const QModelIndexList selected = searchWidget->twResult->selectionModel()->selectedIndexes();
    // On the Search tab the selected row is loaded in any case, on another tab only while the form
    // holds no article. onResults was read beforehand, because loading a row switches to the first
    // tab.
    if (!selected.isEmpty() && (onResults || item.getId().isEmpty()))
        doubleClickOnSearchResultTable(selected.first());
    // An empty article would empty the line it was picked for.
    if (item.getId().trimmed().isEmpty() || (onResults && selected.isEmpty())) {
        information(tr("Select"), tr("Choose an article first: type its storage code, or double-click it among the results "
                                     "of the Search tab."));
        return;
    }
    // Sent before closing, since closing may destroy the window and item with it.
    emit itemSelect(item);
    close();
}

// Takes the same way as a typed code. sibling() reaches the storage code whichever column was
// clicked, and it reads the shown row, so it also fits after the user has sorted the table.
void TrunkItemEditorDlg::doubleClickOnSearchResultTable(QModelIndex index)
{
    if (!index.isValid())
        return;
    edStorageCode->setText(index.sibling(index.row(), TrunkSearchQuery::StorageCode).data(Qt::DisplayRole).toString());
    editingFinishedStorageCode();
    twMain->setCurrentIndex(0);
}

void TrunkItemEditorDlg::onBtnLoad()
{
    const QString fileName = askOpenFileName(this, tr("Open Image"), tr("Image Files (*.png *.jpg *.bmp)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        warning(tr("Error"), tr("The file %1 could not be read:\n%2").arg(fileName, file.errorString()));
        return;
    }
    // The picture goes straight into item without passing validate. It reaches the database with
    // the next save, and until then formState notices it by its hash.
    if (!item.loadImage(&file)) {
        warning(tr("Error"), tr("The file %1 is not a picture that can be shown; the picture was not changed.").arg(fileName));
        return;
    }
    showImage();
}

void TrunkItemEditorDlg::onBtnClear()
{
    // An empty array means no picture. As with loading, only the next save stores the change.
    item.setImage(QByteArray());
    showImage();
}

void TrunkItemEditorDlg::showContextMenuPropTable(const QPoint& position)
{
    if (!tvProperties->indexAt(position).isValid())
        return;
    // Only the height is kept, which is enough to find the row again when the action is triggered.
    actionClearPropertyValue->setData(position.y());
    QMenu menu(this);
    menu.addAction(actionClearPropertyValue);
    // For a scroll area the position counts from the viewport. Mapped from the table itself, the
    // menu would be off by the size of the headers.
    menu.exec(tvProperties->viewport()->mapToGlobal(position));
}

void TrunkItemEditorDlg::onClearPropertyValue()
{
    // The point lies in the middle of the first column at the remembered height: with a column 200
    // wide, x is 100. The cell addressed thus does not depend on which column was clicked.
    const QModelIndex index =
        tvProperties->indexAt(QPoint(tvProperties->columnWidth(0) / 2, actionClearPropertyValue->data().toInt()));
    // An invalid variant is what clears the value; the model writes it into item.
    if (index.isValid() && tvProperties->model())
        tvProperties->model()->setData(index, QVariant(), Qt::EditRole);
}

// Pickers

bool TrunkItemEditorDlg::openPicker(AbstractItemListDlg* window) { return openAsPicker(workspace, this, window); }

// The picker buttons share these steps: read the list anew, open its window, select the present
// choice there and only then connect the reports.
void TrunkItemEditorDlg::onClickVAT()
{
    vats->loadFromDB(database());
    auto* window = new VatItemListDlg(this, workspace ? Qt::SubWindow : Qt::WindowFlags());
    // When the window could not be opened as a picker, it is not touched any further.
    if (!openPicker(window))
        return;
    // Only the id matters for the search; findById fills in the rest when it finds the rate.
    Vat chosen(cboVAT->currentData().toInt(), QString(), 0, 0.0);
    if (vats->findById(chosen))
        window->selectItem(&chosen);
    // The slots receive the record as void* and cast it without a check. The window must therefore
    // be one that reports the type its slots expect, here Vat.
    window->reportTo(this, &TrunkItemEditorDlg::onVATAdded, &TrunkItemEditorDlg::onVATChanged, &TrunkItemEditorDlg::onVATDeleted,
                     &TrunkItemEditorDlg::onVATSelected);
}

void TrunkItemEditorDlg::onClickGroup()
{
    // Groups are read before the group types, which were built on a pointer to the groups.
    groups->loadFromDB(database());
    groupTypes->loadFromDB(database());
    auto* window = new GroupItemListDlg(this, workspace ? Qt::SubWindow : Qt::WindowFlags());
    if (!openPicker(window))
        return;
    Group chosen(cboGroup->currentData().toInt(), QString(), QString(), 0);
    if (groups->findById(chosen))
        window->selectItem(&chosen);
    window->reportTo(this, &TrunkItemEditorDlg::onGroupAdded, &TrunkItemEditorDlg::onGroupChanged,
                     &TrunkItemEditorDlg::onGroupDeleted, &TrunkItemEditorDlg::onGroupSelected);
}

void TrunkItemEditorDlg::onClickGroupType()
{
    groups->loadFromDB(database());
    groupTypes->loadFromDB(database());
    auto* window = new GroupTypeItemListDlg(this, workspace ? Qt::SubWindow : Qt::WindowFlags());
    if (!openPicker(window))
        return;
    GroupType chosen(cboGroupType->currentData().toInt(), QString(), -1, QString());
    if (groupTypes->findById(chosen))
        window->selectItem(&chosen);
    window->reportTo(this, &TrunkItemEditorDlg::onGroupTypeAdded, &TrunkItemEditorDlg::onGroupTypeChanged,
                     &TrunkItemEditorDlg::onGroupTypeDeleted, &TrunkItemEditorDlg::onGroupTypeSelected);
}

void TrunkItemEditorDlg::onClickProducer()
{
    Partner chosen;
    // With nothing chosen the data is invalid and the id becomes 0.
    chosen.setId(cboProducer->currentData().toInt());
    openPartnerList(cboProducer, chosen);
}

void TrunkItemEditorDlg::onClickSupplier()
{
    Partner chosen;
    chosen.setId(cboSupplier->currentData().toInt());
    openPartnerList(cboSupplier, chosen);
}

// Serves both partner buttons. The combo decides which slot receives the selection and how a
// refusal is worded.
void TrunkItemEditorDlg::openPartnerList(QComboBox* combo, const Partner& chosen)
{
    partners->loadFromDB(database());
    auto* window = new PartnerItemListDlg(this, workspace ? Qt::SubWindow : Qt::WindowFlags());
    if (!openPicker(window))
        return;
    Partner found(chosen);
    if (partners->findById(found))
        window->selectItem(&found);
    // The boxes offer suppliers and partners of both kinds: a buyer is refused with the reason
    // while the list is still open to change its type.
    const bool forProducer = combo == cboProducer;
    // An empty text accepts the record, any other refuses it with that reason. The flag is
    // captured by value, because the function is called long after this method has returned.
    window->refuseSelection = [forProducer](const void* record) {
        const auto* partner = static_cast<const Partner*>(record);
        if (!partner || partner->getType() != Partner::Buyer)
            return QString();
        const QString text = forProducer ? tr("%1 is of the type \"%2\", so it cannot be the producer. Edit it, set its "
                                              "type to \"%3\" or \"%4\", then select it again.")
                                         : tr("%1 is of the type \"%2\", so it cannot be the supplier. Edit it, set its "
                                              "type to \"%3\" or \"%4\", then select it again.");
        // One arg() call with four texts replaces all places in a single pass, so a partner's name
        // that contains "%2" is not filled in by mistake.
        return text.arg(partner->getName(), partnerTypeNames.value(Partner::Buyer), partnerTypeNames.value(Partner::Supplier),
                        partnerTypeNames.value(Partner::Both));
    };
    window->reportTo(this, &TrunkItemEditorDlg::onCustomerAdded, &TrunkItemEditorDlg::onCustomerChanged,
                     &TrunkItemEditorDlg::onCustomerDeleted,
                     combo == cboProducer ? &TrunkItemEditorDlg::onProducerSelected : &TrunkItemEditorDlg::onSupplierSelected);
}

// Keeps the partner and VAT combos in step with changes reported by table name; other tables are
// passed over.
void TrunkItemEditorDlg::followChange(const QString& table)
{
    if (table == Vat::table().name()) {
        followVatRates();
        return;
    }
    if (table != Partner::table().name())
        return;
    // A partner that became a supplier elsewhere shows its name, one deleted its number; what
    // was chosen stays chosen.
    const auto chosenId = [](const QComboBox* combo) { return combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1; };
    const int supplier = chosenId(cboSupplier);
    const int producer = chosenId(cboProducer);
    // Read beside the list: a failed read (the next change tries again) leaves it as it was.
    PartnerList fresh;
    QString error;
    if (!fresh.load(database(), error)) {
        qDebug().noquote() << "TrunkItemEditorDlg::followChange:" << error;
        return;
    }
    // Only the elements are replaced. Assigned as a whole, the new list would also bring its empty
    // filter and lose the one set in initControls.
    static_cast<QList<Partner>&>(*partners) = fresh;
    // Clearing and filling move the current entry several times; listeners are spared these
    // passing choices.
    const QSignalBlocker blockSupplier(cboSupplier);
    const QSignalBlocker blockProducer(cboProducer);
    fillPartnerCombo(partners.get(), cboProducer, true);
    fillPartnerCombo(partners.get(), cboSupplier, true);
    // An id of -1 leaves the combo without a choice and undoes the automatic selection of the
    // first entry. Since the ids end up as before, formState does not change either.
    selectId(cboSupplier, supplier, true);
    selectId(cboProducer, producer, true);
}

// Follows the same steps as for partners: read a list beside the old one, swap the elements,
// refill with signals blocked and restore the choice.
void TrunkItemEditorDlg::followVatRates()
{
    // A rate renamed elsewhere shows its name, one deleted its number, so that the save's refusal
    // is seen in the box; what was chosen stays chosen.
    const int chosen = cboVAT->currentIndex() >= 0 ? cboVAT->currentData().toInt() : -1;
    VatList fresh;
    QString error;
    if (!fresh.load(database(), error)) {
        qDebug().noquote() << "TrunkItemEditorDlg::followVatRates:" << error;
        return;
    }
    static_cast<QList<Vat>&>(*vats) = fresh;
    const QSignalBlocker block(cboVAT);
    fillVatCombo(vats.get(), cboVAT, true);
    selectId(cboVAT, chosen, true);
}

// What the list windows report

namespace {
// An id the combo does not offer is passed over.
void renameEntry(QComboBox* combo, int id, const QString& name)
{
    const int index = combo->findData(id);
    if (index >= 0)
        combo->setItemText(index, name);
}

// When the current entry is removed, QComboBox moves to another one and signals it. For cboGroup
// this refills the group types through onGroupIndexChanged.
void removeComboEntry(QComboBox* combo, int id)
{
    const int index = combo->findData(id);
    if (index >= 0)
        combo->removeItem(index);
}
}

// Only the combo grows here. vats itself is read again when the list window is next opened or a
// change of the table is reported.
void TrunkItemEditorDlg::onVATAdded(void* record)
{
    if (const auto* vat = static_cast<const Vat*>(record))
        cboVAT->addItem(vat->getName(), vat->getId());
}

void TrunkItemEditorDlg::onVATChanged(void* record)
{
    if (const auto* vat = static_cast<const Vat*>(record))
        renameEntry(cboVAT, vat->getId(), vat->getName());
}

void TrunkItemEditorDlg::onVATDeleted(void* record)
{
    if (const auto* vat = static_cast<const Vat*>(record))
        removeComboEntry(cboVAT, vat->getId());
}

void TrunkItemEditorDlg::onVATSelected(void* record)
{
    // An id that is not offered gives index -1, which leaves nothing chosen, and validate then
    // asks for a choice.
    if (const auto* vat = static_cast<const Vat*>(record))
        cboVAT->setCurrentIndex(cboVAT->findData(vat->getId()));
}

void TrunkItemEditorDlg::onGroupAdded(void* record)
{
    if (const auto* group = static_cast<const Group*>(record))
        cboGroup->addItem(group->getName(), group->getId());
}

void TrunkItemEditorDlg::onGroupChanged(void* record)
{
    const auto* group = static_cast<const Group*>(record);
    if (!group)
        return;
    renameEntry(cboGroup, group->getId(), group->getName());
    // Its function decides the check box only while it is the chosen group.
    if (cboGroup->currentData().toInt() == group->getId())
        updateIntermediatedServiceVisibility(*group);
}

void TrunkItemEditorDlg::onGroupDeleted(void* record)
{
    if (const auto* group = static_cast<const Group*>(record))
        removeComboEntry(cboGroup, group->getId());
}

void TrunkItemEditorDlg::onGroupSelected(void* record)
{
    const auto* group = static_cast<const Group*>(record);
    if (!group)
        return;
    cboGroup->setCurrentIndex(cboGroup->findData(group->getId()));
    // Choosing a different group has already run onGroupIndexChanged, which looks the group up in
    // groups. This call uses the record just reported, and it also covers the group that was
    // current before, for which no signal comes.
    updateIntermediatedServiceVisibility(*group);
}

// Offers only the types of the chosen group and selects the first of them. An index of -1 gives
// group id 0.
void TrunkItemEditorDlg::onGroupIndexChanged(int index)
{
    const int groupId = cboGroup->itemData(index).toInt();
    groupTypes->loadFromDB(database());
    // The filter has to be replaced before the filling, which asks it about each type. Without
    // clearing it, the types of groups chosen earlier would be offered too.
    groupTypes->clearFilter();
    groupTypes->addFilter(groupId);
    fillGroupTypeCombo(groupTypes.get(), cboGroupType, true);
    if (cboGroupType->count() > 0)
        cboGroupType->setCurrentIndex(0);
    Group group(groupId, QString(), QString(), 0);
    // A group that is not in the list is treated as one with function 0, which hides the check
    // box.
    if (!groups->findById(group))
        group.setFunction(0);
    updateIntermediatedServiceVisibility(group);
}

void TrunkItemEditorDlg::onGroupTypeIndexChanged(int) {}

void TrunkItemEditorDlg::onGroupTypeAdded(void* record)
{
    const auto* type = static_cast<const GroupType*>(record);
    // Only the types of the chosen group are offered.
    if (type && type->groupId() == cboGroup->currentData().toInt())
        cboGroupType->addItem(type->getName(), type->getId());
}

void TrunkItemEditorDlg::onGroupTypeChanged(void* record)
{
    if (const auto* type = static_cast<const GroupType*>(record))
        renameEntry(cboGroupType, type->getId(), type->getName());
}

void TrunkItemEditorDlg::onGroupTypeDeleted(void* record)
{
    if (const auto* type = static_cast<const GroupType*>(record))
        removeComboEntry(cboGroupType, type->getId());
}

void TrunkItemEditorDlg::onGroupTypeSelected(void* record)
{
    const auto* type = static_cast<const GroupType*>(record);
    if (!type)
        return;
    // The group goes first: its change refills cboGroupType, and only then can the type be found
    // there. A type that is still not offered leaves the choice as it is.
    cboGroup->setCurrentIndex(cboGroup->findData(type->groupId()));
    const int index = cboGroupType->findData(type->getId());
    if (index >= 0)
        cboGroupType->setCurrentIndex(index);
}

void TrunkItemEditorDlg::onCustomerAdded(void* record)
{
    const auto* partner = static_cast<const Partner*>(record);
    if (!partner)
        return;
    // Partners of type 2 get no entry in either combo, yet they go into the list below, so that
    // findById knows them.
    if (partner->getType() != 2) {
        cboProducer->addItem(partner->getName(), partner->getId());
        cboSupplier->addItem(partner->getName(), partner->getId());
    }
    partners->prepend(*partner);
}

void TrunkItemEditorDlg::onCustomerChanged(void* record)
{
    const auto* partner = static_cast<const Partner*>(record);
    if (!partner)
        return;
    // A partner that changed from type 2 to another has no entry to rename yet, so it is added to
    // both combos instead.
    if (cboProducer->findData(partner->getId()) < 0) {
        onCustomerAdded(record);
        return;
    }
    renameEntry(cboProducer, partner->getId(), partner->getName());
    renameEntry(cboSupplier, partner->getId(), partner->getName());
    for (Partner& element : *partners) {
        if (element.getId() == partner->getId()) {
            // The list is kept up to date along with the combos, since openPartnerList looks
            // partners up in it.
            element = *partner;
            break;
        }
    }
}

void TrunkItemEditorDlg::onCustomerDeleted(void* record)
{
    const auto* partner = static_cast<const Partner*>(record);
    if (!partner)
        return;
    removeComboEntry(cboProducer, partner->getId());
    removeComboEntry(cboSupplier, partner->getId());
    for (int i = 0; i < partners->size(); ++i) {
        if (partners->at(i).getId() == partner->getId()) {
            // Removing inside the loop does no harm, because the loop ends right after and the
            // shifted indexes are not used.
            partners->removeAt(i);
            break;
        }
    }
}

void TrunkItemEditorDlg::onProducerSelected(void* record)
{
    // Buyers are turned back by refuseSelection while the list window is still open.
    if (const auto* partner = static_cast<const Partner*>(record))
        cboProducer->setCurrentIndex(cboProducer->findData(partner->getId()));
}

void TrunkItemEditorDlg::onSupplierSelected(void* record)
{
    if (const auto* partner = static_cast<const Partner*>(record))
        cboSupplier->setCurrentIndex(cboSupplier->findData(partner->getId()));
}

// Hiding the box does not change its check mark; validate stores the mark whether the box is shown
// or not.
void TrunkItemEditorDlg::updateIntermediatedServiceVisibility(const Group& group)
{
    cboMediatedService->setVisible(group.function() == 1);
}

// Search

QString TrunkItemEditorDlg::buildSearchQuery()
{
    TrunkSearchQuery query(database());
    searchWidget->addConditionsTo(query);
    // Kept for bindSearchValues. The values belong to the statement returned here, so the two have
    // to be used as a pair.
    searchBindValues = query.bindValues();
    return query.statement();
}

void TrunkItemEditorDlg::bindSearchValues(QSqlQuery& query)
{
    // The query has to be prepared with the matching statement beforehand, as the values are bound
    // by placeholder name.
    for (auto it = searchBindValues.cbegin(); it != searchBindValues.cend(); ++it)
        query.bindValue(it.key(), it.value());
}

// Collects the conditions from the search panel, runs the query and fills the table cell by cell,
// with numbers and times formatted by column.
void TrunkItemEditorDlg::onRefreshResultTable()
{
    // A bound typed that is no number is not searched as the one before.
    if (const QString refused = searchWidget->refusal(); !refused.isEmpty()) {
        warning(tr("Invalid field"), refused);
        return;
    }
    const QSqlDatabase db = database();
    TrunkSearchQuery query(db);
    searchWidget->addConditionsTo(query);
    searchBindValues = query.bindValues();
    QList<QVariantList> rows;
    QString error;
    QTableWidget* table = searchWidget->twResult;
    // The table is touched only after this point, so a failed search leaves the earlier results
    // standing.
    if (!query.run(db, rows, error)) {
        critical(tr("Error"), error);
        return;
    }
    // Painting stays off until the end of the method. A return added in between would have to
    // switch it on again, or the table would stay frozen.
    table->setUpdatesEnabled(false);
    // The rows stay in the order of the search until the user sorts them.
    table->setSortingEnabled(false);
    // clear() removes the header texts with the cells, which is why the captions are set each
    // time. It keeps the number of rows, so an empty result sets that to 0 separately.
    table->clear();
    table->setColumnCount(ResultColumns);
    QStringList captions;
    for (const char* caption : resultCaptions)
        captions << tr(caption);
    searchWidget->setResultHeaderLabels(captions);
    // A progress bar with the range 0 to 0 shows endless activity, so the range is left alone when
    // nothing was found.
    if (!rows.isEmpty()) {
        searchWidget->progressBar->setRange(0, int(rows.size()));
        searchWidget->initResultRows(int(rows.size()));
    } else {
        table->setRowCount(0);
    }
    for (int row = 0; row < rows.size(); ++row) {
        const QVariantList& values = rows.at(row);
        for (int column = 0; column < ResultColumns; ++column) {
            const QVariant& value = values.at(column);
            switch (column) {
            case TrunkSearchQuery::PurchasePrice:
            case TrunkSearchQuery::SalesPrice:
                // The number is passed along with its text, because as texts "100" would be
                // ordered before "20".
                searchWidget->setResultItem(row, column, formatDecimal(value.toDouble(), 2), value.toDouble());
                break;
            case TrunkSearchQuery::MinimumStock:
                searchWidget->setResultItem(row, column, quantityText(hungarianLocale(), value.toDouble()), value.toDouble());
                break;
            case TrunkSearchQuery::Modified:
                searchWidget->setResultItem(row, column, shownDateTime(value.toDateTime()));
                break;
            default:
                // A null number would turn into "0" here; the cell stays empty instead.
                searchWidget->setResultItem(row, column, value.isNull() ? QString() : value.toString());
                break;
            }
        }
        searchWidget->progressBar->setValue(row + 1);
        // The loop does not return to the event loop, so without a direct repaint the bar could
        // stand still until the end.
        searchWidget->progressBar->repaint();
    }
    // Switching sorting on sorts at once by the marked column. With section -1 none is marked, and
    // the name order of the query stays.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Only after the last cell, since sorting during the filling could move rows away from the row
    // numbers the loop uses.
    table->setSortingEnabled(true);
    // Names and codes are read whole, in the picker as in the item window.
    table->resizeColumnsToContents();
    table->setUpdatesEnabled(true);
    table->repaint();
}

} // namespace TB
