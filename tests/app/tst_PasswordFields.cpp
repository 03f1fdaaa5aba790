/*
 * Checks four dialogs row by row: a row names the dialog's kind and the object name of one line
 * edit in it. makeDialog builds the dialog, then maskedAlways shows it, looks the edit up, and
 * compares its echo mode and what it displays after typing. The settings dialog needs the
 * fixture's database; where that is not to be had, makeDialog returns null and the row ends
 * without a check.
 */
#include "TestRegistry.h"

#include "SettingsFixture.h"
#include "TB/app/SettingsDlg.h"
#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/gui/ConnSettingsDlg.h"
#include "TB/shell/gui/FirstAdminDlg.h"
#include "TB/shell/gui/LoginDlg.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>

// Every field that takes a password or a key shows dots, whether it holds a stored secret or
// one being typed.
class PasswordFieldsTest : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QDialog> makeDialog(const QString& kind)
    {
        if (kind == QLatin1String("connection")) {
            TB::ConnectionParameters stored;
            stored.driver = QStringLiteral("QPSQL");
            stored.host = QStringLiteral("localhost");
            stored.port = 5432;
            stored.databaseName = QStringLiteral("Tallowbridge");
            stored.userName = QStringLiteral("postgres");
            // This text holds a capital T and no "a", while the keys typed later hold an "a" and
            // no T, so the two letters tell stored characters from typed ones.
            stored.setPassword(QStringLiteral("Titok 1"));
            return std::make_unique<TB::ConnSettingsDlg>(stored);
        }
        if (kind == QLatin1String("login"))
            return std::make_unique<TB::LoginDlg>();
        if (kind == QLatin1String("first administrator"))
            return std::make_unique<TB::FirstAdminDlg>();
        // Any kind not matched above ends here, so a misspelt name in a row would open the
        // settings dialog.
        if (!SettingsFixture::useDatabase())
            return nullptr;
        return std::make_unique<TB::SettingsDlg>(&SettingsFixture::ini(), nullptr);
    }

private slots:
    void maskedAlways_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("database password") << "connection"
                                           << "edPassword";
        QTest::newRow("login password") << "login"
                                        << "editPasswd";
        QTest::newRow("first administrator's password") << "first administrator"
                                                        << "edPassword";
        QTest::newRow("first administrator's password again") << "first administrator"
                                                              << "edPasswordAgain";
        QTest::newRow("technical user's password") << "settings"
                                                   << "edNAVOnlinePwdOfTechnicalUser";
        QTest::newRow("signing key") << "settings"
                                     << "edNAVOnlineXMLSigningKey";
        QTest::newRow("exchange key") << "settings"
                                      << "edNAVOnlineXMLExchangekey";
        QTest::newRow("SMTP password") << "settings"
                                       << "ed_SMTPPassword";
    }
    void maskedAlways()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        const std::unique_ptr<QDialog> window = makeDialog(dialog);
        if (!window)
            return;
        window->show();
        auto* edit = window->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        const QString before = edit->text();
        // The stored password is known for this dialog alone; the others are compared with
        // whatever they held when opened.
        if (dialog == QLatin1String("connection"))
            QCOMPARE(before, QStringLiteral("Titok 1"));
        edit->setFocus();
        // Setting the focus from code selects nothing, so the keys are added at the end: "Titok 1"
        // becomes "Titok 1abc", shown as ten dots.
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // What is shown while typing is no character of the secret.
        QCOMPARE(edit->text(), before + QStringLiteral("abc"));
        QVERIFY(!edit->displayText().contains(QLatin1Char('a')));
        QVERIFY(!edit->displayText().contains(QLatin1Char('T')));
        QCOMPARE(edit->displayText().size(), edit->text().size());
    }
};

TB_REGISTER_TEST(PasswordFieldsTest)
#include "tst_PasswordFields.moc"
