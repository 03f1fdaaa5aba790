#include "TB/reporting/TaxpayerCheck.h"

#include "nav/base/TaxNumberType.h"

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingAccess.h"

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
    return NAVOnlineCommunicator::isTransportCode(code) || code == QLatin1String("REPONSE_PARSE_ERROR");
}

// Why the service cannot be asked at all: the company's access is not set, or the company's own
// tax number, which every request carries, is not. Empty when it can be asked.
QString whyNotAsked()
{
    // The service of the mode is asked, as its technical user.
    const bool test = NAVOnlineCommunicator::isTestService(QString());
    if (settings.reportingCredential(test, Settings::CredentialPart::TechnicalUser).trimmed().isEmpty())
        return test ? trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the access to the tax authority's test service is not "
                                                                     "set (Settings, tab \"NAV Online Invoice\", column "
                                                                     "\"Test service\")."))
                    : trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the access to the tax authority's production service is "
                                                                     "not set (Settings, tab \"NAV Online Invoice\", column "
                                                                     "\"Production service\")."));
    if (!NAVOnlineCommunicator::isTaxpayerId(Settings::getTaxpayerId(settings.taxNumber.trimmed())))
        return trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the company's own tax number is not set, or does not begin "
                                                              "with an eight-digit taxpayer id (Settings, tab \"Company "
                                                              "details\")."));
    return QString();
}
}

TaxNumberCheck checkTaxpayerOnline(const QString& taxNumber)
{
    // A text that is no tax number is refused as such (by the client, without a request);
    // a tax number that cannot be asked about is not taken for an invalid one.
    QStringList parts;
    const QString notAsked = whyNotAsked();
    if (!notAsked.isEmpty() && NAVBASE::TaxNumberType::setFromString(taxNumber, parts))
        return {TaxNumberCheck::Outcome::Unavailable, notAsked};
    NAVOnlineCommunicator communicator;
    NAVAPI::QueryTaxpayerResponse answer;
    NAVAPI::GeneralErrorResponseType error;
    if (communicator.queryTaxpayer(answer, error, taxNumber))
        return {TaxNumberCheck::Outcome::Valid, QString()};
    const QString code = error.result().errorCode().value();
    const bool refused = code == QLatin1String("INVALID_TAXNUMBER") || code == QLatin1String("TAXNUMBER_PARSE_ERROR");
    if (const QString refusal = taxpayerAccessRefusal(error); !refusal.isEmpty())
        return {TaxNumberCheck::Outcome::Unavailable, refusal};
    return {refused ? TaxNumberCheck::Outcome::Invalid : TaxNumberCheck::Outcome::Unavailable,
            NAVOnlineCommunicator::errorText(error)};
}

QList<TaxNumberCheck> checkTaxpayersOnline(const QStringList& taxNumbers)
{
    QList<TaxNumberCheck> checks;
    const QString notAsked = whyNotAsked();
    if (!notAsked.isEmpty()) {
        // Nothing can be asked: no request, no wait.
        for (int i = 0; i < taxNumbers.size(); ++i)
            checks << TaxNumberCheck{TaxNumberCheck::Outcome::Unavailable, notAsked};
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
            QString reason = noAnswer;
            if (!timedOut && code == QLatin1String("NETWOR_OR_PROXY_ERROR")) {
                reason =
                    trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the tax authority's online service cannot be reached (%1)."))
                        .arg(error.result().message().value());
            } else if (!timedOut) {
                // What happened in the client's own sentence (too slow, refused with an HTTP status, unreadable).
                reason = NAVOnlineCommunicator::errorText(error);
                reason[0] = reason.at(0).toLower();
            }
            unreachable = TaxNumberCheck{TaxNumberCheck::Outcome::Unavailable, reason};
            checks << *unreachable;
            continue;
        }
        // The service answered, but not about the number (the company's access refused, ...).
        const QString refusal = taxpayerAccessRefusal(error);
        checks << TaxNumberCheck{
            TaxNumberCheck::Outcome::Unavailable,
            !refusal.isEmpty() ? refusal
                               : trCheck(QT_TRANSLATE_NOOP("TB::TaxpayerCheck", "the tax authority refused the question: %1"))
                                     .arg(NAVOnlineCommunicator::errorText(error))};
    }
    return checks;
}

QString taxpayerAccessRefusal(const NAVAPI::GeneralErrorResponseType& error)
{
    const QString code = error.result().errorCode().value().trimmed();
    if (!ReportingAccess::isAccountRefusal(code))
        return QString();
    // The service of the mode was asked, as its technical user.
    const bool test = NAVOnlineCommunicator::isTestService(QString());
    QString text =
        ReportingAccess::refusalText(test ? NAVOnlineInvoice::serviceTest : NAVOnlineInvoice::serviceProduction,
                                     settings.reportingCredential(test, Settings::CredentialPart::TechnicalUser).trimmed(), code,
                                     error.result().message().value(), Settings::getTaxpayerId(settings.taxNumber.trimmed()));
    text[0] = text.at(0).toLower();
    return text;
}

} // namespace TB
