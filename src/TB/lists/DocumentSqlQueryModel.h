#pragma once

#include <QSqlQueryModel>
#include <QString>

namespace TB {

// One page of the document lists: the list SELECT's rows, with the number formatted, the
// e-invoice flag as a check mark, the kind of document, the linked number, the paid state and
// the reporting state and message in words. Other roles and columns show the stored values.
class DocumentSqlQueryModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    explicit DocumentSqlQueryModel(QObject* parent = nullptr) : QSqlQueryModel(parent) {}

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headers of the shown columns; columns 1 and 8 differ on the invoice pages.
    void setHeaders(int documentType);
    // A stored value of the row, without display rules.
    QVariant stored(int row, int column) const;

private:
    // The reporting state in words, with the service that took it when that is the test service,
    // and whether the program still asks about it.
    QString reportingStatusText(int row, const QString& status) const;
};

} // namespace TB
