#pragma once

#include "ui_SearchWidget.h"

#include "TB/listframework/SearchWidgetProperty.h"

#include <QChar>
#include <QItemDelegate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

namespace TB {

// A search panel: a grid of conditions that the user ticks and fills in, Refresh, a progress
// bar and a result table. A subclass defines the conditions in initProperties and installs the
// editor of the Value column; the hosting window runs the search when the panel emits
// refreshResultTable and fills the result table. A condition is ticked while its Value cell
// holds text, so typing a value ticks it and clearing it unticks it. Export writes the result
// table to an HTML file (with the ticked conditions) or a CSV file (with the columns the user
// chooses, remembered per panel under settingsName).
class SearchWidget : public QWidget, public Ui::SearchWidget
{
    Q_OBJECT

public:
    explicit SearchWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SearchWidget() override;

    // The grid's columns.
    enum GridColumn { PropertyColumn, ValueColumn, DescriptionColumn };

    // Calls initProperties, then builds the grid: "Property" (tickable caption), "Value" and
    // "Description", a row per condition. A subclass calls it at the end of its constructor.
    void setupProperties();

    // The conditions, one per grid row in grid order; owned by the panel.
    QList<SearchWidgetProperty*> properties;
    // The key of the panel's remembered CSV columns in the INI group "Export Columns".
    QString settingsName = QStringLiteral("default");

    void setResultHeaderLabels(const QStringList& labels);
    // The result table gets the row count, each row an empty header.
    void initResultRows(int rows);
    // A read-only cell with the text; the data goes under Qt::UserRole when it is valid.
    QTableWidgetItem* setResultItem(int row, int column, const QString& text, const QVariant& data = QVariant());

    // The whole HTML document: the ticked conditions (when any) and the result table; every
    // text inserted is escaped.
    QString toHtml(const QString& title) const;
    static QString tableToHtml(const QTableWidget* table);
    // The CSV text of the table after the user chose its columns; empty when none was chosen.
    QString toCsv(const QTableWidget* table, QChar separator);

Q_SIGNALS:
    // Refresh was pressed and the result table emptied: the host runs the search.
    void refreshResultTable();

public Q_SLOTS:
    void onClickedProperties(QTableWidgetItem* cell);
    void onClickRefresh();
    void onItemChanged(QTableWidgetItem* cell);
    void onClickExport();

protected:
    // Defines the conditions; the base empties the list.
    virtual void initProperties();
    // Unticks the row when its Value text is blank.
    virtual void updatePropertyCheck(int row);
    // Write the file (replacing it only when the whole text was written); false after telling
    // the user why.
    virtual bool exportToHtml(const QString& fileName, const QString& title);
    virtual bool exportToCsv(const QString& fileName, QChar separator);
};

// The base of the Value-column editors of a panel: it knows the panel's conditions.
class SearchWidgetPropertyColumnDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit SearchWidgetPropertyColumnDelegate(QList<SearchWidgetProperty*>* properties, QObject* parent = nullptr)
        : QItemDelegate(parent), properties(properties)
    {
    }

protected:
    QList<SearchWidgetProperty*>* properties;
};

} // namespace TB
