#include "TestRegistry.h"

#include "NumberTyping.h"
#include "TB/numbers/TypedNumber.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QGridLayout>
#include <QLabel>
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
    if (kind == QLatin1String("total"))
        return Rules::lineTotal().named(QStringLiteral("Total"));
    if (kind == QLatin1String("signed"))
        return Rules::whole(-1000, 1000).named(QStringLiteral("Count"));
    return Rules::whole(1, 365).named(QStringLiteral("Days"));
}

const QString invoiceData = QStringLiteral(" The tax authority's invoice data takes no more.");

// The line that says a field's refusal: under the field in its layout, or over the window.
QLabel* sentenceLine(QWidget* field)
{
    for (QLabel* line : field->window()->findChildren<QLabel*>(QStringLiteral("tbRefusalLine")))
        if (line->property("tbRefusalOf").value<QWidget*>() == field)
            return line;
    return nullptr;
}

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
        const QString byThree = QStringLiteral("Price: digits can only be grouped by three, as in 1 234 567,5.");
        QTest::newRow("groups of three") << "price"
                                         << "-1 234 567,5" << true << number << -1234567.5 << "";
        QTest::newRow("group of one") << "price"
                                      << "1 5" << true << refused << 0.0 << byThree;
        QTest::newRow("group of one while typing") << "price"
                                                   << "1 5" << false << incomplete << 0.0 << "";
        QTest::newRow("group of two before the comma") << "price"
                                                       << "12 34,5" << false << refused << 0.0 << byThree;
        QTest::newRow("group of four") << "price"
                                       << "1 2345" << false << refused << 0.0 << byThree;
        QTest::newRow("first group of four") << "price"
                                             << "1234 567" << false << refused << 0.0 << byThree;
        QTest::newRow("exponent of a large number") << "price"
                                                    << "1e308" << false << refused << 0.0
                                                    << "Price: only digits, a minus sign in front and one decimal comma or "
                                                       "point can be typed.";
        QTest::newRow("twenty nines") << "price"
                                      << "99999999999999999999" << false << refused << 0.0
                                      << grouped("Price: a number from -999 999 999 999,99 to 999 999 999 999,99 can be "
                                                 "typed.") +
                                             invoiceData;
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
        // A whole number speaks of no decimal comma.
        QTest::newRow("days garbage") << "days"
                                      << "abc" << false << refused << 0.0 << "Days: only digits can be typed.";
        QTest::newRow("days exponent") << "days"
                                       << "1e5" << false << refused << 0.0 << "Days: only digits can be typed.";
        QTest::newRow("whole of both signs, garbage")
            << "signed"
            << "12a3" << false << refused << 0.0 << "Count: only digits and a minus sign in front can be typed.";
        QTest::newRow("whole of both signs, negative") << "signed"
                                                       << "-12" << true << number << -12.0 << "";
        // A whole number's example of grouping has no decimal comma either.
        QTest::newRow("whole, group of two")
            << "signed"
            << "-12 34" << true << refused << 0.0 << "Count: digits can only be grouped by three, as in 1 234 567.";
        QTest::newRow("whole, groups of three") << "signed"
                                                << "-1 000" << true << number << -1000.0 << "";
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

    // What a field opens for typing: the decimals the number carries, a text the same field
    // takes: a computed number that carries more than the field keeps is rounded as every figure
    // is written.
    void shownText_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("carried") << "price" << 0.123456789 << "0,123456789";
        QTest::newRow("padded") << "price" << 2.5 << "2,50";
        QTest::newRow("whole") << "days" << 365.0 << "365";
        QTest::newRow("large") << "price" << 999999999999.99 << "999999999999,99";
        QTest::newRow("negative zero") << "item price" << -0.0 << "0,00";
        QTest::newRow("computed price") << "price" << 3.131 * 3 << "9,393";
        QTest::newRow("beyond a double's digits") << "price" << 1e9 / 3 << "333333333,333333";
        QTest::newRow("more decimals than the field takes") << "price" << 4545.454545454545 << "4545,4545454545";
        QTest::newRow("a half of the last decimal") << "price" << 0.00000000005 << "0,0000000001";
        QTest::newRow("a total of cents") << "total" << 9.392999999999999 << "9,39";
    }
    void shownText()
    {
        QFETCH(QString, rule);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const NumberRule numberRule = ruleNamed(rule);
        const QString text = TB::typedNumberText(value, numberRule);
        QCOMPARE(text, shown);
        QVERIFY2(TB::readTypedNumber(text, numberRule, true).isNumber(), qPrintable(text));
    }

    // Typed key by key into each kind of field, then the field left: every key stays where it was
    // typed, and a text that is no number of the field is marked with the sentence beside it,
    // for as long as it stands.
    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("value");
        const QString onlyDigits =
            QStringLiteral("Price: only digits, a minus sign in front and one decimal comma or point can be "
                           "typed.");
        const QString byThree = QStringLiteral("Price: digits can only be grouped by three, as in 1 234 567,5.");
        QTest::newRow("line edit, point") << "line"
                                          << "1.5" << false << "1.5"
                                          << "" << 1.5;
        QTest::newRow("line edit, eleventh decimal") << "line"
                                                     << "0,12345678912" << false << "0,12345678912"
                                                     << "Price: at most 10 decimals can be typed." + invoiceData << 7.5;
        QTest::newRow("line edit, garbage") << "line"
                                            << "abc" << false << "abc" << onlyDigits << 7.5;
        QTest::newRow("line edit, exponent") << "line"
                                             << "1e5" << false << "1e5" << onlyDigits << 7.5;
        QTest::newRow("line edit, letter inside") << "line"
                                                  << "12a3" << false << "12a3" << onlyDigits << 7.5;
        QTest::newRow("line edit, group of one") << "line"
                                                 << "1 5" << false << "1 5" << byThree << 7.5;
        QTest::newRow("line edit, groups of three") << "line"
                                                    << "1 234,5" << false << "1 234,5"
                                                    << "" << 1234.5;
        QTest::newRow("line edit, too large pasted") << "line"
                                                     << "1000000000000000" << true << "1000000000000000"
                                                     << grouped("Price: a number from -999 999 999 999,99 to 999 999 "
                                                                "999 999,99 can be typed.") +
                                                            invoiceData
                                                     << 7.5;
        QTest::newRow("spin box, comma") << "spin"
                                         << "12,25" << false << "12,25 EUR"
                                         << "" << 12.25;
        QTest::newRow("spin box, point") << "spin"
                                         << "0.123456789" << false << "0,123456789 EUR"
                                         << "" << 0.123456789;
        QTest::newRow("spin box, garbage") << "spin"
                                           << "x" << false << "x EUR" << onlyDigits << 7.5;
        QTest::newRow("spin box, exponent") << "spin"
                                            << "1e5" << false << "1e5 EUR" << onlyDigits << 7.5;
        QTest::newRow("spin box, two separators") << "spin"
                                                  << "1.234,5" << false << "1.234,5 EUR" << onlyDigits << 7.5;
        QTest::newRow("spin box, group of two") << "spin"
                                                << "12 34,5" << false << "12 34,5 EUR" << byThree << 7.5;
        QTest::newRow("spin box, eleventh decimal") << "spin"
                                                    << "1,12345678912" << false << "1,12345678912 EUR"
                                                    << "Price: at most 10 decimals can be typed." + invoiceData << 7.5;
        QTest::newRow("spin box, twenty nines") << "spin"
                                                << "99999999999999999999" << false << "99999999999999999999 EUR"
                                                << grouped("Price: a number from -999 999 999 999,99 to 999 999 999 "
                                                           "999,99 can be typed.") +
                                                       invoiceData
                                                << 7.5;
        QTest::newRow("spin box, comma alone") << "spin"
                                               << "," << false << ", EUR"
                                               << "Price: \",\" is not a number." << 7.5;
        QTest::newRow("spin box, emptied") << "spin"
                                           << "" << true << " EUR"
                                           << "Price: type a number." << 7.5;
        QTest::newRow("whole box, comma") << "whole"
                                          << "1,5" << false << "1,5"
                                          << "Days: only whole numbers can be typed." << 7.0;
        QTest::newRow("whole box, point") << "whole"
                                          << "1.5" << false << "1.5"
                                          << "Days: only whole numbers can be typed." << 7.0;
        QTest::newRow("whole box, too large") << "whole"
                                              << "400" << false << "400"
                                              << "Days: at most 365 can be typed." << 7.0;
        QTest::newRow("whole box, negative") << "whole"
                                             << "-3" << false << "-3"
                                             << "Days: negative numbers cannot be typed." << 7.0;
        QTest::newRow("whole box, garbage") << "whole"
                                            << "abc" << false << "abc"
                                            << "Days: only digits can be typed." << 7.0;
        QTest::newRow("whole box, below the least") << "whole"
                                                    << "0" << false << "0"
                                                    << "Days: at least 1 must be typed." << 7.0;
        QTest::newRow("whole box, taken") << "whole"
                                          << "30" << false << "30"
                                          << "" << 30.0;
    }
    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        auto* spin = new TB::NumberSpinBox(&window);
        auto* whole = new TB::WholeSpinBox(&window);
        for (QWidget* child : std::initializer_list<QWidget*>{edit, spin, whole})
            layout->addWidget(child);
        TB::setNumberRule(edit, ruleNamed(QStringLiteral("price")));
        edit->setText(QStringLiteral("7,5"));
        spin->setRule(ruleNamed(QStringLiteral("price")));
        spin->setSuffix(QStringLiteral(" EUR"));
        spin->showNumber(7.5);
        whole->setRange(1, 365);
        whole->setField(QStringLiteral("Days"));
        whole->setValue(7);
        window.show();
        QWidget* typedInto = field == QLatin1String("line")   ? static_cast<QWidget*>(edit)
                             : field == QLatin1String("spin") ? static_cast<QWidget*>(spin)
                                                              : static_cast<QWidget*>(whole);
        const TypedInto typed = typeInto(typedInto, keys, paste, Then::Leave);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(double, value);
        QCOMPARE(typed.shown, shown);
        QCOMPARE(typed.refusal, refusal);
        // Said beside the field in words, the field marked.
        QLabel* line = sentenceLine(typedInto);
        QCOMPARE(line != nullptr && line->isVisible(), !refusal.isEmpty());
        if (line)
            QCOMPARE(line->text(), refusal);
        QCOMPARE(typedInto->palette().color(QPalette::Base) == TB::refusalTint(), !refusal.isEmpty());
        QCOMPARE(TB::numberRefusal(typedInto), refusal);
        // The number typed is taken; a text that cannot be is not, whatever number a part of it made.
        if (!refusal.isEmpty())
            return;
        if (field == QLatin1String("line"))
            QCOMPARE(TB::readTypedNumber(edit->text(), ruleNamed(QStringLiteral("price")), true).value, value);
        else if (field == QLatin1String("spin"))
            QCOMPARE(spin->typed().value, value);
        else
            QCOMPARE(whole->typed().value, value);
    }

    // Return, a hidden and shown window (another tab) and the arrow keys leave a text that is no
    // number as it was typed, still refused. Typing a number takes the mark away.
    void refusedTextStands()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* days = new TB::WholeSpinBox(&window);
        auto* price = new TB::NumberSpinBox(&window);
        layout->addWidget(days);
        layout->addWidget(price);
        days->setRange(0, 99);
        days->setField(QStringLiteral("Days"));
        days->setValue(7);
        price->setRule(ruleNamed(QStringLiteral("price")));
        price->showNumber(7.5);
        window.show();
        for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{days, price}) {
            const TypedInto typed = typeInto(box, QStringLiteral("1e5"), false, Then::Return);
            QCOMPARE(typed.shown, QStringLiteral("1e5"));
            QVERIFY(!typed.refusal.isEmpty());
            QTest::keyClick(box, Qt::Key_Up);
            QTest::keyClick(box, Qt::Key_PageDown);
            QCOMPARE(box->text(), QStringLiteral("1e5"));
            window.hide();
            window.show();
            leaveField(box);
            QCOMPARE(box->text(), QStringLiteral("1e5"));
            QCOMPARE(TB::shownRefusal(box), typed.refusal);
        }
        QVERIFY(!days->typed().isNumber());
        QVERIFY(!price->typed().isNumber());
        typeInto(days, QStringLiteral("40"), false, Then::Leave);
        QCOMPARE(days->value(), 40);
        QCOMPARE(TB::shownRefusal(days), QString());
        QVERIFY(!sentenceLine(days)->isVisible());
        QCOMPARE(days->palette().color(QPalette::Base) == TB::refusalTint(), false);
        // A window that marks the field with a style sheet of its own while the text stands, and
        // takes it away after a number is typed, gets the field back untinted.
        typeInto(days, QStringLiteral("x"), false, Then::Leave);
        QCOMPARE(days->palette().color(QPalette::Base), TB::refusalTint());
        days->setStyleSheet(QStringLiteral("border: 1px solid #c00000;"));
        typeInto(days, QStringLiteral("41"), false, Then::Leave);
        days->setStyleSheet(QString());
        QVERIFY(days->palette().color(QPalette::Base) != TB::refusalTint());
        typeInto(days, QStringLiteral("x"), false, Then::Leave);
        days->setStyleSheet(QStringLiteral("border: 1px solid #c00000;"));
        days->setStyleSheet(QString());
        QCOMPARE(days->palette().color(QPalette::Base), TB::refusalTint());
        // A value set by the program is no typing of the user's: the mark goes with the text.
        price->showNumber(3);
        QCOMPARE(price->text(), QStringLiteral("3,00"));
        QCOMPARE(TB::shownRefusal(price), QString());
    }

    // The sentence is part of the form, under the field in its layout, so that it covers no
    // other field; a field that has no layout (a cell editor) shows it over the window, under
    // itself, until it goes.
    void sentenceBesideTheField()
    {
        QWidget window;
        auto* layout = new QGridLayout(&window);
        auto* caption = new QLabel(QStringLiteral("Days"), &window);
        auto* days = new TB::WholeSpinBox(&window);
        auto* below = new QLineEdit(&window);
        // The field's column is narrow: what stands to its right gives the sentence its width.
        auto* unit = new QLabel(QStringLiteral("days after the date of issue"), &window);
        auto* side = new QLineEdit(&window);
        layout->addWidget(caption, 0, 0);
        layout->addWidget(days, 0, 1);
        layout->addWidget(unit, 0, 2);
        layout->addWidget(side, 0, 3, 2, 1);
        layout->addWidget(below, 1, 1);
        layout->setRowStretch(1, 1);
        days->setRange(0, 99);
        days->setField(QStringLiteral("Days"));
        auto* loose = new TB::NumberSpinBox(&window);
        loose->setRule(ruleNamed(QStringLiteral("price")));
        loose->setGeometry(10, 10, 120, 24);
        window.resize(500, 200);
        window.show();
        const int least = window.minimumSizeHint().height();
        typeInto(days, QStringLiteral("1,5"), false, Then::Leave);
        QLabel* line = sentenceLine(days);
        QVERIFY(line);
        QVERIFY(line->isVisible());
        // The form grows by the sentence's line as the field is wide, not by a word a line.
        QVERIFY2(window.minimumSizeHint().height() <= least + line->sizeHint().height() + layout->spacing(),
                 qPrintable(QStringLiteral("%1 -> %2").arg(least).arg(window.minimumSizeHint().height())));
        QCOMPARE(line->sizeHint().height(), line->fontMetrics().height());
        // In a row of its own under the field, from the field's column to the last; the field and
        // everything else kept where they were, what was below the field one row lower, what
        // reached over the row one row longer, the rows' stretch with them.
        QCOMPARE(days->parentWidget(), &window);
        QCOMPARE(line->parentWidget(), &window);
        const auto position = [layout](QWidget* widget) {
            int row = 0, column = 0, rows = 0, columns = 0;
            layout->getItemPosition(layout->indexOf(widget), &row, &column, &rows, &columns);
            return QList<int>{row, column, rows, columns};
        };
        QCOMPARE(position(days), (QList<int>{0, 1, 1, 1}));
        QCOMPARE(position(line), (QList<int>{1, 1, 1, 3}));
        QCOMPARE(position(below), (QList<int>{2, 1, 1, 1}));
        QCOMPARE(position(side), (QList<int>{0, 3, 3, 1}));
        QCOMPARE(layout->rowStretch(1), 0);
        QCOMPARE(layout->rowStretch(2), 1);
        QVERIFY(line->width() > days->width() + unit->width());
        QVERIFY(!line->geometry().intersects(below->geometry()));
        QVERIFY(line->mapTo(&window, QPoint(0, 0)).y() >= days->mapTo(&window, QPoint(0, days->height())).y());
        typeInto(loose, QStringLiteral("x"), false, Then::Leave);
        QLabel* over = sentenceLine(loose);
        QVERIFY(over);
        QCOMPARE(over->parentWidget(), &window);
        QVERIFY(over->isVisible());
        QCOMPARE(over->y(), loose->geometry().bottom() + 2);
        delete loose;
        QVERIFY(!window.findChildren<QLabel*>(QStringLiteral("tbRefusalLine")).contains(over));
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
        QCOMPARE(TB::shownRefusal(&box), QString());
        QCOMPARE(box.typed().value, 7.5);
        QCOMPARE(box.number(), 7.5);
    }
};

TB_REGISTER_TEST(TypedNumbersTest)
#include "tst_TypedNumbers.moc"
