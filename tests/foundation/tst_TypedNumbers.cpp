#include "TestRegistry.h"

#include "NumberTyping.h"
#include "TB/foundation/TypedNumber.h"
#include "TB/foundation/gui/NumberFields.h"

#include <QLineEdit>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

using TB::NumberRule;
using TB::TypedNumber;
namespace Rules = TB::NumberRules;

namespace {
NumberRule ruleNamed(const QString& kind)
{
    if (kind == QLatin1String("price"))
        return Rules::lineUnitPrice().named(QStringLiteral("Price"));
    if (kind == QLatin1String("item price"))
        return Rules::itemPrice().named(QStringLiteral("Price"));
    if (kind == QLatin1String("discount"))
        return Rules::discount().named(QStringLiteral("Discount"));
    if (kind == QLatin1String("rate"))
        return Rules::exchangeRateAmount().named(QStringLiteral("Rate"));
    return Rules::whole(1, 365).named(QStringLiteral("Days"));
}

const QString invoiceData = QStringLiteral(" The tax authority's invoice data takes no more.");

// Sentences group digits as the Hungarian locale does, with no-break spaces.
QString grouped(QString text)
{
    return text.replace(QStringLiteral("999 999"), QStringLiteral("999\u00A0999"))
        .replace(QStringLiteral("999 999"), QStringLiteral("999\u00A0999"));
}
} // namespace

// Reading what is typed into a number field: a decimal comma or point, the decimals, digits and
// range a field keeps, a sentence for everything else; never a cut or a zero.
class TypedNumbersTest : public QObject
{
    Q_OBJECT

    // The sentences are checked as written: a catalogue that start-up tests of this executable
    // left installed is set aside meanwhile.
    QList<QTranslator*> setAside;

private slots:
    void initTestCase()
    {
        setAside = QCoreApplication::instance()->findChildren<QTranslator*>();
        for (QTranslator* translator : std::as_const(setAside))
            QCoreApplication::removeTranslator(translator);
    }
    void cleanupTestCase()
    {
        for (QTranslator* translator : std::as_const(setAside))
            QCoreApplication::installTranslator(translator);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        const int number = TypedNumber::Number, incomplete = TypedNumber::Incomplete, refused = TypedNumber::Refused;
        QTest::newRow("comma") << "price"
                               << "0,123456789" << true << number << 0.123456789 << "";
        QTest::newRow("point") << "price"
                               << "1.5" << true << number << 1.5 << "";
        QTest::newRow("ten decimals") << "price"
                                      << "0,1234567891" << true << number << 0.1234567891 << "";
        QTest::newRow("eleven decimals") << "price"
                                         << "0,12345678912" << false << refused << 0.0
                                         << "Price: at most 10 decimals can be typed." + invoiceData;
        QTest::newRow("garbage") << "price"
                                 << "abc-5e3" << false << refused << 0.0
                                 << "Price: only digits, a minus sign in front and one decimal comma or point can be typed.";
        QTest::newRow("exponent") << "price"
                                  << "5e3" << false << refused << 0.0
                                  << "Price: only digits, a minus sign in front and one decimal comma or point can be typed.";
        QTest::newRow("two separators") << "price"
                                        << "1.234,5" << false << refused << 0.0
                                        << "Price: only digits, a minus sign in front and one decimal comma or point can be "
                                           "typed.";
        QTest::newRow("too large") << "price"
                                   << "1000000000000000" << false << refused << 0.0
                                   << grouped("Price: a number from -999 999 999 999,99 to 999 999 999 999,99 can be "
                                              "typed.") +
                                          invoiceData;
        QTest::newRow("largest") << "price"
                                 << "-999999999999,99" << true << number << -999999999999.99 << "";
        QTest::newRow("more digits than a double holds")
            << "price"
            << "123456,1234567891" << false << refused << 0.0
            << "Price: at most 15 digits can be typed: the database stores the number in double precision, which holds no "
               "more exactly.";
        QTest::newRow("fifteen digits") << "price"
                                        << "12345,1234567891" << true << number << 12345.1234567891 << "";
        QTest::newRow("pasted with groups") << "price"
                                            << " 1 234 567,5 " << true << number << 1234567.5 << "";
        QTest::newRow("group after the comma") << "price"
                                               << "1,5 5" << false << refused << 0.0
                                               << "Price: only digits, a minus sign in front and one decimal comma or point "
                                                  "can be typed.";
        QTest::newRow("0 while typing") << "price"
                                        << "0" << false << incomplete << 0.0 << "";
        QTest::newRow("0 finished") << "price"
                                    << "0,00" << true << incomplete << 0.0 << "Price: 0 cannot be taken.";
        QTest::newRow("minus while typing") << "price"
                                            << "-" << false << incomplete << 0.0 << "";
        QTest::newRow("minus finished") << "price"
                                        << "-" << true << incomplete << 0.0 << "Price: \"-\" is not a number.";
        QTest::newRow("empty finished") << "price"
                                        << "" << true << incomplete << 0.0 << "Price: type a number.";
        QTest::newRow("item price negative") << "item price"
                                             << "-1" << false << refused << 0.0 << "Price: negative numbers cannot be typed.";
        QTest::newRow("item price 0 taken") << "item price"
                                            << "0" << true << number << 0.0 << "";
        QTest::newRow("discount 12.5") << "discount"
                                       << "12.5" << true << number << 12.5 << "";
        QTest::newRow("discount 100") << "discount"
                                      << "100" << false << refused << 0.0
                                      << "Discount: at most 99,99 can be typed. The tax authority's invoice data takes a "
                                         "discount below 100 % with at most two decimals.";
        QTest::newRow("discount three decimals") << "discount"
                                                 << "1,125" << false << refused << 0.0
                                                 << "Discount: at most 2 decimals can be typed. The tax authority's invoice "
                                                    "data takes a discount below 100 % with at most two decimals.";
        QTest::newRow("rate six decimals") << "rate"
                                           << "390,123456" << true << number << 390.123456 << "";
        QTest::newRow("rate 0 finished") << "rate"
                                         << "0" << true << incomplete << 0.0 << "Rate: at least 0,000001 must be typed.";
        QTest::newRow("days whole") << "days"
                                    << "30" << true << number << 30.0 << "";
        QTest::newRow("days with a point") << "days"
                                           << "1.5" << false << refused << 0.0 << "Days: only whole numbers can be typed.";
        QTest::newRow("days too many") << "days"
                                       << "400" << false << refused << 0.0 << "Days: at most 365 can be typed.";
        QTest::newRow("days below the least") << "days"
                                              << "0" << true << incomplete << 0.0 << "Days: at least 1 must be typed.";
    }
    void reading()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(bool, finished);
        const TypedNumber typed = TB::readTypedNumber(text, ruleNamed(rule), finished);
        QFETCH(int, state);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        QCOMPARE(int(typed.state), state);
        if (typed.isNumber())
            QCOMPARE(typed.value, value);
        QCOMPARE(typed.refusal, refusal);
    }

    // What a field shows for typing: the decimals the number carries, never rounded.
    void shownText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("least");
        QTest::addColumn<QString>("shown");
        QTest::newRow("carried") << 0.123456789 << 2 << "0,123456789";
        QTest::newRow("padded") << 2.5 << 2 << "2,50";
        QTest::newRow("whole") << 365.0 << 0 << "365";
        QTest::newRow("large") << 999999999999.99 << 2 << "999999999999,99";
        QTest::newRow("negative zero") << -0.0 << 2 << "0,00";
    }
    void shownText()
    {
        QFETCH(double, value);
        QFETCH(int, least);
        QFETCH(QString, shown);
        QCOMPARE(TB::typedNumberText(value, least), shown);
    }

    // Typed key by key into each kind of field: a key that cannot be taken is not, and the field
    // says why, under itself.
    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        const QString onlyDigits =
            QStringLiteral("Price: only digits, a minus sign in front and one decimal comma or point can be "
                           "typed.");
        QTest::newRow("line edit, point") << "line"
                                          << "1.5" << false << "1.5"
                                          << "";
        QTest::newRow("line edit, eleventh decimal") << "line"
                                                     << "0,12345678912" << false << "0,1234567891"
                                                     << "Price: at most 10 decimals can be typed." + invoiceData;
        QTest::newRow("line edit, garbage") << "line"
                                            << "abc" << false << "7,5" << onlyDigits;
        QTest::newRow("line edit, too large pasted") << "line"
                                                     << "1000000000000000" << true << "7,5"
                                                     << grouped("Price: a number from -999 999 999 999,99 to 999 999 "
                                                                "999 999,99 can be typed.") +
                                                            invoiceData;
        QTest::newRow("spin box, comma") << "spin"
                                         << "12,25" << false << "12,25 EUR"
                                         << "";
        QTest::newRow("spin box, point") << "spin"
                                         << "0.123456789" << false << "0.123456789 EUR"
                                         << "";
        QTest::newRow("spin box, garbage") << "spin"
                                           << "x" << false << "7,50 EUR" << onlyDigits;
        QTest::newRow("whole box, point") << "whole"
                                          << "1.5" << false << "15"
                                          << "Days: only whole numbers can be typed.";
        QTest::newRow("whole box, too large") << "whole"
                                              << "400" << false << "40"
                                              << "Days: at most 365 can be typed.";
        QTest::newRow("whole box, negative") << "whole"
                                             << "-3" << false << "3"
                                             << "Days: negative numbers cannot be typed.";
    }
    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QWidget window;
        QLineEdit edit(&window);
        TB::NumberSpinBox spin(&window);
        TB::WholeSpinBox whole(&window);
        TB::setNumberRule(&edit, ruleNamed(QStringLiteral("price")));
        edit.setText(QStringLiteral("7,5"));
        spin.setRule(ruleNamed(QStringLiteral("price")));
        spin.setSuffix(QStringLiteral(" EUR"));
        spin.showNumber(7.5);
        whole.setRange(0, 365);
        whole.setField(QStringLiteral("Days"));
        whole.setValue(7);
        window.show();
        QWidget* typedInto = field == QLatin1String("line")   ? static_cast<QWidget*>(&edit)
                             : field == QLatin1String("spin") ? static_cast<QWidget*>(&spin)
                                                              : static_cast<QWidget*>(&whole);
        const TypedInto typed = typeInto(typedInto, keys, paste);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QCOMPARE(typed.shown, shown);
        QCOMPARE(typed.refusals.isEmpty() ? QString() : typed.refusals.last(), refusal);
        // Said where the user looks, until it has been read.
        QCOMPARE(TB::shownRefusal(), refusal);
    }

    // The bubble stays while the user types on, however fast the next key comes (1.5 typed into
    // days shows 15 and says why), and goes when the focus leaves the field.
    void bubbleStaysWhileTyping()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* days = new TB::WholeSpinBox(&window);
        auto* next = new QLineEdit(&window);
        layout->addWidget(days);
        layout->addWidget(next);
        days->setRange(0, 365);
        days->setField(QStringLiteral("Days"));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        days->setFocus();
        const TypedInto typed = typeInto(days, QStringLiteral("1.5"));
        QCOMPARE(typed.shown, QStringLiteral("15"));
        QCOMPARE(TB::shownRefusal(), QStringLiteral("Days: only whole numbers can be typed."));
        next->setFocus();
        QCOMPARE(TB::shownRefusal(), QString());
    }

    // A spin box shows a stored number as it was given and gives it back exactly while the user
    // leaves it, also one of more decimals than can be typed.
    void untouchedNumberKept()
    {
        TB::NumberSpinBox box;
        box.setRule(ruleNamed(QStringLiteral("discount")));
        box.showNumber(12.345);
        QVERIFY(!box.isTouched());
        QCOMPARE(box.number(), 12.345);
        QVERIFY(box.typed().isNumber());
        QCOMPARE(box.typed().value, 12.345);
        typeInto(&box, QStringLiteral("7,5"));
        QVERIFY(box.isTouched());
        QCOMPARE(box.typed().value, 7.5);
        QCOMPARE(box.number(), 7.5);
    }
};

TB_REGISTER_TEST(TypedNumbersTest)
#include "tst_TypedNumbers.moc"
