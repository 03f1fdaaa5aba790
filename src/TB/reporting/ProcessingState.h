#pragma once

#include "nav/api/QueryTransactionStatusResponse.h"

#include <QString>

namespace TB {

// What a status answer says of a transaction, in the form the reporting queue keeps it.
struct ProcessingState
{
    // False for an answer without processing results: such an answer changes nothing.
    bool known = false;
    // The invoice status of the first processing result, as the service sends it.
    QString status;
    // The first technical and the first business validation message of the first result, each
    // "code: text", joined by "; "; "-" when there is none.
    QString message;

    static ProcessingState fromAnswer(const NAVAPI::QueryTransactionStatusResponse& answer);
};

} // namespace TB
