/*
 * Pins down how names in capitals are turned into normal spelling, from a single first letter up
 * to whole company names. Each of the three table-driven tests passes the text of a row to one
 * function of NAVCOMMON and compares the result exactly, blanks and points included. The company
 * name rows combine the steps of the others: words are capitalized, some small words are lowered
 * and long legal forms are shortened. The last test calls the shortening step by itself.
 */
#include "XmlTestMain.h"
#include "nav/common/NameCapitalization.h"

#include <QTest>

class TstNameCapitalization : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix where the search for a letter stops. Leading signs are passed over, and so is a
    // digit behind them: "(1st" becomes "(1St". A text that begins with a digit stays as it is, as
    // "1st" shows. Letters after the capitalized one are not lowered, so "mINTA" gives "MINTA".
    void capitalizeFirstLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("bracket") << "(minta)"
                                 << "(Minta)";
        QTest::newRow("hyphen") << "-a"
                                << "-A";
        QTest::newRow("digit after bracket") << "(1st"
                                             << "(1St";
        QTest::newRow("accented") << QString::fromUtf8("érd") << QString::fromUtf8("Érd");
        QTest::newRow("digits only") << "123"
                                     << "123";
        QTest::newRow("starts with digit") << "1st"
                                           << "1st";
        QTest::newRow("no letter") << "--"
                                   << "--";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("rest unchanged") << "mINTA"
                                        << "MINTA";
    }
    void capitalizeFirstLetter()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(NAVCOMMON::capitalizeFirstLetter(text), result);
    }

    // Here the rest of a word is lowered, unlike in capitalizeFirstLetter(). Words are split at
    // blanks, and runs of blanks shrink to one or vanish at the ends. A tab does not split, so
    // "A\tB" is one word and its B is lowered.
    void capitalizeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("blanks collapsed") << "  KISS   PÉTER  " << QString::fromUtf8("Kiss Péter");
        QTest::newRow("digit word") << "2. EMELET"
                                    << "2. Emelet";
        QTest::newRow("digit then letters") << "1ST"
                                            << "1st";
        QTest::newRow("tab is no separator") << "A\tB"
                                             << "A\tb";
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void capitalizeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(NAVCOMMON::capitalizeWords(text), result);
    }

    void normalizeCompanyName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("limited partnership")
            << QString::fromUtf8("KOVÁCS ÉS TÁRSA BETÉTI TÁRSASÁG") << QString::fromUtf8("Kovács és Társa Bt.");
        QTest::newRow("listed word at the start")
            << QString::fromUtf8("A MINTA RÉSZVÉNYTÁRSASÁG") << QString::fromUtf8("a Minta Rt.");
        QTest::newRow("limited liability") << QString::fromUtf8("MINTA KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG")
                                           << QString::fromUtf8("Minta Kft.");
        // The longer form has to be recognized before the plain RÉSZVÉNYTÁRSASÁG inside it.
        // Otherwise the result would be "Nyilvánosan Működő Rt.", the pattern that the next row
        // expects for the private company, which has no short form of its own here.
        QTest::newRow("public company first")
            << QString::fromUtf8("PÉLDA NYILVÁNOSAN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG") << QString::fromUtf8("Példa Nyrt.");
        QTest::newRow("private company") << QString::fromUtf8("PÉLDA ZÁRTKÖRŰEN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG")
                                         << QString::fromUtf8("Példa Zártkörűen Működő Rt.");
        // "és" is left small when it comes from capitals, as in the first row, but in a name
        // already in mixed case it is capitalized like another word.
        QTest::newRow("mixed case kept as words") << QString::fromUtf8("Kovács és Társa") << QString::fromUtf8("Kovács És Társa");
        QTest::newRow("short form gets no point") << "MINTA KFT"
                                                  << "Minta Kft";
        QTest::newRow("whole words only") << QString::fromUtf8("RÉSZVÉNYTÁRSASÁGI TANÁCSADÓ BT")
                                          << QString::fromUtf8("Részvénytársasági Tanácsadó Bt");
        QTest::newRow("not inside a word") << QString::fromUtf8("NAGYRÉSZVÉNYTÁRSASÁG")
                                           << QString::fromUtf8("Nagyrészvénytársaság");
        // A comma ends a word just as a blank does, so the form is still found, and the comma
        // stays behind the point of "Bt.".
        QTest::newRow("before punctuation") << QString::fromUtf8("MINTA BETÉTI TÁRSASÁG, SZEGED")
                                            << QString::fromUtf8("Minta Bt., Szeged");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks only") << "  "
                                     << "";
    }
    void normalizeCompanyName()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(NAVCOMMON::normalizeCompanyName(text), result);
    }

    void abbreviateIsCaseSensitive()
    {
        // The form must be spelled with a capital first letter, as capitalizeWords() leaves it, so
        // the small spelling passes through unchanged. The second check shows that a repeated form
        // is replaced at both places.
        QCOMPARE(NAVCOMMON::abbreviateCompanyForms(QString::fromUtf8("Minta részvénytársaság")),
                 QString::fromUtf8("Minta részvénytársaság"));
        QCOMPARE(NAVCOMMON::abbreviateCompanyForms(QString::fromUtf8("Betéti Társaság Betéti Társaság")),
                 QStringLiteral("Bt. Bt."));
    }
};

TB_XML_TEST(TstNameCapitalization)
#include "tst_namecapitalization.moc"
