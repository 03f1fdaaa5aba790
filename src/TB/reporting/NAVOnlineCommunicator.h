#pragma once

#include "nav/api/GeneralErrorResponseType.h"
#include "nav/api/QueryInvoiceDataResponseType.h"
#include "nav/api/QueryTaxpayerResponse.h"
#include "nav/api/QueryTransactionStatusResponse.h"
#include "nav/api/TokenExchangeResponse.h"
#include "nav/api/TransactionResponseType.h"
#include "nav/common/BasicHeaderType.h"
#include "nav/common/UserHeaderType.h"

#include "TB/foundation/NetworkAccess.h"
#include "TB/foundation/Settings.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QTextStream;

namespace NAVAPI {
class BasicOnlineInvoiceRequestType;
}

namespace TB {

class Settings;

// How this installation reaches the tax authority. Test mode and the endpoint roots belong to the
// whole company (every workstation must agree), so start-up and the settings hand them in here.
struct NAVOnlineConfiguration
{
    bool testMode = true;
    QString productionRoot = QStringLiteral("https://api.onlineszamla.nav.gov.hu/");
    QString testRoot = QStringLiteral("https://api-test.onlineszamla.nav.gov.hu/");
    // The transfer is aborted when no data has moved for this long.
    int transferTimeout = 15000;
    // ... and in any case when it has not finished within this time (an answer that trickles in
    // byte by byte never trips the inactivity limit).
    int requestDeadline = 60000;
    // The online checks of the tax numbers during a save share this time in all: the user
    // waits for them.
    int taxNumberCheckTimeout = 4000;
};

// What the caller of a submission may conclude about it.
enum class SubmissionOutcome {
    // The service took it: the transaction id is known.
    Accepted,
    // It was certainly not taken (nothing of it left this computer, or the service answered with
    // an error): it may be sent again.
    Failed,
    // It may have been taken (no answer, an answer that cannot be read, "OK" without a
    // transaction id): never send it again before asking the service whether it arrived.
    Unknown,
};

// One submission as a sender stores it. Nothing here is secret: the token stays inside the client
// and the texts are masked like the HTTP log.
struct SubmissionResult
{
    SubmissionOutcome outcome = SubmissionOutcome::Failed;
    QString transactionId;
    // The electronic invoice hash of the submitted invoice data (invoices only).
    QString invoiceHash;
    // The error code of the service or of the client ("OK" is never here), and the text for the user.
    QString errorCode;
    QString message;
    // The service's own message of a refusal, as it said it.
    QString serviceMessage;
    // The answer, or the error answer, as XML to store.
    QString answerXml;
};

// The synchronous client of the tax authority's Online Invoice service: one object per piece of
// work on the caller's thread. Each operation builds its request, signs it, posts it and reads
// the answer; on false the error answer's result says why (resultErrorText). Secrets (password
// hash, signature, tokens, keys) never reach the debug log or the HTTP log.
class NAVOnlineCommunicator : public QObject
{
    Q_OBJECT

public:
    // source: the settings to read (a worker thread's snapshot); null: the program's settings.
    // network: the calling thread's HTTP client, kept across objects so that its connections and
    // TLS sessions are reused; null: one of this object's own, made at its first request.
    explicit NAVOnlineCommunicator(const Settings* source = nullptr, HttpClient* network = nullptr);
    ~NAVOnlineCommunicator() override;

    static void setConfiguration(const NAVOnlineConfiguration& configuration);
    static NAVOnlineConfiguration configuration();
    // Off in test mode; otherwise on from 2021-01-01 (by the program's clock).
    static bool isProductionMode();
    // The same for the test mode given (a setting as stored) instead of the configuration's.
    static bool isProductionMode(bool testMode);
    // The endpoint root of the current mode, ending in "/".
    static QString baseUrl();
    // The service of the current mode (NAVOnlineInvoice::serviceTest or serviceProduction).
    static QString currentService();
    // The endpoint root of a service, ending in "/"; an empty name: the current mode's.
    static QString serviceUrl(const QString& service);
    static QString resultErrorText(const NAVCOMMON::BasicResponseType& answer);
    // What a person reads of a failed answer: a sentence, with the error code in brackets after
    // it. The client's own codes get a sentence of their own; the service's message stands as it
    // says it. Empty for an answer with function code "OK".
    static QString errorText(const NAVCOMMON::BasicResponseType& answer);
    static QString errorText(const QString& errorCode, const QString& message);
    // The codes this program gives a failure itself (no code of the service): a person reads
    // their sentence, never the code.
    static bool isClientCode(const QString& errorCode);
    // The client's codes of a request that brought no answer of the service: it was not reached,
    // it was too slow, or a server on the way refused the request with an HTTP status.
    static bool isTransportCode(const QString& errorCode);
    // Whether the text is an address the service may be reached at: an absolute HTTPS address
    // with a host. The access (login, password hash, signature) never goes out in clear, so a
    // request to any other address is refused before anything is sent.
    static bool isServiceRoot(const QString& text);
    // What the settings' save and every request say of an address that is not one.
    static QString serviceRootRefusedText();
    // Whether the service named (empty: the current mode's) is the test service.
    static bool isTestService(const QString& service);
    // What a submission says when the exchange key does not fit the token.
    static QString exchangeKeyRefusedText();
    // A message as the reporting queue stores it, as a person reads it: one that is an error code
    // followed by its message ("CODE: message") becomes the sentence of errorText; any other
    // stays as it is.
    static QString readableMessage(const QString& stored);
    // Whether the text is a taxpayer id (the eight digits that begin a Hungarian tax number), as
    // every request names the company by.
    static bool isTaxpayerId(const QString& text);
    // The text with the contents of passwordHash, requestSignature, exchangeToken and
    // encodedExchangeToken (any namespace prefix) replaced by a mask.
    static QString maskSecrets(const QString& xml);
    // The same on UTF-8 bytes.
    static QByteArray maskSecretBytes(const QByteArray& xml);
    // "RID" and 27 hexadecimal digits of a random UUID: unique across workstations and time.
    static QString newRequestId();
    // Upper-case hexadecimal SHA3-512 of the exact bytes of the invoice data (not of its Base64).
    static QString electronicInvoiceHash(const QByteArray& invoiceData);
    // The answer as XML text to store, secrets masked.
    static QString storableText(XML::BaseXMLType& answer);

    // Every request of this object ends by this time at the latest (by default none).
    void setTimeLimit(const QDeadlineTimer& limit) { timeLimit = limit; }
    // Ends the request in flight (from an event its wait delivers: the user stopped the wait);
    // the object sends nothing more. The error answer's code is then REQUEST_STOPPED.
    void stop();
    // The service this object's requests go to, whatever the mode is now: the one that took the
    // invoice asked about. Empty (the default): the current mode's.
    void setService(const QString& service) { serviceName = service; }
    // The service the requests go to, and the technical user they go as: the one the settings
    // name for that service, with that service's password and keys.
    QString service() const { return serviceName.isEmpty() ? currentService() : serviceName; }
    QString technicalUser() const;
    // For a try with what a window shows, not yet saved: the company's tax number the requests
    // name, and the service's address (an empty text: the settings' and the configuration's).
    void setCompanyTaxNumber(const QString& taxNumber)
    {
        companyTaxNumber = taxNumber;
        companyTaxNumberGiven = true;
    }
    void setEndpointRoot(const QString& root) { endpointRoot = root; }

    // Posts one request and classifies the answer; true only for function code "OK".
    bool sendPost(const QUrl& url, const QString& requestXml, QString& answerXml, NAVCOMMON::BasicResponseType& errorAnswer);
    QString httpLogFileName();
    void writeLog(QTextStream* stream, const QString& text);
    int lastNetworkError() const { return networkError; }
    // How long this object's requests waited for their answers, in all.
    qint64 waitedNs() const { return waited; }

    NAVCOMMON::BasicHeaderType buildBasicHeader();
    NAVCOMMON::UserHeaderType buildUserHeader(const NAVCOMMON::BasicHeaderType& header, const QString& login,
                                              const QString& password, const QString& signingKey, const QString& taxNumber,
                                              const QStringList& operations, const QStringList& data);

    bool tokenExchange(NAVAPI::TokenExchangeResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer, const QString& login,
                       const QString& password, const QString& signingKey);
    bool tokenExchangeWithSettings(NAVAPI::TokenExchangeResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer);
    // Whether the service takes the access: a token exchange as the technical user, and the
    // token deciphered with the exchange key (code EXCHANGE_TOKEN_ERROR when it does not fit; an
    // empty key is not tried). Nothing is submitted. The first form takes the settings' access of
    // the service.
    bool checkAccess(NAVAPI::GeneralErrorResponseType& errorAnswer);
    bool checkAccess(const QString& login, const QString& password, const QString& signingKey, const QString& exchangeKey,
                     NAVAPI::GeneralErrorResponseType& errorAnswer);
    // The exchange token in clear (ExchangeTokenCipher::exchangeToken); empty when the key does not fit.
    QString decryptAES(const QString& encodedToken, const QString& key);
    QString encryptAES(const QString& text, const QString& key);
    static QString encodeBase64(const QString& text);
    static QString decodeBase64(const QString& text);

    // One invoice report or technical annulment under the token of the exchange made just before.
    // The data are the document's exact bytes (UTF-8 XML), sent as they are. True only when the
    // service took it (lastSubmissionOutcome() Accepted): the answer then holds the transaction id.
    // On false the error answer says why and lastSubmissionOutcome() whether it may have arrived.
    bool manageInvoice(const NAVAPI::TokenExchangeResponse& token, NAVAPI::ManageInvoiceResponse& answer,
                       NAVAPI::GeneralErrorResponseType& errorAnswer, const QByteArray& invoiceData, const QString& operation,
                       bool electronicInvoice, QString& invoiceHash);
    bool manageAnnulment(const NAVAPI::TokenExchangeResponse& token, NAVAPI::ManageAnnulmentResponse& answer,
                         NAVAPI::GeneralErrorResponseType& errorAnswer, const QByteArray& annulmentData);
    SubmissionOutcome lastSubmissionOutcome() const { return submissionOutcome; }
    // Whether the last request brought an answer from the service's side, readable or not (not
    // refused before sending, not lost on the way).
    bool answerArrived() const { return delivery == Delivery::ServiceAnswer || delivery == Delivery::UnreadableAnswer; }

    // A fresh token, then the submission: what a sender calls for one queue row.
    SubmissionResult submitInvoice(const QByteArray& invoiceData, const QString& operation, bool electronicInvoice);
    SubmissionResult submitAnnulment(const QByteArray& annulmentData);

    bool queryTransactionStatus(NAVAPI::QueryTransactionStatusResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                                const QString& transactionId);
    bool queryInvoiceData(NAVAPI::QueryInvoiceDataResponseType& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                          const QString& invoiceNumber);
    bool queryTaxpayer(NAVAPI::QueryTaxpayerResponse& answer, NAVAPI::GeneralErrorResponseType& errorAnswer,
                       const QString& taxNumber);

private:
    // How far one posted request got; read by the submissions to classify their outcome.
    enum class Delivery {
        NotSent,          // refused before posting
        NotDelivered,     // no byte of the request left (refused connection, TLS failure)
        NoAnswer,         // sent at least in part, then no answer (time-out, reset)
        UnreadableAnswer, // an answer that is no answer of the service
        ServiceAnswer,    // the service's own answer, "OK" or an error
    };

    // Invalid when the root is no service root.
    QUrl operationUrl(const QString& path) const;
    // The sentence for the error answer of a request that brought no answer of the service, and
    // its code.
    QString transportFailure(const HttpAnswer& reply, const QUrl& url, int transferTimeoutMs, int deadlineMs,
                             QString& errorCode) const;
    static void setError(NAVCOMMON::BasicResponseType& answer, const QString& errorCode, const QString& message);
    // Header and signed user block with the company's taxpayer id; false (with the reason in the
    // error answer) when the company's tax number has no eight-digit taxpayer id to send.
    bool fillEnvelope(NAVAPI::BasicOnlineInvoiceRequestType& request, const QString& login, const QString& password,
                      const QString& signingKey, NAVAPI::GeneralErrorResponseType& errorAnswer,
                      const QStringList& operations = {}, const QStringList& data = {});
    bool fillEnvelopeWithSettings(NAVAPI::BasicOnlineInvoiceRequestType& request, NAVAPI::GeneralErrorResponseType& errorAnswer,
                                  const QStringList& operations = {}, const QStringList& data = {});
    // The submission's envelope and exchange token; false (nothing sent) when either cannot be made.
    template <class Request>
    bool prepareSubmission(Request& request, const NAVAPI::TokenExchangeResponse& tokenAnswer, const QString& operation,
                           const QString& data, NAVAPI::GeneralErrorResponseType& errorAnswer);
    bool postSubmission(const QString& path, XML::BaseXMLType& request, NAVAPI::TransactionResponseType& answer,
                        NAVAPI::GeneralErrorResponseType& errorAnswer);
    void describe(SubmissionResult& result, NAVAPI::TransactionResponseType& answer,
                  NAVAPI::GeneralErrorResponseType& errorAnswer) const;
    bool postAndRead(const QString& path, XML::BaseXMLType& request, XML::BaseXMLType& answer,
                     NAVAPI::GeneralErrorResponseType& errorAnswer);
    // sendPost, handing back the answer's bytes and the one document it was parsed into (empty
    // unless true).
    bool post(const QUrl& url, const QString& requestXml, QByteArray& answerBytes, QDomDocument& answerDocument,
              NAVCOMMON::BasicResponseType& errorAnswer);
    static bool readAnswer(const QDomDocument& document, XML::BaseXMLType& answer, NAVAPI::GeneralErrorResponseType& errorAnswer);

    const Settings& config() const;
    // The part of the access of this object's service, as the settings hold it.
    QString credential(Settings::CredentialPart part) const;
    // False, with the reason in the error answer, when the service's access is not complete or a
    // stored secret of it cannot be read here: nothing would be sent then.
    bool credentialsUsable(NAVAPI::GeneralErrorResponseType& errorAnswer);

    const Settings* source;
    std::unique_ptr<HttpClient> ownClient;
    HttpClient* client;
    qint64 waited = 0;
    int networkError = 0;
    Delivery delivery = Delivery::NotSent;
    SubmissionOutcome submissionOutcome = SubmissionOutcome::Failed;
    QString logFileName;
    QDeadlineTimer timeLimit{QDeadlineTimer::Forever};
    QString serviceName;
    QString companyTaxNumber;
    bool companyTaxNumberGiven = false;
    QString endpointRoot;
    bool stopped = false;
    bool posting = false;
};

} // namespace TB
