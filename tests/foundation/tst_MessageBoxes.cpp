#include "TestRegistry.h"

#include "KM/PrintDialogs.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/gui/WidgetMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<void()>)

namespace {
// A name as a user may have typed it: markup that a rich-text box would draw.
const QString kMarkup =
    QStringLiteral("<img src=\"x.png\"><font size=7 color=red>PAY TO HU99 1234</font> Kft. <b>was deleted</b>");

// Looks at every message box shown while it lives, then closes the box.
class BoxWatcher
{
public:
    explicit BoxWatcher(std::function<void(QMessageBox*)> look)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [look] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                look(box);
                box->done(QMessageBox::Cancel);
            }
        });
        timer.start();
    }

private:
    QTimer timer;
};
}

// The program's message boxes show their texts as they are: a name that holds markup is not
// drawn as an image or as coloured text.
class MessageBoxesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        TB::resetSeams();
        KM::setPrintDialogs({});
    }

    void textIsPlain_data()
    {
        QTest::addColumn<std::function<void()>>("show");
        const auto message = [](TB::MessageKind kind, int buttons) {
            return std::function<void()>([=] { TB::showMessage(kind, QStringLiteral("Title"), kMarkup, buttons); });
        };
        QTest::newRow("information") << message(TB::MessageKind::Information, TB::Button::Ok);
        QTest::newRow("critical") << message(TB::MessageKind::Critical, TB::Button::Ok);
        QTest::newRow("question") << message(TB::MessageKind::Question, TB::Button::Yes | TB::Button::No);
        QTest::newRow("printing error") << std::function<void()>(
            [] { KM::printDialogs().error(nullptr, QStringLiteral("Title"), kMarkup); });
    }
    void textIsPlain()
    {
        QFETCH(std::function<void()>, show);
        TB::installWidgetMessageHandler();
        int shown = 0;
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        const BoxWatcher watcher([&](QMessageBox* box) {
            ++shown;
            format = box->textFormat();
            text = box->text();
        });
        show();
        QCOMPARE(shown, 1);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(text, kMarkup);
    }

    // A text of long runs without a blank (a service's words, a key) fits the screen: the box
    // breaks them instead of widening past the screen, and shows every character.
    void longRunsFitTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one run of 400 characters") << QString(400, QLatin1Char('z'));
        QTest::newRow("a sentence, then a run") << QStringLiteral("A szolgáltatás üzenete: ") + QString(1000, QLatin1Char('x')) +
                                                       QStringLiteral(" (OPERATION_FAILED)");
        QTest::newRow("runs of letters outside the BMP") << QString::fromUcs4(U"\U0001D400").repeated(300);
    }
    void longRunsFitTheScreen()
    {
        QFETCH(QString, text);
        TB::installWidgetMessageHandler();
        int width = 0;
        int screenWidth = 0;
        QString shown;
        const BoxWatcher watcher([&](QMessageBox* box) {
            width = box->frameGeometry().width();
            screenWidth = box->screen()->availableGeometry().width();
            shown = box->text();
        });
        TB::warning(QStringLiteral("Figyelmeztetés"), text);
        QVERIFY(width > 0);
        QVERIFY2(width <= screenWidth, qPrintable(QStringLiteral("%1 > %2").arg(width).arg(screenWidth)));
        QCOMPARE(shown.remove(QChar(0x200B)), text);
    }
};

TB_REGISTER_TEST(MessageBoxesTest)
#include "tst_MessageBoxes.moc"
