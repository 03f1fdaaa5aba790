#pragma once

#include "TestPaths.h"
#include "XmlTestUtil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QXmlParseException>
#include <memory>

// Hand-made answers of the tax authority's service (tests/data/nav) and small helpers shared by
// the request and answer tests.
namespace NavFixtures {

inline QString path(const QString& fileName)
{
    return QDir(TestPaths::testDataDir() + QStringLiteral("/nav")).filePath(fileName);
}

// Runs f and returns the message of the parse exception it throws (empty when none is thrown).
template <class F>
QString thrownMessage(F&& f)
{
    try {
        f();
    } catch (QXmlParseException* e) {
        std::unique_ptr<QXmlParseException> owned(e);
        return owned->message();
    }
    return QString();
}

// An answer of the service: root with the header, result "OK" and software the schema asks for,
// then body.
inline QByteArray answerDocument(const QByteArray& root, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\">\n"
           "<common:header><common:requestId>RID000000000001</common:requestId>"
           "<common:timestamp>2026-12-14T10:00:00.000Z</common:timestamp><common:requestVersion>3.0</common:requestVersion>"
           "<common:headerVersion>1.0</common:headerVersion></common:header>\n"
           "<common:result><common:funcCode>OK</common:funcCode></common:result>\n"
           "<software><softwareId>HU12345678-0000001</softwareId><softwareName>Tallowbridge</softwareName>"
           "<softwareOperation>LOCAL_SOFTWARE</softwareOperation><softwareMainVersion>1.19</softwareMainVersion>"
           "<softwareDevName>Tallowbridge</softwareDevName><softwareDevContact>dev@example.com</softwareDevContact>"
           "</software>\n" +
           body + "</" + root + ">\n";
}

// A status answer on one line whose result holds resultContent.
inline QString resultAnswer(const QString& resultContent)
{
    return QStringLiteral("<QueryTransactionStatusResponse xmlns=\"%1\" xmlns:common=\"%2\">"
                          "<common:result>%3</common:result></QueryTransactionStatusResponse>")
        .arg(XmlTestUtil::kApi, XmlTestUtil::kCommon, resultContent);
}

// Ten levels of entities, each ten references to the one below, in the function code: expanded,
// a few hundred bytes become gigabytes.
inline QString entityAmplification(int bytes)
{
    QString dtd = QStringLiteral("<!DOCTYPE r [<!ENTITY e0 \"lol\">");
    for (int level = 1; level < 10; ++level)
        dtd += QStringLiteral("<!ENTITY e%1 \"").arg(level) + QStringLiteral("&e%1;").arg(level - 1).repeated(10) +
               QStringLiteral("\">");
    dtd += QStringLiteral("]>");
    return dtd +
           resultAnswer(
               QStringLiteral("<common:funcCode>%1</common:funcCode>").arg(QStringLiteral("&e9;").repeated((bytes + 3) / 4)));
}

// Levels of elements nested in the result.
inline QString deepNesting(int levels)
{
    return resultAnswer(QStringLiteral("<a>").repeated(levels) + QStringLiteral("</a>").repeated(levels));
}

// The status answer of a batch: results processing results, each with technical technical and
// business business validation messages, numbered "result.message".
inline QByteArray batchStatusAnswer(int results, int technical, int business = 0)
{
    QByteArray body = "<processingResults>\n";
    for (int r = 1; r <= results; ++r) {
        const QByteArray index = QByteArray::number(r);
        body += "<processingResult><index>" + index + "</index><invoiceStatus>ABORTED</invoiceStatus>\n";
        for (int m = 1; m <= technical; ++m)
            body += "<technicalValidationMessages><common:validationResultCode>ERROR</common:validationResultCode>"
                    "<common:validationErrorCode>SCHEMA_VIOLATION</common:validationErrorCode><common:message>" +
                    index + '.' + QByteArray::number(m) +
                    " cvc-complex-type.2.4.a: Invalid content was found starting with element lineVatRate"
                    "</common:message></technicalValidationMessages>\n";
        for (int m = 1; m <= business; ++m)
            body += "<businessValidationMessages><validationResultCode>WARN</validationResultCode>"
                    "<validationErrorCode>INCORRECT_LINE_VAT_RATE</validationErrorCode><message>" +
                    index + '.' + QByteArray::number(m) +
                    " A t\xc3\xa9tel ad\xc3\xb3kulcsa nem egyezik az \xc3\xb6sszes\xc3\xadt\xc5\x91vel</message>"
                    "<pointer><tag>vatPercentage</tag><value>0.27</value><line>" +
                    QByteArray::number(m) + "</line></pointer></businessValidationMessages>\n";
        body += "<compressedContentIndicator>false</compressedContentIndicator></processingResult>\n";
    }
    body += "<originalRequestVersion>3.0</originalRequestVersion></processingResults>\n";
    return answerDocument("QueryTransactionStatusResponse", body);
}

// Invoice data of at least bytes bytes: an official sample invoice with its first line repeated.
inline QByteArray largeInvoiceData(qsizetype bytes)
{
    QFile sample(XmlTestUtil::navPath(QStringLiteral("samples/data/Belfoldi_termekertekesites.xml")));
    if (!sample.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray invoice = sample.readAll();
    const qsizetype first = invoice.indexOf("<line>");
    const qsizetype end = invoice.indexOf("</line>", first) + qsizetype(qstrlen("</line>"));
    if (first < 0 || end < first)
        return QByteArray();
    const QByteArray line = invoice.mid(first, end - first) + '\n';
    const qsizetype copies = (bytes - invoice.size()) / line.size() + 1;
    return invoice.left(first) + line.repeated(qMax<qsizetype>(copies, 0)) + invoice.mid(first);
}

// The look-up answer of an invoice: its data in Base64 and the transaction that took it.
inline QByteArray lookUpAnswer(const QByteArray& invoiceData, const QByteArray& transactionId)
{
    return answerDocument("QueryInvoiceDataResponse",
                          "<invoiceDataResult><invoiceData>" + invoiceData.toBase64() +
                              "</invoiceData>\n<auditData><insdate>2026-12-14T09:58:12.250Z</insdate>"
                              "<insCusUser>techuser01</insCusUser><source>MGM</source><transactionId>" +
                              transactionId +
                              "</transactionId><index>1</index><originalRequestVersion>3.0</originalRequestVersion>"
                              "</auditData><compressedContentIndicator>false</compressedContentIndicator>"
                              "</invoiceDataResult>\n");
}

} // namespace NavFixtures
