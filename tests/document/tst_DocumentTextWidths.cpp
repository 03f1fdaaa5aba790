#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentItem.h"

#include <QTranslator>
#include <QtTest>
#include <functional>

using TB::Document;

namespace {

const QString nul = QStringLiteral("R-") + QChar(0) + QStringLiteral("1");

// The start of a long text as the refusal quotes it.
QString quoted(QChar c) { return QString(40, c) + QChar(0x2026); }

// Adds a line whose name has the length given.
std::function<void(Document&)> lineNamed(int length)
{
    return [length](Document& d) {
        TB::DocumentItem line;
        line.setName(QString(length, QLatin1Char('t')));
        d.items().append(line);
    };
}

struct Input
{
    const char* tag;
    std::function<void(Document&)> fill;
    const char* sentence; // empty: the texts fit
};

const QList<Input>& inputs()
{
    static const QList<Input> cases{
        {"comment of 1000 characters", [](Document& d) { d.setRemark(QString(1000, QChar(0x0151))); }, ""},
        {"comment of 1001 characters", [](Document& d) { d.setRemark(QString(1001, QLatin1Char('m'))); },
         "Comment can be at most 1000 characters long!"},
        {"customer name of 201 characters", [](Document& d) { d.customer().name = QString(201, QLatin1Char('v')); },
         "Customer can be at most 200 characters long!"},
        {"order id of 101 characters", [](Document& d) { d.setOrderNumber(QString(101, QLatin1Char('o'))); },
         "Order Id can be at most 100 characters long!"},
        {"order id with a NUL", [](Document& d) { d.setOrderNumber(nul); },
         "Order Id contains a NUL character, which cannot be stored. Remove it and try again."},
        {"seller town of 101 characters", [](Document& d) { d.seller().town = QString(101, QLatin1Char('t')); },
         "The text \"%1\" is too long: at most 100 characters can be stored."},
        {"spare text of 256 characters", [](Document& d) { d.setSpareText(9, QString(256, QLatin1Char('t'))); },
         "The text \"%1\" is too long: at most 255 characters can be stored."},
        {"line name of 501 characters", lineNamed(501), "The text \"%1\" is too long: at most 500 characters can be stored."},
        {"line name of 500 characters", lineNamed(500), ""},
    };
    return cases;
}

} // namespace

// A document whose text is wider than its column is refused before anything is written, with a
// sentence that names the field where the editor shows one, and quotes the text otherwise.
class DocumentTextWidthsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetGlobals();
        // The sentences are compared in English.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    }
    void cleanup() { resetGlobals(); }

    void refusedWithASentence_data()
    {
        QTest::addColumn<int>("input");
        for (int i = 0; i < inputs().size(); ++i)
            QTest::newRow(inputs().at(i).tag) << i;
    }
    void refusedWithASentence()
    {
        QFETCH(int, input);
        const Input& in = inputs().at(input);
        Document document;
        in.fill(document);
        QString error;
        const bool fits = document.textsFit(error);
        QString sentence = QString::fromUtf8(in.sentence);
        if (sentence.contains(QLatin1String("%1")))
            sentence = sentence.arg(quoted(QLatin1Char('t')));
        QCOMPARE(error, sentence);
        QCOMPARE(fits, sentence.isEmpty());
    }
};

TB_REGISTER_TEST(DocumentTextWidthsTest)

#include "tst_DocumentTextWidths.moc"
