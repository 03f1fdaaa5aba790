/*
 * Checks how the 2013 audit export turns a tree of records rooted in Szamlak into XML, from single
 * codes and decimals up to whole files on disk. Trees come either from hand-built invoices or from
 * Filler, which walks the records' own member tables through forEachMember(). The same tables are
 * listed as text by describeTables() and compared with what schemaTables() reads from the
 * structural schema. Saved files are compared with golden files and checked by validate(), and the
 * tests that do so are skipped without xmllint. The last test makes saving fail on purpose and
 * looks at what stays on disk.
 */
#include "TestRegistry.h"

#include "AuditTestSupport.h"
#include "TB/numbers/DecimalText.h"
#include "audit2013/AuditExport2013.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace TB::AuditExport2013;
using namespace AuditFiles;

using WriteRecord = std::function<void(QXmlStreamWriter&)>;
// QTest columns carry their values as QVariant, so both types must be declared as metatypes, at
// global scope and before the first addColumn() that names them.
Q_DECLARE_METATYPE(WriteRecord)
Q_DECLARE_METATYPE(TB::AuditExport2013::Szamlak)

namespace {

// Local names of the elements of a document; for the schema, the names it declares.
QSet<QString> elementNames(const QByteArray& xml, bool declaredInSchema)
{
    // A set drops repeats, so a file with two elements in each list still compares equal to a
    // schema that declares each name once. A malformed document ends the loop at the error, and
    // the names found so far are returned.
    QSet<QString> names;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // name() leaves out the namespace prefix, so the schema's element declarations match
        // whatever prefix it uses.
        if (!declaredInSchema)
            names.insert(reader.name().toString());
        else if (reader.name() == QLatin1String("element"))
            names.insert(reader.attributes().value(QLatin1String("name")).toString());
    }
    return names;
}

// Runs one record writer into memory, with the two-space indent the expected texts use. No
// document start is written, so the result is the bare element. Because of trimmed(), line breaks
// before or after it cannot make a test fail.
QString fragment(const WriteRecord& write)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    write(writer);
    return QString::fromUtf8(out).trimmed();
}

// One invoice with a few optional members given and most left out.
Szamlak oneInvoice()
{
    // The amounts agree with each other: -5 pieces at 100 make -500 net, 27% of that is -135, and
    // the gross is -635. The line, the rate row and the totals repeat these numbers, so change
    // them together, along with one_invoice.xml.
    Szamlak root;
    root.setExportDatuma(ExportDatuma(QDate(2013, 8, 1)));
    root.setExportSzlaDb(ExportSzlaDb(1));
    root.setKezdoIdo(KezdoIdo(QDate(2013, 7, 1)));
    root.setZaroIdo(ZaroIdo(QDate(2013, 7, 31)));
    root.setKezdoSzlaSzam(KezdoSzlaSzam(QStringLiteral("A 2013/0001")));
    root.setZaroSzlaSzam(ZaroSzlaSzam(QStringLiteral("A 2013/0001")));

    Szamla invoice;
    Fejlec header;
    header.setSzlasorszam(Szlasorszam(QStringLiteral("A 2013/0001")));
    header.setSzlatipus(Szlatipus(Szlatipus_1));
    header.setSzladatum(Szladatum(QDate(2013, 7, 1)));
    header.setTeljdatum(Teljdatum(QDate(2013, 6, 28)));
    invoice.setFejlec(header);

    Cim sellerAddress;
    sellerAddress.setIranyitoszam(Iranyitoszam(QStringLiteral("1011")));
    sellerAddress.setTelepules(Telepules(QStringLiteral("Budapest (HU)")));
    sellerAddress.setKozteruletNeve(KozteruletNeve(QStringLiteral("Fő")));
    sellerAddress.setKozteruletJellege(KozteruletJellege(QStringLiteral("utca")));
    sellerAddress.setHazszam(Hazszam(QStringLiteral("1")));
    Szamlakibocsato seller;
    seller.setAdoszam(Adoszam(QStringLiteral("12345678-1-41")));
    seller.setKisadozo(Kisadozo(false));
    // The characters &, < and > must come out escaped in the file, and the accented letters as
    // UTF-8.
    seller.setNev(Nev(QStringLiteral("Kovács & Társ <Bt.>")));
    seller.setCim(sellerAddress);
    seller.setEgyeniVallalkozo(EgyeniVallalkozo(false));
    invoice.setSzamlakibocsato(seller);

    Cim customerAddress;
    customerAddress.setIranyitoszam(Iranyitoszam(QStringLiteral("6720")));
    customerAddress.setTelepules(Telepules(QStringLiteral("Szeged ()")));
    // Storing an empty text through the setter differs from not calling it, as the seller's
    // address does. goldenFile() expects that missingValues() does not report it.
    customerAddress.setKerulet(Kerulet(QString()));
    customerAddress.setKozteruletNeve(KozteruletNeve(QStringLiteral("Kárász")));
    Vevo customer;
    customer.setNev(Nev(QStringLiteral("Vevő Kft.")));
    customer.setCim(customerAddress);
    invoice.setVevo(customer);

    TermekSzolgaltatasTetelek line;
    line.setTermeknev(Termeknev(QStringLiteral("Csavar M6")));
    line.setMenny(Menny(-5));
    line.setMertekegys(Mertekegys(QStringLiteral("db")));
    line.setNettoar(Nettoar(-500));
    line.setNettoegysar(Nettoegysar(100));
    line.setAdokulcs(Adokulcs(27));
    line.setAdoertek(Adoertek(-135));
    line.setBruttoar(Bruttoar(-635));
    // Zero is a value like any other here: a member set to 0 is written, while one that was never
    // set and is optional is left out.
    line.setArengedm(Arengedm(0));
    line.setVkistag(Vkistag(0));
    invoice.addTermekSzolgaltatasTetelek(line);

    Zaradekok clauses;
    clauses.setPenzforgelsz(Penzforgelsz(true));
    invoice.setZaradekok(clauses);

    NemKotelezo extras;
    extras.setFizHatarido(FizHatarido(QDate(2013, 7, 9)));
    extras.setPenznem(Penznem(QStringLiteral("HUF")));
    invoice.setNemKotelezo(extras);

    Afarovat rate;
    rate.setNettoar(Nettoar(-500));
    rate.setAdokulcs(Adokulcs(27));
    rate.setAdoertek(Adoertek(-135));
    rate.setBruttoar(Bruttoar(-635));
    Vegosszeg totals;
    totals.setNettoarossz(Nettoarossz(-500));
    totals.setAfaertekossz(Afaertekossz(-135));
    totals.setBruttoarossz(Bruttoarossz(-635));
    Osszesites summary;
    summary.addAfarovat(rate);
    summary.setVegosszeg(totals);
    invoice.setOsszesites(summary);

    root.addSzamla(invoice);
    return root;
}

// An export that found no invoice: the period and numbers are left without value.
Szamlak noInvoices()
{
    Szamlak root;
    root.setExportDatuma(ExportDatuma(QDate(2013, 8, 1)));
    root.setExportSzlaDb(ExportSzlaDb(0));
    // Both ways of having no value are covered. The start date and the first number are never
    // stored; the end date and the last number are stored as an invalid date and an empty text.
    // goldenFile() expects missingValues() to report all four alike.
    root.setZaroIdo(ZaroIdo(QDate()));
    root.setZaroSzlaSzam(ZaroSzlaSzam(QString()));
    return root;
}

// Fills a tree through the member tables: every list gets listLength elements, every required
// member a value of its kind or a freshly built record, and so does every optional value or
// container when its flag is set.
struct Filler
{
    bool optionalValues = true;
    bool optionalContainers = true;
    // Applies at each level of nesting: with 2, the root gets two invoices and each of them two
    // lines. With 0 the root gets no invoice, so nothing inside one is built.
    int listLength = 1;

    template <class R>
    void operator()(R& member) const
    {
        // Only the branch that fits R is instantiated, so a plain value needs no forEachMember()
        // and a container needs no Value type.
        if constexpr (R::isContainer) {
            if (member.isOptional() && !optionalContainers)
                return;
            // The member is replaced by a newly built record, not filled in place. An optional
            // container counts as given once a record is stored in it, even an empty one;
            // elementContent() has a case for each side.
            R fresh;
            fresh.forEachMember(*this);
            member = fresh;
        } else if (optionalValues || !member.isOptional()) {
            member.setValue(sample<typename R::Value>());
        }
    }
    template <class R>
    void operator()(QList<R>& list) const
    {
        // Elements are appended, so the tree must start out empty for listLength to be the final
        // length.
        for (int i = 0; i < listLength; ++i) {
            R element;
            element.forEachMember(*this);
            list.append(element);
        }
    }

    template <class V>
    static V sample()
    {
        // The values are picked to strain the writer: text that needs escaping, a negative number
        // with a half in the third decimal, and the last code of an enumeration, since codes count
        // from 0. A member type not named here gets 42, which must convert to it.
        if constexpr (std::is_same_v<V, QString>)
            return QStringLiteral("Ár & <díj>");
        else if constexpr (std::is_same_v<V, double>)
            return -1234.565;
        else if constexpr (std::is_same_v<V, QDate>)
            return QDate(2013, 12, 31);
        else if constexpr (std::is_same_v<V, bool>)
            return true;
        else if constexpr (std::is_enum_v<V>)
            return V(EnumCodes<V>::count - 1);
        else
            return 42;
    }
};

Szamlak filledTree(bool optionalValues, bool optionalContainers, int listLength)
{
    Szamlak root;
    // The braces fill Filler's fields in the order of their declaration. Both flags are bool, so
    // swapping the two fields would compile and exchange their meaning.
    root.forEachMember(Filler{optionalValues, optionalContainers, listLength});
    return root;
}

// The member table of each container reachable from R, by element name, as "name" for a
// required member, "name?" for an optional one and "name*" for a list, in member order.
template <class R>
void describeTables(QMap<QString, QString>& tables);

// Visitor for describeTables(). The tables map is shared by the whole recursion, while each
// container brings its own members list, so the names of a nested container do not mix with those
// of its parent.
struct MemberLister
{
    QMap<QString, QString>& tables;
    QStringList& members;

    template <class R>
    void operator()(const R& member) const
    {
        // The visited record is default constructed, so the mark shows what a member is before
        // anything has been stored in it.
        members.append(R::elementName() + (member.isOptional() ? QStringLiteral("?") : QString()));
        if constexpr (R::isContainer)
            describeTables<R>(tables);
    }
    // For a list this overload is the more specialised one and is chosen over the general
    // template. The list itself is empty, so the walk goes on through the element type, not
    // through elements.
    template <class R>
    void operator()(const QList<R>&) const
    {
        members.append(R::elementName() + QLatin1Char('*'));
        describeTables<R>(tables);
    }
};

template <class R>
void describeTables(QMap<QString, QString>& tables)
{
    // A container that occurs in several places, such as the address of seller and customer, is
    // described once. The key is the element name, so two containers sharing a name would share
    // one entry.
    if (tables.contains(R::elementName()))
        return;
    // The empty entry goes in before the walk so that a container which reaches itself finds it
    // and stops the recursion. The insert at the end replaces it with the finished list.
    tables.insert(R::elementName(), QString());
    QStringList members;
    R().forEachMember(MemberLister{tables, members});
    tables.insert(R::elementName(), members.join(QLatin1Char(' ')));
}

// The same description of the containers the structural schema declares.
QMap<QString, QString> schemaTables(const QByteArray& xsd)
{
    QMap<QString, QString> typeOfElement;
    QMap<QString, QStringList> membersOfType;
    // Name of the complexType read last; the elements that follow count as its members. This needs
    // named types that are not nested, and the root element declared before the first type, or it
    // would be taken for a member of the last one.
    QString type;
    QXmlStreamReader reader(xsd);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("complexType")) {
            type = a.value(QLatin1String("name")).toString();
        } else if (reader.name() == QLatin1String("element")) {
            const QString name = a.value(QLatin1String("name")).toString();
            // A name declared in several types keeps the type of its last declaration, so the
            // comparison relies on one name having one type throughout the schema.
            typeOfElement.insert(name, a.value(QLatin1String("type")).toString());
            // The upper bound is tested first, so a list that may also be empty is marked "*" and
            // not "?", as MemberLister does.
            if (a.value(QLatin1String("maxOccurs")) == QLatin1String("unbounded"))
                membersOfType[type].append(name + QLatin1Char('*'));
            else if (a.value(QLatin1String("minOccurs")) == QLatin1String("0"))
                membersOfType[type].append(name + QLatin1Char('?'));
            else if (!type.isEmpty())
                membersOfType[type].append(name);
        }
    }
    QMap<QString, QString> tables;
    // Elements of a simple type have no members on record and are dropped here, which leaves the
    // containers. The result is keyed by element name like the tables from describeTables().
    for (auto it = typeOfElement.cbegin(); it != typeOfElement.cend(); ++it) {
        if (membersOfType.contains(it.value()))
            tables.insert(it.key(), membersOfType.value(it.value()).join(QLatin1Char(' ')));
    }
    return tables;
}

} // namespace

// Qt Test finds the private slots by name and runs each test once per row of the slot with the
// same name plus "_data". A renamed test loses its rows unless both are renamed.
class AuditFileTest : public QObject
{
    Q_OBJECT

private slots:
    void enumerationCodes_data();
    void enumerationCodes();
    void roundedDecimals_data();
    void roundedDecimals();
    void elementContent_data();
    void elementContent();
    void memberTables_data();
    void memberTables();
    void goldenFile_data();
    void goldenFile();
    void everyRecordType_data();
    void everyRecordType();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

// The value is the position of the code, from 0. A text that is no code gives the first number
// after the last position: 6 for the six invoice types "1" to "6", 4, 2 and 3 for the others.
void AuditFileTest::enumerationCodes_data()
{
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("recognised");

    const QString szlatipus = QStringLiteral("Szlatipus");
    QTest::newRow("first invoice type") << szlatipus << "1" << 0 << true;
    QTest::newRow("last invoice type") << szlatipus << "6" << 5 << true;
    QTest::newRow("invoice type out of range") << szlatipus << "7" << 6 << false;
    QTest::newRow("empty text") << szlatipus << "" << 6 << false;
    // The text must match exactly: blanks are not trimmed, and further down a decimal comma is not
    // taken for a point.
    QTest::newRow("leading blank") << szlatipus << " 1" << 6 << false;
    QTest::newRow("difference rule") << "KulonbSzerSzab"
                                     << "4" << 3 << true;
    QTest::newRow("difference rule out of range") << "KulonbSzerSzab"
                                                  << "5" << 4 << false;
    QTest::newRow("advance") << "Eloleg"
                             << "2" << 1 << true;
    QTest::newRow("advance out of range") << "Eloleg"
                                          << "0" << 2 << false;
    QTest::newRow("percentage") << "Szazalekertek"
                                << "4.76" << 1 << true;
    QTest::newRow("last percentage") << "Szazalekertek"
                                     << "15.25" << 2 << true;
    QTest::newRow("percentage with decimal comma") << "Szazalekertek"
                                                   << "4,76" << 3 << false;
}

// Parsing a code text and writing the value back give the same text.
void AuditFileTest::enumerationCodes()
{
    QFETCH(QString, enumeration);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, recognised);

    // Starts as the opposite of what is expected, so fromString() has to set the flag both on
    // success and on failure. In the same way, -1 is a value no row expects.
    bool ok = !recognised;
    int parsed = -1;
    QString written;
    if (enumeration == QLatin1String("Szlatipus")) {
        const Szlatipus_Enum e = Szlatipus::fromString(text, &ok);
        parsed = e;
        // serialize() is called for recognised values only, because a value without code makes it
        // log a critical message.
        if (recognised)
            written = serialize(e);
    } else if (enumeration == QLatin1String("KulonbSzerSzab")) {
        const KulonbSzerSzab_Enum e = KulonbSzerSzab::fromString(text, &ok);
        parsed = e;
        if (recognised)
            written = serialize(e);
    } else if (enumeration == QLatin1String("Eloleg")) {
        const Eloleg_Enum e = Eloleg::fromString(text, &ok);
        parsed = e;
        if (recognised)
            written = serialize(e);
    } else {
        // This branch takes any name not handled above, so a further enumeration needs a branch of
        // its own or its rows would be parsed as Szazalekertek.
        const Szazalekertek_Enum e = Szazalekertek::fromString(text, &ok);
        parsed = e;
        if (recognised)
            written = serialize(e);
    }
    QCOMPARE(parsed, value);
    QCOMPARE(ok, recognised);
    if (recognised)
        QCOMPARE(written, text);
}

void AuditFileTest::roundedDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 0.0 << 2 << "0.00";
    QTest::newRow("one decimal") << 1234.5 << 2 << "1234.50";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The expected 1.01 means that rounding goes by the decimal digits a person would write;
    // 2.675 is the same case.
    QTest::newRow("half written as 1.005") << 1.005 << 2 << "1.01";
    QTest::newRow("half written as 2.675") << 2.675 << 2 << "2.68";
    QTest::newRow("negative half") << -2.675 << 2 << "-2.68";
    QTest::newRow("below half") << 1.0049 << 2 << "1.00";
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << 2 << "0.30";
    QTest::newRow("carry into a new digit") << 999.995 << 2 << "1000.00";
    // A result of zero carries no minus sign, whether it was rounded to zero or was -0.0 from the
    // start. The row for -0.005 shows that the sign returns as soon as a digit is left.
    QTest::newRow("negative rounding to zero") << -0.004 << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
    QTest::newRow("negative half cent") << -0.005 << 2 << "-0.01";
    // Numbers this small are commonly printed with an exponent, which must not reach the result.
    QTest::newRow("tiny") << 5e-7 << 2 << "0.00";
    // 1e20 does not fit into a 64-bit integer, so the digits cannot be obtained by scaling to
    // integer cents.
    QTest::newRow("large") << 1e20 << 2 << "100000000000000000000.00";
    // Without decimals there is no decimal point either, and the half still goes away from zero.
    QTest::newRow("whole units") << -0.5 << 0 << "-1";
    // decimalText() gives an empty text here, yet a decimal element holding the same value is
    // written as 0.00; elementContent() covers that side.
    QTest::newRow("not a number") << qQNaN() << 2 << "";
}

void AuditFileTest::roundedDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(TB::decimalText(value, decimals), expected);
}

void AuditFileTest::elementContent_data()
{
    // The column type must match exactly what a row streams in, so each lambda is wrapped in
    // WriteRecord explicitly. An empty log means that no message is announced to Qt Test.
    QTest::addColumn<WriteRecord>("write");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("log");

    QTest::newRow("optional member set to zero is written, unset ones are absent") << WriteRecord([](QXmlStreamWriter& w) {
        Vegosszeg totals;
        totals.setAfaTartalom(AfaTartalom(0));
        writeVegosszeg(totals, w);
    }) << "<vegosszeg>\n  <afa_tartalom>0.00</afa_tartalom>\n</vegosszeg>" << QString();

    QTest::newRow("a decimal that is no number is written as zero") << WriteRecord([](QXmlStreamWriter& w) {
        Vegosszeg totals;
        totals.setAfaTartalom(AfaTartalom(qQNaN()));
        writeVegosszeg(totals, w);
    }) << "<vegosszeg>\n  <afa_tartalom>0.00</afa_tartalom>\n</vegosszeg>"
                                                                    << QString();

    QTest::newRow("required members without value are written with their defaults")
        << WriteRecord([](QXmlStreamWriter& w) { writeGazolajBeszerz(GazolajBeszerz(), w); })
        << "<gazolaj_beszerz>\n  <km_ora_allas>0.00</km_ora_allas>\n</gazolaj_beszerz>" << QString();

    // February 30 makes an invalid QDate, just like the default QDate() above it. Unlike decimals,
    // which fall back to 0.00, texts and dates have no default to write.
    QTest::newRow("empty text and invalid date are absent even when required") << WriteRecord([](QXmlStreamWriter& w) {
        Fejlec header;
        header.setSzlasorszam(Szlasorszam(QString()));
        header.setSzlatipus(Szlatipus(Szlatipus_4));
        header.setSzladatum(Szladatum(QDate()));
        header.setTeljdatum(Teljdatum(QDate(2013, 2, 30)));
        writeFejlec(header, w);
    }) << "<fejlec>\n  <szlatipus>4</szlatipus>\n</fejlec>" << QString();

    // Control characters, a lone surrogate and U+FFFF become blanks, a character outside the
    // basic plane stays; a carriage return is a reference, so that a reader does not take it for
    // a line end.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // Traced through: \v and the null character give one blank each, then \x1f, U+FFFF and the
    // lone surrogate give the three blanks before "d". The line feed and the tab stay as they are.
    // The surrogate is lone because a plain letter follows it.
    QTest::newRow("text that XML cannot carry as it stands") << WriteRecord([smile](QXmlStreamWriter& w) {
        writeNev(Nev(QStringLiteral("a\vb") + QChar(0) + QStringLiteral("c\x1f") + QChar(0xFFFF) + QChar(0xD800) +
                     QStringLiteral("d\r\ne\t") + smile + QStringLiteral("\r")),
                 w);
    }) << QStringLiteral("<nev>a b c   d&#xD;\ne\t") + smile + QStringLiteral("&#xD;</nev>")
                                                             << QString();

    // The type is never set here, and such a member holds 6, the same number that fromString()
    // gives for an unknown text. The element stays in the file, but without content.
    QTest::newRow("enumeration without code is written empty and logged")
        << WriteRecord([](QXmlStreamWriter& w) {
               Fejlec header;
               header.setSzlasorszam(Szlasorszam(QStringLiteral("A/1")));
               header.setSzladatum(Szladatum(QDate(2013, 7, 1)));
               header.setTeljdatum(Teljdatum(QDate(2013, 7, 1)));
               writeFejlec(header, w);
           })
        << "<fejlec>\n  <szlasorszam>A/1</szlasorszam>\n  <szlatipus></szlatipus>\n"
           "  <szladatum>2013-07-01</szladatum>\n  <teljdatum>2013-07-01</teljdatum>\n</fejlec>"
        << "Unable to serialize a(n) Szlatipus_Enum enum because it has invalid value 6";

    // Only the decimal is set. The 0 in reszenkent_forg_hoz is the default of a required member,
    // whereas vevo_nyilatkozat is optional and does not appear.
    QTest::newRow("optional container never stored is absent")
        << WriteRecord([](QXmlStreamWriter& w) {
               CsomszerForgHoz sale;
               sale.setTermekDij(TermekDij(-5));
               writeCsomszerForgHoz(sale, w);
           })
        << "<csomszer_forg_hoz>\n  <termek_dij>-5.00</termek_dij>\n"
           "  <reszenkent_forg_hoz>0</reszenkent_forg_hoz>\n</csomszer_forg_hoz>"
        << QString();

    QTest::newRow("optional container stored fresh is written")
        << WriteRecord([](QXmlStreamWriter& w) {
               CsomszerForgHoz sale;
               sale.setVevoNyilatkozat(VevoNyilatkozat());
               writeCsomszerForgHoz(sale, w);
           })
        << "<csomszer_forg_hoz>\n  <termek_dij>0.00</termek_dij>\n"
           "  <reszenkent_forg_hoz>0</reszenkent_forg_hoz>\n  <vevo_nyilatkozat>\n"
           "    <vevo_nem_fizet>0</vevo_nem_fizet>\n  </vevo_nyilatkozat>\n</csomszer_forg_hoz>"
        << QString();

    // The rows are stored as 27 and then 5 and must come out in that order, unsorted. The gross of
    // 1.005 is written as 1.01, so the writer rounds like decimalText().
    QTest::newRow("list elements come first, in list order")
        << WriteRecord([](QXmlStreamWriter& w) {
               Osszesites summary;
               for (double rate : {27.0, 5.0}) {
                   Afarovat row;
                   row.setAdokulcs(Adokulcs(rate));
                   summary.addAfarovat(row);
               }
               Vegosszeg totals;
               totals.setBruttoarossz(Bruttoarossz(1.005));
               summary.setVegosszeg(totals);
               writeOsszesites(summary, w);
           })
        << "<osszesites>\n"
           "  <afarovat>\n    <nettoar>0.00</nettoar>\n    <adokulcs>27.00</adokulcs>\n"
           "    <adoertek>0.00</adoertek>\n    <bruttoar>0.00</bruttoar>\n  </afarovat>\n"
           "  <afarovat>\n    <nettoar>0.00</nettoar>\n    <adokulcs>5.00</adokulcs>\n"
           "    <adoertek>0.00</adoertek>\n    <bruttoar>0.00</bruttoar>\n  </afarovat>\n"
           "  <vegosszeg>\n    <bruttoarossz>1.01</bruttoarossz>\n  </vegosszeg>\n"
           "</osszesites>"
        << QString();
}

// How each kind of member is written or left out, on single records.
void AuditFileTest::elementContent()
{
    QFETCH(WriteRecord, write);
    QFETCH(QString, expected);
    QFETCH(QString, log);

    // The message has to be announced before the record is written. Qt Test fails the row if it
    // never arrives, so this also proves that it was logged.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(log));
    QCOMPARE(fragment(write), expected);
}

void AuditFileTest::memberTables_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("expected");

    QMap<QString, QString> tables;
    describeTables<Szamlak>(tables);
    const QMap<QString, QString> structure = schemaTables(readFile(structurePath()));
    // The fixed count guards the rows themselves: if the walk stopped early, fewer rows would be
    // made and the missing containers would go unnoticed. It has to be adapted when a container is
    // added.
    QCOMPARE(tables.size(), 29);
    // A container the schema does not know gets an empty expected text, so its row fails. Rows
    // come from the tables only, so one known to the schema alone gets no row.
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.value() << structure.value(it.key());
}

// Every container's members, their order, optional marks and lists agree with the structural
// schema, including containers that the export never stores.
void AuditFileTest::memberTables()
{
    QFETCH(QString, declared);
    QFETCH(QString, expected);
    QCOMPARE(declared, expected);
}

void AuditFileTest::goldenFile_data()
{
    QTest::addColumn<Szamlak>("tree");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<bool>("valid");

    QTest::newRow("one invoice") << oneInvoice() << "one_invoice.xml" << true;
    // The period and numbers are required: a file without them does not pass the check.
    QTest::newRow("no invoices") << noInvoices() << "no_invoices.xml" << false;
}

// The whole file byte for byte, written over an existing file.
void AuditFileTest::goldenFile()
{
    if (!haveXmllint())
        QSKIP("xmllint is not installed");
    QFETCH(Szamlak, tree);
    QFETCH(QString, golden);
    QFETCH(bool, valid);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xml"));
    // The old content must vanish completely, since the comparison below covers the whole file.
    writeFile(path, QByteArrayLiteral("previous export, longer than nothing"));
    // Starts with a text so that the empty error checked below proves that a successful save
    // clears it.
    QString error = QStringLiteral("not cleared");
    QVERIFY(saveToFile(tree, path, error));
    QVERIFY(error.isEmpty());

    const QByteArray written = readFile(path);
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(readFile(dataPath(golden))));
    // In the row that is not valid, saving still succeeds and only the check fails: saveToFile()
    // does not refuse a tree with gaps.
    const auto [isValid, messages] = validate(path);
    QVERIFY2(isValid == valid, qPrintable(messages));
    // What the file lacks is found in the tree before it is written; an empty optional district
    // stored through its setter is no gap.
    QCOMPARE(missingValues(tree),
             valid ? QStringList() : QStringList({"kezdo_ido", "zaro_ido", "kezdo_szla_szam", "zaro_szla_szam"}));
}

void AuditFileTest::everyRecordType_data()
{
    QTest::addColumn<bool>("optionalValues");
    QTest::addColumn<bool>("optionalContainers");
    QTest::addColumn<int>("listLength");

    QTest::newRow("every member, lists of two") << true << true << 2;
    // Separates the two flags: each optional container is present but holds only its required
    // values, which shows that no optional value is written unasked.
    QTest::newRow("required values in every container") << false << true << 1;
    QTest::newRow("required members, empty lists") << false << false << 0;
}

// Trees built through the member tables pass the structural check. With every member given,
// every element the check declares occurs in the file; with fewer, nothing else is written:
// the file also passes the check without the optional elements that were not given.
void AuditFileTest::everyRecordType()
{
    if (!haveXmllint())
        QSKIP("xmllint is not installed");
    QFETCH(bool, optionalValues);
    QFETCH(bool, optionalContainers);
    QFETCH(int, listLength);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xml"));
    QString error;
    const Szamlak tree = filledTree(optionalValues, optionalContainers, listLength);
    QVERIFY2(saveToFile(tree, path, error), qPrintable(error));
    const auto [valid, messages] = validate(path);
    QVERIFY2(valid, qPrintable(messages));
    // Filler gives a value to each required member it reaches, so nothing may be reported,
    // whatever the flags are.
    QCOMPARE(missingValues(tree), QStringList());

    const QByteArray structure = readFile(structurePath());
    const QSet<QString> declared = elementNames(structure, true);
    // The count makes sure that the schema was really read: two empty sets would compare as equal
    // below.
    QCOMPARE(declared.size(), 147);
    if (optionalValues && optionalContainers && listLength > 0) {
        QCOMPARE(elementNames(readFile(path), false), declared);
        return;
    }
    // Element types of containers end in "Type"; lists have no upper bound and stay.
    QByteArray narrowed;
    // The schema is narrowed as text, line by line. This relies on one declaration per line, with
    // minOccurs="0" as the last attribute before the closing "/>".
    for (const QByteArray& line : structure.split('\n')) {
        const bool optional = line.contains("minOccurs=\"0\"/>");
        const bool container = line.contains("Type\"");
        // A line is dropped if it is optional and its kind was not given. For the row with flags
        // false and true, an optional value goes while an optional container stays. An element
        // that was written without being asked for is then undeclared, and the strict check fails.
        if (!optional || (container ? optionalContainers : optionalValues))
            narrowed += line + '\n';
    }
    const QString schema = dir.filePath(QStringLiteral("narrowed.xsd"));
    writeFile(schema, narrowed);
    const auto [strict, strictMessages] = validate(path, schema);
    QVERIFY2(strict, qPrintable(strictMessages));
}

void AuditFileTest::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("sizeLimit");

    QTest::newRow("folder does not exist") << "missing/export.xml" << false;
    QTest::newRow("name of a folder") << "folder" << false;
    QTest::newRow("disk full while writing") << "export.xml" << true;
}

void AuditFileTest::failedWriteKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(bool, sizeLimit);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(target);
    const QByteArray previous = QByteArrayLiteral("<szamlak>previous export</szamlak>\n");
    // Only this row has an earlier export at the path. The other two fail because the parent
    // folder is missing or the path is itself a folder.
    if (sizeLimit)
        writeFile(path, previous);
    // Listed before saving and again afterwards, so a partial or temporary file left in the folder
    // would show up as a difference.
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // A file size limit makes the write fail the way a full disk does, also for root.
    rlimit oldLimit{};
    auto oldHandler = SIG_DFL;
    if (sizeLimit) {
        QVERIFY(getrlimit(RLIMIT_FSIZE, &oldLimit) == 0);
        rlimit limit = oldLimit;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without special rights.
        limit.rlim_cur = 4096;
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write call returns an error instead, so this must come before the
        // limit is set.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Unable to (open|write)")));
    QString error;
    // Three elements in each list make the file larger than the 4096 bytes allowed; a tree that
    // fits would be saved and the test would fail.
    const bool saved = saveToFile(filledTree(true, true, 3), path, error);
    if (sizeLimit) {
        // The limit applies to the whole process and a failed QVERIFY returns at once, so limit
        // and handler are restored before the results are checked.
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }

    QVERIFY(!saved);
    QCOMPARE(error, QStringLiteral("Unable to write %1").arg(QDir::toNativeSeparators(path)));
    if (sizeLimit)
        QCOMPARE(readFile(path), previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
}

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included here, after
// the class definition.
TB_REGISTER_TEST(AuditFileTest)
#include "tst_AuditFile.moc"
