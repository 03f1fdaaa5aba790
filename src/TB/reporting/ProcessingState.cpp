#include "TB/reporting/ProcessingState.h"

#include <QXmlParseException>

namespace TB {

const QString ProcessingState::numberNotUnique = QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE");

namespace {
template <class Messages>
bool mentions(const Messages& messages, const QString& errorCode)
{
    for (const auto& message : messages) {
        if (message.validationErrorCode().value() == errorCode)
            return true;
    }
    return false;
}
}

ProcessingState ProcessingState::fromAnswer(const NAVAPI::QueryTransactionStatusResponse& answer)
{
    ProcessingState state;
    const QList<NAVAPI::ProcessingResultType> results = answer.processingResults().processingResult().items();
    if (results.isEmpty())
        return state;
    // The queue follows one invoice per transaction: the first result is its result.
    const NAVAPI::ProcessingResultType& first = results.first();
    state.known = true;
    state.status = first.invoiceStatus().value();
    const auto technical = first.technicalValidationMessages().items();
    const auto business = first.businessValidationMessages().items();
    if (!technical.isEmpty())
        append(state.message, technical.first());
    if (!business.isEmpty()) {
        if (!state.message.isEmpty())
            state.message += QStringLiteral("; ");
        append(state.message, business.first());
    }
    if (state.message.isEmpty())
        state.message = QStringLiteral("-");
    // Any of the messages may carry it, not only the first ones shown.
    state.numberTaken = mentions(technical, numberNotUnique) || mentions(business, numberNotUnique);
    return state;
}

ProcessingState ProcessingState::fromStoredAnswer(const QString& answerXml)
{
    if (!answerXml.contains(QLatin1String("QueryTransactionStatusResponse")))
        return ProcessingState();
    NAVAPI::QueryTransactionStatusResponse answer;
    try {
        answer.fromXml(answerXml);
    } catch (QXmlParseException* e) {
        delete e;
        return ProcessingState();
    }
    return fromAnswer(answer);
}

} // namespace TB
