/*
 * Checks the XML of three request classes and of the annulment document in both directions. The
 * fixtures build objects through setters: fillEnvelope() adds the header, software and user
 * blocks, and builtRequest() completes a request of a given kind. requestXml() turns an object
 * into text, which the tests validate with xmllint, compare with a sample or take apart by child
 * names. Tests that handle several classes hold them through XML::BaseXMLType. The software
 * identification is shared static state, which one test changes and then puts back.
 */
#include "NavFixtures.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/annul/InvoiceAnnulmentType.h"
#include "nav/api/ManageAnnulmentRequestType.h"
#include "nav/api/ManageInvoiceRequest.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

using XmlTestUtil::kApi;
using XmlTestUtil::kCommon;
const QString kAnnul = QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/annul");

// Takes a non-const reference, so a temporary cannot be passed. The default writes the object as a
// document of its own; invoiceOperationList() passes false for a list that is normally a part of a
// request.
QString requestXml(XML::BaseXMLType& object, bool standalone = true)
{
    QString text;
    object.saveToString(&text, standalone);
    return text;
}

std::unique_ptr<XML::BaseXMLType> makeRoot(const QString& name)
{
    // Maps a root name from a test row to an empty object of its class. The tests use the result
    // without a null check, so a row must give one of these four names.
    if (name == QLatin1String("TokenExchangeRequest"))
        return std::make_unique<NAVAPI::TokenExchangeRequest>();
    if (name == QLatin1String("ManageInvoiceRequest"))
        return std::make_unique<NAVAPI::ManageInvoiceRequest>();
    if (name == QLatin1String("ManageAnnulmentRequest"))
        return std::make_unique<NAVAPI::ManageAnnulmentRequestType>();
    if (name == QLatin1String("InvoiceAnnulment"))
        return std::make_unique<NAVANNULMENT::InvoiceAnnulmentType>();
    return nullptr;
}

// Tag names of the document element's children, in order: qualified as written, or local.
QStringList childTags(const QString& xml, bool local = false)
{
    QDomDocument document;
    // The flag decides both how the text is parsed and which name is read, because localName() is
    // empty without namespace processing. For the same header child the result is "common:header"
    // when qualified and "header" when local. Checking qualified names thus also checks the
    // prefixes.
    document.setContent(xml, local);
    QStringList tags;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << (local ? e.localName() : e.tagName());
    return tags;
}

// 128 hexadecimal digits stand for 512 bits, the length of a SHA-512 or SHA3-512 digest. The
// fixtures can therefore use one repeated digit where the schema wants a digest; nothing here
// computes a real one.
QString hex128(char digit) { return QString(128, QLatin1Char(digit)); }

// A template because the request classes are used through their own setHeader(), setSoftware() and
// setUser(), which the fixtures do not reach through the base class.
template <class Request>
void fillEnvelope(Request& request)
{
    NAVCOMMON::BasicHeaderType header;
    NAVCOMMON::RequestId id;
    id.setValue(QStringLiteral("RID1234567890"));
    header.setRequestId(id);
    NAVCOMMON::Timestamp timestamp;
    // Fixed and in UTC, so the written text is the same on each run and in each time zone.
    timestamp.setDateTime(QDateTime(QDate(2021, 5, 20), QTime(8, 15, 30, 42), Qt::UTC));
    header.setTimestamp(timestamp);
    request.setHeader(header);
    // A default-constructed block takes its texts from the default identification in force at this
    // moment, which softwareIdentificationSeam() changes for a while.
    request.setSoftware(NAVAPI::SoftwareType());

    NAVCOMMON::UserHeaderType user;
    NAVCOMMON::Login login;
    login.setValue(QStringLiteral("techuser01"));
    user.setLogin(login);
    NAVCOMMON::PasswordHash password;
    password.setValue(hex128('A'));
    password.setCryptoType(QStringLiteral("SHA-512"));
    user.setPasswordHash(password);
    NAVCOMMON::TaxNumber taxNumber;
    taxNumber.setValue(QStringLiteral("12345678"));
    user.setTaxNumber(taxNumber);
    // The digests of the block differ in digit and algorithm name, A with SHA-512 and B with
    // SHA3-512, so an exchange of the two would change the XML.
    NAVCOMMON::RequestSignature signature;
    signature.setValue(hex128('B'));
    signature.setCryptoType(QStringLiteral("SHA3-512"));
    user.setRequestSignature(signature);
    request.setUser(user);
}

NAVAPI::ExchangeToken exchangeToken()
{
    NAVAPI::ExchangeToken token;
    // The blanks in front and the line break at the end are there on purpose:
    // annulmentOperations() expects the stored token without them. What remains has 48 characters
    // and so fits the limit of 50 that textLimits() checks.
    token.setValue(QStringLiteral("  b1aca173-d9e8-4561-9237-0511eed99eaa2P0ZHLXBRI2U\n"));
    return token;
}

// The index is the item's number within its request, counted from 1 by the callers that build a
// list. Without withHash the hash member is not touched at all, and the tests then expect no
// electronicInvoiceHash element.
NAVAPI::InvoiceOperationType invoiceOperation(int index, const QString& operation, bool withHash)
{
    NAVAPI::InvoiceOperationType item;
    NAVBASE::InvoiceIndexType number;
    number.setValue(index);
    item.setIndex(number);
    NAVAPI::ManageInvoiceOperationType code;
    code.setValue(operation);
    item.setInvoiceOperation(code);
    NAVAPI::InvoiceData data;
    // The member holds Base64 text, so the small inner document is first turned into UTF-8 bytes
    // and then encoded. Base64 is plain ASCII, which is why fromLatin1() loses nothing.
    data.setValue(QString::fromLatin1(QStringLiteral("<InvoiceData/>").toUtf8().toBase64()));
    item.setInvoiceData(data);
    if (withHash) {
        NAVAPI::ElectronicInvoiceHash hash;
        hash.setValue(hex128('C'));
        hash.setCryptoType(QStringLiteral("SHA3-512"));
        item.setElectronicInvoiceHash(hash);
    }
    return item;
}

// Sets the four members that annulmentDocumentValidates() expects as children. The document is
// used there by itself and in builtRequest() as the content of an operation.
NAVANNULMENT::InvoiceAnnulmentType annulmentDocument()
{
    NAVANNULMENT::InvoiceAnnulmentType annulment;
    NAVANNULMENT::AnnulmentReference reference;
    reference.setValue(QStringLiteral("INV-2021/0001"));
    annulment.setAnnulmentReference(reference);
    NAVANNULMENT::AnnulmentTimestamp timestamp;
    timestamp.setDateTime(QDateTime(QDate(2021, 5, 21), QTime(13, 37, 9, 385), Qt::UTC));
    annulment.setAnnulmentTimestamp(timestamp);
    annulment.setAnnulmentCode(NAVANNULMENT::AnnulmentCodeType(NAVANNULMENT::AnnulmentCodeType::ErraticData));
    NAVANNULMENT::AnnulmentReason reason;
    reason.setValue(QStringLiteral("Invalid content"));
    annulment.setAnnulmentReason(reason);
    return annulment;
}

// The document arrives as XML text and is encoded here, so callers must not encode it beforehand.
// Tests that look at the list alone pass tiny texts such as "<a/>".
NAVAPI::AnnulmentOperationType annulmentOperation(int index, const QString& document)
{
    NAVAPI::AnnulmentOperationType item;
    NAVBASE::InvoiceIndexType number;
    number.setValue(index);
    item.setIndex(number);
    NAVAPI::ManageAnnulmentOperationType code;
    code.setValue(NAVAPI::AnnulmentOperation::Annul);
    item.setAnnulmentOperation(code);
    NAVAPI::InvoiceAnnulment data;
    data.setValue(QString::fromLatin1(document.toUtf8().toBase64()));
    item.setInvoiceAnnulment(data);
    return item;
}

// A request of the named root as the reporting builds it.
std::unique_ptr<XML::BaseXMLType> builtRequest(const QString& kind)
{
    // The kind is matched by its beginning and its end: "manage invoice with hash" gets one item
    // with a hash, and "manage invoice, two invoices" gets two items without one. A kind that fits
    // neither of the first two branches ends up as an annulment request, so a misspelled one does
    // not fail here.
    if (kind == QLatin1String("token exchange")) {
        auto request = std::make_unique<NAVAPI::TokenExchangeRequest>();
        fillEnvelope(*request);
        return request;
    }
    if (kind.startsWith(QLatin1String("manage invoice"))) {
        auto request = std::make_unique<NAVAPI::ManageInvoiceRequest>();
        fillEnvelope(*request);
        request->setExchangeToken(exchangeToken());
        NAVAPI::InvoiceOperationListType operations;
        // The items are collected in a separate list first, because setInvoiceOperations()
        // replaces the whole content, as invoiceOperationList() checks.
        XML::BaseNodeList<NAVAPI::InvoiceOperationType> items;
        items.append(invoiceOperation(1, NAVAPI::InvoiceOperation::Create, kind.endsWith(QLatin1String("hash"))));
        if (kind.endsWith(QLatin1String("two invoices")))
            items.append(invoiceOperation(2, NAVAPI::InvoiceOperation::Storno, false));
        operations.setInvoiceOperations(items);
        request->setInvoiceOperations(operations);
        return request;
    }
    auto request = std::make_unique<NAVAPI::ManageAnnulmentRequestType>();
    fillEnvelope(*request);
    request->setExchangeToken(exchangeToken());
    // The annulment is held in a named object because requestXml() takes a non-const reference. It
    // is written completely before it is encoded, so the request carries it as text and not as
    // child elements.
    NAVANNULMENT::InvoiceAnnulmentType document = annulmentDocument();
    NAVAPI::AnnulmentOperationListType operations;
    operations.append(annulmentOperation(1, requestXml(document)));
    request->setAnnulmentOperations(operations);
    return request;
}

} // namespace

class TstNavRequests : public QObject
{
    Q_OBJECT

private slots:
    void officialSamplesRoundTrip_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("root");
        QTest::newRow("tokenExchange") << "tokenExchange.xml"
                                       << "TokenExchangeRequest";
        QTest::newRow("manageInvoice") << "manageInvoice.xml"
                                       << "ManageInvoiceRequest";
        QTest::newRow("manageAnnulment") << "manageAnnulment.xml"
                                         << "ManageAnnulmentRequest";
    }
    void officialSamplesRoundTrip()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, sample);
        QFETCH(QString, root);
        const QString original = XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/api/") + sample));
        // Stops on an empty text here, so a sample that cannot be read is not mistaken for a parse
        // failure further down.
        QVERIFY(!original.isEmpty());
        std::unique_ptr<XML::BaseXMLType> request = makeRoot(root);
        request->fromXml(original);
        const QString xml = requestXml(*request);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QString diff;
        // The comparison works on names and namespaces instead of the raw text, and the diff it
        // fills becomes the failure message. Validation comes first, so a schema error is reported
        // before a mere difference from the sample.
        QVERIFY2(XmlTestUtil::equalNamespaceAware(original, xml, &diff), qPrintable(diff));
    }

    // The annulment document travels in Base64 inside the request; it is a document of its own.
    void embeddedAnnulmentRoundTrip()
    {
        TB_REQUIRE_XMLLINT();
        NAVAPI::ManageAnnulmentRequestType request;
        request.fromXml(XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/api/manageAnnulment.xml"))));
        const QList<NAVAPI::AnnulmentOperationType> operations = request.annulmentOperations().items();
        QCOMPARE(operations.size(), 1);
        QCOMPARE(operations.at(0).index().intValue(), 1);
        QCOMPARE(operations.at(0).annulmentOperation().value(), QStringLiteral("ANNUL"));
        // Undoes the encoding of annulmentOperation() in reverse order: Base64 text to bytes, then
        // bytes as UTF-8 to text. The check on the next statement makes sure that an annulment
        // document came out before it is parsed.
        const QString original =
            QString::fromUtf8(QByteArray::fromBase64(operations.at(0).invoiceAnnulment().value().toLatin1()));
        QVERIFY2(original.contains(QLatin1String("<InvoiceAnnulment")), qPrintable(original));

        NAVANNULMENT::InvoiceAnnulmentType annulment;
        annulment.fromXml(original);
        QCOMPARE(annulment.annulmentReference().value(), QStringLiteral("22222222"));
        QCOMPARE(annulment.annulmentTimestamp().dateTime(), QDateTime(QDate(2018, 6, 18), QTime(9, 10, 45, 309), Qt::UTC));
        QCOMPARE(annulment.annulmentCode().value(), QStringLiteral("ERRATIC_DATA"));
        // The code is derived from the text that was read, so text and number are checked
        // separately.
        QCOMPARE(annulment.annulmentCode().code(), int(NAVANNULMENT::AnnulmentCodeType::ErraticData));
        QCOMPARE(annulment.annulmentReason().value(), QStringLiteral("create szamla annul"));

        const QString xml = requestXml(annulment);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(original, xml, &diff), qPrintable(diff));
        // The closing bracket belongs to the expected text, so the root must carry the annul
        // namespace as its default and no further declaration. A built request, in contrast,
        // declares the common prefix too.
        QVERIFY2(xml.contains(QStringLiteral("<InvoiceAnnulment xmlns=\"%1\">").arg(kAnnul)), qPrintable(xml));
    }

    void builtRequestValidates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("children");
        // Qualified names: header and user carry the common prefix, while software stands in the
        // default api namespace without one. The lists for the other kinds are extended from this
        // one, so a change here affects all five rows.
        const QStringList envelope = {"common:header", "common:user", "software"};
        QTest::newRow("token exchange") << "token exchange"
                                        << "TokenExchangeRequest" << envelope;
        const QStringList invoice = envelope + QStringList{"exchangeToken", "invoiceOperations"};
        QTest::newRow("manage invoice") << "manage invoice"
                                        << "ManageInvoiceRequest" << invoice;
        QTest::newRow("manage invoice, hash") << "manage invoice with hash"
                                              << "ManageInvoiceRequest" << invoice;
        QTest::newRow("manage invoice, two") << "manage invoice, two invoices"
                                             << "ManageInvoiceRequest" << invoice;
        QTest::newRow("manage annulment") << "manage annulment"
                                          << "ManageAnnulmentRequest"
                                          << envelope + QStringList{"exchangeToken", "annulmentOperations"};
    }
    void builtRequestValidates()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, kind);
        QFETCH(QString, root);
        QFETCH(QStringList, children);
        std::unique_ptr<XML::BaseXMLType> request = builtRequest(kind);
        const QString xml = requestXml(*request);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        // Both declarations on the document element, the default namespace first.
        QVERIFY2(xml.contains(QStringLiteral("<%1 xmlns=\"%2\" xmlns:common=\"%3\">").arg(root, kApi, kCommon)), qPrintable(xml));
        // The children are compared in the order in which they were written. fillEnvelope() sets
        // software before user, yet user has to come first, so the order must follow the class and
        // not the setter calls.
        QCOMPARE(childTags(xml), children);
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("electronicInvoiceHash")),
                 kind.endsWith(QLatin1String("hash")) ? 1 : 0);
        // Every write of a root declares them again.
        QCOMPARE(requestXml(*request), xml);
    }

    // Borrows the rows of the other test; its root and children columns are simply not fetched. As
    // this test compares texts and does not validate, it does not ask for xmllint.
    void copiesWriteTheSameDocument_data() { builtRequestValidates_data(); }
    void copiesWriteTheSameDocument()
    {
        QFETCH(QString, kind);
        std::unique_ptr<XML::BaseXMLType> request = builtRequest(kind);
        const QString xml = requestXml(*request);
        QString copied;
        QString assigned;
        // The copy constructor and the assignment operator belong to the concrete class, so the
        // type behind the base pointer has to be found first. The assignment is made to an object
        // that already exists with its presets, which shows that these are replaced and not mixed
        // with the source's values.
        if (auto* token = dynamic_cast<NAVAPI::TokenExchangeRequest*>(request.get())) {
            NAVAPI::TokenExchangeRequest copy(*token);
            NAVAPI::TokenExchangeRequest target;
            target = *token;
            copied = requestXml(copy);
            assigned = requestXml(target);
        } else if (auto* invoice = dynamic_cast<NAVAPI::ManageInvoiceRequest*>(request.get())) {
            NAVAPI::ManageInvoiceRequest copy(*invoice);
            NAVAPI::ManageInvoiceRequest target;
            target = *invoice;
            copied = requestXml(copy);
            assigned = requestXml(target);
        } else {
            auto* annulment = dynamic_cast<NAVAPI::ManageAnnulmentRequestType*>(request.get());
            QVERIFY(annulment);
            NAVAPI::ManageAnnulmentRequestType copy(*annulment);
            NAVAPI::ManageAnnulmentRequestType target;
            target = *annulment;
            copied = requestXml(copy);
            assigned = requestXml(target);
        }
        // Comparing the complete texts covers nested blocks and lists as well as direct members,
        // including the namespace in which each one is written.
        QCOMPARE(copied, xml);
        QCOMPARE(assigned, xml);
    }

    void rootNameChecked_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Completes a start tag into an empty root element in the api namespace. In the rows that
        // use it the namespace is right, so the name alone causes the refusal.
        const QString api = QStringLiteral(" xmlns=\"%1\"/>").arg(kApi);
        QTest::newRow("token, lower case") << "TokenExchangeRequest"
                                           << "<tokenExchangeRequest" + api
                                           << "Expected 'TokenExchangeRequest', got 'tokenExchangeRequest'.";
        QTest::newRow("invoice, other operation")
            << "ManageInvoiceRequest"
            << "<ManageAnnulmentRequest" + api << "Expected 'ManageInvoiceRequest', got 'ManageAnnulmentRequest'.";
        QTest::newRow("annulment, lower case")
            << "ManageAnnulmentRequest"
            << "<manageAnnulmentRequest" + api << "Expected 'ManageAnnulmentRequest', got 'manageAnnulmentRequest'.";
        // Here the name and the namespace are both foreign. The message then gives the name with
        // its prefix and adds the namespace.
        QTest::newRow("annulment document, prefixed")
            << "InvoiceAnnulment"
            << "<a:Annulment xmlns:a=\"urn:x\"/>"
            << "Expected 'InvoiceAnnulment', got 'a:Annulment' of the namespace 'urn:x'.";
        // The local name matches, yet the element is refused for its missing namespace, so a
        // correct name alone does not suffice.
        QTest::newRow("right name, no namespace")
            << "TokenExchangeRequest"
            << "<TokenExchangeRequest/>"
            << "Expected 'TokenExchangeRequest', got 'TokenExchangeRequest' without a namespace.";
        QTest::newRow("not XML") << "TokenExchangeRequest"
                                 << "TokenExchangeRequest"
                                 << "XML error at line 1, column 1: Start tag expected.";
    }
    void rootNameChecked()
    {
        QFETCH(QString, root);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Has to be registered before reading. Qt Test then expects exactly this critical message
        // and fails the test if it does not come, so the row checks both the logged text and the
        // thrown one.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        std::unique_ptr<XML::BaseXMLType> object = makeRoot(root);
        QCOMPARE(NavFixtures::thrownMessage([&] { object->fromXml(text); }), message);
    }

    // Any prefix before the root name is accepted; the blocks may come in any order, with other
    // elements, text and comments between them.
    void lenientRequestReading()
    {
        NAVAPI::TokenExchangeRequest request;
        const QString text =
            QStringLiteral("<x:TokenExchangeRequest xmlns:x=\"%1\" xmlns:c=\"%2\">text<!-- note -->"
                           "<x:software><x:softwareId>ABCDEFGHIJKLMNOPQR</x:softwareId></x:software><x:unknown/>"
                           "<c:user><c:login>loginname1</c:login><c:passwordHash>AB</c:passwordHash></c:user>"
                           "<c:header><c:requestId>RID1</c:requestId><c:timestamp>2021-01-02T03:04:05Z</c:timestamp></c:header>"
                           "</x:TokenExchangeRequest>")
                .arg(kApi, kCommon);
        // thrownMessage() gives an empty text when nothing is thrown, so a failure here prints the
        // parse error itself.
        QCOMPARE(NavFixtures::thrownMessage([&] { request.fromXml(text); }), QString());
        QCOMPARE(request.software().softwareId().value(), QStringLiteral("ABCDEFGHIJKLMNOPQR"));
        // The members the document leaves out are absent, presets of a new block included.
        QVERIFY(!request.software().softwareOperation().isSet());
        QCOMPARE(request.user().login().value(), QStringLiteral("loginname1"));
        QCOMPARE(request.user().passwordHash().value(), QStringLiteral("AB"));
        // The document gives no cryptoType attribute, and the result is an empty text, not an
        // assumed algorithm.
        QCOMPARE(request.user().passwordHash().cryptoType(), QString());
        QCOMPARE(request.header().requestId().value(), QStringLiteral("RID1"));
        QCOMPARE(request.header().timestamp().dateTime(), QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5), Qt::UTC));
        // A new header has the versions "3.0" and "1.0" preset, as newHeaderAndUser() shows.
        // Reading must clear them, or a document without versions would seem to contain them.
        QVERIFY(!request.header().requestVersion().isSet());
        QVERIFY(!request.header().headerVersion().isSet());
    }

    void newHeaderAndUser()
    {
        NAVCOMMON::BasicHeaderType header;
        // The two preset versions are enough to make a new header count as set, although the id
        // and the time are still missing.
        QVERIFY(header.isSet());
        QVERIFY(!header.requestId().isSet());
        QVERIFY(!header.timestamp().isSet());
        QCOMPARE(header.requestVersion().value(), QStringLiteral("3.0"));
        QCOMPARE(header.headerVersion().value(), QStringLiteral("1.0"));
        // Required members are written even when empty; the user block's digests keep their attribute.
        NAVAPI::TokenExchangeRequest request;
        const QString xml = requestXml(request);
        // Both header members that were just shown to be unset appear here. In the user block the
        // predecessor's tax number is missing from the expected list because it is optional.
        QCOMPARE(childTags(XmlTestUtil::extractElement(xml, QStringLiteral("header")), true),
                 QStringList({"requestId", "timestamp", "requestVersion", "headerVersion"}));
        QCOMPARE(childTags(XmlTestUtil::extractElement(xml, QStringLiteral("user")), true),
                 QStringList({"login", "passwordHash", "taxNumber", "requestSignature"}));
        QVERIFY2(xml.contains(QLatin1String("<common:passwordHash cryptoType=\"\"/>")), qPrintable(xml));
    }

    // A successor company's requests name its predecessor's tax number in the user block.
    void predecessorTaxNumber()
    {
        TB_REQUIRE_XMLLINT();
        NAVAPI::TokenExchangeRequest request;
        fillEnvelope(request);
        // The block is taken out, completed and set back, because a change to this local object
        // alone does not reach the request.
        NAVCOMMON::UserHeaderType user = request.user();
        NAVCOMMON::PredecessorTaxNumber predecessor;
        predecessor.setValue(QStringLiteral("87654321"));
        user.setPredecessorTaxNumber(predecessor);
        request.setUser(user);
        const QString xml = requestXml(request);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        // The predecessor's number is set after the signature, which fillEnvelope() had already
        // filled, but it is written between the tax number and the signature, where the schema
        // wants it.
        QCOMPARE(childTags(XmlTestUtil::extractElement(xml, QStringLiteral("user")), true),
                 QStringList({"login", "passwordHash", "taxNumber", "predecessorTaxNumber", "requestSignature"}));
        NAVAPI::TokenExchangeRequest read;
        read.fromXml(xml);
        QCOMPARE(read.user().predecessorTaxNumber().value(), QStringLiteral("87654321"));
    }

    // Texts are cut to the schema's lengths when they are stored.
    void textLimits_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("request id: 30") << "requestId" << QString(40, 'R') << QString(30, 'R');
        QTest::newRow("login: 15") << "login"
                                   << "abcdefghijklmnopqrst"
                                   << "abcdefghijklmno";
        // The limit turns a full Hungarian tax number into its first part: of "12345678-2-41" the
        // first 8 characters stay, so the hyphens and the later digits are gone.
        QTest::newRow("tax number: 8") << "taxNumber"
                                       << "12345678-2-41"
                                       << "12345678";
        QTest::newRow("exchange token: 50") << "exchangeToken" << QString(60, 'T') + "  " << QString(50, 'T');
        // Two rules meet here: "hun" is cut to two characters and put into capitals, which gives
        // "HU".
        QTest::newRow("country code: 2, capitals") << "softwareDevCountryCode"
                                                   << "hun"
                                                   << "HU";
        QTest::newRow("main version: 15") << "softwareMainVersion"
                                          << "1.2.3.4.5.6.7.8.9"
                                          << "1.2.3.4.5.6.7.8";
        // 5000 characters pass unchanged, since whole invoices travel in this member and cutting
        // one would destroy it.
        QTest::newRow("invoice data: no limit") << "invoiceData" << QString(5000, 'A') << QString(5000, 'A');
    }
    void textLimits()
    {
        QFETCH(QString, member);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        // The seven classes share the base class, so one pointer serves for the calls below. The
        // last branch takes whatever name is left, and the check of elementName() then catches a
        // row with an unknown member.
        std::unique_ptr<XML::BaseXMLType> leaf;
        if (member == QLatin1String("requestId"))
            leaf = std::make_unique<NAVCOMMON::RequestId>();
        else if (member == QLatin1String("login"))
            leaf = std::make_unique<NAVCOMMON::Login>();
        else if (member == QLatin1String("taxNumber"))
            leaf = std::make_unique<NAVCOMMON::TaxNumber>();
        else if (member == QLatin1String("exchangeToken"))
            leaf = std::make_unique<NAVAPI::ExchangeToken>();
        else if (member == QLatin1String("softwareDevCountryCode"))
            leaf = std::make_unique<NAVAPI::SoftwareDevCountryCode>();
        else if (member == QLatin1String("softwareMainVersion"))
            leaf = std::make_unique<NAVAPI::SoftwareMainVersion>();
        else
            leaf = std::make_unique<NAVAPI::InvoiceData>();
        QCOMPARE(leaf->elementName(), member);
        leaf->setValue(text);
        QCOMPARE(leaf->value(), stored);
    }

    void composeSoftwareId_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("id");
        // The id has 18 characters: the name in capitals, zeros as filling and the version digits
        // at the end. Here 14 characters of name and "17" leave room for two zeros.
        QTest::newRow("program name") << "QtTallowbridge" << 1 << 7 << "QTTALLOWBRIDGE0017";
        QTest::newRow("16 characters") << "abcdefghijklmnop" << 1 << 7 << "ABCDEFGHIJKLMNOP17";
        // Name and number together would need 19 characters. The name gives way and loses its last
        // letter, so the version stays complete.
        QTest::newRow("17 characters: the number stays") << "abcdefghijklmnopq" << 1 << 7 << "ABCDEFGHIJKLMNOP17";
        QTest::newRow("20 characters") << "abcdefghijklmnopqrst" << 2 << 0 << "ABCDEFGHIJKLMNOP20";
        QTest::newRow("three-digit number") << "QtTallowbridge" << 12 << 3 << "QTTALLOWBRIDGE0123";
        // The accented letter, the blank and the underscore each become a hyphen, and the digit
        // stays. That makes 12 characters, and "10" is filled up with four zeros to the remaining
        // six.
        QTest::newRow("characters the schema refuses") << "Számla app_2" << 1 << 0 << "SZ-MLA-APP-2000010";
        // Without a name the zeros take up its whole place, so the result still has the full
        // length.
        QTest::newRow("no name") << "" << 0 << 9 << "000000000000000009";
    }
    void composeSoftwareId()
    {
        QFETCH(QString, name);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, id);
        const QString composed = NAVAPI::SoftwareType::composeSoftwareId(name, quint16(major), quint16(minor));
        QCOMPARE(composed, id);
        // Checks the allowed characters and the length of 18 independently of the expected value,
        // so a mistyped row is noticed too.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-Z\\-]{18}$")).match(composed).hasMatch());
    }

    void softwareIdentificationSeam()
    {
        TB_REQUIRE_XMLLINT();
        // The default identification is static and shared by the whole test program, so it is
        // saved before it is changed.
        const NAVAPI::SoftwareIdentification saved = NAVAPI::SoftwareType::defaultIdentification();
        // Built before the change, this block shows the defaults of the test program. It also
        // serves as the reference for the last check, after the defaults are restored.
        NAVAPI::SoftwareType neutral;
        QCOMPARE(neutral.softwareId().value(), QStringLiteral("QTTALLOWBRIDGE0017"));
        QCOMPARE(neutral.softwareMainVersion().value(), QStringLiteral("1.7"));
        QVERIFY(!neutral.softwareDevTaxNumber().isSet());

        NAVAPI::SoftwareIdentification configured;
        configured.applicationName = QStringLiteral("Invoicer");
        configured.majorVersion = 2;
        configured.minorVersion = 4;
        configured.developerName = QStringLiteral("Example Developer Ltd.");
        configured.developerContact = QStringLiteral("support@example.com");
        configured.developerCountryCode = QStringLiteral("at");
        configured.developerTaxNumber = QStringLiteral("00000000-2-41");
        NAVAPI::SoftwareType::setDefaultIdentification(configured);
        NAVAPI::TokenExchangeRequest request;
        // Restored directly after the request is built and before the first comparison, because a
        // failing QCOMPARE leaves the function at once and later tests would then run with the
        // changed identification. The request already holds its texts at this point.
        NAVAPI::SoftwareType::setDefaultIdentification(saved);

        const NAVAPI::SoftwareType software = request.software();
        // "Invoicer" has 8 characters and the version gives "24", so eight zeros fill the gap up
        // to 18.
        QCOMPARE(software.softwareId().value(), QStringLiteral("INVOICER0000000024"));
        QCOMPARE(software.softwareName().value(), QStringLiteral("Invoicer"));
        QCOMPARE(software.softwareMainVersion().value(), QStringLiteral("2.4"));
        QCOMPARE(software.softwareDevName().value(), QStringLiteral("Example Developer Ltd."));
        QCOMPARE(software.softwareDevContact().value(), QStringLiteral("support@example.com"));
        QCOMPARE(software.softwareDevCountryCode().value(), QStringLiteral("AT"));
        // The developer's tax number keeps its 13 characters, unlike the user block's tax number,
        // which is cut to 8.
        QCOMPARE(software.softwareDevTaxNumber().value(), QStringLiteral("00000000-2-41"));
        QCOMPARE(childTags(XmlTestUtil::extractElement(requestXml(request), QStringLiteral("software")), true),
                 QStringList({"softwareId", "softwareName", "softwareOperation", "softwareMainVersion", "softwareDevName",
                              "softwareDevContact", "softwareDevCountryCode", "softwareDevTaxNumber"}));
        // A copy keeps the texts it was made from, not the identification of the moment.
        QCOMPARE(NAVAPI::SoftwareType(software).softwareId().value(), QStringLiteral("INVOICER0000000024"));
        // A block made now has the first identification again, so restoring worked and nothing of
        // the changed one is left behind.
        QCOMPARE(NAVAPI::SoftwareType().softwareId().value(), neutral.softwareId().value());
    }

    void invoiceOperationList()
    {
        NAVAPI::InvoiceOperationListType list;
        QCOMPARE(list.compressedContent().value(), QStringLiteral("false"));
        XML::BaseNodeList<NAVAPI::InvoiceOperationType> three;
        for (int i = 1; i <= 3; ++i)
            three.append(invoiceOperation(i, NAVAPI::InvoiceOperation::Create, true));
        // The list gets three items first so that the second call has something to replace. If
        // setting appended instead, the size checked below would be 4 and not 1.
        list.setInvoiceOperations(three);
        XML::BaseNodeList<NAVAPI::InvoiceOperationType> one;
        NAVAPI::InvoiceOperationType item = invoiceOperation(7, NAVAPI::InvoiceOperation::Storno, false);
        // A member taken out and set back is still written in the holder's namespace.
        item.setIndex(item.index());
        one.append(item);
        list.setInvoiceOperations(one);
        QCOMPARE(list.invoiceOperations().size(), 1);

        const QString xml = requestXml(list, false);
        QCOMPARE(childTags(xml, true), QStringList({"compressedContent", "invoiceOperation"}));
        const QString operation = XmlTestUtil::extractElement(xml, QStringLiteral("invoiceOperation"));
        // The hash of the earlier items must not show up here: the remaining item was built
        // without one, so its element is left out.
        QCOMPARE(childTags(operation, true), QStringList({"index", "invoiceOperation", "invoiceData"}));
        QDomDocument document;
        document.setContent(operation, true);
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            QCOMPARE(e.namespaceURI(), kApi);
    }

    // Inside the list an "invoiceOperation" is an item; inside an item it is the operation code.
    void invoiceOperationsRead()
    {
        NAVAPI::InvoiceOperationListType list;
        // The first item is in the usual order and the second is reversed, with an unknown element
        // between them. An inner invoiceOperation must not be taken for a third item, which the
        // size of 2 checks.
        list.fromXml(
            QStringLiteral(
                "<invoiceOperations xmlns=\"%1\"><compressedContent>1</compressedContent>"
                "<invoiceOperation><index>1</index><invoiceOperation> CREATE </invoiceOperation>"
                "<invoiceData>QQ==</invoiceData><electronicInvoiceHash cryptoType=\"SHA3-512\">AB</electronicInvoiceHash>"
                "</invoiceOperation><other/>"
                "<invoiceOperation><invoiceData>Qg==</invoiceData><invoiceOperation>STORNO</invoiceOperation>"
                "<index>x</index></invoiceOperation></invoiceOperations>")
                .arg(kApi));
        // The document says "1" where the class itself writes "false" by default, so the digit
        // form of a boolean has to be understood as well.
        QVERIFY(list.compressedContent().boolValue());
        const QList<NAVAPI::InvoiceOperationType> items = list.invoiceOperations().items();
        QCOMPARE(items.size(), 2);
        // The blanks around the code are dropped in reading; otherwise the text would not equal an
        // entry of the schema's list.
        QCOMPARE(items.at(0).invoiceOperation().value(), QStringLiteral("CREATE"));
        QCOMPARE(items.at(0).electronicInvoiceHash().cryptoType(), QStringLiteral("SHA3-512"));
        QVERIFY(items.at(0).electronicInvoiceHash().isSet());
        QCOMPARE(items.at(1).invoiceOperation().value(), QStringLiteral("STORNO"));
        QCOMPARE(items.at(1).invoiceData().value(), QStringLiteral("Qg=="));
        QVERIFY(!items.at(1).electronicInvoiceHash().isSet());
        QVERIFY(!items.at(1).index().isSet()); // not a number: no number
    }

    void annulmentOperations()
    {
        NAVAPI::ManageAnnulmentRequestType request;
        fillEnvelope(request);
        // Header, user and software do not make the request count as set. As the following checks
        // show, the operations do, and so does an exchange token alone.
        QVERIFY(!request.isSet());
        NAVAPI::AnnulmentOperationListType two;
        two.append(annulmentOperation(1, QStringLiteral("<a/>")));
        two.append(annulmentOperation(2, QStringLiteral("<b/>")));
        request.setAnnulmentOperations(two);
        QVERIFY(request.isSet());
        NAVAPI::AnnulmentOperationListType one;
        one.append(annulmentOperation(3, QStringLiteral("<c/>")));
        request.setAnnulmentOperations(one);
        // The second list replaces the first, and the index 3 shows that the item left is the new
        // one and not a remainder of the old two.
        QCOMPARE(request.annulmentOperations().size(), 1);
        QCOMPARE(request.annulmentOperations().items().at(0).index().intValue(), 3);

        NAVAPI::ManageAnnulmentRequestType empty;
        QVERIFY(!empty.isSet());
        empty.setExchangeToken(exchangeToken());
        QVERIFY(empty.isSet());
        QCOMPARE(empty.exchangeToken().value(), QStringLiteral("b1aca173-d9e8-4561-9237-0511eed99eaa2P0ZHLXBRI2U"));
    }

    void annulmentDocumentValidates()
    {
        TB_REQUIRE_XMLLINT();
        NAVANNULMENT::InvoiceAnnulmentType annulment = annulmentDocument();
        const QString xml = requestXml(annulment);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QCOMPARE(childTags(xml), QStringList({"annulmentReference", "annulmentTimestamp", "annulmentCode", "annulmentReason"}));
        // Nothing set: the optional root is left out, only the declaration remains.
        NAVANNULMENT::InvoiceAnnulmentType empty;
        const QString nothing = requestXml(empty);
        QVERIFY2(!nothing.contains(QLatin1String("InvoiceAnnulment")), qPrintable(nothing));
    }

    void annulmentCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "ERRATIC_DATA";
        QTest::newRow("2") << 2 << "ERRATIC_INVOICE_NUMBER";
        QTest::newRow("3") << 3 << "ERRATIC_INVOICE_ISSUE_DATE";
        QTest::newRow("4") << 4 << "ERRATIC_ELECTRONIC_HASH_VALUE";
        // Numbers outside 1 to 4 have no text of their own and give "INVALID". The rows 0 and 5
        // lie directly beside the valid range, and 99 is the number that an unset code reports.
        QTest::newRow("0") << 0 << "INVALID";
        QTest::newRow("5") << 5 << "INVALID";
        QTest::newRow("99") << 99 << "INVALID";
    }
    void annulmentCode()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        if (text == QLatin1String("INVALID")) {
            // Registered before setCode(), since an invalid number is reported as a critical
            // message when it is turned into text. For the valid codes nothing is registered.
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Unable to serialize a(n) AnnulmentCodeType_Enum enum "
                                                                          "because it has invalid value %1")
                                                               .arg(code)));
        }
        NAVANNULMENT::AnnulmentCodeType value;
        QVERIFY(!value.isSet());
        // An unset object reports 99. That number alone does not prove that nothing was set,
        // because setCode(99) gives the same one with isSet() true; isSet() has to be asked.
        QCOMPARE(value.code(), 99);
        value.setCode(code);
        QCOMPARE(value.value(), text);
        QVERIFY(value.isSet());
        // The object keeps the number it was given even if its text is "INVALID", so 5 comes back
        // as 5. The information is lost only when the text is read again, which gives 99.
        QCOMPARE(value.code(), code);
        // Reading the text back gives the code of the list (none for "INVALID").
        NAVANNULMENT::AnnulmentCodeType read;
        read.fromXml(
            QStringLiteral("<annulmentCode xmlns=\"%1\">%2</annulmentCode>").arg(XML::schemaUri(XML::Schema::Annul), text));
        QCOMPARE(read.value(), text);
        QCOMPARE(read.code(), text == QLatin1String("INVALID") ? 99 : code);
    }

    void annulmentCodeFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ok");
        // Expects the number of a code written as text. The list text itself, such as
        // "ERRATIC_DATA", is refused like another non-number, and a refusal gives 99 with the flag
        // false.
        QTest::newRow("2") << "2" << 2 << true;
        QTest::newRow("4") << "4" << 4 << true;
        QTest::newRow("7") << "7" << 99 << false;
        QTest::newRow("x") << "x" << 99 << false;
        QTest::newRow("list text") << "ERRATIC_DATA" << 99 << false;
    }
    void annulmentCodeFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so the test fails if codeFromText() does
        // not write to it.
        bool converted = !ok;
        QCOMPARE(NAVANNULMENT::AnnulmentCodeType::codeFromText(text, &converted), code);
        QCOMPARE(converted, ok);
    }
};

TB_XML_TEST(TstNavRequests)
#include "tst_navrequests.moc"
