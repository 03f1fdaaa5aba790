#pragma once

#include "ui_SearchDlg.h"

#include <QMdiSubWindow>

class QMdiArea;
class QTableWidgetItem;

namespace TB {

class SearchWidget;

// A workspace window hosting one search panel: the panel's Refresh runs fillResultTable, a
// double-click on a result cell runs showResultTableItem. A subclass makes the panel.
class SearchDlg : public QMdiSubWindow, protected Ui::SearchDlg
{
    Q_OBJECT

public:
    explicit SearchDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SearchDlg() override;

    // Called once by the opener, before the window is shown.
    void init();

    SearchWidget* searchWidget = nullptr;
    QMdiArea* workspace = nullptr;

protected:
    virtual void createSearchWidget();
    virtual void fillResultTable() = 0;
    virtual void showResultTableItem(QTableWidgetItem* item) = 0;

protected Q_SLOTS:
    void onRefreshResultTable();
    void onTableResultItemDoubleClicked(QTableWidgetItem* item);

private:
    QWidget* inner = nullptr;
};

} // namespace TB
