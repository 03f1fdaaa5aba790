/*
 * Turns one address text into separate parts, lets the user correct them and stores them on OK.
 * Both ways in go through prepare(), which resets the fields, remembers the owner and proposes a
 * split; setAddress() then shows the dialog and returns, while fixPartnerAddress() waits for the
 * result. The OK handler validates, writes to the database and accepts, in that order. The owner
 * kind and id kept by prepare() decide which record is written, so it must run before the dialog
 * is shown.
 */
#include "TB/partners/gui/AddressFixDialog.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/partners/Partner.h"

AddressFixDialog::AddressFixDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    // Kept because prepare() overwrites the label with the filled-in text, which has no
    // placeholder left for the next address.
    noteTemplate = ui.labelNote->text();
}

void AddressFixDialog::prepare(const QString& text, int kind, quint64 id)
{
    // The dialog is reused, so a part left from the previous address would otherwise be stored
    // with the next owner.
    for (QLineEdit* field : {ui.lineEditBuilding, ui.lineEditDistrict, ui.lineEditDoor, ui.lineEditFloor,
                             ui.lineEditPublicPlaceName, ui.lineEditStairWay, ui.lineEditStreetNumber})
        field->clear();
    ownerKind = kind;
    ownerId = id;
    ui.lineEditCurrentAddress->setText(text);
    ui.labelNote->setText(noteTemplate.arg(kind == int(TB::AddressOwner::Partner) ? tr("buyers") : tr("suppliers")));

    // The split is given the entries of the type box itself, so no second list of types has to be
    // kept in step here.
    QStringList entries;
    for (int i = 0; i < ui.comboBoxPublicPlaceType->count(); ++i)
        entries << ui.comboBoxPublicPlaceType->itemText(i);
    const TB::AddressSplit split = TB::splitAddress(text, entries);
    splitFound = split.found;
    if (split.found) {
        ui.comboBoxPublicPlaceType->setValue(split.publicPlaceType);
        ui.lineEditPublicPlaceName->setText(split.publicPlaceName);
        ui.lineEditStreetNumber->setText(split.houseNumber);
    }
    // Called directly because the box sends no signal when the split sets the type that was
    // already selected.
    on_comboBoxPublicPlaceType_currentIndexChanged(ui.comboBoxPublicPlaceType->currentIndex());
}

void AddressFixDialog::focusAfterSplit()
{
    // Goes to the first thing still missing: the type when nothing was split, the number when the
    // split found none, otherwise OK.
    if (!splitFound)
        ui.comboBoxPublicPlaceType->setFocus();
    else if (ui.lineEditStreetNumber->text().isEmpty())
        ui.lineEditStreetNumber->setFocus();
    else
        ui.pushButtonOk->setFocus();
}

void AddressFixDialog::setAddress(const QString& text, const int& kind, quint64 id)
{
    prepare(text, kind, id);
    show();
    focusAfterSplit();
}

bool AddressFixDialog::fixPartnerAddress(TB::Partner* partner)
{
    if (!partner)
        return false;
    prepare(partner->addressText(), int(TB::AddressOwner::Partner), quint64(partner->getId()));
    // A dialog left open without blocking would not become modal.
    hide();
    // Must come before exec(), which returns only after the dialog has closed; Qt gives the focus
    // to the chosen field once the dialog is shown.
    focusAfterSplit();
    if (exec() != QDialog::Accepted)
        return false;
    // The OK handler has stored these same parts before accepting, so the partner object changes
    // only after the database did.
    const TB::SeparatedAddress parts = separatedAddress();
    partner->setPublicPlaceName(parts.publicPlaceName);
    partner->setPublicPlaceType(parts.publicPlaceType);
    partner->setHouseNumber(parts.houseNumber);
    partner->setDistrict(parts.district);
    partner->setBuilding(parts.building);
    partner->setFloor(parts.floor);
    partner->setDoor(parts.door);
    partner->setStaircase(parts.staircase);
    return true;
}

bool AddressFixDialog::fixPartnerAddress(TB::Partner& partner) { return fixPartnerAddress(&partner); }

TB::SeparatedAddress AddressFixDialog::separatedAddress() const
{
    // Filled by position: name, type, house number, district, building, staircase, floor, door. A
    // swapped pair of texts would still compile and end up in the wrong field.
    return {ui.lineEditPublicPlaceName->text(), ui.comboBoxPublicPlaceType->value(),
            ui.lineEditStreetNumber->text(),    ui.lineEditDistrict->text(),
            ui.lineEditBuilding->text(),        ui.lineEditStairWay->text(),
            ui.lineEditFloor->text(),           ui.lineEditDoor->text()};
}

// Every type keeps the street-number field: a lot number ("helyrajzi szám") is written there
// too, and a field the validation may require must stay visible.
void AddressFixDialog::on_comboBoxPublicPlaceType_currentIndexChanged(int)
{
    ui.labelStreetNumber->setVisible(true);
    ui.lineEditStreetNumber->setVisible(true);
}

bool AddressFixDialog::validate()
{
    // The texts arrive as marked literals and are translated here; the false result lets each
    // check warn, set the focus and leave in one statement.
    const auto refuse = [](const char* text, QWidget* focus) {
        TB::warning(tr("Validation error"), tr(text));
        focus->setFocus();
        return false;
    };
    const int type = ui.comboBoxPublicPlaceType->currentIndex();
    if (ui.lineEditPublicPlaceName->text().isEmpty())
        return refuse(QT_TRANSLATE_NOOP("AddressFixDialog", "The public place name have to be filled!"),
                      ui.lineEditPublicPlaceName);
    // A lot number may leave this field empty; the other types need it.
    if (type != KM::PublicPlaceTypeComboBox::LotNumberIndex && ui.lineEditStreetNumber->text().isEmpty())
        return refuse(QT_TRANSLATE_NOOP("AddressFixDialog", "The street number field have to be filled!"),
                      ui.lineEditStreetNumber);
    if (ui.comboBoxPublicPlaceType->value().isEmpty())
        return refuse(QT_TRANSLATE_NOOP("AddressFixDialog", "Please select the public place type!"), ui.comboBoxPublicPlaceType);
    return true;
}

void AddressFixDialog::on_pushButtonOk_clicked()
{
    if (!validate())
        return;
    const TB::AddressOwner owner =
        ownerKind == int(TB::AddressOwner::Partner) ? TB::AddressOwner::Partner : TB::AddressOwner::Company;
    QString error;
    // On failure the dialog stays open with the typed parts, so the user can try again or close
    // it, and a waiting fixPartnerAddress() does not touch its partner.
    if (!TB::storeSeparatedAddress(TB::mainDatabase(), owner, qint64(ownerId), separatedAddress(), error)) {
        TB::warning(tr("Error during query execution"),
                    tr("Unable to update the address.\nPlease notify the developers!") + QStringLiteral("\n\n") + error);
        return;
    }
    accept();
}
