/*
 * Offers the database kinds whose Qt drivers are present and edits the settings of one connection.
 * The constructor fills the combo box from the drivers, then the fields from the INI settings or,
 * without them, from SQLite defaults. Choosing another kind runs onSelChangeDBType, which puts
 * that kind's usual values into the fields and then shows or hides those for a server. Nothing is
 * stored here: the getters read the widgets directly, so they need the dialog alive.
 */
#include "TB/foundation/ConnSettingsDlg.h"

#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/CipherKeys.h"
#include "ui_ConnSettingsDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>

namespace TB {

namespace {
// driver is compared with upper-cased Qt driver names, so it must be in capitals;
// showFieldsForType recognises SQLite by its title.
struct DatabaseKind
{
    const char* driver;
    const char* title;
};
const DatabaseKind kinds[] = {
    {"QPSQL", "PostgreSQL"}, {"QMYSQL", "MySQL/MariaDB"}, {"QSQLITE", "SQLite"}, {"QIBASE", "Firebird"}};
}

ConnSettingsDlg::ConnSettingsDlg(QSettings* ini, QWidget* parent) : QDialog(parent), ui(new Ui::TBConnSettingsDlg)
{
    ui->setupUi(this);
    // Connected before the combo box is filled, so the first addItem already runs the slot and
    // puts proposals into the fields. The stored values must therefore be set after the combo
    // box's index, or the proposals would overwrite them.
    connect(ui->cboDBTypes, &QComboBox::currentIndexChanged, this, &ConnSettingsDlg::onSelChangeDBType);

    for (const QString& driver : QSqlDatabase::drivers()) {
        for (const DatabaseKind& kind : kinds) {
            if (driver.toUpper() == QLatin1String(kind.driver)) {
                ui->cboDBTypes->addItem(QLatin1String(kind.title), driver.toUpper());
                break;
            }
        }
    }

    QString type = QStringLiteral("QSQLITE");
    QString host, database = defaultSQLiteDbPath, user, password;
    int port = 0;
    if (ini) {
        type = ini->value(QStringLiteral("Database/Type"), type).toString();
        host = ini->value(QStringLiteral("Database/Host")).toString();
        port = ini->value(QStringLiteral("Database/Port"), 0).toInt();
        database = ini->value(QStringLiteral("Database/Name"), defaultSQLiteDbPath).toString();
        user = ini->value(QStringLiteral("Database/Username")).toString();
        password = decipherSecret(CipherKey::ConnectionPassword, ini->value(QStringLiteral("Database/Password")).toString());
    }

    // findData gives -1 when the stored kind has no driver here, for example QIBASE without the
    // Firebird plugin; then nothing is selected and getDBType returns an empty string.
    ui->cboDBTypes->setCurrentIndex(ui->cboDBTypes->findData(type.toUpper(), Qt::UserRole, Qt::MatchExactly));
    ui->edHost->setText(host);
    ui->sbPort->setValue(port);
    ui->edDatabase->setText(database);
    ui->edUsername->setText(user);
    ui->edPassword->setText(password);
    showFieldsForType();
}

ConnSettingsDlg::~ConnSettingsDlg()
{
    // ui only holds pointers to the widgets; the widgets themselves are deleted by their Qt
    // parent.
    delete ui;
}

QString ConnSettingsDlg::getDBType() const
{
    return ui->cboDBTypes->currentIndex() < 0 ? QString() : ui->cboDBTypes->currentData().toString();
}

QString ConnSettingsDlg::getHost() const { return ui->edHost->text(); }
int ConnSettingsDlg::getPort() const { return ui->sbPort->value(); }
QString ConnSettingsDlg::getDatabaseName() const { return ui->edDatabase->text(); }
QString ConnSettingsDlg::getUsername() const { return ui->edUsername->text(); }
QString ConnSettingsDlg::getPassword() const { return ui->edPassword->text(); }

void ConnSettingsDlg::onSelChangeDBType(int index)
{
    ui->edHost->setEnabled(true);
    ui->sbPort->setEnabled(true);
    ui->edUsername->setEnabled(true);
    ui->edPassword->setEnabled(true);

    const QString driver = index < 0 ? QString() : ui->cboDBTypes->itemData(index).toString().toUpper();
    // Sets everything but the password, which stays as typed when one server kind is exchanged for
    // another.
    const auto proposeServer = [this](const char* host, int port, const char* user, const char* database) {
        ui->edHost->setText(QLatin1String(host));
        ui->sbPort->setValue(port);
        ui->edUsername->setText(QLatin1String(user));
        ui->edDatabase->setText(QLatin1String(database));
    };
    if (driver == QLatin1String("QPSQL")) {
        proposeServer("localhost", 5432, "postgres", "Tallowbridge");
    } else if (driver == QLatin1String("QMYSQL")) {
        proposeServer("localhost", 3306, "root", "Tallowbridge");
    } else if (driver == QLatin1String("QSQLITE")) {
        ui->edHost->clear();
        ui->edUsername->clear();
        ui->edPassword->clear();
        ui->edHost->setEnabled(false);
        ui->sbPort->setEnabled(false);
        ui->edUsername->setEnabled(false);
        ui->edPassword->setEnabled(false);
        ui->edDatabase->setText(defaultSQLiteDbPath);
    } else if (driver == QLatin1String("QIBASE")) {
        proposeServer("localhost", 3050, "sysdba", "Tallowbridge.gdb");
    }
    showFieldsForType();
}

void ConnSettingsDlg::showFieldsForType()
{
    // With nothing selected the text is empty and counts as a server kind: host and port are
    // shown, the browse button is hidden.
    const bool sqlite = ui->cboDBTypes->currentText().toLower().contains(QLatin1String("sqlite"));
    ui->toolButtonBrowseDB->setVisible(sqlite);
    ui->edHost->setVisible(!sqlite);
    ui->sbPort->setVisible(!sqlite);
    ui->labelHost->setVisible(!sqlite);
    ui->labelPort->setVisible(!sqlite);
    adjustSize();
}

// setupUi connects this slot by its name, so it must be renamed together with the button.
void ConnSettingsDlg::on_toolButtonBrowseDB_clicked()
{
    const QString folder = QFileInfo(ui->edDatabase->text()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, tr("Please choose the database file"), folder,
                                                      tr("SQLITE files (*.sqlite *.db);;All files (*.*)"));
    // Cancelling gives an empty name, and the path entered before stays.
    if (!file.isEmpty())
        ui->edDatabase->setText(file);
}

void ConnSettingsDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

} // namespace TB
