/*
 * Checks the rules that the XML binding classes share: how a leaf cleans its text, how an element
 * is matched by name and namespace, what a typed leaf holds after unreadable text, what is written
 * for unset members and how copies behave. The tests drive leaves and small TSTXML types through
 * fromXml, the setters and written, then compare values, element counts or whole documents. Parse
 * failures come as a thrown QXmlParseException pointer, which readCatching turns into a message to
 * compare. A slot named x takes its rows from x_data, and the objects under test are locals, so no
 * row depends on another.
 */
#include "QueryTestSupport.h"
#include "TestTypes.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/annul/AnnulmentBase.h"
#include "nav/api/ApiBase.h"
#include "nav/base/DetailedAddressType.h"
#include "nav/common/CommonLeaves.h"
#include "nav/data/CustomerTaxNumberType.h"
#include "nav/data/DummyType.h"
#include "xml/Integer.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlParseException>
#include <memory>

namespace {
using QueryTest::written;

// Puts an element name on top of a schema base class, so that namespaceBases can create an object
// whose namespace, prefix and flags come from the base alone.
template <class Base>
class Named : public Base
{
public:
    QString elementName() const override { return QStringLiteral("named"); }
};

// Taken from the library, so the documents built with ns follow whatever schemaUri returns. The
// literal namespace names are pinned separately, in namespaceBases_data.
const QString kData = XML::schemaUri(XML::Schema::Data);
using XmlTestUtil::kBase;
using XmlTestUtil::kCommon;

// Reads xml into object; returns the exception message, empty when nothing was thrown.
QString readCatching(XML::BaseXMLType& object, const QString& xml)
{
    try {
        // Reading goes into the caller's object, so after a throw the caller can still look at
        // what the object kept.
        object.fromXml(xml);
    } catch (QXmlParseException* e) {
        // The exception arrives as a pointer to a heap object and belongs to whoever catches it;
        // owned deletes it on the way out, also when a later line throws.
        std::unique_ptr<QXmlParseException> owned(e);
        // The message is handed back as a QString of its own, so it outlives the exception that is
        // deleted here.
        return owned->message();
    }
    // Callers compare with an empty string to prove a clean read and with the full message to
    // prove a throw.
    return QString();
}

// The caller supplies the document, so that the tree lives at least as long as the element taken
// from it.
QDomElement element(QDomDocument& document, const QString& xml)
{
    // The true turns on namespace processing. Without it the parsed nodes would have no
    // namespaceURI() and no localName(), and every namespace check would be comparing empty
    // strings.
    document.setContent(xml, true);
    return document.documentElement();
}

// "{d}", "{c}" and "{b}" in a document stand for the data, common and base namespace names.
QString ns(QString xml)
{
    // Works on its by-value copy, so the literal passed in stays as it is. A "%1" in the text is
    // left alone, which lets boolean() call arg on the result afterwards.
    return xml.replace(QLatin1String("{d}"), kData).replace(QLatin1String("{c}"), kCommon).replace(QLatin1String("{b}"), kBase);
}

} // namespace

class TstFramework : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the raw text, the text expected to be stored and whether the leaf then counts
    // as set. In these rows set goes with a stored text that is not empty.
    void baseSetValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        QTest::newRow("plain") << "abc"
                               << "abc" << true;
        QTest::newRow("blanks around") << "  a  "
                                       << "a" << true;
        QTest::newRow("blanks only") << "   "
                                     << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // Trimming works on the ends; white space between other characters belongs to the value.
        QTest::newRow("line feed inside kept") << "a\nb"
                                               << "a\nb" << true;
        // The literal is in two pieces because a \x escape takes in every hex digit that follows:
        // "\x01b" would be the single character 0x1B instead of 0x01 and the letter b.
        QTest::newRow("forbidden control dropped") << QString::fromUtf8("a\x01"
                                                                        "b\x1f")
                                                   << "ab" << true;
        // Nothing remains once the control character is dropped, so the leaf ends up unset, just
        // as with blank text.
        QTest::newRow("control only") << QString(QChar(0x02)) << "" << false;
        // XML 1.0 allows neither half of a surrogate pair on its own nor U+FFFF in a document. The
        // letter y is no hex digit, so the escape ends at D800.
        QTest::newRow("lone surrogate dropped") << QString::fromUtf16(u"x\xD800y") << "xy" << true;
        QTest::newRow("U+FFFF dropped") << QString::fromUtf16(u"x\xFFFF") << "x" << true;
        // U+1F600 is held as the two UTF-16 units D83D and DE00. A filter that judged each unit by
        // itself would drop both, so pairs have to be recognised.
        QTest::newRow("surrogate pair kept") << QString::fromUtf16(u"\U0001F600") << QString::fromUtf16(u"\U0001F600") << true;
    }
    void baseSetValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(bool, set);
        NAVCOMMON::City leafOnBase; // any leaf; the base rule is checked through XML::BaseXMLType
        // The qualified call goes straight to the base version and skips any override in the leaf,
        // so the rows describe the base rule and not one of City's own.
        leafOnBase.XML::BaseXMLType::setValue(text);
        QCOMPARE(leafOnBase.value(), value);
        QCOMPARE(leafOnBase.isSet(), set);
    }

    // One prefix of any name is passed over; the rest has to equal the element name exactly, case
    // included.
    void matchesElementName_data()
    {
        QTest::addColumn<QString>("nodeName");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "postalCode" << true;
        QTest::newRow("prefixed") << "common:postalCode" << true;
        QTest::newRow("other prefix") << "n1:postalCode" << true;
        QTest::newRow("longer") << "postalCodeX" << false;
        QTest::newRow("case differs") << "PostalCode" << false;
        // Taking the text after the last colon would leave "postalCode" and match, so a second
        // colon has to make the name fail.
        QTest::newRow("two colons") << "a:b:postalCode" << false;
        QTest::newRow("empty") << "" << false;
    }
    void matchesElementName()
    {
        QFETCH(QString, nodeName);
        QFETCH(bool, matches);
        // Only the name is judged here: the prefix n1 is accepted without any declaration. The
        // namespace is checked when an element is read, as the rows of wrongNameThrows show.
        QCOMPARE(NAVCOMMON::PostalCode().matchesElementName(nodeName), matches);
    }

    // The kind column picks the object in wrongNameThrows. The message quotes the node name as
    // written, with its prefix, and mentions the namespace in the rows where the local name fits
    // but the namespace does not.
    void wrongNameThrows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("leaf") << "leaf" << ns("<postal xmlns='{c}'>1234</postal>") << "Expected 'postalCode', got 'postal'.";
        QTest::newRow("leaf prefixed") << "leaf" << ns("<c:postalCodeX xmlns:c='{c}'>1</c:postalCodeX>")
                                       << "Expected 'postalCode', got 'c:postalCodeX'.";
        // The local name is right here, so the message has to name the namespace. Without it the
        // text would complain about a postalCode while expecting a postalCode.
        QTest::newRow("leaf of another namespace") << "leaf"
                                                   << "<c:postalCode xmlns:c='urn:evil'>1</c:postalCode>"
                                                   << "Expected 'postalCode', got 'c:postalCode' of the namespace 'urn:evil'.";
        QTest::newRow("leaf without a namespace") << "leaf"
                                                  << "<postalCode>1</postalCode>"
                                                  << "Expected 'postalCode', got 'postalCode' without a namespace.";
        QTest::newRow("complex") << "complex" << ns("<simpleAddress xmlns='{b}'><city>X</city></simpleAddress>")
                                 << "Expected 'detailedAddress', got 'simpleAddress'.";
        // Empty text gets a message of its own, without a line and column, since there is no
        // position to point at.
        QTest::newRow("empty text") << "complex"
                                    << ""
                                    << "XML error: the document is empty.";
        // The column is the length of the text: "<detailedAddress>" has 17 characters and "<city>"
        // has 6, so the parser runs out of input at column 23.
        QTest::newRow("broken text") << "complex"
                                     << "<detailedAddress><city>"
                                     << "XML error at line 1, column 23: Premature end of document.";
        QTest::newRow("container") << "container" << ns("<item xmlns='{d}'><code>A</code></item>")
                                   << "Expected 'items', got 'item'.";
        QTest::newRow("boolean leaf") << "boolean" << ns("<flags xmlns='{d}'>true</flags>") << "Expected 'flag', got 'flags'.";
        QTest::newRow("date leaf") << "date" << ns("<issueDate xmlns='{b}'>2024-01-15</issueDate>")
                                   << "Expected 'invoiceDate', got 'issueDate'.";
    }
    void wrongNameThrows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, xml);
        QFETCH(QString, message);
        // Has to come before the read. Qt Test fails the row when the announced message does not
        // appear, so this proves that the message is logged as well as thrown.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        if (kind == QLatin1String("leaf")) {
            NAVCOMMON::PostalCode leaf;
            // A value is put in first to show that a refused read leaves the leaf as it was,
            // rather than clearing it.
            leaf.setValue(QStringLiteral("9999"));
            QCOMPARE(readCatching(leaf, xml), message);
            QCOMPARE(leaf.value(), QStringLiteral("9999"));
        } else if (kind == QLatin1String("complex")) {
            NAVBASE::DetailedAddressType address;
            NAVCOMMON::City city;
            city.setValue(QStringLiteral("Szeged"));
            // The city has to survive both a wrong root name and text that does not parse. Members
            // are therefore cleared only once the root element has been accepted.
            address.setCity(city);
            QCOMPARE(readCatching(address, xml), message);
            QCOMPARE(address.city().value(), QStringLiteral("Szeged"));
        } else if (kind == QLatin1String("boolean")) {
            TSTXML::Flag flag;
            QCOMPARE(readCatching(flag, xml), message);
            QVERIFY(!flag.isSet());
        } else if (kind == QLatin1String("date")) {
            NAVBASE::InvoiceDateType date;
            QCOMPARE(readCatching(date, xml), message);
            QVERIFY(!date.isSet());
        } else {
            TSTXML::ItemsType items;
            // Reading a container replaces its items, so this one item shows that the name is
            // checked before the list is emptied.
            items.append(TSTXML::ItemType());
            QDomDocument document;
            // Stays empty when nothing is thrown, and the comparison with the message below then
            // fails.
            QString caught;
            try {
                // Containers are read here through fromDomElement, which readCatching does not
                // call, hence the separate try block. The document is declared outside it, so it
                // stays alive during the read.
                items.fromDomElement(element(document, xml));
            } catch (QXmlParseException* e) {
                std::unique_ptr<QXmlParseException> owned(e);
                caught = owned->message();
            }
            QCOMPARE(caught, message);
            QCOMPARE(items.size(), 1);
        }
    }

    // The empty "dummy" element: written empty and without a namespace, read back by its name
    // whatever it holds; an element of another name or namespace is refused.
    void dummyRoundTrip_data()
    {
        QTest::addColumn<QString>("xml"); // read first unless empty
        QTest::addColumn<QString>("message");
        QTest::newRow("fresh") << ""
                               << "";
        QTest::newRow("written and read") << "<?xml version=\"1.0\"?><dummy/>"
                                          << "";
        // Child elements with or without a namespace, nested ones and plain text are all ignored
        // and do not show up again when the dummy is written.
        QTest::newRow("children passed over") << ns("<dummy><a>1</a><b xmlns='{d}'><c/></b>text</dummy>") << "";
        // The element is written without a namespace but is also accepted in the data namespace;
        // the row with urn:evil below shows that other namespaces are refused.
        QTest::newRow("in the data namespace") << ns("<d:dummy xmlns:d='{d}'><d:x/></d:dummy>") << "";
        QTest::newRow("another name") << "<dummies/>"
                                      << "Expected 'dummy', got 'dummies'.";
        QTest::newRow("another namespace") << "<x:dummy xmlns:x='urn:evil'/>"
                                           << "Expected 'dummy', got 'x:dummy' of the namespace 'urn:evil'.";
    }
    void dummyRoundTrip()
    {
        QFETCH(QString, xml);
        QFETCH(QString, message);
        NAVDATA::DummyType dummy;
        QCOMPARE(dummy.namespaceUri(), QString());
        QVERIFY(!dummy.isOptional());
        if (!message.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        // A refused element does not end the row: the dummy goes on to be written and has to look
        // the same as a fresh one.
        if (!xml.isEmpty())
            QCOMPARE(readCatching(dummy, xml), message);
        // No row makes the dummy set, whatever the element held. It is written all the same, so
        // isSet says nothing about its presence in a document.
        QVERIFY(!dummy.isSet());
        const QString text = written(dummy);
        QDomDocument document;
        const QDomElement root = element(document, text);
        QCOMPARE(root.nodeName(), QStringLiteral("dummy"));
        QCOMPARE(root.namespaceURI(), QString());
        QVERIFY(!root.hasChildNodes());
        NAVDATA::DummyType again;
        QCOMPARE(readCatching(again, text), QString());
        QCOMPARE(written(again), text);
        // The text stays the same after writing, reading and copying, so none of these steps adds
        // or loses anything.
        NAVDATA::DummyType copy(again);
        QCOMPARE(written(copy), text);
    }

    // The written column also decides isSet: an empty text there means the leaf is expected to be
    // unset, and boolValue then reports false.
    void boolean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("true") << "true" << true << "true";
        // The digits are accepted as input but not kept: 1 becomes the text "true" and 0 becomes
        // "false".
        QTest::newRow("1") << "1" << true << "true";
        QTest::newRow("false") << "false" << false << "false";
        QTest::newRow("0") << "0" << false << "false";
        QTest::newRow("blanks around") << " true\n" << true << "true";
        // Not a boolean: no value, never a made-up false.
        QTest::newRow("capitals") << "TRUE" << false << "";
        QTest::newRow("yes") << "yes" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void boolean()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        // Inside this slot written is the expected text and hides the function of the same name
        // from QueryTest.
        QFETCH(QString, written);
        TSTXML::Flag flag;
        // ns runs first and fills in the namespace, then arg puts the row's text in place of %1.
        flag.fromXml(ns("<data:flag xmlns:data='{d}'>%1</data:flag>").arg(text));
        QCOMPARE(flag.boolValue(), value);
        QCOMPARE(flag.value(), written);
        QCOMPARE(flag.isSet(), !written.isEmpty());
    }

    // The text of an integer leaf is spelt anew from the number, so "007" comes back as "7" and
    // "+5" as "5". Rows with an empty last column expect the leaf to be unset.
    void integer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("negative") << "-7" << -7 << "-7";
        QTest::newRow("blanks around") << " 42 " << 42 << "42";
        QTest::newRow("leading zeros") << "007" << 7 << "7";
        QTest::newRow("plus sign") << "+5" << 5 << "5";
        QTest::newRow("fraction") << "4.5" << 0 << "";
        QTest::newRow("letters after") << "12abc" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("maximum") << "2147483647" << 2147483647 << "2147483647";
        // One more than the largest 32-bit int counts as no number at all; it is not wrapped round
        // to -2147483648.
        QTest::newRow("above maximum") << "2147483648" << 0 << "";
        // Built by subtraction because C++ has no negative literals: 2147483648 would be read
        // first, and that does not fit in an int.
        QTest::newRow("minimum") << "-2147483648" << int(-2147483647 - 1) << "-2147483648";
    }
    void integer()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, written);
        NAVBASE::InvoiceIndexType index;
        // The 7 makes a difference between clearing and ignoring visible: a bad text that was
        // merely ignored would leave 7 behind.
        index.setValue(7);
        index.setValue(text); // a text that is no number leaves no number, not 0
        QCOMPARE(index.intValue(), value);
        QCOMPARE(index.value(), written);
        QCOMPARE(index.isSet(), !written.isEmpty());
    }

    // A 0 in the value column stands for "no number", since unsignedInteger derives both the
    // expected text and isSet from value > 0. A row with a real zero would not fit this scheme.
    void unsignedInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("value");
        QTest::newRow("maximum") << "4294967295" << 4294967295u;
        // Cutting 4294967296 down to 32 bits would give 0 as well, so it is the empty text and the
        // unset state that prove the number was refused.
        QTest::newRow("above maximum") << "4294967296" << 0u;
        QTest::newRow("letters") << "abc" << 0u;
        // A detour through a signed number would turn -1 into 4294967295; the sign has to make the
        // text invalid instead.
        QTest::newRow("negative") << "-1" << 0u;
        QTest::newRow("blanks around") << " 12 " << 12u;
    }
    void unsignedInteger()
    {
        QFETCH(QString, text);
        QFETCH(uint, value);
        NAVBASE::LineNumberType line;
        line.setValue(text);
        QCOMPARE(line.uintValue(), value);
        QCOMPARE(line.value(), value > 0 ? QString::number(value) : QString());
        QCOMPARE(line.isSet(), value > 0);
    }

    void typedSetterMakesSet()
    {
        TSTXML::Flag flag;
        // Being set is separate from the value: a false that was set explicitly is written as
        // "false", while an unset flag has no text.
        flag.setValue(false);
        QVERIFY(flag.isSet());
        QCOMPARE(flag.value(), QStringLiteral("false"));
        // A string literal converts to bool by a standard conversion but to QString only by a
        // user-defined one. With nothing but those two overloads the bool one would be chosen.
        flag.setValue("true"); // a literal is text, not a bool
        QVERIFY(flag.boolValue());
        XML::Integer* number = new NAVBASE::InvoiceIndexType;
        // The object is used and deleted through XML::Integer, so the setter and the deletion both
        // have to work from the base class.
        std::unique_ptr<XML::Integer> owned(number);
        owned->setValue(-3);
        QCOMPARE(owned->value(), QStringLiteral("-3"));
    }

    // An unset source leaves no value: a required element then stays empty instead of carrying
    // a made-up "0" or "false".
    void assigningUnsetValueLeaf()
    {
        NAVBASE::InvoiceIndexType source;
        NAVBASE::InvoiceIndexType target;
        // The 5 has to disappear. An assignment that copied only set sources would leave the old
        // number in the target.
        target.setValue(5);
        target = source;
        QVERIFY(!target.isSet());
        QCOMPARE(target.value(), QString());
        // intValue gives 0 for an unset leaf too, so a caller has to ask isSet to tell it from a
        // real zero.
        QCOMPARE(target.intValue(), 0);

        TSTXML::Flag flagSource;
        TSTXML::Flag flagTarget;
        // Starts as true, so that a flag left untouched by the assignment would be noticed.
        flagTarget.setValue(true);
        flagTarget = flagSource;
        QVERIFY(!flagTarget.isSet());
        QCOMPARE(flagTarget.value(), QString());
        QVERIFY(!flagTarget.boolValue());
    }

    // A copy of the same class keeps what the source holds, its typed value too; the text of
    // another class goes through the target's own rules.
    void assigningSetValueLeaf()
    {
        TSTXML::Flag flagSource;
        flagSource.setValue(true);
        TSTXML::Flag flagTarget;
        flagTarget = flagSource;
        QVERIFY(flagTarget.isSet());
        QVERIFY(flagTarget.boolValue());
        QCOMPARE(flagTarget.value(), QStringLiteral("true"));

        NAVBASE::InvoiceIndexType index;
        index.setValue(7);
        NAVBASE::InvoiceIndexType indexTarget;
        indexTarget = index;
        QCOMPARE(indexTarget.intValue(), 7);
        QCOMPARE(indexTarget.value(), QStringLiteral("7"));

        TSTXML::Code code;
        code.setValue(QStringLiteral("1"));
        TSTXML::Flag crossTarget;
        // Going through the base reference picks the assignment that accepts a leaf of any class.
        // The result "true" instead of "1" shows that the text passed through the flag's own
        // reading.
        static_cast<XML::BaseXMLType&>(crossTarget) = code; // a text "1" read as a boolean
        QVERIFY(crossTarget.boolValue());
        QCOMPARE(crossTarget.value(), QStringLiteral("true"));
    }

    void optionalAndRequiredMembers()
    {
        TSTXML::HolderType holder;
        const QString xml = written(holder);
        // Required code and total are written empty, optional flag, items and notes are absent.
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("code")), 1);
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("total")), 1);
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("flag")), 0);
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("items")), 0);
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("note")), 0);

        TSTXML::Flag flag;
        // False is a value like any other here: an optional member is left out because it is
        // unset, not because of what it holds.
        flag.setValue(false);
        holder.setFlag(flag);
        QCOMPARE(XmlTestUtil::countElements(written(holder), QStringLiteral("flag")), 1);
    }

    void writesMembersInTheirSchemaNamespace()
    {
        TSTXML::HolderType holder;
        TSTXML::Code code;
        code.setValue(QStringLiteral("A1"));
        code.setSchema(XML::Schema::Api); // a copy made elsewhere: the holder puts it back
        holder.setCode(code);
        TSTXML::Total total;
        // setDecimal reports through its result whether the amount was taken. This leaf writes two
        // decimals, so 12.5 is expected as 12.50 below.
        QVERIFY(total.setDecimal(12.5));
        holder.setTotal(total);
        // The prefixes d and c are not the ones the library uses. The comparison goes by namespace
        // and local name, so the prefixes need not agree.
        const QString expected =
            QStringLiteral("<d:holder xmlns:d=\"%1\" xmlns:c=\"%2\"><d:code>A1</d:code><c:total>12.50</c:total></d:holder>")
                .arg(kData, kCommon);
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(written(holder), expected, &diff), qPrintable(diff));
        QCOMPARE(holder.code().namespaceUri(), kData); // left as the schema wants it
    }

    // Children are taken by local name within the authority's namespaces; unknown names, other
    // namespaces, text and comments are passed over.
    void readsChildrenByNamespaceAndName()
    {
        TSTXML::HolderType holder;
        TSTXML::Code code;
        code.setValue(QStringLiteral("before"));
        holder.setCode(code);
        // Of the three flags only x:flag counts; e:flag is in a foreign namespace and the last one
        // in none, and neither is taken for a second flag. The notes n1 and n2 are both kept
        // although they stand in different namespaces, data and common, while e:note is passed
        // over.
        holder.fromXml(ns("<x:holder xmlns:x='{d}' xmlns:c='{c}' xmlns:e='urn:evil'><x:unknown>1</x:unknown>text<!-- c -->"
                          "<e:flag>true</e:flag><x:flag>false</x:flag><flag xmlns=''>true</flag>"
                          "<x:note>n1</x:note><e:note>evil</e:note><c:note>n2</c:note></x:holder>"));
        QVERIFY(!holder.code().isSet()); // absent from the document: absent after reading
        QVERIFY(holder.flag().isSet());
        QCOMPARE(holder.flag().boolValue(), false);
        QCOMPARE(holder.notes().size(), 2);
        QCOMPARE(holder.notes().at(1).value(), QStringLiteral("n2"));

        // Read into the same object, so the two notes and the flag of the first document have to
        // go before the new values arrive.
        holder.fromXml(ns("<holder xmlns='{d}'><note>n3</note></holder>"));
        QCOMPARE(holder.notes().size(), 1); // a bare list is emptied before reading
        QVERIFY(!holder.flag().isSet());
    }

    // A single member given twice is an error, not a silent "last one wins".
    void secondSingleElementThrows()
    {
        TSTXML::HolderType holder;
        const QString message = QStringLiteral("The element 'flag' occurs more than once in 'holder'.");
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QCOMPARE(readCatching(holder, ns("<holder xmlns='{d}'>\n<flag>true</flag>\n<flag>false</flag></holder>")), message);
        // The document is read a second time because readCatching hands back the message alone,
        // and the position has to be taken from the exception itself.
        try {
            holder.fromXml(ns("<holder xmlns='{d}'>\n<flag>true</flag>\n<flag>false</flag></holder>"));
            QFAIL("no exception");
        } catch (QXmlParseException* e) {
            std::unique_ptr<QXmlParseException> owned(e);
            QCOMPARE(owned->lineNumber(), 3);
        }
    }

    void containerReadAndWrite()
    {
        TSTXML::HolderType holder;
        // Three of the five children count: A, B under another prefix for the same namespace, and
        // C. The element named other and the item in urn:evil are passed over without an error.
        holder.fromXml(
            ns("<holder xmlns='{d}'><items><item><code>A</code></item><other/><d:item xmlns:d='{d}'><code>B</code>"
               "<amount>1.5</amount></d:item><e:item xmlns:e='urn:evil'/><item><code>C</code></item></items></holder>"));
        const TSTXML::ItemsType items = holder.items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.items().at(0).code().value(), QStringLiteral("A"));
        // An amount that was read keeps the spelling of the document and is not padded to a fixed
        // number of decimals.
        QCOMPARE(items.items().at(1).amount().value(), QStringLiteral("1.5"));
        QCOMPARE(items.items().at(2).code().value(), QStringLiteral("C"));

        holder.fromXml(ns("<holder xmlns='{d}'><items><item><code>Z</code></item></items></holder>"));
        QCOMPARE(holder.items().size(), 1); // a container read replaces its items

        // Written twice because writing must not change the object; whatever a first pass altered
        // would show in the second text.
        const QString first = written(holder);
        const QString second = written(holder);
        QCOMPARE(first, second);
        QCOMPARE(XmlTestUtil::countElements(first, QStringLiteral("amount")), 0);
        QCOMPARE(holder.items().items().at(0).namespaceUri(), kData);
    }

    void emptyContainers_data()
    {
        QTest::addColumn<bool>("optional");
        QTest::addColumn<int>("wrappers");
        QTest::newRow("optional") << true << 0;
        QTest::newRow("required") << false << 1;
    }
    void emptyContainers()
    {
        QFETCH(bool, optional);
        QFETCH(int, wrappers);
        TSTXML::ItemsType items;
        // The flag is set on the container itself. An empty optional container disappears, while
        // an empty required one still writes its own element.
        items.setOptional(optional);
        QString text;
        QXmlStreamWriter writer(&text);
        // The wrapper gives the fragment a root element, so the text is a complete document even
        // when the container writes nothing.
        writer.writeStartElement(QStringLiteral("wrap"));
        items.writeElement(writer);
        writer.writeEndElement();
        QCOMPARE(XmlTestUtil::countElements(text, QStringLiteral("items")), wrappers);

        // A bare list has no element around its entries, so without entries there is nothing left
        // to write.
        XML::BaseNodeList<TSTXML::Note> bare;
        QString bareText;
        QXmlStreamWriter bareWriter(&bareText);
        bare.write(bareWriter);
        QVERIFY(bareText.isEmpty());
    }

    void extendedTypeKeepsBaseMembersFirst()
    {
        TSTXML::ExtendedHolderType extended;
        TSTXML::Remark remark;
        remark.setValue(QStringLiteral("r"));
        // The remark is set before the code, yet the expected text has it last: the order comes
        // from the type and not from the order of the setter calls.
        extended.setRemark(remark);
        TSTXML::Code code;
        code.setValue(QStringLiteral("c"));
        extended.setCode(code);
        // The total was never set but is required, so it appears as an empty element between the
        // code and the remark.
        const QString expected =
            QStringLiteral("<d:extendedHolder xmlns:d=\"%1\" xmlns:c=\"%2\" xmlns:b=\"%3\"><d:code>c</d:code>"
                           "<c:total/><b:remark>r</b:remark></d:extendedHolder>")
                .arg(kData, kCommon, kBase);
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(written(extended), expected, &diff), qPrintable(diff));

        TSTXML::ExtendedHolderType read;
        read.fromXml(written(extended));
        QCOMPARE(read.remark().value(), QStringLiteral("r"));
        QCOMPARE(read.code().value(), QStringLiteral("c"));
    }

    void copiesAreIndependentValues()
    {
        TSTXML::HolderType holder;
        holder.fromXml(ns("<holder xmlns='{d}'><code>A</code><flag>true</flag><items><item><code>I</code></item></items>"
                          "<note>n</note><total>3</total></holder>"));
        TSTXML::HolderType copy(holder);
        TSTXML::HolderType assigned;
        assigned = holder;
        // Comparing the whole written text covers the nested items and the notes as well as the
        // plain members.
        QCOMPARE(written(copy), written(holder));
        QCOMPARE(written(assigned), written(holder));

        TSTXML::Code changed;
        changed.setValue(QStringLiteral("B"));
        // Changing the copy must not reach the original, so members may not be shared between the
        // two.
        copy.setCode(changed);
        QCOMPARE(holder.code().value(), QStringLiteral("A"));
        QCOMPARE(copy.code().value(), QStringLiteral("B"));
    }

    void namespaceOfCopies()
    {
        NAVCOMMON::PostalCode leaf;
        QCOMPARE(leaf.namespaceUri(), kCommon);
        QCOMPARE(leaf.namespacePrefix(), QStringLiteral("common"));
        leaf.setSchema(XML::Schema::Api);
        const NAVCOMMON::PostalCode copy(leaf);
        QCOMPARE(copy.namespaceUri(), kCommon); // a copy is in its own schema again
        NAVCOMMON::PostalCode assigned;
        // Assignment brings a foreign schema along. A holder that takes over a value therefore has
        // to put the member's own schema back, which writesMembersInTheirSchemaNamespace checks.
        assigned = leaf;
        QCOMPARE(assigned.namespaceUri(), XML::schemaUri(XML::Schema::Api)); // assignment takes the source's

        NAVBASE::TaxpayerId taxpayerId;
        QCOMPARE(taxpayerId.namespaceUri(), kBase); // a common value class, a base-schema leaf
        QCOMPARE(NAVBASE::TaxpayerId(taxpayerId).namespaceUri(), kBase);
        TSTXML::ItemType item;
        QCOMPARE(item.namespaceUri(), kData);
        QCOMPARE(item.namespacePrefix(), QStringLiteral("data"));
    }

    // The names are spelt out as literals on purpose of comparison: a changed entry in the
    // library's schema list would go unnoticed if both sides came from schemaUri. The api schema
    // is the one without a prefix.
    void namespaceBases_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("api") << "api"
                             << "http://schemas.nav.gov.hu/OSA/3.0/api"
                             << "";
        QTest::newRow("common") << "common"
                                << "http://schemas.nav.gov.hu/NTCA/1.0/common"
                                << "common";
        QTest::newRow("base") << "base"
                              << "http://schemas.nav.gov.hu/OSA/3.0/base"
                              << "base";
        QTest::newRow("data") << "data"
                              << "http://schemas.nav.gov.hu/OSA/3.0/data"
                              << "data";
        QTest::newRow("annul") << "annul"
                               << "http://schemas.nav.gov.hu/OSA/3.0/annul"
                               << "annul";
    }
    void namespaceBases()
    {
        QFETCH(QString, base);
        QFETCH(QString, uri);
        QFETCH(QString, prefix);
        // Held through the common root class, so one set of checks serves all five bases.
        std::unique_ptr<XML::BaseXMLType> object;
        if (base == QLatin1String("api"))
            object.reset(new Named<NAVAPI::ApiBase>);
        else if (base == QLatin1String("common"))
            object.reset(new Named<NAVCOMMON::CommonBase>);
        else if (base == QLatin1String("base"))
            object.reset(new Named<NAVBASE::BaseBase>);
        else if (base == QLatin1String("data"))
            object.reset(new Named<NAVDATA::DataBase>);
        else
            object.reset(new Named<NAVANNULMENT::AnnulmentBase>);
        QCOMPARE(object->namespaceUri(), uri);
        QCOMPARE(object->namespacePrefix(), prefix);
        QVERIFY(!object->isSet());
        QVERIFY(!object->isOptional());
    }

    void rootDeclaresNamespaces()
    {
        TSTXML::RootType root;
        const QString xml = written(root, true);
        QVERIFY2(xml.startsWith(QLatin1String("<?xml version=\"1.0\"")), qPrintable(xml));
        QVERIFY2(xml.contains(QLatin1String("standalone=\"yes\"")), qPrintable(xml));
        // The root's schema becomes the default namespace, so data elements are written without a
        // prefix while common ones keep theirs. The closing bracket belongs to the compared text,
        // so no further declaration may follow.
        const QString rootTag = QStringLiteral("<Root xmlns=\"%1\" xmlns:common=\"%2\">").arg(kData, kCommon);
        QVERIFY2(xml.contains(rootTag), qPrintable(xml));
        // The search stops after "<code" because the unset code is an empty element, and how that
        // is closed does not matter here.
        QVERIFY2(xml.contains(QLatin1String("\n  <holder>\n    <code")), qPrintable(xml)); // 2 spaces per level
        QVERIFY2(xml.contains(QLatin1String("<common:total")), qPrintable(xml));
        QVERIFY(!written(root, false).contains(QLatin1String("standalone=\"yes\"")));
    }

    void saveToFile()
    {
        // Removes the folder and everything in it when the slot ends, also after a failed check.
        QTemporaryDir dir;
        TSTXML::RootType root;
        const QString path = dir.filePath(QStringLiteral("root.xml"));
        QVERIFY(root.saveToFile(path, true));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is compared by content with the text written for the same object, not byte for
        // byte.
        QVERIFY(XmlTestUtil::equalNamespaceAware(QString::fromUtf8(file.readAll()), written(root)));

        // The folder "missing" is never created, so the file cannot be opened. That case is
        // reported by a logged message and a false result, not by an exception.
        const QString badPath = dir.filePath(QStringLiteral("missing/root.xml"));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Unable to open file '%1'").arg(badPath)));
        QVERIFY(!root.saveToFile(badPath, true));
    }

    void memberTableOfAnExtendedSchemaType()
    {
        // customerTaxNumber: the base type's parts in base, the group member number in data.
        const QStringList names = [] {
            QStringList list;
            for (const XML::MemberTable::Entry& e : NAVDATA::CustomerTaxNumberType::memberTable().entries())
                list << e.name + QLatin1Char('@') + XML::schemaPrefix(e.options.schema);
            return list;
        }();
        // The order is checked too: the base type's members come first and the added one last.
        QCOMPARE(names, QStringList({"taxpayerId@base", "vatCode@base", "countyCode@base", "groupMemberTaxNumber@data"}));
    }
};

// A class with Q_OBJECT in a source file needs its moc output included in the same file; without
// the include below the linker would miss its meta-object.
TB_XML_TEST(TstFramework)
#include "tst_framework.moc"
