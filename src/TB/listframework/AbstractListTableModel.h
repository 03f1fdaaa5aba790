#pragma once

#include <QAbstractTableModel>

class QSqlDatabase;

namespace TB {

class DBConnection;

// Base of every list model (one row per record of a list) and of every one-record editor
// model (one row per field). Neither the connection nor the data are owned. The model keeps
// the connection wrapper, never its database object, which a reconnect replaces.
class AbstractListTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit AbstractListTableModel(DBConnection* connection = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Removes the rows through removeItem; rows outside the model are refused before anything
    // is announced, so that attached views never see a removal that does not happen.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Lists keep the order in which they were loaded: a click on the first header only
    // announces a layout change, so that the view shows its sort indicator.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    virtual void refresh();
    virtual bool removeItem(int row);

    void refreshRow(int row);
    // The connection's database as it is now; an invalid one without a connection.
    QSqlDatabase database() const;

protected:
    DBConnection* connection;
};

} // namespace TB
