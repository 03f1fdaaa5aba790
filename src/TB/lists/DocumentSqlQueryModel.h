#pragma once

#include "TB/reporting/ReportingAccess.h"

#include <QHash>
#include <QList>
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

    // What the reporting state of a row depends on beyond its own columns, as the lists read it
    // at their refresh: the paused services, each service's technical user and whether this
    // workstation has each service's access, and the mode's service.
    struct ReportingContext
    {
        QList<ReportingAccess::Pause> pauses;
        QHash<QString, QString> technicalUsers;
        QHash<QString, bool> accessSet;
        QString modeService;
    };
    void setReportingContext(const ReportingContext& context) { reporting = context; }
    // Why the invoice of the row is not reported or asked about now: the service refused the
    // access (shortly, and the whole sentence of what to check and where), it waits for its
    // technical user, or the service's access is not set. Empty when nothing keeps it.
    struct ReportingHold
    {
        QString shortText;
        QString sentence; // the refusal's, only for a paused service
    };
    ReportingHold reportingHold(int row) const;

private:
    // The reporting state in words, with the service that took it when that is the test service,
    // and whether the program still asks about it.
    QString reportingStatusText(int row, const QString& status) const;

    ReportingContext reporting;
};

} // namespace TB
