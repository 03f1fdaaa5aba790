#include "TB/listframework/gui/SearchWidget.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace TB {

namespace {
enum GridColumn { PropertyColumn, ValueColumn, DescriptionColumn };
}

SearchWidget::SearchWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    btnClose->hide();
    connect(twProperties, &QTableWidget::itemClicked, this, &SearchWidget::onClickedProperties);
    connect(btnRefresh, &QPushButton::released, this, &SearchWidget::onClickRefresh);
    connect(twProperties, &QTableWidget::itemChanged, this, &SearchWidget::onItemChanged);
}

SearchWidget::~SearchWidget()
{
    qDeleteAll(properties);
}

void SearchWidget::initProperties()
{
    properties.clear();
}

void SearchWidget::setupProperties()
{
    initProperties();
    const QSignalBlocker quiet(twProperties);
    twProperties->clear();
    twProperties->setColumnCount(3);
    twProperties->setHorizontalHeaderLabels({tr("Property"), tr("Value"), tr("Description")});
    twProperties->setColumnWidth(PropertyColumn, 180);
    twProperties->setColumnWidth(ValueColumn, 120);
    twProperties->setColumnWidth(DescriptionColumn, 320);
    twProperties->setRowCount(int(properties.size()));
    for (int row = 0; row < properties.size(); ++row) {
        const SearchWidgetProperty* condition = properties.at(row);
        auto* caption = new QTableWidgetItem(condition->getName());
        caption->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        caption->setCheckState(Qt::Unchecked);
        twProperties->setItem(row, PropertyColumn, caption);
        auto* value = new QTableWidgetItem(condition->valueText.toString());
        value->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        twProperties->setItem(row, ValueColumn, value);
        auto* description = new QTableWidgetItem(condition->description);
        description->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        twProperties->setItem(row, DescriptionColumn, description);
        twProperties->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    }
}

void SearchWidget::updatePropertyCheck(int row)
{
    const QTableWidgetItem* value = twProperties->item(row, ValueColumn);
    QTableWidgetItem* caption = twProperties->item(row, PropertyColumn);
    if (caption && (!value || value->text().trimmed().isEmpty()))
        caption->setCheckState(Qt::Unchecked);
}

void SearchWidget::onClickedProperties(QTableWidgetItem* cell)
{
    if (!cell || cell->column() != PropertyColumn || cell->row() >= properties.size())
        return;
    const bool ticked = cell->checkState() == Qt::Checked;
    properties.at(cell->row())->checked = ticked;
    if (ticked)
        updatePropertyCheck(cell->row());
}

void SearchWidget::onItemChanged(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    if (cell->column() == PropertyColumn) {
        onClickedProperties(cell);
        return;
    }
    if (cell->column() != ValueColumn)
        return;
    if (QTableWidgetItem* caption = twProperties->item(cell->row(), PropertyColumn))
        caption->setCheckState(cell->text().trimmed().isEmpty() ? Qt::Unchecked : Qt::Checked);
}

void SearchWidget::onClickRefresh()
{
    twResult->setUpdatesEnabled(false);
    twResult->clear();
    twResult->setRowCount(0);
    twResult->setColumnCount(0);
    twResult->setUpdatesEnabled(true);
    twResult->repaint();
    emit refreshResultTable();
}

void SearchWidget::setResultHeaderLabels(const QStringList& labels)
{
    twResult->setHorizontalHeaderLabels(labels);
}

void SearchWidget::initResultRows(int rows)
{
    twResult->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        twResult->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
}

QTableWidgetItem* SearchWidget::setResultItem(int row, int column, const QString& text, const QVariant& data)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (data.isValid())
        cell->setData(Qt::UserRole, data);
    twResult->setItem(row, column, cell);
    return cell;
}

} // namespace TB
