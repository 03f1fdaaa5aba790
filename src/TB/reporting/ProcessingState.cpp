#include "TB/reporting/ProcessingState.h"

namespace TB {

namespace {
// Code and text of a validation message; either may be missing.
template <class Validation>
void appendMessage(QString& text, const Validation& message)
{
    const QString code = message.validationResultCode().value();
    const QString detail = message.message().value();
    text += code;
    if (!detail.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(": ");
        text += detail;
    }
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
    const auto technical = first.technicalValidationMessages();
    if (!technical.isEmpty())
        appendMessage(state.message, technical.at(0));
    const auto business = first.businessValidationMessages();
    if (!business.isEmpty()) {
        if (!state.message.isEmpty())
            state.message += QStringLiteral("; ");
        appendMessage(state.message, business.at(0));
    }
    if (state.message.isEmpty())
        state.message = QStringLiteral("-");
    return state;
}

} // namespace TB
