#pragma once

#include "ui_SettingsDlg.h"

#include "TB/foundation/Currency.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/gui/GuardedWindow.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Storage.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QVariant>
#include <functional>

class QSettings;

namespace TB {

// The installation's settings in one dialog: the company record, the company-wide properties and
// the workstation's own keys. It edits a working copy: the live settings, the database and the
// INI file change only after every check passed and the save committed, and only in the fields
// the user changed; what the form cannot show (a value outside a box's range, an entry a list
// lacks, a secret this workstation cannot decipher) stays as it is stored. The password-security
// tab and the tax authority's endpoints are for administrators only.
class SettingsDlg : public QDialog, public GuardedWindow
{
    Q_OBJECT

public:
    SettingsDlg(QSettings* settings, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~SettingsDlg() override;

    // Fills every widget from the working copy (the workstation's keys from the INI file).
    void settingsToForm();
    // Copies the fields the user changed since the last filling into the working copy and
    // answers which widgets they are; the workstation's keys wait for a committed save.
    QSet<QWidget*> formToSettings();

    const Settings& workingCopy() const { return working; }
    // Whether a field shows something else than it was filled with, or the logo was changed.
    bool hasUnsavedChanges() const;
    bool hasUnsavedWork() override { return hasUnsavedChanges(); }
    bool askToDropUnsavedWork() override;
    // Close, Escape and the window's close button: changes not saved are dropped only after
    // the user agreed.
    void reject() override;
    Ui::TBSettingsDlg& form() { return ui; }

Q_SIGNALS:
    // The live settings were read again from the database: after a save, and after a refill (a
    // save refused for another workstation's change, a new key). What shows them follows at once.
    void settingsReloaded();

private slots:
    void on_btnLoadLogo_clicked();
    void on_btnClearLogo_clicked();
    void on_cboPaymentMethods_currentIndexChanged(int index);
    void on_btn_MailTemplateDir_clicked();
    void on_btn_SendTestMail_clicked();
    void on_btn_TestNAVOnlineConnection_clicked();
    void on_btn_PdfDocumentDir_clicked();
    void on_pushButtonSave_clicked();
    void on_pushButtonNewSecretsKey_clicked();
    void on_cboSec_Algorithm_currentIndexChanged(int index);
    void on_cbSec_UseSalt_stateChanged(int state);

private:
    // One widget of the form and how a changed value reaches the settings; a workstation key is
    // written to the INI file, and only after the save committed.
    struct Field
    {
        QWidget* widget;
        std::function<void(Settings& target)> store;
        bool workstation = false;
    };
    void declareFields();
    bool checksPass(const QSet<QWidget*>& changed);
    void writeWorkstationKeys(const QSet<QWidget*>& changed);
    void showSecretNotes();
    // After the save: that the production mode it brought reports nothing without the production
    // service's access; once the test mode was left, how many invoices only the test service took,
    // and how the user sends them to the production service.
    void tellAfterSave(bool leftTestMode, bool reportsNothing);
    // Before a save that leaves a service or gives one another technical user while invoices are
    // under way there: says how many and what becomes of them, and asks. False: nothing is saved.
    bool invoicesUnderWayAgreed();
    bool refusedToCount(const QString& error);
    void showUnencryptedPasswordNote();
    void chooseFolder(QLineEdit* target);
    // "Tab „…”, field „…”." for a message that names a field; showField brings it before the user.
    QString placeOf(QWidget* field) const;
    // The first number field holding a text typed that was not taken, with why; none when each
    // holds a number.
    QWidget* refusedNumber(QString& sentence) const;
    void showField(QWidget* field);
    static QVariant shownValue(const QWidget* widget);
    // Whether the field shows something else than it was filled with.
    bool edited(const QWidget* widget) const;
    static void showValue(QWidget* widget, const QVariant& value);
    // After a save refused because another workstation changed a field this user changed too:
    // tells so, and fills the form with what is stored now, with the user's edits put back.
    void showStoredWithEdits(const QString& refusal);
    // Fills the form with what is stored now and puts the user's edits back.
    void refillKeepingEdits();

    Ui::TBSettingsDlg ui;
    PaymentMethodList paymentMethods;
    StorageList storages;
    CountryList countries;
    CurrencyList currencies;
    QSettings* iniSettings;
    Settings working;
    // The settings the form was last filled from, as read: a save applies the edits to them.
    Settings filled;
    bool logoTouched = false; // loaded or cleared since the last save
    QList<Field> fields;
    QList<QVariant> shownAtFilling;
};

} // namespace TB
