#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace TB {

// The lists of stored documents: one SELECT of the document heads with their reporting state,
// narrowed by the page's kind and number and by the filter bar.
namespace DocumentListQuery {

enum Page { ClosedInvoices, OpenedInvoices, ClosedBusinessDocs, OpenedBusinessDocs, Patterns, PageCount };

// Columns of the list SELECT.
enum Column {
    Year,
    Number,
    EInvoice,
    Customer,
    Description,
    Created,
    PaymentMethod,
    Currency,
    Subtype,
    LinkedNumber,
    LinkedDate,
    State,
    Copies,
    Printed,
    Timestamp,
    UserName,
    Id,
    DocumentType,
    Format,
    StoredSubtype,
    Prefix,
    ReportingStatus,
    ReportingMessage,
    ReportingService, // the service that took the invoice (its status shows it)
    ReportingTries,   // unanswered questions in a row (its status shows when it is no longer asked)
    ReportingUser,    // the technical user it was reported as (its status shows when it waits for that one)
    // The number and the linked number as issued (see Document::issuedNumber).
    IssuedNumber,
    IssuedLinkedNumber,
    ColumnCount
};

struct Filter
{
    Page page = ClosedInvoices;
    // Issue dates, both days included; an invalid day leaves that side open.
    QDate createdFrom;
    QDate createdTo;
    // A customer: documents with that buyer id or with the stored buyer name (id > 0 only).
    int customerId = -1;
    QString customerName;
    // Closed invoices only: due before today and not paid (a missing state is not paid).
    bool overdueOnly = false;
    QDate today;
};

int documentTypeOf(Page page);
// The ORDER BY and number condition of a page.
QString tailOf(Page page);
// The SELECT up to the document-type condition, which the narrowing conditions follow.
QString selectText();

// Prepares the list query of the filter's page on query and binds its values; does not
// execute. False with the database's text when preparing fails.
bool buildWhere(QSqlQuery& query, const Filter& filter, QString& error, const QString& tail);
inline bool buildWhere(QSqlQuery& query, const Filter& filter, QString& error)
{
    return buildWhere(query, filter, error, tailOf(filter.page));
}

} // namespace DocumentListQuery
} // namespace TB
