#include "TB/reporting/ProcessingState.h"

#include <QXmlParseException>
#include <algorithm>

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

ProcessingState ProcessingState::fromAnswer(const NAVAPI::QueryTransactionStatusResponse& answer, int index,
                                            int modificationIndex)
{
    ProcessingState state;
    const QList<NAVAPI::ProcessingResultType> results = answer.processingResults().processingResult().items();
    // A transaction taken over from an earlier report may hold several invoices: the result of
    // the invoice's own index is its result. A batch of modifications has several results at one
    // index, told apart by their batchIndex.
    const auto found = std::find_if(results.cbegin(), results.cend(), [=](const NAVAPI::ProcessingResultType& result) {
        const int batchIndex = result.batchIndex().isSet() ? result.batchIndex().intValue() : 0;
        return result.index().intValue() == index && batchIndex == modificationIndex;
    });
    if (found == results.cend())
        return state;
    const NAVAPI::ProcessingResultType& first = *found;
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

ProcessingState ProcessingState::fromStoredAnswer(const QString& answerXml, int index, int modificationIndex)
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
    return fromAnswer(answer, index, modificationIndex);
}

} // namespace TB
