#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace TB {

class Document;
class SearchWidgetProperty;

// The document search: one SELECT of the document heads of every type, narrowed by the ticked
// conditions, with their values bound by name.
namespace DocumentSearchQuery {

// The conditions in grid order.
enum Condition {
    TypeCondition,
    PartnerCondition,
    StartDate,
    EndDate,
    StateCondition,
    CurrencyCondition,
    ClosedCondition,
    ConditionCount
};
// Columns of the SELECT.
enum Column {
    DocumentType,
    Year,
    Serial,
    Customer,
    Fulfilment,
    Created,
    Due,
    PaymentMethod,
    CurrencyColumn,
    Subtype,
    LinkedNumber,
    LinkedDate,
    StateColumn,
    Copies,
    Printed,
    Timestamp,
    UserName,
    Id,
    Prefix,
    // The number and the linked number as issued (see Document::issuedNumber).
    IssuedNumber,
    IssuedLinkedNumber,
    ColumnCount
};

// The statement of the ticked properties (grid order) and the values it names.
QString build(const QList<SearchWidgetProperty*>& properties, QMap<QString, QVariant>& values);

// Net, VAT and gross as the search shows them: whole units for a registered format that rounds
// to 1 or 5 (the gross then rounded to 5), otherwise as the document holds them.
struct Amounts
{
    double net = 0;
    double vat = 0;
    double gross = 0;
};
Amounts shownAmounts(const Document& document);

// "Normal invoice", "Cancelled invoice" or "Invoice to refir" for an invoice's subtype; empty
// for any other subtype or type.
QString invoiceTypeText(int type, int subtype);

} // namespace DocumentSearchQuery
} // namespace TB
