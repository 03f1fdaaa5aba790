/*
 * Lets the user choose a date period or a number range and a target file, then runs
 * TaxOfficeExport on them and shows the outcome in the status label. The two radio buttons only
 * switch which fields are enabled; the choice itself is read again when the export is started. One
 * calendar pop-up serves both date fields, with calendarTarget telling its click handler which one
 * to fill. The file name passes through the shared settings object, which is used only under its
 * mutex.
 */
#include "TB/audit/gui/TaxOfficeExportDialog.h"

#include "ui_TaxOfficeExportDialog.h"

#include "KM/PrintDialogs.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

namespace TB {

namespace {

const QString settingsGroup = QStringLiteral("TaxOfficeExportDialog");
const QString fileNameKey = QStringLiteral("ExportFileName");

// The file name is remembered in the workstation's settings file.
QString rememberedFileName()
{
    // Used when there is no settings object as well as when the key has not been stored yet.
    const QString fallback = QDir::homePath() + QStringLiteral("/export.xml");
    // beginGroup changes the state of the shared QSettings object, so the lock has to cover
    // everything up to endGroup; otherwise another user of the object could read or write inside
    // this group.
    QMutexLocker lock(&Settings::iniMutex());
    QSettings* ini = settings.iniSettings;
    if (!ini)
        return fallback;
    ini->beginGroup(settingsGroup);
    const QString name = ini->value(fileNameKey, fallback).toString();
    ini->endGroup();
    return name;
}

void rememberFileName(const QString& name)
{
    QMutexLocker lock(&Settings::iniMutex());
    QSettings* ini = settings.iniSettings;
    // Without a settings object the name is simply not remembered; the export itself does not
    // depend on it.
    if (!ini)
        return;
    ini->beginGroup(settingsGroup);
    ini->setValue(fileNameKey, name);
    ini->endGroup();
}

} // namespace

// Because the dialog deletes itself on close, it must be created with new and callers must not
// keep a plain pointer to it past that point.
TaxOfficeExportDialog::TaxOfficeExportDialog(DBConnection* connection, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TaxOfficeExportDialog>()), connection(connection)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // setupUi also connects the on_... slots by the widgets' object names, so renaming a widget in
    // the form without its slot breaks the connection without a compile error.
    ui->setupUi(this);

    const QDate today = currentDateTime().date();
    ui->dateEditExportEnd->setDate(today);
    ui->dateEditExportStart->setDate(today.addMonths(-1));
    // The numbers a newcomer types are most likely this year's.
    ui->spinBoxYearAccounting->setValue(today.year());
    // Kept as typed or refused as it is typed; the field has no caption of its own.
    ui->spinBoxYearAccounting->setField(tr("Year of the invoice numbers"));
    setExportByDate(true);
    ui->lineEditExportFileName->setText(rememberedFileName());

    connect(&calendar, &QCalendarWidget::clicked, this, &TaxOfficeExportDialog::onCalendarClicked);
}

// Defined here, where Ui::TaxOfficeExportDialog is a complete type, as the unique_ptr needs it to
// delete the form.
TaxOfficeExportDialog::~TaxOfficeExportDialog() = default;

void TaxOfficeExportDialog::setExportByDate(bool byDate)
{
    ui->dateEditExportStart->setEnabled(byDate);
    ui->dateEditExportEnd->setEnabled(byDate);
    ui->spinBoxYearAccounting->setEnabled(!byDate);
    ui->lineEditExportStartInvoiceID->setEnabled(!byDate);
    ui->lineEditExportEndInvoiceID->setEnabled(!byDate);
}

void TaxOfficeExportDialog::on_radioButtonExportByDate_toggled(bool checked)
{
    // Switching the choice makes both radio buttons emit toggled; only the one that became checked
    // acts.
    if (checked)
        setExportByDate(true);
}

void TaxOfficeExportDialog::on_radioButtonExportByInvoiceID_toggled(bool checked)
{
    if (checked)
        setExportByDate(false);
}

void TaxOfficeExportDialog::on_toolButtonSelectStartDate_clicked()
{
    calendar.setWindowTitle(tr("Start date"));
    calendar.setMaximumDate(ui->dateEditExportEnd->date());
    calendarTarget = 1;
    showCalendar(ui->toolButtonSelectStartDate, ui->dateEditExportStart);
}

void TaxOfficeExportDialog::on_toolButtonSelectEndDate_clicked()
{
    calendar.setWindowTitle(tr("End date"));
    calendar.setMinimumDate(ui->dateEditExportStart->date());
    calendarTarget = 2;
    showCalendar(ui->toolButtonSelectEndDate, ui->dateEditExportEnd);
}

void TaxOfficeExportDialog::showCalendar(QWidget* button, QDateEdit* dateEdit)
{
    // A window of its own: placed on the screen under the button, its right edge at the button's.
    const QSize size = calendar.sizeHint();
    // The x offset is negative when the calendar is wider than the button: a button 24 wide and a
    // calendar 264 wide give -240, which puts both right edges on one line.
    calendar.move(button->mapToGlobal(QPoint(button->width() - size.width(), button->height())));
    calendar.setSelectedDate(dateEdit->date());
    calendar.show();
}

void TaxOfficeExportDialog::onCalendarClicked(QDate date)
{
    // The target is set by the button that opened the calendar; with 0 a click changes no date and
    // just closes the pop-up.
    if (calendarTarget == 1)
        ui->dateEditExportStart->setDate(date);
    else if (calendarTarget == 2)
        ui->dateEditExportEnd->setDate(date);
    calendar.close();
    calendarTarget = 0;
}

void TaxOfficeExportDialog::on_toolButtonBrowseExportFile_clicked()
{
    // The browse dialog opens in the folder of the name now in the field, so a second choice
    // starts where the first one ended.
    const QString folder = QFileInfo(ui->lineEditExportFileName->text()).absolutePath();
    const QString chosen =
        KM::printDialogs().saveFileNameIn(this, tr("Please select the export file"), folder, tr("XML file (*.xml)"));
    if (chosen.isEmpty())
        return;
    ui->lineEditExportFileName->setText(chosen);
    rememberFileName(chosen);
}

void TaxOfficeExportDialog::on_pushButtonGenerate_clicked()
{
    const QString fileName = ui->lineEditExportFileName->text();
    if (fileName.trimmed().isEmpty()) {
        ui->labelExportStatus->setText(tr("Please choose the file to export to."));
        return;
    }
    // A year typed that was not taken is not exported as the one shown before.
    if (!ui->radioButtonExportByDate->isChecked()) {
        // Checked only for an export by numbers, since the year plays no part in an export by
        // dates.
        if (const QString refused = numberRefusal(ui->spinBoxYearAccounting); !refused.isEmpty()) {
            ui->labelExportStatus->setText(refused);
            ui->spinBoxYearAccounting->setFocus();
            return;
        }
    }
    TaxOfficeExport exporter;
    if (ui->radioButtonExportByDate->isChecked())
        exporter.setPeriod(ui->dateEditExportStart->date(), ui->dateEditExportEnd->date());
    else
        exporter.setNumbers(ui->spinBoxYearAccounting->value(), ui->lineEditExportStartInvoiceID->text(),
                            ui->lineEditExportEndInvoiceID->text());

    // Asked for at each run rather than kept, so the export uses the database the connection holds
    // at that moment.
    const QSqlDatabase* database = connection ? connection->database() : nullptr;
    int exported = 0;
    QString error;
    if (!exporter.exportToFile(database ? *database : QSqlDatabase(), fileName, exported, error)) {
        ui->labelExportStatus->setText(error);
        return;
    }
    // Both values are filled in by one arg call, so a file name that itself contains %1 is left as
    // it is.
    ui->labelExportStatus->setText(
        tr("%1 invoices exported to %2 successfully!").arg(QString::number(exported), QDir::toNativeSeparators(fileName)));
}

} // namespace TB
