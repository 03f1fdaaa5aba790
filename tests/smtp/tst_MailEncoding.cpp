/*
 * Checks the bytes that the mail classes produce for SMTP: which addresses are accepted, how dots
 * are stuffed, how control characters leave names and subjects, and how long headers are folded.
 * The tests for addresses and control characters look at two levels, the small function and a
 * whole message serialised by toBytes, so a rule that holds in the function but is not applied to
 * the message is noticed. The header tests cut the bytes at the first empty line and go through
 * the physical lines before it.
 */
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
        // The length is passed because the text would otherwise end at the NUL, and the row would
        // test a plain a@b.
        QTest::newRow("NUL") << QString::fromUtf8("a@b\0x", 5) << false;
        // In RCPT TO:<...> this bracket would close the address early, and the rest would be read
        // as a parameter of the command.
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
        // The message has to agree with isValid twice: addressError reports the address, and
        // toBytes refuses to serialise. The sender is the same in each row, so only the recipient
        // can change the outcome.
        QCOMPARE(message.addressError().isEmpty(), valid);
        QByteArray bytes;
        QString error;
        QCOMPARE(message.toBytes(bytes, error), valid);
    }

    void dotStuffing_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("sent");
        // The expected bytes include the closing line with its single dot. A message line of one
        // dot goes out as two, since the server would otherwise take it for the end of the mail.
        QTest::newRow("a lone dot") << QByteArray("a\r\n.\r\nb\r\n") << QByteArray("a\r\n..\r\nb\r\n.\r\n");
        QTest::newRow("leading dot") << QByteArray(".x\r\n") << QByteArray("..x\r\n.\r\n");
        QTest::newRow("dot inside") << QByteArray("a.b\r\n") << QByteArray("a.b\r\n.\r\n");
        // A message without a final CRLF gets one before the closing dot, and its last line is
        // stuffed although no line end follows it.
        QTest::newRow("no final line end") << QByteArray("a\r\n.") << QByteArray("a\r\n..\r\n.\r\n");
    }
    void dotStuffing()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, sent);
        QCOMPARE(MailEncoding::dotStuffed(message), sent);
    }

    // What may stand of a display name or subject in a header.
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("header");
        QTest::newRow("plain") << QStringLiteral("Kovács és Társa Kft.") << QStringLiteral("Kovács és Társa Kft.");
        // CR and LF together leave one space, not two: a run of controls counts as one gap.
        QTest::newRow("CRLF between words") << QStringLiteral("Kovács\r\nés Társa") << QStringLiteral("Kovács és Társa");
        QTest::newRow("lone LF and CR") << QStringLiteral("a\nb\rc") << QStringLiteral("a b c");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
        QTest::newRow("NUL, DEL and a C1 control") << (QStringLiteral("a") + QChar(0) + QLatin1Char('b') + QChar(0x7f) +
                                                       QLatin1Char('c') + QChar(0x85) + QLatin1Char('d'))
                                                   << QStringLiteral("a b c d");
        QTest::newRow("Unicode line separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
        QTest::newRow("at either end") << QStringLiteral("\r\nKft.\n") << QStringLiteral("Kft.");
        QTest::newRow("only controls") << QStringLiteral("\r\n\t") << QString();
        // U+200D joins the characters around it and is no control character, so removing it would
        // change the text.
        QTest::newRow("format characters stay") << QStringLiteral("a\u200db") << QStringLiteral("a\u200db");
    }
    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, header);
        QCOMPARE(MailEncoding::withoutControls(text), header);
        MimeMessage message;
        message.setSender(EmailAddress(QStringLiteral("szamla@tallowbridge.test"), text));
        message.addRecipient(EmailAddress(QStringLiteral("vevo@tallowbridge.test"), text));
        message.setSubject(text);
        QByteArray bytes;
        QString error;
        QVERIFY(message.toBytes(bytes, error));
        const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n"));
        // Only the CRLF of a folded line: no other control byte in the header block.
        for (const QByteArray& line : head.split('\n')) {
            // Splitting at LF leaves the CR of each CRLF at the end of the piece, where it is
            // allowed; a CR anywhere else in the line fails the check. The last line has none,
            // because the cut fell before it.
            const QByteArray content = line.endsWith('\r') ? line.chopped(1) : line;
            for (const char c : content)
                QVERIFY2(uchar(c) >= 0x20 && uchar(c) != 0x7f, line.constData());
        }
        // Without a name left, the address stands alone.
        if (header.isEmpty())
            QVERIFY(head.contains("\r\nFrom: szamla@tallowbridge.test\r\n"));
    }

    // Whatever the subject, the header stays one logical line of short physical lines.
    void headerLines_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ascii") << "Invoice 2024/0001" << int(MimePart::Base64);
        // Written raw, this subject would end after its first word and start a Bcc header of its
        // own.
        QTest::newRow("line break in the subject") << "Invoice\r\nBcc: x@y" << int(MimePart::Base64);
        // The phrase has 23 characters, so six copies make 138: too long for one line even before
        // encoding, which forces folding.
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
        // The message gets the address of a part on the stack, which has to live until toBytes is
        // done.
        message.addPart(&text);
        QByteArray bytes;
        QString error;
        QVERIFY(message.toBytes(bytes, error));
        const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n"));
        // Only a line that begins with Bcc would be a header; the same letters inside the
        // subject's text are allowed.
        QVERIFY(!head.contains("\nBcc"));
        int subjectLines = 0;
        bool inSubject = false;
        for (const QByteArray& line : head.split('\n')) {
            // The size still counts the trailing CR, so a line that ends in CRLF may hold at most
            // 77 bytes of text.
            QVERIFY2(line.size() <= 78, line.constData());
            // A line that begins with a space continues the header above it; any other line ends
            // the subject. A subject folded into three physical lines therefore counts as 3.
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
