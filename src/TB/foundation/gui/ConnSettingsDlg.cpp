#include "TB/foundation/gui/ConnSettingsDlg.h"

#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/gui/WindowSize.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QSettings>
#include <QSqlDatabase>

namespace TB {

namespace {
ConnectionParameters dialogDefaults()
{
    ConnectionParameters defaults;
    defaults.driver = QStringLiteral("QSQLITE");
    defaults.databaseName = defaultSQLiteDbPath;
    return defaults;
}

// A kind the program does not know is no choice: the window starts from the default kind.
ConnectionParameters storedOrDefaults(const QSettings& ini)
{
    ConnectionParameters stored = ConnectionParameters::read(ini, ConnectionParameters::Group::Main, dialogDefaults());
    if (!DatabaseKind::of(stored.driver))
        stored.driver = dialogDefaults().driver;
    return stored;
}
}

ConnSettingsDlg::ConnSettingsDlg(QSettings* ini, QWidget* parent)
    : ConnSettingsDlg(ini ? storedOrDefaults(*ini) : dialogDefaults(), parent)
{
}

ConnSettingsDlg::ConnSettingsDlg(const ConnectionParameters& stored, QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // A port is kept as typed or refused as it is typed, the field saying why.
    sbPort->setField(labelPort->text());
    connect(cboDBTypes, &QComboBox::currentIndexChanged, this, &ConnSettingsDlg::onSelChangeDBType);
    connect(edDatabase, &QLineEdit::textChanged, this, &ConnSettingsDlg::fitDatabaseName);
    // The order of the entries follows the drivers that Qt offers.
    for (const QString& driver : QSqlDatabase::drivers())
        if (const DatabaseKind* kind = DatabaseKind::of(driver))
            cboDBTypes->addItem(kind->title, kind->driver);
    fill(stored);
}

ConnSettingsDlg::~ConnSettingsDlg() = default;

void ConnSettingsDlg::accept()
{
    // A file database has no port: what its disabled field holds is read by nobody.
    const QString refused = sbPort->isEnabled() ? numberRefusal(sbPort) : QString();
    if (!refused.isEmpty()) {
        warning(tr("Warning"), refused);
        sbPort->setFocus();
        return;
    }
    QDialog::accept();
}

void ConnSettingsDlg::fill(const ConnectionParameters& stored)
{
    cboDBTypes->setCurrentIndex(cboDBTypes->findData(stored.driver.toUpper(), Qt::UserRole, Qt::MatchExactly));
    edHost->setText(stored.host);
    // None given (0, or none the file could give) is the kind's usual port, not the field's lowest.
    const DatabaseKind* kind = DatabaseKind::of(stored.driver);
    sbPort->setValue(stored.port <= 0 && kind && kind->server ? kind->defaultPort : stored.port);
    edDatabase->setText(stored.databaseName);
    edUsername->setText(stored.userName);
    edPassword->setText(stored.password());
    showFieldsForType();
}

bool ConnSettingsDlg::editConnectionSettings(QSettings* ini, QWidget* parent)
{
    ConnectionParameters stored;
    {
        QMutexLocker lock(&Settings::iniMutex());
        ini->sync();
        stored = storedOrDefaults(*ini);
    }
    ConnSettingsDlg dialog(stored, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QMutexLocker lock(&Settings::iniMutex());
    dialog.parameters().write(*ini);
    ini->sync();
    makePrivate(ini->fileName());
    return true;
}

QString ConnSettingsDlg::getDBType() const
{
    return cboDBTypes->currentIndex() < 0 ? QString() : cboDBTypes->currentData().toString();
}

QString ConnSettingsDlg::getHost() const { return edHost->text(); }
int ConnSettingsDlg::getPort() const { return sbPort->value(); }
QString ConnSettingsDlg::getDatabaseName() const { return edDatabase->text(); }
QString ConnSettingsDlg::getUsername() const { return edUsername->text(); }
QString ConnSettingsDlg::getPassword() const { return edPassword->text(); }

ConnectionParameters ConnSettingsDlg::parameters() const
{
    ConnectionParameters chosen;
    chosen.driver = getDBType();
    chosen.host = getHost();
    chosen.port = getPort();
    chosen.databaseName = getDatabaseName();
    chosen.userName = getUsername();
    chosen.setPassword(getPassword());
    return chosen;
}

void ConnSettingsDlg::onSelChangeDBType(int index)
{
    edHost->setEnabled(true);
    sbPort->setEnabled(true);
    edUsername->setEnabled(true);
    edPassword->setEnabled(true);

    const DatabaseKind* kind = index < 0 ? nullptr : DatabaseKind::of(cboDBTypes->itemData(index).toString());
    if (kind && kind->server) {
        edHost->setText(kind->defaultHost);
        sbPort->setValue(kind->defaultPort);
        edUsername->setText(kind->defaultUser);
        edDatabase->setText(kind->defaultDatabase);
    } else if (kind) {
        edHost->clear();
        edUsername->clear();
        edPassword->clear();
        edHost->setEnabled(false);
        sbPort->setEnabled(false);
        edUsername->setEnabled(false);
        edPassword->setEnabled(false);
        edDatabase->setText(defaultSQLiteDbPath);
    }
    showFieldsForType();
}

void ConnSettingsDlg::showFieldsForType()
{
    const DatabaseKind* kind = DatabaseKind::of(getDBType());
    const bool file = kind && !kind->server;
    toolButtonBrowseDB->setVisible(file);
    edHost->setVisible(!file);
    sbPort->setVisible(!file);
    labelHost->setVisible(!file);
    labelPort->setVisible(!file);
    fitContent();
}

void ConnSettingsDlg::fitDatabaseName()
{
    // A database file's path is read whole, as far as the dialog with its frame fits the screen.
    const QFontMetrics metrics = edDatabase->fontMetrics();
    const int wanted = metrics.horizontalAdvance(edDatabase->text()) + 4 * metrics.averageCharWidth();
    edDatabase->setMinimumWidth(0);
    updateLayouts();
    const int besides = layout()->minimumSize().width() - edDatabase->minimumSizeHint().width();
    edDatabase->setMinimumWidth(qMax(0, qMin(wanted, screenRoom(this).width() - besides)));
    edDatabase->setToolTip(edDatabase->text());
    fitContent();
}

void ConnSettingsDlg::updateLayouts()
{
    // The fields' own layout first: the dialog's takes their frame's size from it.
    frameFields->layout()->activate();
    layout()->activate();
}

void ConnSettingsDlg::fitContent()
{
    // Sized before it is shown: it is placed for the size it opens at. Grown while shown (a path
    // chosen or typed), it is moved in as far as its edge went off the screen.
    updateLayouts();
    adjustSize();
    if (isVisible())
        fitToScreen(this);
}

void ConnSettingsDlg::on_toolButtonBrowseDB_clicked()
{
    const QString folder = QFileInfo(edDatabase->text()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, tr("Please choose the database file"), folder,
                                                      tr("SQLITE files (*.sqlite *.db);;All files (*.*)"));
    if (!file.isEmpty())
        edDatabase->setText(file);
}

void ConnSettingsDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        sbPort->setField(labelPort->text());
    }
}

} // namespace TB
