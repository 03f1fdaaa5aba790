/*
 * Wraps a form in a subwindow and, in init, puts a search panel into it and routes the panel's
 * signals to the two handlers a subclass supplies. The panel is not made in the constructor
 * because createSearchWidget is virtual: called from there, it would reach only this class's
 * version.
 */
#include "TB/lists/gui/SearchDlg.h"

#include "TB/listframework/gui/SearchWidget.h"

#include <QHBoxLayout>

namespace TB {

SearchDlg::SearchDlg(QWidget* parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags)
{
    inner = new QWidget;
    setWidget(inner);
    setupUi(inner);
    setWindowTitle(inner->windowTitle());
}

SearchDlg::~SearchDlg()
{
    // Takes the form out of the subwindow before deleting it, so that QMdiSubWindow keeps no
    // reference to it.
    setWidget(nullptr);
    delete inner;
}

void SearchDlg::createSearchWidget() { searchWidget = new SearchWidget; }

void SearchDlg::init()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    panelSearchWidget->setLayout(layout);
    createSearchWidget();
    // An override may make no panel; the window then stays empty and nothing is connected.
    if (!searchWidget) {
        delete layout;
        return;
    }
    searchWidget->setParent(panelSearchWidget);
    searchWidget->setupProperties();
    layout->addWidget(searchWidget);
    connect(searchWidget->btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(searchWidget, &SearchWidget::refreshResultTable, this, &SearchDlg::onRefreshResultTable);
    connect(searchWidget->twResult, &QTableWidget::itemDoubleClicked, this, &SearchDlg::onTableResultItemDoubleClicked);
}

void SearchDlg::onRefreshResultTable() { fillResultTable(); }

void SearchDlg::onTableResultItemDoubleClicked(QTableWidgetItem* item) { showResultTableItem(item); }

} // namespace TB
