/*
 * Checks the transaction status answer and the flag of its request. Answers are parsed from
 * fixtures or from small texts made in place, then flattened by values() into a map whose keys are
 * paths, or queried directly through getters. The tests cover the order in which messages are kept
 * and written, replacement of old content on a second read, length limits, pointers that may be
 * partly filled, and the wrapper around the results. Where xmllint is used, the answer is first
 * completed with header and result so that the schema accepts it.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "nav/api/QueryTransactionStatusRequestType.h"
#include "nav/api/QueryTransactionStatusResponse.h"

#include <QTest>

using namespace QueryTest;

namespace {

// This constant is initialised before main() runs, so schemaUri() must be usable that early and
// must not wait for an object that another source file constructs.
const QString kApiUri = XML::schemaUri(XML::Schema::Api);

// Every value the reporting can take out of a status answer, by path.
Values values(const NAVAPI::QueryTransactionStatusResponse& response)
{
    // Keys are paths with positions counted from 0, such as "result0/technical1/message". The
    // number of entries stands under the name without a position, for example "result0/technical".
    // The test rows use these paths as text, so a changed key has to be changed there too.
    Values v;
    v["funcCode"] = response.result().funcCode().value();
    const NAVAPI::ProcessingResultListType list = response.processingResults();
    const auto results = list.processingResult();
    v["results"] = QString::number(results.size());
    v["originalRequestVersion"] = list.originalRequestVersion().value();
    v["annulmentVerificationStatus"] = list.annulmentData().annulmentVerificationStatus().value();
    for (qsizetype i = 0; i < results.size(); ++i) {
        const NAVAPI::ProcessingResultType& result = results.at(i);
        // The prefix ends in a slash so that the names of the members, and the prefixes of the
        // messages below, can simply be appended to it.
        const QString r = QStringLiteral("result%1/").arg(i);
        v[r + "index"] = result.index().value();
        v[r + "batchIndex"] = result.batchIndex().value();
        v[r + "invoiceStatus"] = result.invoiceStatus().value();
        v[r + "compressedContentIndicator"] = result.compressedContentIndicator().value();
        v[r + "originalRequest"] = result.originalRequest().value();
        const auto technical = result.technicalValidationMessages();
        v[r + "technical"] = QString::number(technical.size());
        for (qsizetype j = 0; j < technical.size(); ++j) {
            const QString t = r + QStringLiteral("technical%1/").arg(j);
            v[t + "validationResultCode"] = technical.at(j).validationResultCode().value();
            v[t + "validationErrorCode"] = technical.at(j).validationErrorCode().value();
            v[t + "message"] = technical.at(j).message().value();
        }
        // Messages of the two kinds are numbered separately, so "business0" is the first business
        // message even if technical ones precede it in the document.
        const auto business = result.businessValidationMessages();
        v[r + "business"] = QString::number(business.size());
        for (qsizetype j = 0; j < business.size(); ++j) {
            const QString b = r + QStringLiteral("business%1/").arg(j);
            const NAVAPI::BusinessValidationResultType& message = business.at(j);
            v[b + "validationResultCode"] = message.validationResultCode().value();
            v[b + "validationErrorCode"] = message.validationErrorCode().value();
            v[b + "message"] = message.message().value();
            // Presence gets its own entry, because a missing pointer and a pointer without a line
            // both give an empty "pointer/line".
            v[b + "pointer"] = message.pointer().isSet() ? "set" : "unset";
            v[b + "pointer/tag"] = message.pointer().tag().value();
            // valueElement() returns the child element named value, whereas value() on a leaf
            // returns its text.
            v[b + "pointer/value"] = message.pointer().valueElement().value();
            v[b + "pointer/line"] = message.pointer().line().value();
            v[b + "pointer/originalInvoiceNumber"] = message.pointer().originalInvoiceNumber().value();
        }
    }
    return v;
}

NAVAPI::QueryTransactionStatusResponse read(const QString& text)
{
    return readAnswer<NAVAPI::QueryTransactionStatusResponse>(text);
}

// A processing result element inside a minimal status answer.
QString answerWithResult(const QString& resultContent)
{
    // The common prefix is bound on the root for use by the content that is passed in. All three
    // arguments go into one arg() call, so placeholders inside that content are not replaced a
    // second time.
    return QStringLiteral("<QueryTransactionStatusResponse xmlns=\"%1\" xmlns:common=\"%2\"><processingResults>"
                          "<processingResult>%3</processingResult></processingResults>"
                          "</QueryTransactionStatusResponse>")
        .arg(XML::schemaUri(XML::Schema::Api), XML::schemaUri(XML::Schema::Common), resultContent);
}

// The message binds the common prefix itself, so it can also be placed under a root that does not,
// as rereadReplacesLists() does. Its result code is in the common namespace, while the message
// element takes the default namespace of its surroundings.
const QString technicalMessage =
    QStringLiteral("<technicalValidationMessages xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\">"
                   "<common:validationResultCode>%1</common:validationResultCode></technicalValidationMessages>");
// Here the result code has no prefix and shares the default namespace with the message, in
// contrast to the technical message above.
const QString businessMessage =
    QStringLiteral("<businessValidationMessages><validationResultCode>%1</validationResultCode></businessValidationMessages>");

} // namespace

class TstTransactionStatusQuery : public QObject
{
    Q_OBJECT

private slots:
    void answerValues_data()
    {
        addAnswerValueColumns();
        const QString full = QStringLiteral("queryTransactionStatusResponse_full.xml");
        QTest::newRow("full: results") << full << "results"
                                       << "3";
        QTest::newRow("full: request version") << full << "originalRequestVersion"
                                               << "3.0";
        QTest::newRow("full: status") << full << "result0/invoiceStatus"
                                      << "DONE";
        // The index sent in the answer counts from 1 and the position in the key from 0, so
        // result1 has the index 2.
        QTest::newRow("full: index") << full << "result1/index"
                                     << "2";
        QTest::newRow("full: third status") << full << "result2/invoiceStatus"
                                            << "RECEIVED";
        QTest::newRow("full: technical count") << full << "result0/technical"
                                               << "1";
        QTest::newRow("full: technical code") << full << "result0/technical0/validationResultCode"
                                              << "ERROR";
        QTest::newRow("full: technical error code") << full << "result0/technical0/validationErrorCode"
                                                    << "SCHEMA_VIOLATION";
        QTest::newRow("full: technical message") << full << "result0/technical0/message"
                                                 << "The invoice data does not match the schema.";
        QTest::newRow("full: business count") << full << "result0/business"
                                              << "2";
        QTest::newRow("full: business code") << full << "result0/business0/validationResultCode"
                                             << "WARN";
        QTest::newRow("full: business error code") << full << "result0/business0/validationErrorCode"
                                                   << "INCORRECT_COUNTY_CODE";
        QTest::newRow("full: business message") << full << "result0/business0/message"
                                                << "The county code of the customer's tax number is wrong.";
        QTest::newRow("full: pointer tag") << full << "result0/business0/pointer/tag"
                                           << "countyCode";
        QTest::newRow("full: pointer value") << full << "result0/business0/pointer/value"
                                             << "99";
        QTest::newRow("full: pointer line") << full << "result0/business0/pointer/line"
                                            << "3";
        // The second business message has a code only; this row and the next two check that its
        // missing message and pointer do not pick up those of the first.
        QTest::newRow("full: code only") << full << "result0/business1/validationResultCode"
                                         << "INFO";
        QTest::newRow("full: no message") << full << "result0/business1/message"
                                          << "";
        QTest::newRow("full: no pointer") << full << "result0/business1/pointer"
                                          << "unset";
        // A flag that is present and false reads "false", whereas an absent element reads as an
        // empty text, as in the next row.
        QTest::newRow("full: not compressed") << full << "result0/compressedContentIndicator"
                                              << "false";
        QTest::newRow("full: no original request") << full << "result0/originalRequest"
                                                   << "";
        QTest::newRow("full: two technical") << full << "result1/technical"
                                             << "2";
        QTest::newRow("full: critical") << full << "result1/technical0/validationResultCode"
                                        << "CRITICAL";
        QTest::newRow("full: no technical message") << full << "result1/technical0/message"
                                                    << "";
        // The count entry exists even when there are no messages, so the expected text is "0" and
        // not empty.
        QTest::newRow("full: no business") << full << "result1/business"
                                           << "0";
        QTest::newRow("full: compressed") << full << "result1/compressedContentIndicator"
                                          << "true";
        QTest::newRow("full: original request") << full << "result1/originalRequest"
                                                << "PEludm9pY2VEYXRhLz4=";
        QTest::newRow("full: pointer tag only") << full << "result2/business0/pointer/tag"
                                                << "lineNetAmount";
        // A pointer may be filled in part: this one has a tag, and its line reads as empty.
        QTest::newRow("full: pointer without line") << full << "result2/business0/pointer/line"
                                                    << "";
        // An answer can succeed and still have no results, so the function code and the count are
        // checked separately.
        const QString none = QStringLiteral("queryTransactionStatusResponse_noResults.xml");
        QTest::newRow("no results: OK") << none << "funcCode"
                                        << "OK";
        QTest::newRow("no results: empty list") << none << "results"
                                                << "0";
        const QString unbound = QStringLiteral("queryTransactionStatusResponse_unbound.xml");
        QTest::newRow("unbound: status") << unbound << "result0/invoiceStatus"
                                         << "DONE";
        // 0 is the numeric spelling of false in XML Schema, and value() must return the word.
        QTest::newRow("unbound: 0 is false") << unbound << "result0/compressedContentIndicator"
                                             << "false";
        QTest::newRow("unbound: batch index") << unbound << "result0/batchIndex"
                                              << "2";
        QTest::newRow("unbound: pointer to the modified invoice") << unbound << "result0/business0/pointer"
                                                                  << "set";
        QTest::newRow("unbound: modified invoice") << unbound << "result0/business0/pointer/originalInvoiceNumber"
                                                   << "INV-2019-1";
        QTest::newRow("unbound: annulment verified") << unbound << "annulmentVerificationStatus"
                                                     << "VERIFICATION_DONE";
        QTest::newRow("unbound: older request version") << unbound << "originalRequestVersion"
                                                        << "2.0";
        // The first result list has no annulment data; going through the missing member must give
        // an empty text and not fail.
        QTest::newRow("full: no annulment data") << full << "annulmentVerificationStatus"
                                                 << "";
    }
    void answerValues() { compareAnswerValue(&values); }

    // Interleaved messages are kept per kind in document order; the schema wants all technical
    // messages before the business ones, and that is how they are written back.
    void messagesInterleaved()
    {
        TB_REQUIRE_XMLLINT();
        // The kinds alternate in the input: WARN, ERROR, INFO, CRITICAL. Sorted by kind and kept
        // in order, this gives ERROR and CRITICAL for the technical messages and WARN and INFO for
        // the business ones.
        NAVAPI::QueryTransactionStatusResponse response =
            read(answerWithResult("<index>1</index><invoiceStatus>DONE</invoiceStatus>" + businessMessage.arg("WARN") +
                                  technicalMessage.arg("ERROR") + businessMessage.arg("INFO") + technicalMessage.arg("CRITICAL") +
                                  "<compressedContentIndicator>false</compressedContentIndicator>"));
        const Values v = values(response);
        QCOMPARE(QStringList({v["result0/technical0/validationResultCode"], v["result0/technical1/validationResultCode"],
                              v["result0/business0/validationResultCode"], v["result0/business1/validationResultCode"]}),
                 QStringList({"ERROR", "CRITICAL", "WARN", "INFO"}));
        // The text that was read is too small for the schema, so header, result and the members
        // below are added before the answer is written.
        response.setHeader(filledRequest<NAVAPI::QueryTransactionStatusRequestType>().header());
        NAVCOMMON::BasicResultType result;
        result.setFuncCode(leaf<NAVCOMMON::FunctionCodeType>(QStringLiteral("OK")));
        response.setResult(result);
        response.setSoftware(NAVAPI::SoftwareType());
        NAVAPI::ProcessingResultListType results = response.processingResults();
        // The text had no request version, so a newly made one is put in. answerThroughSetters()
        // shows that a list which was never given a version is written with 3.0.
        results.setOriginalRequestVersion(NAVAPI::OriginalRequestVersionType());
        response.setProcessingResults(results);
        const QString stored = written(response);
        // Only this part is taken out, because the check concerns the order of its direct children
        // and nothing around it.
        const QString storedResult = XmlTestUtil::extractElement(stored, QStringLiteral("processingResult"));
        QCOMPARE(rootChildren(storedResult),
                 QStringList({"index", "invoiceStatus", "technicalValidationMessages", "technicalValidationMessages",
                              "businessValidationMessages", "businessValidationMessages", "compressedContentIndicator"}));
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(stored);
        QVERIFY2(valid, qPrintable(errors + stored));
    }

    // A second read replaces everything: lists and single members the second element lacks are
    // empty afterwards.
    void rereadReplacesLists()
    {
        // One object is used for both reads, because the test is about what remains from the
        // first. An empty text from readFailure() means that the read succeeded.
        NAVAPI::ProcessingResultType result;
        QCOMPARE(readFailure(result, "<processingResult xmlns=\"" + kApiUri +
                                         "\"><index>1</index><originalRequest>QUJD</originalRequest>" +
                                         technicalMessage.arg("ERROR") + businessMessage.arg("WARN") + "</processingResult>"),
                 QString());
        QCOMPARE(result.technicalValidationMessages().size(), 1);
        // The second element has no original request and no technical message, and its business
        // message has a different code, so anything left over from the first read shows up below.
        QCOMPARE(readFailure(result, "<processingResult xmlns=\"" + kApiUri + "\"><index>2</index>" +
                                         businessMessage.arg("INFO") + "</processingResult>"),
                 QString());
        QCOMPARE(result.index().value(), QStringLiteral("2"));
        QVERIFY(!result.originalRequest().isSet());
        QCOMPARE(result.technicalValidationMessages().size(), 0);
        // Appending to the old list would give two messages here, the first still with the code
        // WARN.
        QCOMPARE(result.businessValidationMessages().size(), 1);
        QCOMPARE(result.businessValidationMessages().at(0).validationResultCode().value(), QStringLiteral("INFO"));
    }

    void businessMessageLimits_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        // Each row gives the length sent and the length expected to remain. Text over the limit is
        // cut at the end without an error; the rows called whole check that text within the limit
        // is untouched, for the message at exactly 512.
        QTest::newRow("result code") << "validationResultCode" << 9 << 8;
        QTest::newRow("error code") << "validationErrorCode" << 120 << 100;
        QTest::newRow("error code whole") << "validationErrorCode" << 16 << 16;
        QTest::newRow("message") << "message" << 600 << 512;
        QTest::newRow("message whole") << "message" << 512 << 512;
        QTest::newRow("pointer tag") << "tag" << 1100 << 1024;
        QTest::newRow("pointer value") << "value" << 1100 << 1024;
    }
    void businessMessageLimits()
    {
        QFETCH(QString, element);
        QFETCH(int, length);
        QFETCH(int, kept);
        const QString text(length, QLatin1Char('x'));
        const QString child = QStringLiteral("<%1>%2</%1>").arg(element, text);
        // tag and value belong inside the pointer and the other elements directly under the
        // message, so the surrounding text depends on the row.
        const bool inPointer = element == QLatin1String("tag") || element == QLatin1String("value");
        NAVAPI::BusinessValidationResultType message;
        QCOMPARE(readFailure(message, QStringLiteral("<businessValidationMessages xmlns=\"%2\">%1</businessValidationMessages>")
                                          .arg(inPointer ? QStringLiteral("<pointer>%1</pointer>").arg(child) : child, kApiUri)),
                 QString());
        // All five values are collected by element name, and the row picks the one that it sent.
        // The name read hides the function read() for the rest of this method.
        const QMap<QString, QString> read = {{"validationResultCode", message.validationResultCode().value()},
                                             {"validationErrorCode", message.validationErrorCode().value()},
                                             {"message", message.message().value()},
                                             {"tag", message.pointer().tag().value()},
                                             {"value", message.pointer().valueElement().value()}};
        QCOMPARE(read.value(element), QString(kept, QLatin1Char('x')));
    }

    void pointer_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("writtenPointer"); // children of the pointer written back; "-" for none
        QTest::newRow("line only") << "<line>12</line>" << true << "12"
                                   << "<line>12</line>";
        // A line that is not a number is dropped without making the read fail. Nothing else is in
        // the pointer, so it counts as unset and is not written.
        QTest::newRow("line not a number") << "<line>x</line>" << false << ""
                                           << "-";
        // A prefix bound to the right namespace is as good as none; only the binding matters.
        QTest::newRow("prefixed") << "<api:tag xmlns:api=\"" + kApiUri + "\">vatRate</api:tag>" << true << ""
                                  << "<tag>vatRate</tag>";
        // The local name alone is not enough: a tag from another namespace is ignored, and the
        // pointer stays unset.
        QTest::newRow("other namespace skipped") << "<e:tag xmlns:e=\"urn:evil\">vatRate</e:tag>" << false << ""
                                                 << "-";
        QTest::newRow("original invoice number") << "<originalInvoiceNumber>INV-1</originalInvoiceNumber>" << true << ""
                                                 << "<originalInvoiceNumber>INV-1</originalInvoiceNumber>";
        // The children arrive as value, line, tag and are written as tag, value, line, so the
        // output follows a fixed order and not that of the input.
        QTest::newRow("all three") << "<value>27</value><line>2</line><tag>vatPercentage</tag>" << true << "2"
                                   << "<tag>vatPercentage</tag><value>27</value><line>2</line>";
    }
    void pointer()
    {
        QFETCH(QString, content);
        QFETCH(bool, set);
        QFETCH(QString, line);
        QFETCH(QString, writtenPointer);
        NAVAPI::BusinessValidationResultType message;
        QCOMPARE(readFailure(message, QStringLiteral("<businessValidationMessages xmlns=\"%2\"><validationResultCode>WARN"
                                                     "</validationResultCode><pointer>%1</pointer>"
                                                     "</businessValidationMessages>")
                                          .arg(content, kApiUri)),
                 QString());
        // A pointer element is present in every row, so being set depends on usable content and
        // not on the element itself.
        QCOMPARE(message.pointer().isSet(), set);
        QCOMPARE(message.pointer().line().value(), line);
        const QString text = written(message);
        const QString api = XML::schemaUri(XML::Schema::Api);
        // The marker means that the whole element must be absent; an empty pointer element would
        // be counted and fail.
        if (writtenPointer == QLatin1String("-")) {
            QCOMPARE(XmlTestUtil::countElements(text, QStringLiteral("pointer")), 0);
        } else {
            // The expected children have no prefix, so they take the api namespace from this
            // wrapper. A child written in any other namespace makes the comparison fail.
            const QString expected = QStringLiteral("<pointer xmlns=\"%1\">%2</pointer>").arg(api, writtenPointer);
            QString diff;
            QVERIFY2(
                XmlTestUtil::equalNamespaceAware(XmlTestUtil::extractElement(text, QStringLiteral("pointer")), expected, &diff),
                qPrintable(diff + text));
        }
    }

    // Members handed over in another namespace are still written where the schema wants them.
    void answerThroughSetters()
    {
        TB_REQUIRE_XMLLINT();
        // The answer is built from the inside out. Each part is complete before it is handed to
        // its parent, so the test does not depend on whether a setter copies.
        NAVAPI::TechnicalValidationMessages technical;
        technical.setValidationResultCode(leaf<NAVCOMMON::ValidationResultCode>(QStringLiteral("ERROR")));
        technical.setMessage(leaf<NAVCOMMON::Message>(QStringLiteral("Bad signature.")));
        NAVAPI::PointerType pointer;
        // The pointer gets a line and nothing else, which is enough for it to be written and found
        // again at the end.
        pointer.setLine(leaf<NAVAPI::Line>(QStringLiteral("4")));
        NAVAPI::BusinessValidationResultType business;
        business.setValidationResultCode(leaf<NAVAPI::ValidationResultCode>(QStringLiteral("ERROR")));
        // This leaf comes from NAVCOMMON while the result code beside it comes from NAVAPI. Both
        // must be written in the namespace of the business message, or the validation below fails.
        business.setValidationErrorCode(leaf<NAVCOMMON::ValidationErrorCode>(QStringLiteral("INVALID_LINE")));
        business.setPointer(pointer);
        NAVAPI::ProcessingResultType result;
        NAVBASE::InvoiceIndexType index;
        index.setValue(1);
        result.setIndex(index);
        result.setInvoiceStatus(leaf<NAVAPI::InvoiceStatusType>(NAVAPI::InvoiceStatus::Aborted));
        XML::BaseNodeList<NAVAPI::TechnicalValidationMessages> technicalList;
        technicalList.append(technical);
        result.setTechnicalValidationMessages(technicalList);
        XML::BaseNodeList<NAVAPI::BusinessValidationResultType> businessList;
        businessList.append(business);
        result.setBusinessValidationMessages(businessList);
        NAVAPI::CompressedContentIndicator compressed;
        // The flag is set although it is false, because a false value that was set is written,
        // whereas an unset one would be left out.
        compressed.setValue(false);
        result.setCompressedContentIndicator(compressed);
        // No request version is set on this list, and the last check of the test depends on that.
        NAVAPI::ProcessingResultListType list;
        list.setProcessingResult({result});
        NAVAPI::QueryTransactionStatusResponse response;
        response.setHeader(filledRequest<NAVAPI::QueryTransactionStatusRequestType>().header());
        NAVCOMMON::BasicResultType basicResult;
        basicResult.setFuncCode(leaf<NAVCOMMON::FunctionCodeType>(QStringLiteral("OK")));
        response.setResult(basicResult);
        response.setProcessingResults(list);
        const QString text = written(response);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(errors + text));
        // The schema check covers order and namespaces; the second read confirms that the values
        // are found again at their paths.
        const Values v = values(read(text));
        QCOMPARE(v["result0/business0/validationErrorCode"], QStringLiteral("INVALID_LINE"));
        QCOMPARE(v["result0/business0/pointer/line"], QStringLiteral("4"));
        QCOMPARE(v["result0/technical0/message"], QStringLiteral("Bad signature."));
        // The version was never set, so this is the default that a new list brings with it.
        QCOMPARE(v["originalRequestVersion"], QStringLiteral("3.0"));
    }

    void returnOriginalRequest_data()
    {
        QTest::addColumn<int>("flag"); // -1: never set
        QTest::addColumn<QString>("written");
        // A bool could not tell a flag that was never set from one set to false, and the two
        // differ in the output: the first writes no element, the second writes "false".
        QTest::newRow("never set") << -1 << "";
        QTest::newRow("false") << 0 << "false";
        QTest::newRow("true") << 1 << "true";
    }
    void returnOriginalRequest()
    {
        QFETCH(int, flag);
        // This variable hides the function written(), so the call below has to name its namespace.
        QFETCH(QString, written);
        auto request = filledRequest<NAVAPI::QueryTransactionStatusRequestType>();
        request.setTransactionId(leaf<NAVAPI::TransactionId>(QStringLiteral("T1")));
        // For -1 the setter is not called at all; passing an object without a value would be a
        // different case.
        if (flag >= 0) {
            NAVAPI::ReturnOriginalRequest r;
            r.setValue(flag == 1);
            request.setReturnOriginalRequest(r);
        }
        const QString text = QueryTest::written(request, true);
        const QStringList children = rootChildren(text);
        // The flag is the last child when it is written. Without it the transaction id is last,
        // which also shows that no empty flag element was left behind.
        QCOMPARE(children.last(), written.isEmpty() ? QStringLiteral("transactionId") : QStringLiteral("returnOriginalRequest"));
        if (!written.isEmpty())
            QVERIFY(text.contains(QStringLiteral("<returnOriginalRequest>%1</returnOriginalRequest>").arg(written)));
    }

    void processingResultsWrapper_data()
    {
        QTest::addColumn<QString>("wrapper");
        QTest::addColumn<int>("results");
        QTest::addColumn<QString>("failure");
        QTest::newRow("empty wrapper") << "<processingResults/>" << 0 << "";
        // An unknown element between two results is skipped, and reading goes on after it, so both
        // results are counted.
        QTest::newRow("foreign child") << "<processingResults><processingResult><index>1</index></processingResult>"
                                          "<note>x</note><processingResult><index>2</index></processingResult>"
                                          "</processingResults>"
                                       << 2 << "";
        // A repeated wrapper fails the read and is not merged with the first. The count in this
        // row is never compared, because the test returns before that check.
        QTest::newRow("second wrapper is an error")
            << "<processingResults><processingResult/><processingResult/></processingResults>"
               "<processingResults><processingResult/></processingResults>"
            << 0 << "The element 'processingResults' occurs more than once in 'QueryTransactionStatusResponse'.";
    }
    void processingResultsWrapper()
    {
        QFETCH(QString, wrapper);
        QFETCH(int, results);
        QFETCH(QString, failure);
        // The message has to be announced before the read that logs it. QTest also fails the test
        // if an announced message never appears, so this checks the logging as well.
        if (!failure.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(failure));
        NAVAPI::QueryTransactionStatusResponse response;
        QCOMPARE(readFailure(response,
                             QStringLiteral("<QueryTransactionStatusResponse xmlns=\"%1\">%2</QueryTransactionStatusResponse>")
                                 .arg(kApiUri, wrapper)),
                 failure);
        // After a failed read nothing is asserted about the content of the object.
        if (!failure.isEmpty())
            return;
        QCOMPARE(response.processingResults().processingResult().size(), results);
        // The copy is written and not the original, so results that were lost in copying would
        // show up as a missing wrapper.
        NAVAPI::QueryTransactionStatusResponse copy(response);
        // No results: no wrapper, which the schema would want to hold at least one.
        QCOMPARE(XmlTestUtil::countElements(written(copy), QStringLiteral("processingResults")), results > 0 ? 1 : 0);
    }
};

TB_XML_TEST(TstTransactionStatusQuery)
#include "tst_transactionstatusquery.moc"
