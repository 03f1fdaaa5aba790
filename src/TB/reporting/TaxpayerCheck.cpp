#include "TB/reporting/TaxpayerCheck.h"

#include "TB/reporting/NAVOnlineCommunicator.h"

namespace TB {

TaxNumberCheck checkTaxpayerOnline(const QString& taxNumber)
{
    NAVOnlineCommunicator communicator;
    NAVAPI::QueryTaxpayerResponse answer;
    NAVAPI::GeneralErrorResponseType error;
    if (communicator.queryTaxpayer(answer, error, taxNumber))
        return {TaxNumberCheck::Outcome::Valid, QString()};
    const QString code = error.result().errorCode().value();
    const bool refused = code == QLatin1String("INVALID_TAXNUMBER") || code == QLatin1String("TAXNUMBER_PARSE_ERROR");
    return {refused ? TaxNumberCheck::Outcome::Invalid : TaxNumberCheck::Outcome::Unavailable,
            NAVOnlineCommunicator::resultErrorText(error)};
}

} // namespace TB
