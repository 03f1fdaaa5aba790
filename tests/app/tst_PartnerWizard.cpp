#include "TestRegistry.h"
#include "TestServers.h"

#include "SettingsFixture.h"
#include "StandInSession.h"
#include "TB/app/Wiring.h"
#include "TB/foundation/Settings.h"
#include "TB/partners/Partner.h"
#include "TB/partners/gui/GetPartnerResultPage.h"
#include "TB/partners/gui/GetPartnerTaxNumber.h"
#include "TB/partners/gui/NewPartnerFromTaxNumberWizard.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/reporting/TaxpayerCheck.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace SettingsFixture;
using TB::NewPartnerFromTaxNumberWizard;

namespace {

// The partner the wizard hands out, as "field=value" lines.
QStringList describe(const TB::Partner& p)
{
    // Type and id are numbers, turned into text so that one list can hold them beside the text
    // fields. The order of the lines does not matter to query(), which sorts both lists before it
    // compares them.
    return {QStringLiteral("name=") + p.getName(),
            QStringLiteral("taxNumber=") + p.getTaxNumber(),
            QStringLiteral("type=%1").arg(p.getType()),
            QStringLiteral("id=%1").arg(p.getId()),
            QStringLiteral("country=") + p.getCountry(),
            QStringLiteral("countryCode=") + p.getCountryCode(),
            QStringLiteral("postalCode=") + p.getPostalCode(),
            QStringLiteral("city=") + p.getCity(),
            QStringLiteral("district=") + p.getDistrict(),
            QStringLiteral("street=") + p.getPublicPlaceName(),
            QStringLiteral("category=") + p.getPublicPlaceType(),
            QStringLiteral("number=") + p.getHouseNumber(),
            QStringLiteral("building=") + p.getBuilding(),
            QStringLiteral("staircase=") + p.getStaircase(),
            QStringLiteral("floor=") + p.getFloor(),
            QStringLiteral("door=") + p.getDoor()};
}

// Reads the field as the user sees it: displayText() keeps the dashes and the "_" placeholders, so
// an empty field gives "________-_-__" and a half-typed one "12345676-_-__", while text() would
// drop the placeholders. The line edit is looked up by its object name; if that name changes, the
// lookup gives null and this line crashes.
QString taxNumberField(NewPartnerFromTaxNumberWizard& wizard)
{
    return wizard.taxNumberPage()->findChild<QLineEdit*>(QStringLiteral("lineEditTaxNumber"))->displayText();
}

} // namespace

// The wizard that makes a new partner from the tax authority's data of a Hungarian tax number.
class PartnerWizardTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row too. The wizard takes a number from the clipboard as it opens, so
    // one left behind by a row would already stand in the field of the next wizard.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    void checkDigit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The first seven digits are weighted 9, 7, 3, 1, 9, 7, 3: 9 + 14 + 9 + 4 + 45 + 42 + 21 =
        // 144. The eighth digit brings the sum up to a multiple of 10, here 6, so 12345676 passes
        // and the 8 of the next row fails.
        QTest::newRow("correct") << "12345676" << true;
        QTest::newRow("wrong check digit") << "12345678" << false;
        // 5 * 9 + 5 * 7 = 80 needs nothing added. Taking 10 minus the last digit of the sum would
        // give 10 here, which is no digit, so this case has to come out as 0.
        QTest::newRow("weighted sum a multiple of 10, check digit 0") << "55000000" << true;
        QTest::newRow("seven digits") << "1234567" << false;
        // The first eight digits are a correct number, so this row fails on its length alone; a
        // check that read just eight characters would let it through.
        QTest::newRow("nine digits") << "123456760" << false;
        QTest::newRow("a letter") << "1234567a" << false;
    }
    void checkDigit()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(NewPartnerFromTaxNumberWizard::isValidTaxpayerId(text), valid);
    }

    // What the clipboard holds when the wizard opens.
    void clipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("field");
        // The blank in front and the line break behind are dropped. The next row has no dashes,
        // and its eleven digits are split 8-1-2, so both end up as the same text in the field.
        QTest::newRow("dashed, correct check digit") << " 12345676-2-41\n"
                                                     << "12345676-2-41";
        QTest::newRow("eleven digits") << "12345676241"
                                       << "12345676-2-41";
        // A number with a wrong check digit is not taken over from the clipboard, so the field
        // stays empty. The same number typed by the user is treated differently: refusals()
        // expects it to stay for correction.
        QTest::newRow("wrong check digit") << "12345678-2-41"
                                           << "________-_-__";
        QTest::newRow("other text") << "Kovács Kft."
                                    << "________-_-__";
    }
    void clipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, field);
        // Has to come before the wizard is made, since the test looks at what the wizard picks up
        // while opening.
        QGuiApplication::clipboard()->setText(clipboard);
        NewPartnerFromTaxNumberWizard wizard;
        wizard.show();
        QCOMPARE(taxNumberField(wizard), field);
        // The page lets the user go on when no placeholder is left in the field, so the two rows
        // with an empty field expect false.
        QCOMPARE(wizard.taxNumberPage()->validatePage(), !field.contains(QLatin1Char('_')));
    }

    // A number a stored partner or the own company has is refused before any request; an
    // incomplete one, or one with a wrong check digit, is said and stays as typed.
    void refusals_data()
    {
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fieldAfter");
        const QString empty = QStringLiteral("________-_-__");
        // Works together with refusals(), which saves a partner under this number before the
        // wizard opens; the message names that partner. For this row and the next the field is
        // emptied, as another number is needed, while the last two rows keep what was typed.
        QTest::newRow("stored partner")
            << "24681353-2-13"
            << "Taxnumber already in database"
            << "There is a partner in the database with the\n24681353-2-13 taxnumber:\nRégi Partner Kft." << empty;
        // This number has a correct check digit and no stored partner has it here. The row depends
        // on the fixture's company record carrying the same number, which useDatabase() loads into
        // the live settings.
        QTest::newRow("own company") << "12345676-2-41"
                                     << "Cannot add yourself"
                                     << "You cannot yourself as a partner" << empty;
        QTest::newRow("incomplete") << "12345676"
                                    << "Warning"
                                    << "Type the whole tax number: eleven digits, as 12345678-1-12."
                                    << "12345676-_-__";
        // A mistyped digit is not asked of the tax authority; the number stays to be corrected.
        QTest::newRow("wrong check digit") << "12345678-2-41"
                                           << "Warning"
                                           << "The tax number 12345678-2-41 cannot be right: its eighth digit is not the "
                                              "check digit of the first seven. Check the number."
                                           << "12345678-2-41";
    }
    void refusals()
    {
        QFETCH(QString, taxNumber);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (!useDatabase())
            return;
        // The stored partner is there for all rows, so the other refusals also have to come out
        // right with a partner in the database.
        TB::Partner stored;
        stored.setName(QStringLiteral("Régi Partner Kft."));
        stored.setTaxNumber(QStringLiteral("24681353-2-13"));
        QString error;
        QVERIFY2(stored.saveToDB(db(), QStringLiteral("setup"), error), qPrintable(error));

        NewPartnerFromTaxNumberWizard wizard;
        wizard.show();
        wizard.taxNumberPage()->setTaxNumber(taxNumber);
        // Made after the number is set, right before next(), so that the single message counted
        // below belongs to the attempt to leave the page.
        MessageRecorder messages;
        wizard.next();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().title, title);
        QCOMPARE(messages.messages.first().text, text);
        QCOMPARE(wizard.currentId(), 0);
        QFETCH(QString, fieldAfter);
        QCOMPARE(taxNumberField(wizard), fieldAfter);
        QCOMPARE(wizard.resultPage()->statusText(), QString());
    }

    // The taxpayer query and what Finish makes of its answer.
    void query_data()
    {
        // "buttons" is the number of radio buttons on the result page, "checked" the index of the
        // one set at first and "choose" the index the test picks itself. A -1 means none is
        // checked or the first choice is left alone. An empty "partner" list marks a row in which
        // no partner may come out.
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QStringList>("partner");
        QTest::addColumn<QString>("password"); // typed in the settings; empty: the account's
        QTest::addColumn<QString>("failure");  // what the page says in words when nothing was found
        QTest::addColumn<bool>("connection");  // whether it sends the user to the connection settings
        const auto partner = [](const QStringList& address) {
            // The country name and the district stay as a new record has them.
            const TB::Partner fresh;
            // The country and the district are read from a fresh record instead of being written
            // out, so the rows keep holding if the defaults change. The rows then add the name,
            // the tax number and the address parts, and the whole must equal what describe()
            // gives, with no line missing or left over.
            return QStringList{QStringLiteral("type=2"), QStringLiteral("id=-1"), QStringLiteral("country=") + fresh.getCountry(),
                               QStringLiteral("district=") + fresh.getDistrict()} +
                   address;
        };
        // A single address leaves nothing to choose, so no radio buttons are made and that address
        // is used. Parts the answer lacks, here building and staircase, come out as empty text.
        QTest::newRow("one address") << "24681353-2-13" << 0 << -1 << -1
                                     << partner({"name=Kovács és Társa Kft.", "taxNumber=24681353-2-13", "countryCode=HU",
                                                 "postalCode=2030", "city=Érd", "street=Fő", "category=út", "number=12/A",
                                                 "building=", "staircase=", "floor=3", "door=14"})
                                     << ""
                                     << "" << false;
        // The headquarters address is at index 1, not 0, so a page that simply checked its first
        // button would fail. Without a choice by the user Finish must give this Budapest address.
        QTest::newRow("several addresses, HQ checked")
            << "13572464-2-41" << 3 << 1 << -1
            << partner({"name=Szabó és Fiai Bt.", "taxNumber=13572464-2-41", "countryCode=HU", "postalCode=1111", "city=Budapest",
                        "street=Kossuth", "category=út", "number=17", "building=B", "staircase=II", "floor=4", "door=2"})
            << ""
            << "" << false;
        // The same answer, but button 2 is picked before Finish. The city changes to Pécs, and the
        // floor and door must be empty, so nothing of the headquarters address may remain in the
        // partner.
        QTest::newRow("several addresses, another chosen")
            << "13572464-2-41" << 3 << 1 << 2
            << partner({"name=Szabó és Fiai Bt.", "taxNumber=13572464-2-41", "countryCode=HU", "postalCode=7621", "city=Pécs",
                        "street=Király", "category=utca", "number=9", "building=", "staircase=", "floor=", "door="})
            << ""
            << "" << false;
        // The service's answer that it knows no such taxpayer is said as such.
        QTest::newRow("unknown taxpayer") << "55000000-2-41" << 0 << -1 << -1 << QStringList() << ""
                                          << "The tax authority knows no taxpayer with the tax number 55000000-2-41.<br>"
                                             "Please step back and check the number."
                                          << false;
        // A refusal of the company's access says what to check where.
        QTest::newRow("wrong password") << "24681353-2-13" << 0 << -1 << -1 << QStringList() << "wrong password"
                                        << "The tax authority's test service refused the company's access: it does not take "
                                           "the technical user"
                                        << true;
    }
    void query()
    {
        QFETCH(QString, taxNumber);
        QFETCH(int, buttons);
        QFETCH(int, checked);
        QFETCH(int, choose);
        QFETCH(QStringList, partner);
        QFETCH(QString, password);
        QFETCH(QString, failure);
        QFETCH(bool, connection);
        StandInSession nav;
        if (!nav.start())
            return;
        // Has to follow start(), which loads the settings again and sets the account; done
        // earlier, the wrong password would be overwritten and the query would succeed.
        if (!password.isEmpty())
            TB::settings.setReportingCredential(TB::NAVOnlineCommunicator::isTestService(QString()),
                                                TB::Settings::CredentialPart::Password, password);
        NavStandIn& standIn = nav.standIn;
        NewPartnerFromTaxNumberWizard wizard;
        // The signal hands out a bare pointer, and this receiver takes it over: the shared pointer
        // deletes the partner when the list goes. Another receiver that also deleted it would free
        // it twice. The list also shows how often the signal came.
        QList<std::shared_ptr<TB::Partner>> made;
        connect(&wizard, &NewPartnerFromTaxNumberWizard::addNewPartner, this,
                [&made](TB::Partner* p) { made.append(std::shared_ptr<TB::Partner>(p)); });
        wizard.show();
        wizard.taxNumberPage()->setTaxNumber(taxNumber);
        MessageRecorder messages;
        // Sends the query and changes the page before it returns, which is why the checks below
        // need no waiting.
        wizard.next();
        QCOMPARE(messages.all(), QString());
        QCOMPARE(wizard.currentId(), 1);
        QCOMPARE(standIn.ledger().size(), 1);
        // Holds for failed queries as well: the user must be able to return and correct the
        // number.
        QVERIFY(wizard.button(QWizard::BackButton)->isEnabled());
        const QList<QRadioButton*> radios = wizard.resultPage()->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), buttons);
        // Compares the state of each button, so a second checked one would be noticed too. With no
        // buttons the loop does nothing and the -1 in "checked" is never compared.
        for (int i = 0; i < radios.size(); ++i)
            QCOMPARE(radios.at(i)->isChecked(), i == checked);
        if (choose >= 0)
            radios.at(choose)->setChecked(true);
        if (partner.isEmpty()) {
            // Both checks are two-sided. A refused access must open with the failure line and
            // point to the connection settings; an unknown taxpayer must do neither, since the
            // connection worked and the number is what needs checking.
            QCOMPARE(wizard.resultPage()->statusText().startsWith(QLatin1String("Failed to retrive the partner data!")),
                     connection);
            QCOMPARE(wizard.resultPage()->statusText().contains(QLatin1String("verify the NAV connection settings")), connection);
            // Said in words, without the program's own code.
            QVERIFY2(wizard.resultPage()->statusText().contains(failure), qPrintable(wizard.resultPage()->statusText()));
            QVERIFY(!wizard.resultPage()->statusText().contains(QLatin1String("INVALID_TAXNUMBER")));
            // The page must not be accepted without partner data, or Finish could emit a partner
            // that was never filled in.
            QVERIFY(!wizard.resultPage()->validatePage());
            return;
        }
        QVERIFY(wizard.resultPage()->statusText().startsWith(QLatin1String("Partner data was successfully retrived!")));
        // click() does nothing on a disabled button, so the accepted result below also proves that
        // Finish was enabled after the good answer.
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(made.size(), 1);
        // Sorted because the rows list the fields in another order than describe() does; sorting
        // changes copies and leaves the row's data as it is.
        QStringList expected = partner;
        QStringList actual = describe(*made.first());
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }

    // Going back and querying again rebuilds the page: the choice starts again at the HQ address
    // or, for a single address, at that one; the partner follows the last answer.
    void secondQuery()
    {
        StandInSession nav;
        if (!nav.start())
            return;
        NewPartnerFromTaxNumberWizard wizard;
        QList<std::shared_ptr<TB::Partner>> made;
        connect(&wizard, &NewPartnerFromTaxNumberWizard::addNewPartner, this,
                [&made](TB::Partner* p) { made.append(std::shared_ptr<TB::Partner>(p)); });
        wizard.show();
        wizard.taxNumberPage()->setTaxNumber(QStringLiteral("13572464-2-41"));
        wizard.next();
        QList<QRadioButton*> radios = wizard.resultPage()->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 3);
        // Moves the choice away from the headquarters at index 1, so that the later check can tell
        // a choice that starts again from one that was kept.
        radios.at(2)->setChecked(true);
        QCOMPARE(wizard.resultPage()->selectedAddress(), 2);

        wizard.back();
        // The number was not set again: the field keeps it across back(), and next() asks for the
        // same taxpayer a second time.
        wizard.next();
        // The buttons must be looked up again, as the old pointers may belong to deleted widgets.
        // The count of 3 also proves that the first set is gone from the page; if it had stayed,
        // there would be 6.
        radios = wizard.resultPage()->findChildren<QRadioButton*>();
        QCOMPARE(radios.size(), 3);
        QVERIFY(radios.at(1)->isChecked());
        QCOMPARE(wizard.resultPage()->selectedAddress(), 1);

        wizard.back();
        wizard.taxNumberPage()->setTaxNumber(QStringLiteral("24681353-2-13"));
        wizard.next();
        QVERIFY(wizard.resultPage()->findChildren<QRadioButton*>().isEmpty());
        // With no buttons the selection must still be a valid index. The 2 or 1 of the earlier
        // answer would point past the end of a list with one address.
        QCOMPARE(wizard.resultPage()->selectedAddress(), 0);
        // Three calls of next() make three requests, so the repeated number was asked again and
        // not answered from memory.
        QCOMPARE(nav.standIn.ledger().size(), 3);
        wizard.button(QWizard::FinishButton)->click();
        // Three answers were received, but a partner is made at Finish alone, and from the last
        // answer: Érd belongs to 24681353-2-13, not to the company asked for before.
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first()->getTaxNumber(), QStringLiteral("24681353-2-13"));
        QCOMPARE(made.first()->getCity(), QStringLiteral("Érd"));
    }

    // The partner editor's online check, as start-up wires it: the authority's answer decides
    // between a valid, an invalid and an unchecked tax number (the editor asks before saving the
    // last); a text that is no tax number never leaves the program. The editor's question and
    // refusal show the reason in a sentence, the code in brackets after it.
    void onlineCheck_data()
    {
        using Outcome = TB::TaxNumberCheck::Outcome;
        // The outcome is held as int, which a test column takes without registering the enum as a
        // metatype. An empty "message" demands an empty text, and an empty "code" skips the search
        // for a code. "requests" is the size the ledger must have afterwards.
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message"); // its start, in words
        QTest::addColumn<QString>("code");    // the program's own, which never ends a message
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("unset"); // a setting the company has not filled in yet (or got wrong)
        // This number would fail the wizard's check digit: 1234567-style weighting of 2468135
        // gives 117, which asks for 3 and not 7. The row still expects one request and a valid
        // outcome, so the online check leaves that judgement to the authority.
        QTest::newRow("known taxpayer") << "24681357-2-13"
                                        << "" << int(Outcome::Valid) << ""
                                        << "" << 1 << "";
        QTest::newRow("unknown taxpayer") << "55000000-2-41"
                                          << "" << int(Outcome::Invalid) << "This Hungarian tax-number does not exist:"
                                          << "INVALID_TAXNUMBER" << 1 << "";
        QTest::newRow("service failing") << "24681357-2-13"
                                         << "http500" << int(Outcome::Unavailable)
                                         << "The tax authority's online service failed with HTTP status 500 "
                                         << "HTTP_STATUS_ERROR" << 1 << "";
        // Four digits stand where eight belong, so the text is refused while it is taken apart and
        // the ledger stays empty.
        QTest::newRow("no tax number") << "5500-2-41"
                                       << "" << int(Outcome::Invalid) << "Invalid taxnumber: 5500-2-41"
                                       << "TAXNUMBER_PARSE_ERROR" << 0 << "";
        // Before the settings are filled in the question cannot be asked: the number is not
        // taken for invalid, and nothing is sent.
        QTest::newRow("no access to the service")
            << "24681357-2-13"
            << "" << int(Outcome::Unavailable) << "the access to the tax authority's test service is not set"
            << "" << 0 << "technical user";
        // A refusal of the company's access says what to check where.
        QTest::newRow("wrong password")
            << "24681357-2-13"
            << "" << int(Outcome::Unavailable)
            << "the tax authority's test service refused the company's access: it does not take the technical user "
            << "" << 1 << "wrong password";
        // Without the company's own number no query is sent. That says nothing about the partner's
        // number, so it counts as unchecked, not as invalid.
        QTest::newRow("no company tax number") << "24681357-2-13"
                                               << "" << int(Outcome::Unavailable) << "the company's own tax number is not set"
                                               << "" << 0 << "tax number";
        // Both the text and the settings are at fault here. The text must be judged first: if the
        // settings were looked at before it, the outcome would be Unavailable and the editor would
        // offer to save a text that is no tax number.
        QTest::newRow("no tax number, no company tax number") << "5500-2-41"
                                                              << "" << int(Outcome::Invalid) << "Invalid taxnumber: 5500-2-41"
                                                              << "TAXNUMBER_PARSE_ERROR" << 0 << "tax number";
    }
    void onlineCheck()
    {
        QFETCH(QString, taxNumber);
        QFETCH(QString, fault);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(int, requests);
        QFETCH(QString, unset);
        StandInSession nav;
        if (!nav.start())
            return;
        if (!fault.isEmpty())
            QVERIFY(nav.standIn.addFault({{"kind", fault}, {"operation", "queryTaxpayer"}}));
        // Each branch changes the live settings after start() has filled them. Nothing is put back
        // at the end; the next test that calls useDatabase() loads them from the database again.
        if (unset == QLatin1String("technical user"))
            TB::settings.setReportingCredential(TB::NAVOnlineCommunicator::isTestService(QString()),
                                                TB::Settings::CredentialPart::TechnicalUser, QString());
        else if (unset == QLatin1String("wrong password"))
            TB::settings.setReportingCredential(TB::NAVOnlineCommunicator::isTestService(QString()),
                                                TB::Settings::CredentialPart::Password, QStringLiteral("wrong password"));
        else if (unset == QLatin1String("tax number"))
            TB::settings.taxNumber.clear();
        const TB::TaxNumberCheck check = TB::checkTaxpayerOnline(taxNumber);
        QCOMPARE(int(check.outcome), outcome);
        // The text is compared from its start, since the rows leave out what follows. The code
        // must not occur anywhere in it, and neither may "canceled", so a refused or failed query
        // is never described as one that was broken off.
        if (message.isEmpty())
            QCOMPARE(check.message, QString());
        else
            QVERIFY2(check.message.startsWith(message) && (code.isEmpty() || !check.message.contains(code)) &&
                         !check.message.contains(QLatin1String("canceled")),
                     qPrintable(check.message));
        // Checked for the zero rows as well: a right outcome is not enough if a request was sent
        // on the way to it.
        QCOMPARE(nav.standIn.ledger().size(), requests);
    }

    // The partner list offers the wizard without any start-up wiring.
    void offeredByThePartners()
    {
        if (!useDatabase())
            return;
        TB::PartnerItemListDlg window;
        QVERIFY(window.taxNumberButton()->isEnabled());
        // A text that is no tax number is refused by the client itself, without a request.
        QCOMPARE(TB::checkTaxpayerOnline(QStringLiteral("1234")).outcome, TB::TaxNumberCheck::Outcome::Invalid);
    }
};

// The include below brings in the code moc generates for the Q_OBJECT class declared in this
// source file; without it the test would not link.
TB_REGISTER_TEST(PartnerWizardTest)
#include "tst_PartnerWizard.moc"
