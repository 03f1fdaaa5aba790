#pragma once

#include <QDialog>

class QSettings;
namespace Ui { class TBConnSettingsDlg; }

namespace TB {

// Chooses the workstation's database; the callers write the INI file when it is accepted.
class ConnSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    ConnSettingsDlg(QSettings* ini, QWidget* parent = nullptr);
    ~ConnSettingsDlg() override;

    QString getDBType() const;
    QString getHost() const;
    int getPort() const;
    QString getDatabaseName() const;
    QString getUsername() const;
    QString getPassword() const;

public Q_SLOTS:
    void onSelChangeDBType(int index);
    void on_toolButtonBrowseDB_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showFieldsForType();
    Ui::TBConnSettingsDlg* ui;
};

} // namespace TB
