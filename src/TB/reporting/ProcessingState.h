#pragma once

#include "nav/api/QueryTransactionStatusResponse.h"

#include <QString>

namespace TB {

// What a status answer says of a transaction, in the form the reporting queue keeps it.
struct ProcessingState
{
    // The authority's code of a refusal because the invoice number was reported before.
    static const QString numberNotUnique; // "INVOICE_NUMBER_NOT_UNIQUE"

    // False for an answer without processing results: such an answer changes nothing.
    bool known = false;
    // The invoice status of the first processing result, as the service sends it.
    QString status;
    // The first technical and the first business validation message of the first result, each
    // "result code, error code: text" (what is missing left out), joined by "; "; "-" when
    // there is none.
    QString message;
    // A message of the first result says that the invoice number was reported before: the
    // authority may hold the invoice under another transaction.
    bool numberTaken = false;

    static ProcessingState fromAnswer(const NAVAPI::QueryTransactionStatusResponse& answer);
    // The same from an answer as the queue stores it; nothing known when it cannot be read.
    static ProcessingState fromStoredAnswer(const QString& answerXml);
};

} // namespace TB
