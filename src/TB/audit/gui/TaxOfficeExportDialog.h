#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <memory>

class QDateEdit;

namespace Ui {
class TaxOfficeExportDialog;
}

namespace TB {

class DBConnection;

// Exports the issued invoices of a period, or of a booking year and a range of serial numbers,
// to one audit XML file for the tax office. Modeless; deletes itself when closed. Every result
// and failure of a run is shown in the status line.
class TaxOfficeExportDialog : public QDialog
{
    Q_OBJECT

public:
    // The export reads the database of this connection (the main one), whatever a reconnect
    // has put behind it since the dialog was opened.
    TaxOfficeExportDialog(DBConnection* connection, QWidget* parent = nullptr);
    ~TaxOfficeExportDialog() override;

private Q_SLOTS:
    void onCalendarClicked(QDate date);
    void on_radioButtonExportByDate_toggled(bool checked);
    void on_radioButtonExportByInvoiceID_toggled(bool checked);
    void on_toolButtonBrowseExportFile_clicked();
    void on_pushButtonGenerate_clicked();
    void on_toolButtonSelectStartDate_clicked();
    void on_toolButtonSelectEndDate_clicked();

private:
    void showCalendar(QWidget* button, QDateEdit* dateEdit);
    void setExportByDate(bool byDate);

    std::unique_ptr<Ui::TaxOfficeExportDialog> ui;
    DBConnection* connection;
    // Which date a click in the calendar sets: 0 none, 1 the start, 2 the end.
    int calendarTarget = 0;
    // One pop-up for both dates, a window of its own.
    QCalendarWidget calendar;
};

} // namespace TB
