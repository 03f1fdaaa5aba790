/*
 * Shows the settings in a tabbed dialog and writes back just the fields the user edited. Three
 * copies carry the state: settings is what was last read from the database, filled is what the
 * form was filled from, and working receives the edits. declareFields ties widgets to setters,
 * settingsToForm fills them and notes what each shows, and later comparisons with these notes find
 * the edits. A save passes the checks and questions, writes the database, then the workstation's
 * own values, reads everything again and refills the form. The field table must exist before the
 * first filling, because the noted values are matched to it by index.
 */
#include "TB/app/SettingsDlg.h"

#include "nav/base/TaxNumberType.h"
#include "nav/common/Validators.h"

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/foundation/gui/OpenFileChooser.h"
#include "TB/listframework/gui/StaleRecord.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/mailing/TestMail.h"
#include "TB/numbers/gui/NumberFields.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSettings.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/shell/User.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLocale>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QSettings>
#include <QUrl>

namespace TB {

namespace {

// Selects the entry whose data equals the value; none when no entry has it.
void selectComboData(QComboBox* combo, const QVariant& value)
{
    // findData gives -1 for a value that no entry carries, and index -1 leaves the box without a
    // selection. Several store functions in declareFields test for that index, so an unknown value
    // is not replaced by accident.
    combo->setCurrentIndex(combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The same, falling back to the first entry.
void selectByDataOrFirst(QComboBox* combo, const QVariant& value)
{
    selectComboData(combo, value);
    // The fallback is only shown, not stored: settingsToForm notes the widgets' values after
    // filling, so the first entry becomes the starting point and counts as an edit only when the
    // user picks another one.
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
}

// Works for lists whose entries have getName and getId. The id keeps its own type inside the
// QVariant, and selectComboData later looks for it. The box is emptied first, since the form is
// filled again after every save and the entries would otherwise pile up.
template <typename List>
void fillChoices(QComboBox* combo, const List& list)
{
    combo->clear();
    for (const auto& entry : list)
        combo->addItem(entry.getName(), QVariant::fromValue(entry.getId()));
}

// The caption in front of a field: the label in the first column of the field's row in the
// grid that holds it (or a layout that holds it).
QLabel* captionOf(QLayout* layout, QWidget* field)
{
    // Ends the recursion: an item that is no layout, or a widget without one, hands a null pointer
    // down.
    if (!layout)
        return nullptr;
    // A field may share its grid cell with other widgets in an inner layout, and that cell then
    // counts as the field's place. indexOf gives -1 when the inner layout does not hold the field
    // directly; deeper nesting is left to the recursion below.
    const auto holds = [field](QLayoutItem* item) {
        if (item->widget() == field)
            return true;
        QLayout* inner = item->layout();
        return inner && inner->indexOf(field) >= 0;
    };
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            if (!holds(grid->itemAt(i)))
                continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // A field found at row 3, column 2 takes its caption from row 3, column 0. A field
            // that itself stands in column 0 has nothing in front of it and gets no caption, and
            // neither does a row whose first cell is empty or holds something other than a label.
            QLayoutItem* first = column > 0 ? grid->itemAtPosition(row, 0) : nullptr;
            return first ? qobject_cast<QLabel*>(first->widget()) : nullptr;
        }
    }
    // Reached when this layout has no cell for the field: the search goes down into inner layouts
    // and into widgets that contain the field, such as a group box with a layout of its own. The
    // first caption found wins.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLabel* found = captionOf(item->layout(), field))
            return found;
        if (item->widget() && item->widget()->isAncestorOf(field))
            if (QLabel* found = captionOf(item->widget()->layout(), field))
                return found;
    }
    return nullptr;
}

// Turns "&Bank account:" into "Bank account", to be quoted in a message. The blanks go before the
// colon is looked for, so a blank behind the colon does not hide it.
QString plainCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// A name that begins a sentence of its own, as an item of a list within a sentence: a word's
// capital goes, an abbreviation (XML, SMTP) keeps its capitals.
QString asListItem(QString name)
{
    // The second letter decides: "Password" becomes "password", while "XML key" stays as it is.
    // The length is tested first because a name of one letter has no second one to look at.
    if (name.size() > 1 && name.at(0).isUpper() && !name.at(1).isUpper())
        name[0] = name.at(0).toLower();
    return name;
}

} // namespace

SettingsDlg::SettingsDlg(QSettings* settingsFile, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), iniSettings(settingsFile)
{
    ui.setupUi(this);
    // reject is virtual, so the button reaches this class's own version, which asks about unsaved
    // changes before the dialog closes.
    connect(ui.pushButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // What a plain connection does with the password is said while the mail settings are edited.
    connect(ui.cb_ConnectionType, &QComboBox::currentIndexChanged, this, &SettingsDlg::showUnencryptedPasswordNote);
    // The user name matters as well as the connection type: over the plain connection the note
    // appears only when a name is filled in.
    connect(ui.ed_SMTPUsername, &QLineEdit::textChanged, this, &SettingsDlg::showUnencryptedPasswordNote);
    ui.cboTrackPrices->hide();
    ui.labelTrackPricesHelp->hide();
    // Every tab's title is read whole: the dialog is as wide as its tab bar.
    ui.tabWidget->setElideMode(Qt::ElideNone);
    ui.tabWidget->setUsesScrollButtons(false);
    // Shown, never typed: it looks like a text, not like a field to fill in.
    QPalette shownOnly = ui.edNAVOnlineShortTAXNumber->palette();
    // Base paints the background of an input field; with the Window colour the field blends into
    // the dialog around it.
    shownOnly.setColor(QPalette::Base, shownOnly.color(QPalette::Window));
    ui.edNAVOnlineShortTAXNumber->setPalette(shownOnly);
    ui.edNAVOnlineShortTAXNumber->setFocusPolicy(Qt::NoFocus);
    // So is the deadline: the chosen payment method's, which is set with the method.
    ui.edPromptDays->setPalette(shownOnly);
    // Without focus and step buttons the user has no way to type or click another number in. The
    // field still belongs to the field table: choosing a payment method changes it, and the save
    // must then store the new deadline together with the method.
    ui.edPromptDays->setFocusPolicy(Qt::NoFocus);
    ui.edPromptDays->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ui.edPromptDays->setSuffix(tr(" (set with the payment method)"));
    ui.edPromptDays->setToolTip(tr("The deadline of the payment method chosen above. It is set with the payment method in the "
                                   "Basics menu, Payment Methods (close the settings first)."));
    // Numbers are kept as typed or refused as they are typed, the field saying why.
    ui.edRabat->setRule(NumberRules::discount().named(ui.labelRabat->text()));
    ui.edCopy->setField(ui.labelCopy->text());
    ui.sb_InvLeadZeros->setField(ui.labelInvLeadZeros->text());
    ui.sb_SMTPPort->setField(ui.labelSMTPPort->text());
    ui.edNAVOnlineSoftwareDevName->setPlaceholderText(tr("not set"));
    ui.edNAVOnlineSoftwareDevContact->setPlaceholderText(tr("not set"));

    // The password algorithm, the access to the tax authority and the mail server concern every
    // user of the database, and their secrets go wherever these fields point: only an
    // administrator may change them (the save refuses them from anyone else too).
    const bool administrator = currentUser.hasRight(User::RIGHT_ADMIN);
    ui.tabWidget->setTabEnabled(ui.tabWidget->indexOf(ui.tabSecurity), administrator);
    ui.groupNAVOnlineAdministration->setEnabled(administrator);
    // Disabled fields are filled and compared like the others. As nobody can edit them they keep
    // the value noted at filling, so formToSettings passes over them and the save does not touch
    // what they stand for.
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui.edNAVOnlineTechnicalUser, ui.edNAVOnlinePwdOfTechnicalUser, ui.edNAVOnlineXMLSigningKey,
             ui.edNAVOnlineXMLExchangekey, ui.edNAVOnlineTestTechnicalUser, ui.edNAVOnlineTestPwdOfTechnicalUser,
             ui.edNAVOnlineTestXMLSigningKey, ui.edNAVOnlineTestXMLExchangekey, ui.ed_SMPTServer, ui.sb_SMTPPort,
             ui.cb_ConnectionType, ui.ed_SMTPUsername, ui.ed_SMTPPassword, ui.ed_SMTPCopyMailTo})
        field->setEnabled(administrator);
    QFont heading = ui.labelNAVOnlineProductionService->font();
    heading.setBold(true);
    ui.labelNAVOnlineProductionService->setFont(heading);
    ui.labelNAVOnlineTestService->setFont(heading);

    settings.loadFromDB(mainDatabase());
    // All copies start equal, so nothing counts as changed yet. From here on working may be
    // altered, while filled stays the base that each save starts from.
    working = settings;
    filled = settings;
    // These lists must be loaded before settingsToForm, which fills the boxes from them. The store
    // function of the currency and the slot of the payment method look entries up in them later.
    // They are loaded only here, so a box keeps the same entries through later refillings.
    storages.loadFromDB(mainDatabase());
    paymentMethods.loadFromDB(mainDatabase());
    countries.loadFromDB(mainDatabase());
    currencies.loadFromDB(mainDatabase());
    declareFields();
    settingsToForm();
    ui.label_SmtpStatus->clear();
}

SettingsDlg::~SettingsDlg() = default;

// Gives the widget's content as one comparable value, the measure for what counts as an edit. A
// combo box gives its index and its text, for example {2, "EUR"}, because the text of an editable
// box can change while the index stays. A kind of widget not listed here gives an invalid value
// each time, so its edits would go unnoticed; a new kind needs a branch here and in showValue.
QVariant SettingsDlg::shownValue(const QWidget* widget)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->toPlainText();
    if (auto* box = qobject_cast<const QCheckBox*>(widget))
        return box->isChecked();
    if (auto* spin = qobject_cast<const QSpinBox*>(widget))
        return spin->value();
    if (auto* spin = qobject_cast<const QDoubleSpinBox*>(widget))
        return spin->value();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return QVariantList{combo->currentIndex(), combo->currentText()};
    return QVariant();
}

// The reverse of shownValue: it takes a value that function gave and puts it back.
// refillKeepingEdits uses it to lay the user's edits over newly loaded settings. Setting a value
// sends the widget's usual signals, so dependent fields follow.
void SettingsDlg::showValue(QWidget* widget, const QVariant& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value.toString());
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        text->setPlainText(value.toString());
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(value.toBool());
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setValue(value.toInt());
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
        spin->setValue(value.toDouble());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const QVariantList shown = value.toList();
        combo->setCurrentIndex(shown.value(0).toInt());
        // The index goes first: selecting an entry replaces the text of an editable box, so typed
        // text set before it would be lost.
        if (combo->isEditable())
            combo->setEditText(shown.value(1).toString());
    }
}

// Builds the table that saving, change detection and refilling all go through. The store functions
// read their widget when they are called, not now, so declaring once is enough. A widget missing
// from the table is neither saved nor noticed as changed; the logo is such a case and has its own
// flag, logoTouched.
void SettingsDlg::declareFields()
{
    using S = Settings;
    // Binds a line edit to a setter of Settings, so that a plain text needs one line in the table.
    // The text is passed on as typed; a field that has to be trimmed gets a store function of its
    // own, as the service addresses do.
    const auto text = [](QLineEdit* edit, void (S::*setter)(const QString&)) {
        return Field{edit, [edit, setter](S& s) { (s.*setter)(edit->text()); }};
    };
    const auto member = [](QLineEdit* edit, QString S::*field) {
        return Field{edit, [edit, field](S& s) { s.*field = edit->text(); }};
    };
    const auto flag = [](QCheckBox* box, void (S::*setter)(bool)) {
        return Field{box, [box, setter](S& s) { (s.*setter)(box->isChecked()); }};
    };
    // Stores the data behind the selected entry, not the name on show. With nothing selected the
    // setting keeps its value instead of being overwritten with an empty text.
    const auto dataText = [](QComboBox* combo, void (S::*setter)(const QString&)) {
        return Field{combo, [combo, setter](S& s) {
                         if (combo->currentIndex() >= 0)
                             (s.*setter)(combo->currentData().toString());
                     }};
    };
    // The third member marks a value that belongs to this workstation. formToSettings reports such
    // a field as changed but keeps it out of working, and writeWorkstationKeys stores it once the
    // database save has succeeded.
    const auto workstation = [](QWidget* widget, std::function<void(S&)> store) { return Field{widget, std::move(store), true}; };
    // The flag chooses the service, true for the test service, and the part says which piece of
    // its access the field holds. Exchanging either would store a secret under another field's
    // name.
    const auto access = [](QLineEdit* edit, bool testService, S::CredentialPart part) {
        return Field{edit, [edit, testService, part](S& s) { s.setReportingCredential(testService, part, edit->text()); }};
    };

    // The order counts in two ways. shownAtFilling pairs its values with this list by index, so
    // the list must not change between filling and comparing. Edits are also put back in this
    // order, and the payment method has to come before the deadline, which it overwrites.
    fields = {
        // Company details
        member(ui.edCompanyName, &S::companyName),
        Field{ui.checkBoxIsISingleEnterpreteur,
              [this](S& s) { s.singleEntrepreneur = ui.checkBoxIsISingleEnterpreteur->isChecked(); }},
        member(ui.edPhone, &S::phone),
        member(ui.edFax, &S::fax),
        member(ui.edEmail, &S::email),
        member(ui.edBankAccount, &S::bankAccount),
        member(ui.edCurrencyAccount1, &S::currencyAccount1),
        member(ui.edCurrencyAccount2, &S::currencyAccount2),
        member(ui.edCurrencyAccount3, &S::currencyAccount3),
        member(ui.edTaxNumber, &S::taxNumber),
        member(ui.edTaxNumberEU, &S::taxNumberEU),
        member(ui.edSelfEmployeeID, &S::registrationId),
        // Address
        Field{ui.cboCountry,
              [this](S& s) {
                  // Name and code are stored together. When no entry is selected the code becomes
                  // empty, so the code of the former country does not stay behind beside another
                  // name.
                  s.setCountry(ui.cboCountry->currentText());
                  s.setCountryCode(ui.cboCountry->currentIndex() >= 0 ? ui.cboCountry->currentData().toString() : QString());
              }},
        text(ui.edAreaCode, &S::setPostalCode),
        text(ui.edTown, &S::setCity),
        text(ui.lineEditDistrict, &S::setDistrict),
        text(ui.lineEditPublicPlaceName, &S::setPublicPlaceName),
        // The prompt entry stands for no type.
        Field{ui.comboBoxPublicPlaceType, [this](S& s) { s.setPublicPlaceType(ui.comboBoxPublicPlaceType->value()); }},
        text(ui.lineEditStreetNumber, &S::setHouseNumber),
        text(ui.lineEditBuilding, &S::setBuilding),
        text(ui.lineEditStairWay, &S::setStaircase),
        text(ui.lineEditFloor, &S::setFloor),
        text(ui.lineEditDoor, &S::setDoor),
        // Tax authority: each service's access in its column
        access(ui.edNAVOnlineTechnicalUser, false, S::CredentialPart::TechnicalUser),
        access(ui.edNAVOnlinePwdOfTechnicalUser, false, S::CredentialPart::Password),
        access(ui.edNAVOnlineXMLSigningKey, false, S::CredentialPart::SigningKey),
        access(ui.edNAVOnlineXMLExchangekey, false, S::CredentialPart::ExchangeKey),
        access(ui.edNAVOnlineTestTechnicalUser, true, S::CredentialPart::TechnicalUser),
        access(ui.edNAVOnlineTestPwdOfTechnicalUser, true, S::CredentialPart::Password),
        access(ui.edNAVOnlineTestXMLSigningKey, true, S::CredentialPart::SigningKey),
        access(ui.edNAVOnlineTestXMLExchangekey, true, S::CredentialPart::ExchangeKey),
        Field{ui.cbNAVOnlineTestMode, [this](S& s) { s.setNAVOnlineInvoiceTestMode(ui.cbNAVOnlineTestMode->isChecked()); }},
        Field{ui.edNAVOnlineProductionUrl,
              [this](S& s) { s.setNAVOnlineInvoiceProductionUrl(ui.edNAVOnlineProductionUrl->text().trimmed()); }},
        Field{ui.edNAVOnlineTestUrl, [this](S& s) { s.setNAVOnlineInvoiceTestUrl(ui.edNAVOnlineTestUrl->text().trimmed()); }},
        text(ui.edNAVOnlineSoftwareDevName, &S::setNAVOnlineInvoiceSoftwareDevName),
        text(ui.edNAVOnlineSoftwareDevContact, &S::setNAVOnlineInvoiceSoftwareDevContact),
        text(ui.edNAVOnlineSoftwareDevTaxNumber, &S::setNAVOnlineInvoiceSoftwareDevTaxNumber),
        // Defaults
        Field{ui.cboStorages, [this](S& s) { s.defaultStorageId = ui.cboStorages->currentData().toInt(); }},
        Field{ui.cboCostCentres, [this](S& s) { s.defaultCostCentreId = ui.cboCostCentres->currentData().toInt(); }},
        Field{ui.cboPaymentMethods, [this](S& s) { s.defaultPaymentMethod = ui.cboPaymentMethods->currentText(); }},
        Field{ui.edPromptDays, [this](S& s) { s.defaultPaymentDeadline = ui.edPromptDays->value(); }},
        Field{ui.edDefInvComment, [this](S& s) { s.defaultInvoiceComment = ui.edDefInvComment->toPlainText(); }},
        Field{ui.cboCurrency,
              [this](S& s) {
                  // The box knows only the id; findById completes the currency from the loaded
                  // list. If nothing is selected, or the id is not in the list, the default
                  // currency stays as it was.
                  Currency wanted;
                  wanted.setId(ui.cboCurrency->currentData().toInt());
                  if (ui.cboCurrency->currentIndex() >= 0 && currencies.findById(wanted))
                      s.defaultCurrency = wanted;
              }},
        Field{ui.edCopy, [this](S& s) { s.copies = ui.edCopy->value(); }},
        Field{ui.edRabat, [this](S& s) { s.defaultRabat = ui.edRabat->number(); }},
        // Password security
        Field{ui.cboSec_Algorithm,
              [this](S& s) {
                  // The data of this box is a number, so dataText does not fit, but the rule is
                  // the same: no selection leaves the stored algorithm alone.
                  if (ui.cboSec_Algorithm->currentIndex() >= 0)
                      s.setPasswordAlgorithm(ui.cboSec_Algorithm->currentData().toInt());
              }},
        dataText(ui.cboSec_PasswordHashEncoder, &S::setPasswordHashEncoder),
        Field{ui.edSec_PasswordHashMaxLen,
              [this](S& s) { s.setPasswordMaxEncodedLength(uint(ui.edSec_PasswordHashMaxLen->value())); }},
        flag(ui.cbSec_UseSalt, &S::setPasswordUseSalt),
        dataText(ui.cboSec_PasswordSaltMerge, &S::setPasswordMergeFunction),
        // Invoicing
        dataText(ui.cboTAXPolicy, &S::setTaxPolicy),
        flag(ui.cbCashAccounting, &S::setCashAccounting),
        flag(ui.cbIndividualExempedFromVAT, &S::setIndividualVatExemption),
        text(ui.edInvoiceNumPref, &S::setDocumentInvoicePrefix),
        text(ui.edProformaNumPref, &S::setDocumentInvoiceProformaPrefix),
        text(ui.edPaymentReqNumPref, &S::setDocumentPrepaymentRequestPrefix),
        text(ui.edDeliveryNoteNumPref, &S::setDocumentDeliveryNotePrefix),
        text(ui.edInvPatternNumPref, &S::setDocumentInvoicePatternPrefix),
        Field{ui.sb_InvLeadZeros, [this](S& s) { s.setDocumentNumberLeadingZeros(ui.sb_InvLeadZeros->value()); }},
        flag(ui.cbAutoSaveDocsToPdf, &S::setDocumentAutoSaveEnabled),
        workstation(ui.ed_PdfDocumentDir, [this](S& s) { s.setDocumentAutoSaveDir(ui.ed_PdfDocumentDir->text()); }),
        // E-mail
        flag(ui.cb_EnableAutoMailing, &S::setSmtpEnableAutoSending),
        text(ui.ed_SMPTServer, &S::setSmtpServer),
        Field{ui.sb_SMTPPort, [this](S& s) { s.setSmtpPort(ui.sb_SMTPPort->value()); }},
        Field{ui.cb_ConnectionType,
              [this](S& s) {
                  // The box holds the type as an int, as settingsToForm put it there, and it is
                  // turned back into the enumeration here.
                  if (ui.cb_ConnectionType->currentIndex() >= 0)
                      s.setSmtpConnectionType(SmtpClient::ConnectionType(ui.cb_ConnectionType->currentData().toInt()));
              }},
        text(ui.ed_SMTPUsername, &S::setSmtpUsername),
        text(ui.ed_SMTPPassword, &S::setSmtpPassword),
        text(ui.ed_SMTPCopyMailTo, &S::setSmtpMailCopy),
        workstation(ui.ed_MailTemplateDir, [this](S& s) { s.setMailTemplateDir(ui.ed_MailTemplateDir->text()); }),
        // User interface
        workstation(ui.checkBoxAutologinEnabled,
                    [this](S&) {
                        // This switch lives in the workstation's settings file and not in
                        // Settings, so the argument is ignored. The mutex is held over the whole
                        // group: beginGroup changes the state of the QSettings object until
                        // endGroup, and another user of it in between would read or write under
                        // "Login".
                        QMutexLocker lock(&Settings::iniMutex());
                        iniSettings->beginGroup(QStringLiteral("Login"));
                        iniSettings->setValue(QStringLiteral("autoLoginEnabled"), ui.checkBoxAutologinEnabled->isChecked());
                        iniSettings->endGroup();
                    }),
        workstation(ui.checkBoxEditableDocumentTableview,
                    [this](S& s) { s.setDocumentEditorTableViewEditable(ui.checkBoxEditableDocumentTableview->isChecked()); }),
        flag(ui.cboTrackPrices, &S::setTrackPrices),
    };
}

// Fills the form from working and, as the last step, notes what every declared field shows.
// Signals sent while filling may change other fields, but this comes before the noting, so it does
// not look like an edit. The constructor, a successful save and refillKeepingEdits call it.
void SettingsDlg::settingsToForm()
{
    const Settings& s = working;
    ui.edAreaCode->setText(s.getPostalCode());
    ui.edBankAccount->setText(s.bankAccount);
    ui.edDefInvComment->setPlainText(s.defaultInvoiceComment);
    ui.edCompanyName->setText(s.companyName);
    ui.edCopy->setValue(s.copies);

    countries.fillComboBox(ui.cboCountry, true);
    selectComboData(ui.cboCountry, s.getCountryCode());
    currencies.fillComboBox(ui.cboCurrency, true);
    selectComboData(ui.cboCurrency, s.defaultCurrency.getId());
    // The constructor hides this box. It is unchecked here and noted as unchecked below, so it
    // does not count as edited, and a save leaves the stored setting as it is whatever its value.
    ui.cboTrackPrices->setChecked(false);

    ui.edCurrencyAccount1->setText(s.currencyAccount1);
    ui.edCurrencyAccount2->setText(s.currencyAccount2);
    ui.edCurrencyAccount3->setText(s.currencyAccount3);
    ui.edEmail->setText(s.email);
    ui.edFax->setText(s.fax);
    ui.edPhone->setText(s.phone);
    ui.edPromptDays->setValue(s.defaultPaymentDeadline);
    ui.edRabat->showNumber(s.defaultRabat);
    ui.edSelfEmployeeID->setText(s.registrationId);
    ui.edTaxNumber->setText(s.taxNumber);
    ui.edTaxNumberEU->setText(s.taxNumberEU);
    ui.edTown->setText(s.getCity());
    ui.checkBoxIsISingleEnterpreteur->setChecked(s.singleEntrepreneur);
    ui.lineEditPublicPlaceName->setText(s.getPublicPlaceName());
    ui.comboBoxPublicPlaceType->setValue(s.getPublicPlaceType());
    ui.lineEditStreetNumber->setText(s.getHouseNumber());
    ui.lineEditDistrict->setText(s.getDistrict());
    ui.lineEditBuilding->setText(s.getBuilding());
    ui.lineEditStairWay->setText(s.getStaircase());
    ui.lineEditFloor->setText(s.getFloor());
    ui.lineEditDoor->setText(s.getDoor());

    // Both boxes draw on the same list and differ only in the kind let through: 1 for the
    // storages, 0 for the cost centres. The filter stays on the list after a call, so it is
    // cleared first; otherwise the second box would be filled with the first one's filter still in
    // place.
    const auto fillStorages = [this](QComboBox* combo, int kind, int current) {
        storages.clearFilter();
        storages.addFilter(kind);
        combo->clear();
        for (const Storage& storage : std::as_const(storages))
            if (storages.acceptsItem(storage))
                combo->addItem(storage.getName(), storage.getId());
        selectComboData(combo, current);
    };
    fillStorages(ui.cboStorages, 1, s.defaultStorageId);
    fillStorages(ui.cboCostCentres, 0, s.defaultCostCentreId);
    // Filling this box and selecting in it changes its index, and the slot for that sets the
    // deadline of the selected method. The deadline on show is therefore the method's, even where
    // the number put in further up was another one.
    fillChoices(ui.cboPaymentMethods, paymentMethods);
    ui.cboPaymentMethods->setCurrentIndex(
        ui.cboPaymentMethods->findText(s.defaultPaymentMethod, Qt::MatchExactly | Qt::MatchCaseSensitive));

    s.showLogo(ui.gvLogo);

    fillChoices(ui.cboSec_Algorithm, passwordHashAlgirythmList);
    // An algorithm missing from the list is shown as no selection, not as the first entry: the
    // user should not take another algorithm for the one in force. The encoder and the merge
    // function below do fall back to their first entry.
    selectComboData(ui.cboSec_Algorithm, s.getPasswordAlgorithm());
    fillChoices(ui.cboSec_PasswordHashEncoder, passwordHashEncoderList);
    selectByDataOrFirst(ui.cboSec_PasswordHashEncoder, s.getPasswordHashEncoder());
    fillChoices(ui.cboSec_PasswordSaltMerge, passwordSaltMergeFunctionList);
    selectByDataOrFirst(ui.cboSec_PasswordSaltMerge, s.getPasswordMergeFunction());
    ui.edSec_PasswordHashMaxLen->setValue(int(s.getPasswordMaxEncodedLength()));
    ui.cbSec_UseSalt->setChecked(s.getPasswordUseSalt() != 0);
    // Called directly because a check box sends no signal when its state does not change. If the
    // box is unchecked already and the setting is off, setChecked does nothing, and the merge
    // function would stay enabled.
    on_cbSec_UseSalt_stateChanged(ui.cbSec_UseSalt->checkState());

    fillChoices(ui.cboTAXPolicy, taxPolicyList);
    selectByDataOrFirst(ui.cboTAXPolicy, s.getTaxPolicy());
    ui.cbCashAccounting->setChecked(s.isCashAccounting());
    ui.cbIndividualExempedFromVAT->setChecked(s.isIndividualVatExemption());
    ui.edInvoiceNumPref->setText(s.getDocumentInvoicePrefix());
    ui.edProformaNumPref->setText(s.getDocumentInvoiceProformaPrefix());
    ui.edPaymentReqNumPref->setText(s.getDocumentPrepaymentRequestPrefix());
    ui.edDeliveryNoteNumPref->setText(s.getDocumentDeliveryNotePrefix());
    ui.edInvPatternNumPref->setText(s.getDocumentInvoicePatternPrefix());
    ui.sb_InvLeadZeros->setValue(s.getDocumentNumberLeadingZeros());
    // The folders belong to this workstation. Their edits are stored into settings and do not pass
    // through working, so settings is where they are read from.
    ui.ed_PdfDocumentDir->setText(settings.getDocumentAutoSaveDir());
    ui.cbAutoSaveDocsToPdf->setChecked(s.isDocumentAutoSaveEnabled());

    {
        // The inner block releases the mutex before the rest of the form is filled. Without a
        // stored value the automatic login is shown as off.
        QMutexLocker lock(&Settings::iniMutex());
        iniSettings->beginGroup(QStringLiteral("Login"));
        ui.checkBoxAutologinEnabled->setChecked(iniSettings->value(QStringLiteral("autoLoginEnabled"), false).toBool());
        iniSettings->endGroup();
    }
    ui.checkBoxEditableDocumentTableview->setChecked(settings.isDocumentEditorTableViewEditable());
    ui.cb_EnableAutoMailing->setChecked(s.isSmtpEnableAutoSending());
    ui.ed_SMPTServer->setText(s.getSmtpServer());
    ui.sb_SMTPPort->setValue(s.getSmtpPort());
    // Not filled through fillChoices, because the id is kept as a plain int: the save, the note on
    // unencrypted passwords and the test mail read it back with toInt, and findData looks for the
    // same number.
    ui.cb_ConnectionType->clear();
    for (const SmtpConnectionType& type : std::as_const(smtpConnectionTypeList))
        ui.cb_ConnectionType->addItem(type.getName(), int(type.getId()));
    selectByDataOrFirst(ui.cb_ConnectionType, s.getSmtpConnectionType());
    ui.ed_SMTPUsername->setText(s.getSmtpUsername());
    ui.ed_SMTPCopyMailTo->setText(s.getSmtpMailCopy());
    ui.ed_MailTemplateDir->setText(settings.getMailTemplateDir());

    // Only the user names are shown here. The passwords and keys may be unreadable on this
    // workstation, so showSecretNotes fills those fields and gives the reason where one stays
    // empty.
    ui.edNAVOnlineTechnicalUser->setText(s.reportingCredential(false, Settings::CredentialPart::TechnicalUser));
    ui.edNAVOnlineTestTechnicalUser->setText(s.reportingCredential(true, Settings::CredentialPart::TechnicalUser));
    // Derived from the tax number and absent from the field table, so it is not saved by itself.
    ui.edNAVOnlineShortTAXNumber->setText(Settings::getTaxpayerId(s.taxNumber));
    ui.cbNAVOnlineTestMode->setChecked(s.isNAVOnlineInvoiceTestMode());
    ui.edNAVOnlineProductionUrl->setText(s.getNAVOnlineInvoiceProductionUrl());
    ui.edNAVOnlineTestUrl->setText(s.getNAVOnlineInvoiceTestUrl());
    // The stand-ins a new database names no developer with are shown as not set.
    const auto unlessStandIn = [](const QString& value, const QString& key) {
        // Compares the value with the one the property catalogue gives for the same key, and shows
        // nothing when they are equal. The empty text is then also the noted value: a field left
        // alone does not overwrite the stored one, and checksPass does not complain about it,
        // since it looks at edited fields only.
        for (const SystemProperty& entry : systemPropertyCatalogue())
            if (entry.getId() == key && entry.value.toString() == value)
                return QString();
        return value;
    };
    ui.edNAVOnlineSoftwareDevName->setText(
        unlessStandIn(s.getNAVOnlineInvoiceSoftwareDevName(), NAV_ONLINE_INVOICE_SOFTWARE_DEV_NAME));
    ui.edNAVOnlineSoftwareDevContact->setText(
        unlessStandIn(s.getNAVOnlineInvoiceSoftwareDevContact(), NAV_ONLINE_INVOICE_SOFTWARE_DEV_CONTACT));
    ui.edNAVOnlineSoftwareDevTaxNumber->setText(s.getNAVOnlineInvoiceSoftwareDevTaxNumber());
    // Has to run before the values are noted, because it fills the password and key fields.
    showSecretNotes();
    showUnencryptedPasswordNote();

    // The noted values come from the widgets, not from the settings, because a widget may show a
    // value differently from how it is stored. A spin box with a minimum of 1 shows a stored 0 as
    // 1; noting the 1 keeps that from looking like an edit. The values are appended in the order
    // of the fields, so index i belongs to fields.at(i).
    shownAtFilling.clear();
    for (const Field& field : std::as_const(fields))
        shownAtFilling.append(shownValue(field.widget));
}

// A secret that cannot be read here (enciphered under another workstation's key file, or changed
// since) is shown empty, with the reason: retyping it is the only way to store it again.
void SettingsDlg::showSecretNotes()
{
    // Holds together what one secret needs: its field, the key under which a reading error is
    // looked up, the value that was read and the label that tells the reason. Several secrets may
    // share a label.
    struct Secret
    {
        QLineEdit* edit;
        QString key;
        QString value;
        QLabel* note;
    };
    using Part = Settings::CredentialPart;
    QList<Secret> secrets;
    const QList<QPair<QLineEdit*, QPair<bool, Part>>> access{
        {ui.edNAVOnlinePwdOfTechnicalUser, {false, Part::Password}},
        {ui.edNAVOnlineXMLSigningKey, {false, Part::SigningKey}},
        {ui.edNAVOnlineXMLExchangekey, {false, Part::ExchangeKey}},
        {ui.edNAVOnlineTestPwdOfTechnicalUser, {true, Part::Password}},
        {ui.edNAVOnlineTestXMLSigningKey, {true, Part::SigningKey}},
        {ui.edNAVOnlineTestXMLExchangekey, {true, Part::ExchangeKey}},
    };
    // The six secrets of the two services share one note, while the mail password has its own on
    // another tab. The technical users are left out, as they are filled like ordinary texts.
    for (const auto& [edit, part] : access)
        secrets.append({edit, working.credentialKey(part.first, part.second),
                        working.reportingCredential(part.first, part.second), ui.labelNAVOnlineSecretNote});
    secrets.append({ui.ed_SMTPPassword, SMTP_PASWORD, working.getSmtpPassword(), ui.labelSmtpSecretNote});
    QHash<QLabel*, QStringList> notes;
    for (const Secret& secret : std::as_const(secrets)) {
        const QString problem = working.secretError(secret.key);
        // The field stays empty on an error, and that emptiness is noted as the starting point. An
        // unreadable secret is thus not an edit, and saving other fields does not replace what is
        // stored with a blank.
        secret.edit->setText(problem.isEmpty() ? secret.value : QString());
        if (!problem.isEmpty())
            notes[secret.note].append(problem);
    }
    for (QLabel* note : {ui.labelNAVOnlineSecretNote, ui.labelSmtpSecretNote}) {
        // Each unreadable secret adds a line, so three of them give three lines. value() does not
        // insert an entry for a label that has none, as the [] operator would, so the contains
        // test below still tells whether there was a problem.
        note->setText(notes.value(note).join(QLatin1Char('\n')));
        note->setVisible(notes.contains(note));
    }
    // When the key the database names is lost, an administrator can start afresh.
    ui.pushButtonNewSecretsKey->setVisible(currentUser.hasRight(User::RIGHT_ADMIN) && !working.secretsKeyError().isEmpty());
}

void SettingsDlg::showUnencryptedPasswordNote()
{
    // Reads the widgets and not the settings, so the note follows the user's choice before
    // anything is saved. Connection types other than the two tested below leave the note empty,
    // which hides the label.
    const int type = ui.cb_ConnectionType->currentData().toInt();
    QString note;
    if (type == SmtpClient::TcpConnectionClearAuth) {
        note = tr("The password travels unencrypted over this connection: anyone on the network between this "
                  "workstation and the mail server can read it.");
    } else if (type == SmtpClient::TcpConnection && !ui.ed_SMTPUsername->text().trimmed().isEmpty()) {
        // The name of the alternative is looked up in the box itself, so the sentence names it
        // just as the user finds it in the list.
        note = tr("Over an unsecured connection the password is not sent, so the mail server will refuse the login. "
                  "Choose SSL/TLS or STARTTLS; only if the server offers neither, \"%1\".")
                   .arg(ui.cb_ConnectionType->itemText(ui.cb_ConnectionType->findData(int(SmtpClient::TcpConnectionClearAuth))));
    }
    ui.labelSmtpUnencrypted->setText(note);
    ui.labelSmtpUnencrypted->setVisible(!note.isEmpty());
}

// Applies the edits to working and returns the widgets that were edited, which the checks and the
// workstation values need. working must equal filled beforehand, apart from the logo, or edits of
// an earlier attempt would remain in it. Only the end result counts: a number changed from 8 to 15
// is an edit, one changed to 15 and back to 8 is not.
QSet<QWidget*> SettingsDlg::formToSettings()
{
    QSet<QWidget*> changed;
    for (int i = 0; i < fields.size(); ++i) {
        if (shownValue(fields.at(i).widget) == shownAtFilling.value(i))
            continue;
        changed.insert(fields.at(i).widget);
        if (!fields.at(i).workstation)
            fields.at(i).store(working);
    }
    return changed;
}

// Runs only after the database has taken the save, so a refused save leaves the workstation's
// values as they were too. The set must be the one formToSettings returned for the same save.
void SettingsDlg::writeWorkstationKeys(const QSet<QWidget*>& changed)
{
    for (const Field& field : std::as_const(fields))
        if (field.workstation && changed.contains(field.widget))
            field.store(settings);
}

// Decides whether working may be saved, so formToSettings must have run before. Some conditions
// look at the value whether edited or not, such as the bank account and the postal code. Others
// look only at fields edited now, such as the service addresses and the folders, so that an old
// stored value does not block the saving of something else.
bool SettingsDlg::checksPass(const QSet<QWidget*>& changed)
{
    const Settings& s = working;
    const QString warning = tr("Warning");
    struct Check
    {
        bool failed;
        MessageKind kind;
        QString text;
        QWidget* field;
    };
    // A currency account may be left empty; only one that is filled in and malformed is reported.
    // The main account goes to the validator directly and has no such exception.
    const auto bankAccountInvalid = [](const QString& account) {
        return !account.isEmpty() && !NAVCOMMON::isValidBankAccountNumber(account);
    };
    // The tax number check needs somewhere to put the parts; only its success is used here.
    QStringList taxNumberParts;
    // An emptied path passes. So does one that was stored earlier and cannot be reached now, for
    // instance on a drive that is not connected, as long as the user did not edit it.
    const auto folderMissing = [&changed](QLineEdit* edit) {
        return changed.contains(edit) && !edit->text().isEmpty() && !QFileInfo(edit->text()).isDir();
    };
    // Kept in a variable because it serves twice: it makes the check fail and it chooses the field
    // to point at. When both service addresses are wrong the production one is shown first.
    // developerNameEmpty does the same for the name and the contact.
    const bool productionUrlWrong = changed.contains(ui.edNAVOnlineProductionUrl) &&
                                    !NAVOnlineCommunicator::isServiceRoot(s.getNAVOnlineInvoiceProductionUrl());
    const bool developerNameEmpty =
        changed.contains(ui.edNAVOnlineSoftwareDevName) && s.getNAVOnlineInvoiceSoftwareDevName().trimmed().isEmpty();
    // A typed secret is stored only under the database's key: without it nothing would be kept.
    QLineEdit* secretWithoutKey = nullptr;
    // Holds the reason the key cannot be used, and is empty when there is none. The loop then
    // finds the first secret that was edited and is not blank. Clearing a secret stays possible
    // without the key.
    const QString keyMissing = s.secretsKeyError();
    for (QLineEdit* edit : {ui.edNAVOnlinePwdOfTechnicalUser, ui.edNAVOnlineXMLSigningKey, ui.edNAVOnlineXMLExchangekey,
                            ui.edNAVOnlineTestPwdOfTechnicalUser, ui.edNAVOnlineTestXMLSigningKey,
                            ui.edNAVOnlineTestXMLExchangekey, ui.ed_SMTPPassword})
        if (!secretWithoutKey && !keyMissing.isEmpty() && changed.contains(edit) && !edit->text().trimmed().isEmpty())
            secretWithoutKey = edit;
    // A number left unfinished (emptied, "-", below its least) is not saved as the one before.
    QString numberRefused;
    // Must come before the list of checks is built, because it also fills numberRefused, which the
    // list copies.
    QWidget* unfinishedNumber = refusedNumber(numberRefused);
    // Every mail goes from the company's address: with mail switched on and no usable address
    // nothing could be sent.
    const QString sender = s.email.trimmed();
    const bool senderUnusable = s.isSmtpEnableAutoSending() && !isSafeMailAddress(sender);
    const bool mailTouched = changed.contains(ui.cb_EnableAutoMailing) || changed.contains(ui.edEmail);
    const QString senderText =
        sender.isEmpty()
            ? tr("Mail is switched on, but no mail can be sent without the company's e-mail address, which every mail is "
                 "sent from.")
            : tr("Mail is switched on, but no mail can be sent from the company's e-mail address \"%1\": it is not an "
                 "e-mail address.")
                  .arg(sender);
    // The whole list is built before any message appears, so every entry needs a valid field even
    // if its check passes; that is why the conditional ones name a substitute. The order is the
    // order of telling: the empty postal code stands before the malformed one, so an empty field
    // gets the sentence made for it.
    const QList<Check> checks{
        {unfinishedNumber != nullptr, MessageKind::Warning, numberRefused, unfinishedNumber ? unfinishedNumber : ui.edCopy},
        {secretWithoutKey != nullptr, MessageKind::Warning, keyMissing, secretWithoutKey ? secretWithoutKey : ui.ed_SMTPPassword},
        {s.defaultCurrency.getId() < 0, MessageKind::Warning,
         tr("Default currency is not set!") + QLatin1Char(' ') +
             tr("A currency that is not offered is added in the Basics menu, Currencies (close the settings first)."),
         ui.cboCurrency},
        {!NAVCOMMON::isValidBankAccountNumber(s.bankAccount), MessageKind::Warning,
         tr("Format of the bank account is invalid or empty!"), ui.edBankAccount},
        // The currency accounts only inform.
        {bankAccountInvalid(s.currencyAccount1), MessageKind::Information,
         tr("Format of the bank account (currency 1) is invalid or empty!"), ui.edCurrencyAccount1},
        {bankAccountInvalid(s.currencyAccount2), MessageKind::Information,
         tr("Format of the bank account (currency 2) is invalid or empty!"), ui.edCurrencyAccount2},
        {bankAccountInvalid(s.currencyAccount3), MessageKind::Information,
         tr("Format of the bank account (currency 3) is invalid or empty!"), ui.edCurrencyAccount3},
        {s.getPostalCode().isEmpty(), MessageKind::Warning, tr("Area code can not be empty!"), ui.edAreaCode},
        {!NAVCOMMON::isValidPostalCode(s.getPostalCode()), MessageKind::Warning, tr("Invalid area code format!"), ui.edAreaCode},
        {s.getCountryCode() == QLatin1String("HU") && !NAVBASE::TaxNumberType::setFromString(s.taxNumber, taxNumberParts),
         MessageKind::Warning, tr("The format of Hungarian tax-number is invalid or it is empty!"), ui.edTaxNumber},
        {productionUrlWrong ||
             (changed.contains(ui.edNAVOnlineTestUrl) && !NAVOnlineCommunicator::isServiceRoot(s.getNAVOnlineInvoiceTestUrl())),
         MessageKind::Warning, NAVOnlineCommunicator::serviceRootRefusedText(),
         productionUrlWrong ? ui.edNAVOnlineProductionUrl : ui.edNAVOnlineTestUrl},
        {developerNameEmpty || (changed.contains(ui.edNAVOnlineSoftwareDevContact) &&
                                s.getNAVOnlineInvoiceSoftwareDevContact().trimmed().isEmpty()),
         MessageKind::Warning, tr("The software developer's name and contact sent to the tax authority can not be empty!"),
         developerNameEmpty ? ui.edNAVOnlineSoftwareDevName : ui.edNAVOnlineSoftwareDevContact},
        {folderMissing(ui.ed_PdfDocumentDir), MessageKind::Warning,
         tr("The folder %1 does not exist!").arg(ui.ed_PdfDocumentDir->text()), ui.ed_PdfDocumentDir},
        {folderMissing(ui.ed_MailTemplateDir), MessageKind::Warning,
         tr("The folder %1 does not exist!").arg(ui.ed_MailTemplateDir->text()), ui.ed_MailTemplateDir},
        // Refused when this save would make it so; said, and saved, when it was so before.
        {senderUnusable && mailTouched, MessageKind::Warning, senderText, ui.edEmail},
        {senderUnusable && !mailTouched, MessageKind::Information, senderText, ui.edEmail},
    };
    // An information is told and the loop goes on, while the first warning ends the save. With a
    // malformed second currency account and an empty postal code the user reads the information,
    // then the warning, and nothing is saved.
    for (const Check& check : checks) {
        if (!check.failed)
            continue;
        const QString text = check.text + QStringLiteral("\n\n") + placeOf(check.field);
        if (check.kind == MessageKind::Information) {
            information(tr("Information"), text);
            continue;
        }
        // The field is brought up before the message opens, so the user sees the place behind the
        // box and can type there once it is closed.
        showField(check.field);
        showMessage(check.kind, warning, text);
        return false;
    }
    return true;
}

// Builds the sentence that tells where a field is, from the titles and captions on the screen. A
// password of the production service gives the tab, the column "Production service" and the
// field's caption. Fields outside the two access columns get the shorter sentence without a
// column.
QString SettingsDlg::placeOf(QWidget* field) const
{
    QString tab;
    for (int i = 0; i < ui.tabWidget->count(); ++i)
        if (ui.tabWidget->widget(i)->isAncestorOf(field))
            tab = plainCaption(ui.tabWidget->tabText(i));
    // The search starts at the layout of the field's own parent, so it does not pick up a caption
    // from elsewhere on the tab. Without a caption the sentence shows an empty name.
    const QLabel* caption = captionOf(field->parentWidget() ? field->parentWidget()->layout() : nullptr, field);
    // The two services' access stand side by side: the column says whose a field is.
    const QLabel* column = nullptr;
    for (QLineEdit* edit : {ui.edNAVOnlineTechnicalUser, ui.edNAVOnlinePwdOfTechnicalUser, ui.edNAVOnlineXMLSigningKey,
                            ui.edNAVOnlineXMLExchangekey})
        if (field == edit)
            column = ui.labelNAVOnlineProductionService;
    for (QLineEdit* edit : {ui.edNAVOnlineTestTechnicalUser, ui.edNAVOnlineTestPwdOfTechnicalUser,
                            ui.edNAVOnlineTestXMLSigningKey, ui.edNAVOnlineTestXMLExchangekey})
        if (field == edit)
            column = ui.labelNAVOnlineTestService;
    if (column)
        return tr("Tab \"%1\", column \"%2\", field \"%3\".")
            .arg(tab, plainCaption(column->text()), caption ? plainCaption(caption->text()) : QString());
    return tr("Tab \"%1\", field \"%2\".").arg(tab, caption ? plainCaption(caption->text()) : QString());
}

void SettingsDlg::showField(QWidget* field)
{
    // The tab is switched first, as a field on a hidden tab could not show that it has the focus.
    for (int i = 0; i < ui.tabWidget->count(); ++i)
        if (ui.tabWidget->widget(i)->isAncestorOf(field))
            ui.tabWidget->setCurrentIndex(i);
    field->setFocus();
}

QWidget* SettingsDlg::refusedNumber(QString& sentence) const
{
    // Disabled fields are passed over: a user who may not change the mail port must not be held up
    // by it. The sentence is written anew for each field, so it is empty when none is refused. The
    // deadline is missing here because nobody types into it.
    for (QWidget* number : std::initializer_list<QWidget*>{ui.edCopy, ui.edRabat, ui.sb_InvLeadZeros, ui.sb_SMTPPort}) {
        sentence = number->isEnabled() ? numberRefusal(number) : QString();
        if (!sentence.isEmpty())
            return number;
    }
    return nullptr;
}

bool SettingsDlg::hasUnsavedChanges() const
{
    // A text typed that was not taken is typed work too, which no value shows.
    QString refused;
    // The logo has no entry in the field table, so its flag answers for it. The refusal's sentence
    // is not needed here, only whether there is one.
    if (logoTouched || refusedNumber(refused))
        return true;
    for (int i = 0; i < fields.size(); ++i)
        if (shownValue(fields.at(i).widget) != shownAtFilling.value(i))
            return true;
    return false;
}

bool SettingsDlg::askToDropUnsavedWork()
{
    return askYesNo(tr("Question"), tr("The settings have changes that are not saved. Close the window and discard them?"),
                    Button::No);
}

void SettingsDlg::reject()
{
    // The Close button and the Esc key both end up here. When mayClose says no, the dialog stays
    // open with its edits.
    if (!mayClose())
        return;
    QDialog::reject();
}

void SettingsDlg::on_pushButtonSave_clicked()
{
    // The edits go onto the settings as the form was filled: the save writes only them onto
    // what the database holds now, so that what another workstation saved since in a field this
    // user left alone is kept, and refuses where it changed a field this user changed too.
    const QByteArray logo = working.logo;
    // working may still hold the edits of an attempt that was refused. Starting again from filled
    // drops them, so a field the user has since set back to its old value is not saved with the
    // former edit. The logo has no widget to be read from again, which is why it is carried over
    // by hand.
    working = filled;
    if (logoTouched)
        working.logo = logo;
    const QSet<QWidget*> changed = formToSettings();
    // The checks of the form come first, and only then are invoices counted in the database and
    // the user asked. Nothing has been written up to this point, so returning leaves the stored
    // settings untouched.
    if (!checksPass(changed) || !invoicesUnderWayAgreed())
        return;
    QString errorText;
    bool changedElsewhere = false;
    // A failure has two forms. If another workstation changed the same field, the form is filled
    // again with the stored values and the user's edits on top. With any other error the form
    // stays as it is.
    if (!working.saveToDB(mainDatabase(), currentUserId.value(), errorText, &changedElsewhere)) {
        if (changedElsewhere) {
            showStoredWithEdits(errorText);
            return;
        }
        // Nothing was written; the form keeps what the user typed for another try.
        if (!errorText.isEmpty())
            critical(tr("Critical error"), QStringLiteral("SettingsDlg::OnClickButtonSave:\n") + errorText);
        return;
    }
    // Only now, as the database has accepted the save; these values are not part of it.
    writeWorkstationKeys(changed);
    // What the database holds now, with the changes of other workstations.
    QString loadError;
    // If reading back fails, the copy just saved takes the place of the stored state, so the steps
    // below still have settings to work with.
    if (!settings.loadFromDB(mainDatabase(), loadError))
        settings = working;
    // Secrets still kept in clear or under the former cipher go into the current form, by the
    // administrator whose fields they are.
    int renewed = 0;
    // The right is tested first, so for other users nothing is attempted. The save itself has
    // succeeded by now, so a failure here is logged and does not interrupt the user.
    if (currentUser.hasRight(User::RIGHT_ADMIN) && !settings.renewStoredSecretForms(mainDatabase(), renewed, loadError))
        qWarning().noquote() << "The secrets could not be stored in the current form:" << loadError;
    applyReportingSettings(settings);
    // Compared while filled still holds the state before this save; the assignment further down
    // would make both sides equal.
    const bool leftTestMode = !NAVOnlineCommunicator::isProductionMode(filled.isNAVOnlineInvoiceTestMode()) &&
                              NAVOnlineCommunicator::isProductionMode(settings.isNAVOnlineInvoiceTestMode());
    // True in production mode when the access to the production service is not entered. It is
    // asked of the settings before and after the save, and the user is told only when this save
    // brought the state about, not again at every later one.
    const auto reportsNothing = [](const Settings& s) {
        return NAVOnlineCommunicator::isProductionMode(s.isNAVOnlineInvoiceTestMode()) &&
               !ReportingAccess::accessSet(s, NAVOnlineInvoice::serviceProduction);
    };
    const bool nowReportsNothing = reportsNothing(settings) && !reportsNothing(filled);
    // With all copies equal and the values noted anew by settingsToForm, the dialog has no unsaved
    // changes and the next save starts from what is stored now.
    working = settings;
    filled = settings;
    logoTouched = false;
    settingsToForm();
    // Sent before the closing messages, so that whoever listens can follow the new settings while
    // the user is still reading.
    emit settingsReloaded();
    tellAfterSave(leftTestMode, nowReportsNothing);
}

// Gathers everything worth telling into one box, and opens none when there is nothing. Both flags
// describe what the save has just changed, so an ordinary save ends silently.
void SettingsDlg::tellAfterSave(bool leftTestMode, bool reportsNothing)
{
    QStringList paragraphs;
    if (reportsNothing)
        paragraphs << tr("The program is in production mode, and the access to the tax authority's production service is "
                         "not entered (tab \"NAV Online Invoice\", column \"Production service\"): nothing is reported, and "
                         "no invoice can be issued, until it is entered.");
    int count = 0;
    int unknown = 0;
    QString error;
    // The counting is done only when this save left the test mode. The second count is skipped
    // once the first has failed, so error holds the reason of the one that failed.
    if (leftTestMode && (!ReportingQueue::countReportedToTestOnly(mainDatabase(), count, error) ||
                         !ReportingQueue::countOfUnknownService(mainDatabase(), unknown, error))) {
        // Put in front of the other paragraph, if there is one, and shown as a warning. The
        // numbers are left out then, as they would be incomplete.
        paragraphs.prepend(tr("The settings are saved, but the invoices that only the tax authority's test service took "
                              "could not be counted: %1")
                               .arg(error));
        warning(tr("Warning"), paragraphs.join(QStringLiteral("\n\n")));
        return;
    }
    if (count > 0)
        paragraphs << tr("Invoices reported only to the tax authority's test service: %1. They are not reported to the "
                         "production service by themselves: choose each in the document lists (\"Closed invoices\") and use "
                         "\"Send invoice to the production service of NAV\" in the \"NAV Online Invoice\" menu.")
                          .arg(count);
    if (unknown > 0)
        paragraphs << tr("Invoices reported by a version before 1.20, which did not record which service took them: %1. One "
                         "that was reported to the test service alone is sent to the production service the same way: the "
                         "production service is asked first, and an invoice it holds already is not sent again.")
                          .arg(unknown);
    if (!paragraphs.isEmpty())
        information(tr("Information"), paragraphs.join(QStringLiteral("\n\n")));
}

// Compares filled with working for changes that affect invoices already on their way: another
// mode, or another technical user. With none of these, or no invoices concerned, it agrees without
// a question. If counting fails it refuses, because the user could not be told what the save would
// mean.
bool SettingsDlg::invoicesUnderWayAgreed()
{
    using Part = Settings::CredentialPart;
    const QString production = NAVOnlineInvoice::serviceProduction;
    const QString test = NAVOnlineInvoice::serviceTest;
    const bool wasProduction = NAVOnlineCommunicator::isProductionMode(filled.isNAVOnlineInvoiceTestMode());
    const bool willBeProduction = NAVOnlineCommunicator::isProductionMode(working.isNAVOnlineInvoiceTestMode());
    QStringList paragraphs;
    QString error;
    int count = 0;
    // Sets the count to zero each time, so a number from an earlier question cannot slip into the
    // next one. It leaves its result in count and error, and returns whether the counting worked.
    const auto counted = [&](const QString& service, const QString& user, bool withQueued) {
        count = 0;
        return ReportingQueue::countUnderWay(mainDatabase(), service, user, withQueued, count, error);
    };
    // Leaving a service: what is under way there stays there.
    if (wasProduction && !willBeProduction) {
        if (!counted(production, QString(), true))
            return refusedToCount(error);
        if (count > 0)
            paragraphs << tr("Invoices issued in production mode and under way at the tax authority's production service "
                             "(queued, sent or being processed): %1. They are reported and followed there to their end, as "
                             "its technical user %2, also in test mode; invoices issued in test mode go to the test "
                             "service, when its access is entered.")
                              .arg(count)
                              .arg(working.reportingCredential(false, Part::TechnicalUser));
    }
    // The mirror of the case above. At most one of the two applies, since the mode can change in
    // one direction only, and none does when it stays the same.
    if (!wasProduction && willBeProduction) {
        if (!counted(test, QString(), true))
            return refusedToCount(error);
        if (count > 0)
            paragraphs << tr("Invoices under way at the tax authority's test service (queued, sent or being processed): %1. "
                             "They are reported and followed there to their end, as its technical user %2, also in "
                             "production mode, and are not reported to the production service by themselves.")
                              .arg(count)
                              .arg(working.reportingCredential(true, Part::TechnicalUser));
    }
    // Another technical user for a service: what the former one reported is asked only as it.
    for (const QString& service : {production, test}) {
        const bool isTest = service == test;
        // Blanks around the names are ignored, so a name with a blank added behind it is not taken
        // for another user. Without a former user there is nothing that was sent under that name.
        // A name that was removed does count as a change.
        const QString former = filled.reportingCredential(isTest, Part::TechnicalUser).trimmed();
        const QString next = working.reportingCredential(isTest, Part::TechnicalUser).trimmed();
        if (former.isEmpty() || former == next)
            continue;
        // Queued invoices are not counted here, unlike above: they have not been sent as anybody
        // yet and will go as the new user, which the last sentence of the paragraph says.
        if (!counted(service, former, false))
            return refusedToCount(error);
        if (count == 0)
            continue;
        const QString waiting = ReportingAccess::waitingForUser(service, former);
        // The first arg fills %1, although it stands late in the sentence. The second call fills
        // the remaining markers by number: %2 with the service, %3 with the former user, %4 with
        // the state of waiting. Filling the three in one call also keeps a percent sign in a
        // user's name from being taken for a marker.
        QString paragraph = tr("Invoices under way that %2 took from its technical user %3: %1. They are asked about only "
                               "as that user: after this save each %4 (shown in the document lists) until that user's access "
                               "is entered again.")
                                .arg(count)
                                .arg(ReportingAccess::serviceName(service), former, waiting);
        if (!next.isEmpty())
            paragraph += QLatin1Char(' ') + tr("Invoices not sent yet go as %1.").arg(next);
        paragraphs << paragraph;
    }
    if (paragraphs.isEmpty())
        return true;
    return askYesNo(tr("Question"), paragraphs.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + tr("Save the settings?"),
                    Button::No);
}

// Its result is false in every case, so that the caller can tell the user and refuse the save in
// one return statement.
bool SettingsDlg::refusedToCount(const QString& error)
{
    warning(tr("Warning"),
            tr("The invoices under way at the tax authority could not be counted, so nothing was saved: %1").arg(error));
    return false;
}

void SettingsDlg::showStoredWithEdits(const QString& refusal)
{
    warning(staleTitle(StaleRecord::Changed),
            refusal + QStringLiteral("\n\n") +
                tr("The settings show what is stored now, with your changes to the fields you edited: check them and save "
                   "again."));
    // After this filled holds the other workstation's change as well, so the next save is compared
    // with that state and is not refused again for the same change.
    refillKeepingEdits();
}

// Loads the stored settings and lays the user's unsaved edits over them. If another workstation
// changed the company's name while the phone number was edited here, the form then shows the new
// name and the typed number, and only the number counts as edited. The edits must be collected
// first, because settingsToForm notes new values to compare with.
void SettingsDlg::refillKeepingEdits()
{
    QList<QPair<QWidget*, QVariant>> edits;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant shown = shownValue(fields.at(i).widget);
        if (shown != shownAtFilling.value(i))
            edits.append({fields.at(i).widget, shown});
    }
    // working is replaced below, and a chosen or removed logo exists nowhere else, so it is kept
    // aside like the edits.
    const QByteArray logo = working.logo;
    QString loadError;
    if (!settings.loadFromDB(mainDatabase(), loadError)) {
        // The form keeps what the user typed for another try.
        critical(tr("Critical error"), QStringLiteral("SettingsDlg::OnClickButtonSave:\n") + loadError);
        // Left before anything of the form or its noted values has changed, so the edits are still
        // recognised as such.
        return;
    }
    applyReportingSettings(settings);
    working = settings;
    filled = settings;
    if (logoTouched)
        working.logo = logo;
    settingsToForm();
    // Put back in the order of the fields: a payment method fills the deadline, which follows it.
    for (const auto& [widget, value] : std::as_const(edits))
        showValue(widget, value);
    // Nothing was saved here, but settings may have taken over changes from elsewhere, which
    // listeners have to follow too.
    emit settingsReloaded();
}

void SettingsDlg::on_pushButtonNewSecretsKey_clicked()
{
    const DatabaseKeyRecord lost = filled.secretsKey();
    QStringList lostSecrets;
    // Collected before the question, so the user reads by name what will be lost before agreeing.
    // The names stand within a sentence, hence the small first letters.
    for (const QString& name : filled.secretsUnderMissingKey())
        lostSecrets << asListItem(name);
    const QString whatIsLost = lostSecrets.isEmpty()
                                   ? tr("No password or key is stored under it now.")
                                   : tr("Lost for good, as no workstation can read them without that key file: %1.")
                                         .arg(lostSecrets.join(QStringLiteral(", ")));
    if (!askYesNo(tr("Question"),
                  tr("Start afresh with a new key for the stored passwords and keys?\n\nThey are enciphered with the key %1, "
                     "made on the workstation \"%2\" on %3, which this workstation does not hold. %4\n\nA new key is made "
                     "here and the database names it; the passwords and keys are then entered again, and every other "
                     "workstation of this database needs a copy of the new key file.\n\nDo it only if no workstation and no "
                     "backup holds the key file %5 any longer: otherwise copy that file here instead.")
                      .arg(lost.fingerprint, lost.workstation, lost.made, whatIsLost,
                           QFileInfo(databaseKeyFile(lost.fingerprint)).fileName()),
                  Button::No))
        return;
    // Replaced only while the database names the key this window read.
    Settings current(filled);
    QString error;
    // Works on a copy, so a refusal by the database leaves filled and working as they were.
    const bool replaced = current.startAfreshWithNewKey(mainDatabase(), error);
    // Done in both cases and before either message: after a success the form has to follow the new
    // key, and after a refusal it shows what is stored now. Edits typed so far survive.
    refillKeepingEdits();
    if (!replaced) {
        warning(tr("Warning"), error);
        return;
    }
    const DatabaseKeyRecord made = current.secretsKey();
    // The titles are taken from the tabs themselves, so the message names them as the user sees
    // them.
    const auto tabTitle = [this](QWidget* tab) { return plainCaption(ui.tabWidget->tabText(ui.tabWidget->indexOf(tab))); };
    information(tr("Information"),
                tr("The database names the new key %1, made on this workstation. Enter the passwords and keys again (tabs "
                   "\"%2\" and \"%3\") and save. Then copy the key file %4 to every other workstation of this database, "
                   "readable by its owner only.")
                    .arg(made.fingerprint, tabTitle(ui.tab), tabTitle(ui.tabAutoMail),
                         QDir::toNativeSeparators(databaseKeyFile(made.fingerprint))));
}

void SettingsDlg::on_btnLoadLogo_clicked()
{
    const QString path = askOpenFileName(this, tr("Open Image"), tr("Image Files (*.png *.jpg *.bmp)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warning(tr("Warning"), tr("The file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QByteArray bytes = file.readAll();
    // The content decides, not the file's ending: bytes that cannot be decoded as an image are
    // refused here, before the logo in working is touched.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        warning(tr("Warning"), tr("The file %1 is not an image. The logo stays as it was.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The bytes already read are used again, so the logo is the very content that was tested. The
    // buffer only refers to them, so they must outlive it.
    QBuffer buffer(&bytes);
    if (working.loadLogo(buffer)) {
        // Set only when the logo was taken. The image is in working alone for now; the next save
        // writes it, and closing the dialog without saving drops it.
        logoTouched = true;
        working.showLogo(ui.gvLogo);
    }
}

void SettingsDlg::on_btnClearLogo_clicked()
{
    working.logo.clear();
    // Removing counts as an edit as well, even if there was no logo before.
    logoTouched = true;
    working.showLogo(ui.gvLogo);
}

// Puts the chosen folder into the line edit and stores nothing itself. The new text makes the
// field an edited one, so the save checks that the folder exists and then keeps it.
void SettingsDlg::chooseFolder(QLineEdit* target)
{
    QString folder;
    // A chooser set in the seams answers in place of the dialog, so the folder can be given
    // without anyone operating a window.
    if (const auto chooser = seam(&Seams::folder)) {
        folder = chooser(this, QString());
    } else {
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() == QDialog::Accepted)
            folder = dialog.directory().absolutePath();
    }
    // An empty result means that nothing was chosen; the path in the field stays.
    if (!folder.isEmpty())
        target->setText(folder);
}

void SettingsDlg::on_btn_PdfDocumentDir_clicked() { chooseFolder(ui.ed_PdfDocumentDir); }

void SettingsDlg::on_btn_MailTemplateDir_clicked() { chooseFolder(ui.ed_MailTemplateDir); }

void SettingsDlg::on_cboPaymentMethods_currentIndexChanged(int index)
{
    // The index is -1 while the box is being emptied for refilling, or when nothing is selected.
    // The deadline is left alone then.
    if (index < 0)
        return;
    PaymentMethod method;
    method.setId(ui.cboPaymentMethods->itemData(index).toInt());
    // Only the id comes from the box; findById completes the method with its deadline. For a
    // method with 15 days the deadline field shows 15, and if that differs from the noted value
    // the next save stores it too.
    if (paymentMethods.findById(method))
        ui.edPromptDays->setValue(method.deadlineDays());
}

void SettingsDlg::on_cboSec_Algorithm_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // The same for every algorithm: the encoder and the salt can be set, the merge function only
    // while the salt is switched on, and the maximum length not at all.
    ui.cboSec_PasswordHashEncoder->setEnabled(true);
    ui.cbSec_UseSalt->setEnabled(true);
    ui.cboSec_PasswordSaltMerge->setEnabled(ui.cbSec_UseSalt->isChecked());
    ui.edSec_PasswordHashMaxLen->setEnabled(false);
}

// Runs on a click and is also called by settingsToForm, which cannot count on the signal when the
// state stays the same.
void SettingsDlg::on_cbSec_UseSalt_stateChanged(int state) { ui.cboSec_PasswordSaltMerge->setEnabled(state == Qt::Checked); }

void SettingsDlg::on_btn_SendTestMail_clicked()
{
    // The outcome of an earlier test goes first, so it cannot be mistaken for the result of this
    // one.
    ui.label_SmtpStatus->clear();
    TestMail mail;
    // Everything is taken from the widgets and nothing goes into working, so a server can be tried
    // before it is saved, and trying it saves nothing.
    mail.server.host = ui.ed_SMPTServer->text().trimmed();
    mail.server.port = ui.sb_SMTPPort->value();
    mail.server.connectionType = ui.cb_ConnectionType->currentData().toInt();
    mail.server.user = ui.ed_SMTPUsername->text();
    mail.server.password = ui.ed_SMTPPassword->text();
    mail.server.waitMs = seam(&Seams::mailWaitMs);
    mail.recipient = ui.ed_SMTPCopyMailTo->text().trimmed();
    // From the company as the window shows it, saved or not.
    mail.senderAddress = ui.edEmail->text().trimmed();
    mail.senderName = ui.edCompanyName->text().trimmed();
    // What the mail cannot go without is said before anything is sent.
    struct Missing
    {
        bool missing;
        QString text;
        QWidget* field;
    };
    // A port typed that was not taken is not tried as the number before it.
    const QString portRefusal = numberRefusal(ui.sb_SMTPPort);
    // The order is the order of telling, and the first failure ends the test. An address that is
    // missing and one that is malformed have separate entries; the second tests that the address
    // is not empty, so the two do not both apply.
    const QList<Missing> checks{
        {mail.server.host.isEmpty(), tr("Fill in the mail server first: the test mail goes through it."), ui.ed_SMPTServer},
        {!portRefusal.isEmpty(), portRefusal, ui.sb_SMTPPort},
        {mail.recipient.isEmpty(), tr("Fill in the address the test mail goes to."), ui.ed_SMTPCopyMailTo},
        {!mail.recipient.isEmpty() && !isSafeMailAddress(mail.recipient),
         tr("The address the test mail goes to is not an e-mail address: %1").arg(mail.recipient), ui.ed_SMTPCopyMailTo},
        {mail.senderAddress.isEmpty(), tr("Fill in the company's e-mail address first: the test mail is sent from it."),
         ui.edEmail},
        {!mail.senderAddress.isEmpty() && !isSafeMailAddress(mail.senderAddress),
         tr("The company's e-mail address is not an e-mail address: %1").arg(mail.senderAddress), ui.edEmail},
        {!mail.server.user.isEmpty() && mail.server.password.isEmpty(),
         tr("Fill in the password of the mail server's user %1.").arg(mail.server.user), ui.ed_SMTPPassword},
    };
    for (const Missing& check : checks) {
        if (!check.missing)
            continue;
        const QString text = check.text + QLatin1Char(' ') + placeOf(check.field);
        // Written to the status label in every case. The box is added only when the field is on
        // another tab, where the label would no longer be visible.
        ui.label_SmtpStatus->setText(text);
        // A field of another tab is shown after the sentence, which that tab would hide.
        if (!ui.tabWidget->currentWidget()->isAncestorOf(check.field))
            warning(tr("Warning"), text);
        showField(check.field);
        return;
    }
    QString outcome;
    {
        // The server is waited for on the mail worker: the window is painted and shows each step
        // meanwhile, and takes no second test.
        BusyWindow busy(this);
        // The steps overwrite one another in the status label while the mail is under way; the
        // outcome comes back through the second argument and replaces the last of them. The block
        // around it ends the busy state before that.
        mail.send([this](const QString& step) { ui.label_SmtpStatus->setText(step); }, outcome);
    }
    ui.label_SmtpStatus->setText(outcome);
}

// Tells whether the user changed one field since the form was filled. A widget that is not in the
// field table gives false.
bool SettingsDlg::edited(const QWidget* widget) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).widget == widget)
            return shownValue(widget) != shownAtFilling.value(i);
    return false;
}

void SettingsDlg::on_btn_TestNAVOnlineConnection_clicked()
{
    // Tried with what the window holds, saved or not: the mode chooses the service and its
    // column. A field left as it was filled stands for what the program works with now.
    const bool test =
        edited(ui.cbNAVOnlineTestMode) ? ui.cbNAVOnlineTestMode->isChecked() : !NAVOnlineCommunicator::isProductionMode();
    // The one flag chooses the service and all fields of its column, so the access of one service
    // is not sent to the other.
    const QString service = test ? NAVOnlineInvoice::serviceTest : NAVOnlineInvoice::serviceProduction;
    QLineEdit* user = test ? ui.edNAVOnlineTestTechnicalUser : ui.edNAVOnlineTechnicalUser;
    QLineEdit* password = test ? ui.edNAVOnlineTestPwdOfTechnicalUser : ui.edNAVOnlinePwdOfTechnicalUser;
    QLineEdit* signingKey = test ? ui.edNAVOnlineTestXMLSigningKey : ui.edNAVOnlineXMLSigningKey;
    QLineEdit* exchangeKey = test ? ui.edNAVOnlineTestXMLExchangekey : ui.edNAVOnlineXMLExchangekey;
    QString taxNumber = ui.edTaxNumber->text().trimmed();
    // An untouched tax number comes from the settings and is read under their mutex. One typed
    // here is used as typed, before it is saved.
    if (!edited(ui.edTaxNumber)) {
        QMutexLocker lock(&settings.mutex());
        taxNumber = settings.taxNumber.trimmed();
    }
    // Stops at the first empty field and shows it. A password or signing key that cannot be read
    // on this workstation is shown empty, so the test ends here for it too until it is typed
    // again.
    for (QLineEdit* missing : {user, password, signingKey}) {
        if (!missing->text().trimmed().isEmpty())
            continue;
        const QString text = tr("Fill in the technical user, its password and its keys in the column of the service tried "
                                "first: the connection test takes them from there.") +
                             QLatin1Char(' ') + placeOf(missing);
        showField(missing);
        warning(tr("Warning"), text);
        return;
    }
    // The id is the front part of the number: for 12345678-1-42 it is 12345678.
    if (!NAVOnlineCommunicator::isTaxpayerId(Settings::getTaxpayerId(taxNumber))) {
        showField(ui.edTaxNumber);
        warning(tr("Warning"), tr("The company's tax number does not begin with an eight-digit taxpayer id, which every "
                                  "request to the tax authority names.") +
                                   QLatin1Char(' ') + placeOf(ui.edTaxNumber));
        return;
    }
    // The address typed, or the one the program works with now. The access goes out over HTTPS
    // only: any other address is refused as the save refuses it, before anything is sent.
    QLineEdit* rootField = test ? ui.edNAVOnlineTestUrl : ui.edNAVOnlineProductionUrl;
    const QString root = edited(rootField) ? rootField->text().trimmed() : NAVOnlineCommunicator::serviceUrl(service);
    if (!NAVOnlineCommunicator::isServiceRoot(root)) {
        showField(rootField);
        warning(tr("Warning"), NAVOnlineCommunicator::serviceRootRefusedText() + QStringLiteral("\n\n") + placeOf(rootField));
        return;
    }
    QString text;
    // text and failed together tell the three outcomes after the block: accepted leaves a text
    // without failure, refused a text with failure, and stopped neither, so no box opens. The
    // message waits until the block has ended, when the progress dialog is gone and the window can
    // be used again.
    bool failed = false;
    {
        // The request's wait delivers events: nothing of this window may run meanwhile.
        BusyWindow busy(this);
        // An object of its own, set up with the service, address and tax number chosen above, so
        // the trial does not depend on these values being saved.
        NAVOnlineCommunicator communicator;
        communicator.setService(service);
        communicator.setEndpointRoot(root);
        communicator.setCompanyTaxNumber(taxNumber);
        // The wait says what it waits for, and how long at most; "Mégse" ends it.
        QProgressDialog wait(this);
        wait.setWindowTitle(tr("Connection test"));
        // A long address is shortened in the middle: the window stays as wide as a screen holds.
        const QString shownRoot =
            wait.fontMetrics().elidedText(root, Qt::ElideMiddle, wait.fontMetrics().averageCharWidth() * 60);
        // The deadline is kept in milliseconds and shown in seconds with up to four significant
        // digits: 30000 becomes 30, and 2500 becomes 2.5 with the decimal sign of the user's
        // language.
        wait.setLabelText(tr("Waiting for the answer of %1 (%2), at most %3 seconds.")
                              .arg(ReportingAccess::serviceName(service), shownRoot,
                                   QLocale().toString(NAVOnlineCommunicator::configuration().requestDeadline / 1000.0, 'g', 4)));
        wait.setCancelButtonText(tr("Cancel"));
        // A range from 0 to 0 gives a bar that moves without a percentage, as nobody knows how far
        // the answer is. The minimum duration of 0 keeps the dialog from holding itself back for
        // its usual delay, and without automatic closing and resetting it stays until the block
        // ends.
        wait.setRange(0, 0);
        wait.setMinimumDuration(0);
        wait.setAutoClose(false);
        wait.setAutoReset(false);
        wait.setWindowModality(Qt::WindowModal);
        // Cancelling does not leave this method at once: it stops the request, checkAccess returns
        // with the code REQUEST_STOPPED, and the branch below stays silent on that code. The
        // dialog is declared after the communicator and is therefore destroyed before it.
        connect(&wait, &QProgressDialog::canceled, &communicator, &NAVOnlineCommunicator::stop);
        wait.show();
        // The arrow, not the wait cursor, over the button that ends the wait.
        const AskingCursor pointing;
        NAVAPI::GeneralErrorResponseType errorResponse;
        const QString login = user->text().trimmed();
        if (communicator.checkAccess(login, password->text(), signingKey->text(), exchangeKey->text(), errorResponse)) {
            text = tr("%1 accepted the technical user %2 and its keys: the connection works.")
                       .arg(ReportingAccess::serviceName(service), login);
            // The service's name begins this sentence but may be written small, as it also stands
            // in the middle of others. The text is not empty here, so its first letter exists.
            text[0] = text.at(0).toUpper();
        } else if (errorResponse.result().errorCode().value() != QLatin1String("REQUEST_STOPPED")) {
            failed = true;
            // The service's own words, cut to what a box shows readably.
            constexpr qsizetype readableLength = 400;
            // A code that refuses the account itself gets an explanation naming the service, the
            // user and the taxpayer id. Other errors, such as a failed connection, get the general
            // error text. In both cases the length limit applies to the words that came with the
            // answer or the error.
            const QString code = errorResponse.result().errorCode().value().trimmed();
            text = ReportingAccess::isAccountRefusal(code)
                       ? ReportingAccess::refusalText(
                             service, login, code,
                             NAVOnlineInvoice::shortenedMessage(errorResponse.result().message().value(), readableLength),
                             Settings::getTaxpayerId(taxNumber))
                       : NAVOnlineInvoice::shortenedMessage(NAVOnlineCommunicator::errorText(errorResponse), readableLength);
        }
    }
    // Stopped by the user: nothing to tell.
    if (failed)
        warning(tr("Warning"), text);
    else if (!text.isEmpty())
        information(tr("Information"), text);
}

} // namespace TB
