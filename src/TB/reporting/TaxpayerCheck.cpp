#include "TB/reporting/TaxpayerCheck.h"

#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <optional>

namespace TB {

namespace {
QString trCheck(const char* text) { return QCoreApplication::translate("TB::TaxpayerCheck", text); }

// The client's own codes for a request that got no answer of the service.
bool isTransportFailure(const QString& code)
{
    return code == QLatin1String("NETWOR_OR_PROXY_ERROR") || code == QLatin1String("REPONSE_PARSE_ERROR");
}
}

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
            NAVOnlineCommunicator::errorText(error)};
}

QList<TaxNumberCheck> checkTaxpayersOnline(const QStringList& taxNumbers)
{
    QList<TaxNumberCheck> checks;
    if (settings.getNAVOnlineInvoiceTechnicalUser().trimmed().isEmpty()) {
        // Without the company's access nothing can be asked: no request, no wait.
        const TaxNumberCheck notSetUp{
            TaxNumberCheck::Outcome::Unavailable,
            trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the access to the tax authority's online service is not set "
                                                           "(Settings, tab \"NAV Online Invoice\")."))};
        for (int i = 0; i < taxNumbers.size(); ++i)
            checks << notSetUp;
        return checks;
    }
    const int timeout = NAVOnlineCommunicator::configuration().taxNumberCheckTimeout;
    const QDeadlineTimer deadline(timeout);
    const QString noAnswer =
        trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the tax authority's online service cannot be reached (no answer "
                                                       "within %1 seconds)."))
            .arg(QLocale().toString(timeout / 1000.0, 'g', 3));
    std::optional<TaxNumberCheck> unreachable;
    for (const QString& taxNumber : taxNumbers) {
        // A service that did not answer one number is not asked about the next one.
        if (!unreachable && deadline.hasExpired())
            unreachable = TaxNumberCheck{TaxNumberCheck::Outcome::Unavailable, noAnswer};
        if (unreachable) {
            checks << *unreachable;
            continue;
        }
        NAVOnlineCommunicator communicator;
        communicator.setTimeLimit(deadline);
        NAVAPI::QueryTaxpayerResponse answer;
        NAVAPI::GeneralErrorResponseType error;
        if (communicator.queryTaxpayer(answer, error, taxNumber)) {
            checks << TaxNumberCheck{TaxNumberCheck::Outcome::Valid, QString()};
            continue;
        }
        const QString code = error.result().errorCode().value();
        if (code == QLatin1String("INVALID_TAXNUMBER") || code == QLatin1String("TAXNUMBER_PARSE_ERROR")) {
            checks << TaxNumberCheck{TaxNumberCheck::Outcome::Invalid, NAVOnlineCommunicator::errorText(error)};
            continue;
        }
        if (isTransportFailure(code)) {
            // The time limit ends the wait as a cancelled transfer.
            const bool timedOut = deadline.hasExpired() || communicator.lastNetworkError() == NetworkError::OperationCanceled;
            const QString reason = timedOut
                                       ? noAnswer
                                       : trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck",
                                                                   "the tax authority's online service cannot be reached (%1)."))
                                             .arg(error.result().message().value());
            unreachable = TaxNumberCheck{TaxNumberCheck::Outcome::Unavailable, reason};
            checks << *unreachable;
            continue;
        }
        // The service answered, but not about the number (the company's access refused, ...).
        checks << TaxNumberCheck{TaxNumberCheck::Outcome::Unavailable,
                                 trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the tax authority refused the question: %1"))
                                     .arg(NAVOnlineCommunicator::errorText(error))};
    }
    return checks;
}

} // namespace TB
