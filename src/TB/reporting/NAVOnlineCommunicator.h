#pragma once

#include "nav/api/GeneralErrorResponseType.h"
#include "nav/api/QueryInvoiceDataResponseType.h"
#include "nav/api/QueryTaxpayerResponse.h"
#include "nav/api/QueryTransactionStatusResponse.h"
#include "nav/api/TokenExchangeResponse.h"
#include "nav/common/BasicHeaderType.h"
#include "nav/common/UserHeaderType.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTextStream;

namespace NAVAPI {
class BasicOnlineInvoiceRequestType;
}

namespace TB {

// How this installation reaches the tax authority. Test mode and the endpoint roots belong to the
// whole company (every workstation must agree), so start-up and the settings hand them in here.
struct NAVOnlineConfiguration
{
    bool testMode = true;
    QString productionRoot = QStringLiteral("https://api.onlineszamla.nav.gov.hu/");
    QString testRoot = QStringLiteral("https://api-test.onlineszamla.nav.gov.hu/");
    // The transfer is aborted when no data has moved for this long.
    int transferTimeout = 15000;
};

// The synchronous client of the tax authority's Online Invoice service: one object per piece of
// work on the caller's thread. Each operation builds its request, signs it, posts it and reads
// the answer; on false the error answer's result says why (resultErrorText). Secrets (password
// hash, signature, tokens, keys) never reach the debug log or the HTTP log.
class NAVOnlineCommunicator : public QObject
{
    Q_OBJECT

public:
    NAVOnlineCommunicator();
    ~NAVOnlineCommunicator() override;

    static void setConfiguration(const NAVOnlineConfiguration& configuration);
    static NAVOnlineConfiguration configuration();
    // Off in test mode; otherwise on from 2021-01-01 (by the program's clock).
    static bool isProductionMode();
    // The endpoint root of the current mode, ending in "/".
    static QString baseUrl();
    static QString resultErrorText(const NAVCOMMON::BasicResponseType& answer);
    // The text with the contents of passwordHash, requestSignature, exchangeToken and
    // encodedExchangeToken (any namespace prefix) replaced by a mask.
    static QString maskSecrets(const QString& xml);
    // "RID" and 27 hexadecimal digits of a random UUID: unique across workstations and time.
    static QString newRequestId();

    // Posts one request and classifies the answer; true only for function code "OK".
    bool sendPost(const QUrl& url, const QString& requestXml, QString& answerXml,
                  NAVCOMMON::BasicResponseType& errorAnswer);
    QString httpLogFileName();
    void writeLog(QTextStream* stream, const QString& text);
    int lastNetworkError() const { return networkError; }

    NAVCOMMON::BasicHeaderType buildBasicHeader();
    NAVCOMMON::UserHeaderType buildUserHeader(const NAVCOMMON::BasicHeaderType& header, const QString& login,
                                              const QString& password, const QString& signingKey,
                                              const QString& taxNumber, const QStringList& operations,
                                              const QStringList& data);

    bool tokenExchange(NAVAPI::TokenExchangeResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                       const QString& login, const QString& password, const QString& signingKey);
    bool tokenExchangeWithSettings(NAVAPI::TokenExchangeResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer);
    QString decryptAES(const QString& encodedToken, const QString& key);
    QString encryptAES(const QString& text, const QString& key);
    static QString encodeBase64(const QString& text);
    static QString decodeBase64(const QString& text);

    bool queryTransactionStatus(NAVAPI::QueryTransactionStatusResponse& answer,
                                NAVAPI::GeneralErrorResponseType& errorAnswer, const QString& transactionId);
    bool queryInvoiceData(NAVAPI::QueryInvoiceDataResponseType& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                          const QString& invoiceNumber);
    bool queryTaxpayer(NAVAPI::QueryTaxpayerResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                       const QString& taxNumber);

public slots:
    void onFinish(QNetworkReply* reply);
    void onReadyToRead();
    void onNetworkSessionConnected();
    void onSlotError(QNetworkReply::NetworkError networkError);
    void OnSSLErrors(QList<QSslError> errors);

private:
    static QUrl operationUrl(const QString& path);
    static void setError(NAVCOMMON::BasicResponseType& answer, const QString& errorCode, const QString& message);
    // Header and signed user block with the company's taxpayer id; false (with the reason in the
    // error answer) when the company's tax number has no eight-digit taxpayer id to send.
    bool fillEnvelope(NAVAPI::BasicOnlineInvoiceRequestType& request, const QString& login, const QString& password,
                      const QString& signingKey, NAVAPI::GeneralErrorResponseType& errorAnswer);
    bool fillEnvelopeWithSettings(NAVAPI::BasicOnlineInvoiceRequestType& request,
                                  NAVAPI::GeneralErrorResponseType& errorAnswer);
    bool postAndRead(const QString& path, XML::BaseXMLType& request, XML::BaseXMLType& answer,
                     NAVAPI::GeneralErrorResponseType& errorAnswer);
    static bool readAnswer(const QString& text, XML::BaseXMLType& answer, NAVAPI::GeneralErrorResponseType& errorAnswer);

    QNetworkAccessManager manager;
    int networkError = 0;
    QString logFileName;
};

} // namespace TB
