#pragma once

#include "nav/api/QueryTransactionStatusResponse.h"

#include <QString>

namespace TB {

// What a status answer says of a transaction, in the form the reporting queue keeps it.
struct ProcessingState
{
    // The authority's code of a refusal because the invoice number was reported before.
    static const QString numberNotUnique; // "INVOICE_NUMBER_NOT_UNIQUE"

    // False for an answer without a processing result of the invoice's index: such an answer
    // says nothing of the invoice.
    bool known = false;
    // The invoice status of the invoice's processing result, as the service sends it.
    QString status;
    // The first technical and the first business validation message of that result, each
    // "result code, error code: text" (what is missing left out), joined by "; "; "-" when
    // there is none.
    QString message;
    // A message of that result says that the invoice number was reported before: the
    // authority may hold the invoice under another transaction.
    bool numberTaken = false;

    // Appends one validation message (technical or business): its result code, the authority's
    // error code and its text; any may be missing. The error code stays beside the text, so that
    // a stored message says which rule refused.
    template <class Validation>
    static void append(QString& text, const Validation& message)
    {
        const QString code = message.validationResultCode().value();
        const QString errorCode = message.validationErrorCode().value();
        const QString detail = message.message().value();
        text += code;
        if (!errorCode.isEmpty()) {
            if (!code.isEmpty())
                text += QLatin1Char(' ');
            text += errorCode;
        }
        if (!detail.isEmpty()) {
            if (!text.isEmpty())
                text += QStringLiteral(": ");
            text += detail;
        }
    }
    // One validation message by itself.
    template <class Validation>
    static QString describe(const Validation& message)
    {
        QString text;
        append(text, message);
        return text;
    }

    // What the answer says of the invoice at the given index of the transaction (the queue row's
    // batch index; 1 for a transaction of one invoice) and, within a batch of modifications, at
    // the given batchIndex (0: the result has none). Another invoice's result never counts.
    static ProcessingState fromAnswer(const NAVAPI::QueryTransactionStatusResponse& answer, int index = 1,
                                      int modificationIndex = 0);
    // The same from an answer as the queue stores it; nothing known when it cannot be read.
    static ProcessingState fromStoredAnswer(const QString& answerXml, int index = 1, int modificationIndex = 0);
};

} // namespace TB
