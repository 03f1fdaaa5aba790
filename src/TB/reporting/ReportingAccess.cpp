/*
 * Keeps a row in TNAVHOZZAFERES for a tax authority service while that service refuses the
 * company's access, and words the refusal for a person. isAccountRefusal tells which codes concern
 * the account; pause stores such a refusal, read hands the stored rows back, claimTry gives one
 * workstation the next test of the access, and resume deletes the row. The table is what the
 * workstations share: claimTry and resume repeat in their WHERE what was read, and a change that
 * finds no such row comes back as Lost instead of overwriting. The functions that build texts
 * touch no database.
 */
#include "TB/reporting/ReportingAccess.h"

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/CurrentUserId.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QSqlError>
#include <QStringList>

namespace TB {

namespace {

// The places of the settings as the settings window names them.
QString settingsText(const char* text) { return QCoreApplication::translate("TBSettingsDlg", text); }

// Whatever is not serviceTest, an empty name included, counts as production here, as it does in
// serviceName and waitingForUser. The labels are looked up in the translation context of the
// settings window, not in that of this class.
QString columnOf(const QString& service)
{
    return service == NAVOnlineInvoice::serviceTest ? settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "Test service"))
                                                    : settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "Production service"));
}

// Chooses the settings field a person has to correct. A code without a field of its own, such as
// FORBIDDEN, falls back to the technical user. The comparison is exact, so the caller passes the
// code already trimmed.
QString fieldName(const QString& code)
{
    if (code == QLatin1String("INVALID_REQUEST_SIGNATURE"))
        return settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "XML Signing key"));
    if (code == QLatin1String("EXCHANGE_TOKEN_ERROR"))
        return settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "XML Exchange key"));
    if (code == QLatin1String("INVALID_SECURITY_USER"))
        return settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "Password of Technical user"));
    return settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "Technical user"));
}

QDateTime stamp(const QVariant& value) { return value.toDateTime(); }

} // namespace

// Compares the whole code, case included, after removing the blanks around it. A code added to the
// list also needs a branch in refusalText; without one it gets the text of the last branch, which
// says that the user does not belong to the company.
bool ReportingAccess::isAccountRefusal(const QString& errorCode)
{
    // The service's codes for the technical user, its password, its signature and the company's
    // registration, and the program's own for an exchange key that does not fit the token.
    static const QStringList codes{QStringLiteral("INVALID_SECURITY_USER"),   QStringLiteral("INVALID_REQUEST_SIGNATURE"),
                                   QStringLiteral("NOT_REGISTERED_CUSTOMER"), QStringLiteral("INVALID_CUSTOMER"),
                                   QStringLiteral("INVALID_USER_RELATION"),   QStringLiteral("FORBIDDEN"),
                                   QStringLiteral("EXCHANGE_TOKEN_ERROR")};
    return codes.contains(errorCode.trimmed());
}

QString ReportingAccess::serviceName(const QString& service)
{
    return service == NAVOnlineInvoice::serviceTest ? tr("the tax authority's test service")
                                                    : tr("the tax authority's production service");
}

QString ReportingAccess::waitingForUser(const QString& service, const QString& technicalUser)
{
    return service == NAVOnlineInvoice::serviceTest ? tr("waits for the test service's user %1").arg(technicalUser)
                                                    : tr("waits for the production service's user %1").arg(technicalUser);
}

QString ReportingAccess::sentence(const Pause& pause)
{
    return sentence(pause.service, pause.technicalUser, pause.errorCode, pause.message);
}

QString ReportingAccess::sentence(const QString& service, const QString& technicalUser, const QString& errorCode,
                                  const QString& message, const QString& taxpayerId)
{
    // refusalText gets an empty message on purpose: the service's own words then come once, at the
    // very end, and not between the refusal and what it means for the invoices.
    return refusalText(service, technicalUser, errorCode, QString(), taxpayerId) + QLatin1Char(' ') +
           tr("Until then no invoice is sent to it or asked about there, and none is counted against; once the access is "
              "saved changed, every invoice goes on from where it stood.") +
           serviceWords(errorCode, message);
}

// The text starts with a blank, so the callers append it as it is; the empty result leaves no
// trailing blank behind.
QString ReportingAccess::serviceWords(const QString& errorCode, const QString& message)
{
    // The service's own words, with its code for whoever helps the user.
    if (NAVOnlineCommunicator::isClientCode(errorCode) || message.trimmed().isEmpty())
        return QString();
    return QLatin1Char(' ') + tr("The service said: %1").arg(NAVOnlineCommunicator::errorText(errorCode, message));
}

QString ReportingAccess::refusalText(const QString& service, const QString& technicalUser, const QString& errorCode,
                                     const QString& message, const QString& taxpayerId)
{
    // Trimmed as in isAccountRefusal, so that a code recognised there also finds its branch here.
    const QString code = errorCode.trimmed();
    const QString tab = settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "NAV Online Invoice"));
    const QString companyTab = settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "Company details"));
    const QString taxNumber = settingsText(QT_TRANSLATE_NOOP("TBSettingsDlg", "Tax number"));
    const QString place = tr("Settings, tab \"%1\", column \"%2\", field \"%3\"").arg(tab, columnOf(service), fieldName(code));
    // The taxpayer id is optional. A stored Pause holds none, so the sentence made from one speaks
    // of the company without a number.
    const QString company = taxpayerId.isEmpty() ? tr("the company") : tr("the company (taxpayer id %1)").arg(taxpayerId);
    QString what;
    QString check;
    if (code == QLatin1String("INVALID_SECURITY_USER")) {
        what = tr("it does not take the technical user %1 with its password, or the company's tax number").arg(technicalUser);
        check = tr("Check the technical user and its password in %1, and the tax number in Settings, tab \"%2\", field \"%3\".")
                    .arg(place, companyTab, taxNumber);
    } else if (code == QLatin1String("INVALID_REQUEST_SIGNATURE")) {
        what = tr("the signature of the requests does not match: the XML signing key of the technical user %1 is not the "
                  "one registered")
                   .arg(technicalUser);
        check = tr("Check the signing key in %1.").arg(place);
    } else if (code == QLatin1String("EXCHANGE_TOKEN_ERROR")) {
        what = tr("its exchange token cannot be deciphered: the XML exchange key of the technical user %1 is not the one "
                  "registered")
                   .arg(technicalUser);
        check = tr("Check the exchange key in %1.").arg(place);
    } else if (code == QLatin1String("NOT_REGISTERED_CUSTOMER")) {
        what = tr("%1 is not registered for reporting invoices there").arg(company);
        check = tr("Check the tax number in Settings, tab \"%1\", field \"%2\", and the company's registration on the tax "
                   "authority's online invoice site.")
                    .arg(companyTab, taxNumber);
    } else if (code == QLatin1String("FORBIDDEN")) {
        what = tr("the technical user %1 may not do this for %2").arg(technicalUser, company);
        check = tr("Check the user's rights on the tax authority's online invoice site, or enter another technical user in "
                   "%1.")
                    .arg(place);
    } else {
        // Reached by INVALID_CUSTOMER and INVALID_USER_RELATION, and by any code that has no
        // branch above.
        what = tr("the technical user %1 does not belong to %2").arg(technicalUser, company);
        check = tr("Check the technical user in %1, and the tax number in Settings, tab \"%2\", field \"%3\".")
                    .arg(place, companyTab, taxNumber);
    }
    // One arg call with three texts fills the markers in a single pass. With chained calls, a
    // technical user named "a%3" inside the second text would have the advice put into the middle
    // of its name.
    QString text = tr("%1 refused the company's access: %2. %3").arg(serviceName(service), what, check);
    // serviceName gives its text with a small first letter; here it opens the sentence.
    text[0] = text.at(0).toUpper();
    return text + serviceWords(code, message);
}

bool ReportingAccess::accessSet(const Settings& settings, const QString& service)
{
    // Being complete is not enough: a field that is filled in can still have an error reported for
    // it, and the access then counts as not set.
    const bool test = service == NAVOnlineInvoice::serviceTest;
    return settings.reportingCredentialsComplete(test) && settings.reportingCredentialError(test).isEmpty();
}

bool ReportingAccess::read(const QSqlDatabase& db, QList<Pause>& pauses, QString& error)
{
    // Emptied before the query, so that a failure leaves no pauses of an earlier call in the list.
    // With false the empty list means that nothing is known, not that nothing is paused.
    pauses.clear();
    Statement select(db, QStringLiteral("SELECT FSZOLGALTATAS, FTECHNIKAIFELHASZNALO, FHIBAKOD, FUZENET, FBEALLITAS, FKEZDET,"
                                        " FERVENYESSEG, FPROBALKOZAS FROM TNAVHOZZAFERES ORDER BY FSZOLGALTATAS"));
    if (!select.exec(error))
        return false;
    while (select.next()) {
        Pause pause;
        pause.service = select.value(0).toString();
        pause.technicalUser = select.value(1).toString();
        pause.errorCode = select.value(2).toString();
        pause.message = select.value(3).toString();
        // The digest is stored as text and becomes bytes again here. pauseOnce, claimTry and
        // resume turn it back with fromLatin1, and their comparison with FBEALLITAS relies on both
        // directions giving the same text.
        pause.access = select.value(4).toString().toLatin1();
        pause.since = stamp(select.value(5));
        pause.nextTry = stamp(select.value(6));
        pause.tries = select.value(7).toInt();
        pauses.append(pause);
    }
    return true;
}

// Makes two attempts at most. If the second is Lost as well, the caller gets Lost and this call
// has stored nothing.
ReportingAccess::Change ReportingAccess::pause(const QSqlDatabase& db, const QDateTime& now, const Pause& refusal, QString& error)
{
    // Another workstation paused it at the same moment: the refusal goes onto that pause.
    const Change change = pauseOnce(db, now, refusal, error);
    if (change != Change::Lost)
        return change;
    // The database message of the lost attempt must not remain beside a second attempt that
    // succeeds.
    error.clear();
    return pauseOnce(db, now, refusal, error);
}

// Runs up to three statements in a fixed order: the service's row with the same access, then the
// service's row whatever its access, then a new row. The order carries the rule, because the
// second statement would match the same access too and set its tries back. For example, a row at 4
// tries stays at 4 when the same access is refused again, but goes to 1 when the refused access
// has another digest.
ReportingAccess::Change ReportingAccess::pauseOnce(const QSqlDatabase& db, const QDateTime& now, const Pause& refusal,
                                                   QString& error)
{
    // The texts are cut before they are bound, the user and the code to 50 characters, so that a
    // long answer does not overrun its column.
    const QString message = refusal.message.left(NAVOnlineInvoice::messageLength);
    const auto bindWords = [&](Statement& statement) {
        statement.bind(QStringLiteral(":SZOLGALTATAS"), refusal.service)
            .bind(QStringLiteral(":FELHASZNALO"), refusal.technicalUser.left(50))
            .bind(QStringLiteral(":HIBAKOD"), refusal.errorCode.left(50))
            .bind(QStringLiteral(":UZENET"), message)
            .bind(QStringLiteral(":BEALLITAS"), QString::fromLatin1(refusal.access))
            .bind(QStringLiteral(":USERID"), currentUserId.value())
            .bind(QStringLiteral(":IDO"), now);
    };
    // The same access refused again: its tries and their times stay.
    Statement same(db, QStringLiteral("UPDATE TNAVHOZZAFERES SET FTECHNIKAIFELHASZNALO = :FELHASZNALO, FHIBAKOD = :HIBAKOD,"
                                      " FUZENET = :UZENET, FUSER = :USERID, FIDO = :IDO"
                                      " WHERE FSZOLGALTATAS = :SZOLGALTATAS AND FBEALLITAS = :BEALLITAS"));
    // A pause that another workstation changes or ends at this moment: tried again after it.
    const auto failed = [&db](Statement& statement) {
        // A driver without a DatabaseKind cannot tell a conflict from another error, so its errors
        // count as Failed, and pause does not repeat those.
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        return kind && kind->isUpdateConflict(statement.sqlQuery().lastError()) ? Change::Lost : Change::Failed;
    };
    bindWords(same);
    if (!same.exec(error))
        return failed(same);
    if (same.rowsAffected() > 0)
        return Change::Done;
    same.finish();
    // The count of 1 in the two statements below belongs to this first wait. claimTry counts on
    // from it: the first claimed try stores 2 and the second wait.
    const QDateTime firstTry = now.addMSecs(ReportingQueue::backoffWaitMs(1));
    const auto bindStart = [&](Statement& statement) {
        bindWords(statement);
        statement.bind(QStringLiteral(":KEZDET"), now).bind(QStringLiteral(":ERVENYESSEG"), firstTry);
    };
    // Another access, refused too: its waits start again.
    Statement other(db, QStringLiteral("UPDATE TNAVHOZZAFERES SET FTECHNIKAIFELHASZNALO = :FELHASZNALO, FHIBAKOD = :HIBAKOD,"
                                       " FUZENET = :UZENET, FBEALLITAS = :BEALLITAS, FKEZDET = :KEZDET,"
                                       " FERVENYESSEG = :ERVENYESSEG, FPROBALKOZAS = 1, FUSER = :USERID, FIDO = :IDO"
                                       " WHERE FSZOLGALTATAS = :SZOLGALTATAS"));
    bindStart(other);
    if (!other.exec(error))
        return failed(other);
    if (other.rowsAffected() > 0)
        return Change::Done;
    other.finish();
    Statement insert(db,
                     QStringLiteral("INSERT INTO TNAVHOZZAFERES (FSZOLGALTATAS, FTECHNIKAIFELHASZNALO, FHIBAKOD, FUZENET,"
                                    " FBEALLITAS, FKEZDET, FERVENYESSEG, FPROBALKOZAS, FUSER, FIDO) VALUES (:SZOLGALTATAS,"
                                    " :FELHASZNALO, :HIBAKOD, :UZENET, :BEALLITAS, :KEZDET, :ERVENYESSEG, 1, :USERID, :IDO)"));
    bindStart(insert);
    if (insert.exec(error))
        return Change::Done;
    // Another workstation paused it at the same moment: one pause between them.
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    // Lost makes pause run the statements again, and one of the updates can then find the row that
    // was in the way of this insert.
    if (kind && kind->isUniqueViolation(insert.sqlQuery().lastError()))
        return Change::Lost;
    return failed(insert);
}

// Takes the try before it is made, by storing the count and the time of the one after it. If two
// workstations both read 2 tries, the first UPDATE sets 3, and the second no longer finds 2 and is
// Lost. A workstation that stops after its claim does not block the service for good: the row
// comes due again at the new time.
ReportingAccess::Change ReportingAccess::claimTry(const QSqlDatabase& db, const QDateTime& now, Pause& pause, QString& error)
{
    const int tries = pause.tries + 1;
    // Counted from now and not from the time that was due, so a try taken an hour late still has a
    // whole wait after it.
    const QDateTime next = now.addMSecs(ReportingQueue::backoffWaitMs(tries));
    Statement claim(db, QStringLiteral("UPDATE TNAVHOZZAFERES SET FERVENYESSEG = :ERVENYESSEG, FPROBALKOZAS = :PROBALKOZAS,"
                                       " FUSER = :USERID, FIDO = :IDO WHERE FSZOLGALTATAS = :SZOLGALTATAS"
                                       " AND FBEALLITAS = :BEALLITAS AND FPROBALKOZAS = :VOLT AND FERVENYESSEG <= :MOST"));
    claim.bind(QStringLiteral(":ERVENYESSEG"), next)
        .bind(QStringLiteral(":PROBALKOZAS"), tries)
        .bind(QStringLiteral(":USERID"), currentUserId.value())
        .bind(QStringLiteral(":IDO"), now)
        .bind(QStringLiteral(":SZOLGALTATAS"), pause.service)
        .bind(QStringLiteral(":BEALLITAS"), QString::fromLatin1(pause.access))
        .bind(QStringLiteral(":VOLT"), pause.tries)
        .bind(QStringLiteral(":MOST"), now);
    if (!claim.exec(error)) {
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        return kind && kind->isUpdateConflict(claim.sqlQuery().lastError()) ? Change::Lost : Change::Failed;
    }
    // Several cases look alike here: the try is not due yet, another workstation took it, the
    // pause now belongs to another access, or it has ended.
    if (claim.rowsAffected() < 1)
        return Change::Lost;
    // The caller's copy changes only after a successful claim, so it keeps matching the stored
    // count.
    pause.tries = tries;
    pause.nextTry = next;
    return Change::Done;
}

// Deletes by service and access together. If another workstation has meanwhile stored the refusal
// of a different access, that pause stays and the result is Lost. The count of tries is not
// compared: a pause of the same access ends however often it was tried since it was read.
ReportingAccess::Change ReportingAccess::resume(const QSqlDatabase& db, const Pause& pause, QString& error)
{
    Statement remove(db, QStringLiteral("DELETE FROM TNAVHOZZAFERES WHERE FSZOLGALTATAS = :SZOLGALTATAS"
                                        " AND FBEALLITAS = :BEALLITAS"));
    remove.bind(QStringLiteral(":SZOLGALTATAS"), pause.service)
        .bind(QStringLiteral(":BEALLITAS"), QString::fromLatin1(pause.access));
    if (!remove.exec(error)) {
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        return kind && kind->isUpdateConflict(remove.sqlQuery().lastError()) ? Change::Lost : Change::Failed;
    }
    return remove.rowsAffected() > 0 ? Change::Done : Change::Lost;
}

} // namespace TB
