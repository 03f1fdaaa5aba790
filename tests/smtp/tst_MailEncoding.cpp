#include "TestRegistry.h"

#include "smtp/EmailAddress.h"
#include "smtp/MailEncoding.h"
#include "smtp/MimeMessage.h"
#include "smtp/MimeText.h"

#include <QtTest>

// What the client writes into the SMTP dialogue, checked without a server.
class MailEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void addressValidity_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "vevo@tallowbridge.test" << true;
        QTest::newRow("accented local part") << QStringLiteral("vásárló@tallowbridge.test") << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("injected RCPT") << "a@b\r\nRCPT TO:<x@y>" << false;
        QTest::newRow("line feed") << "a@b\nx" << false;
        QTest::newRow("carriage return") << "a@b\rx" << false;
        QTest::newRow("NUL") << QString::fromUtf8("a@b\0x", 5) << false;
        QTest::newRow("closing bracket") << "a@b> SIZE=1" << false;
        QTest::newRow("opening bracket") << "<a@b" << false;
    }
    void addressValidity()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(EmailAddress(address).isValid(), valid);
        MimeMessage message;
        message.setSender(EmailAddress(QStringLiteral("szamla@tallowbridge.test")));
        message.addRecipient(EmailAddress(address));
        QCOMPARE(message.addressError().isEmpty(), valid);
        QByteArray bytes;
        QString error;
        QCOMPARE(message.toBytes(bytes, error), valid);
    }

    void dotStuffing_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("a lone dot") << QByteArray("a\r\n.\r\nb\r\n") << QByteArray("a\r\n..\r\nb\r\n.\r\n");
        QTest::newRow("leading dot") << QByteArray(".x\r\n") << QByteArray("..x\r\n.\r\n");
        QTest::newRow("dot inside") << QByteArray("a.b\r\n") << QByteArray("a.b\r\n.\r\n");
        QTest::newRow("no final line end") << QByteArray("a\r\n.") << QByteArray("a\r\n..\r\n.\r\n");
    }
    void dotStuffing()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, sent);
        QCOMPARE(MailEncoding::dotStuffed(message), sent);
    }

    // Whatever the subject, the header stays one logical line of short physical lines.
    void headerLines_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ascii") << "Invoice 2024/0001" << int(MimePart::Base64);
        QTest::newRow("line break is encoded") << "Invoice\r\nBcc: x@y" << int(MimePart::Base64);
        QTest::newRow("long accented, B") << QString(QStringLiteral("Árvíztűrő tükörfúrógép ")).repeated(6)
                                          << int(MimePart::Base64);
        QTest::newRow("long accented, Q") << QString(QStringLiteral("Árvíztűrő tükörfúrógép ")).repeated(6)
                                          << int(MimePart::QuotedPrintable);
    }
    void headerLines()
    {
        QFETCH(QString, subject);
        QFETCH(int, encoding);
        MimeMessage message;
        message.setSender(EmailAddress(QStringLiteral("szamla@tallowbridge.test")));
        message.addRecipient(EmailAddress(QStringLiteral("vevo@tallowbridge.test")));
        message.setHeaderEncoding(MimePart::Encoding(encoding));
        message.setSubject(subject);
        MimeText text(QStringLiteral("x"));
        message.addPart(&text);
        QByteArray bytes;
        QString error;
        QVERIFY(message.toBytes(bytes, error));
        const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n"));
        QVERIFY(!head.contains("\nBcc"));
        int subjectLines = 0;
        bool inSubject = false;
        for (const QByteArray& line : head.split('\n')) {
            QVERIFY2(line.size() <= 78, line.constData());
            if (line.startsWith("Subject:"))
                inSubject = true;
            else if (!line.startsWith(' '))
                inSubject = false;
            subjectLines += inSubject ? 1 : 0;
        }
        QVERIFY(subjectLines >= 1);
    }
};

TB_REGISTER_TEST(MailEncodingTest)
#include "tst_MailEncoding.moc"
