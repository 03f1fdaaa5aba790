#pragma once

#include "ui_ConnSettingsDlg.h"

#include "TB/foundation/ConnectionParameters.h"

#include <QDialog>

class QSettings;

namespace TB {

// Chooses the workstation's database; the callers write the INI file when it is accepted.
class ConnSettingsDlg : public QDialog, public Ui::TBConnSettingsDlg
{
    Q_OBJECT

public:
    ConnSettingsDlg(QSettings* ini, QWidget* parent = nullptr);
    // The dialog filled from parameters already read; nothing is read from a file.
    ConnSettingsDlg(const ConnectionParameters& stored, QWidget* parent = nullptr);
    ~ConnSettingsDlg() override;

    QString getDBType() const;
    QString getHost() const;
    int getPort() const;
    QString getDatabaseName() const;
    QString getUsername() const;
    QString getPassword() const;
    // What the fields hold, the password enciphered for storage.
    ConnectionParameters parameters() const;

    // Shows the dialog filled from the INI file and writes the "Database" group when it is
    // accepted. The INI lock is held only while reading and writing, never while the user
    // looks at the dialog.
    static bool editConnectionSettings(QSettings* ini, QWidget* parent);

    // Refused while the port holds a text that is no port: the caller would store the number
    // shown before and connect there.
    void accept() override;

public Q_SLOTS:
    void onSelChangeDBType(int index);
    void on_toolButtonBrowseDB_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fill(const ConnectionParameters& stored);
    void showFieldsForType();
    void fitDatabaseName();
    void updateLayouts();
    // Takes the size its content needs now.
    void fitContent();
};

} // namespace TB
