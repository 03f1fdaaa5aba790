/*
 * Proposes how a one-line street address breaks into name, type and house number, and stores the
 * parts of a separated address. splitAddress works on the text alone, while storeSeparatedAddress
 * writes either to TPARTNEREK or to TBEALLIT. The partner branch runs as a retried write and
 * returns its result at once. The company branch goes on to copy the parts into the shared
 * settings object, once the database has taken them.
 */
#include "TB/partners/AddressSeparation.h"

#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <utility>

namespace TB {

namespace {
// Tried in this order; the types come from the public place type box.
const std::pair<const char*, const char*> abbreviations[] = {
    {" hrsz ", "helyrajzi szám"}, {" krt ", "körút"}, {" u ", "utca"}, {" u.", "utca"}, {" ú ", "út"}, {" ú. ", "út"}};

// The separator must occur in the text, which both callers test with contains first. It is dropped
// from both sides: "Fő utca 12" cut at "utca" (position 3) gives "Fő" and "12".
AddressSplit splitAt(const QString& text, const QString& separator, const QString& type)
{
    const int at = text.indexOf(separator, 0, Qt::CaseInsensitive);
    return {true, text.left(at).trimmed(), type, text.mid(at + separator.size()).trimmed()};
}
}

AddressSplit splitAddress(const QString& text, const QStringList& types)
{
    AddressSplit result;
    for (const QString& type : types) {
        // An empty entry would be found in every text.
        if (!type.isEmpty() && text.contains(type, Qt::CaseInsensitive)) {
            result = splitAt(text, type, type);
            break;
        }
    }
    const QString lower = text.toLower();
    // The blanks and dots belong to the separators; a bare "u" would be found inside ordinary
    // words. "Kossuth u. 5" misses " u " because a dot follows the letter, then matches " u." and
    // gives "Kossuth", "utca" and "5".
    for (const auto& [separator, type] : abbreviations) {
        const QString s = QString::fromUtf8(separator);
        if (lower.contains(s))
            return splitAt(text, s, QString::fromUtf8(type));
    }
    return result;
}

bool storeSeparatedAddress(const QSqlDatabase& db, AddressOwner owner, qint64 partnerId, const SeparatedAddress& parts,
                           QString& errorText)
{
    errorText.clear();
    const QString assignments = QStringLiteral(
        "SET FKOZTER_NEV = :KOZTER_NEV, FKOZTER_JELLEG = :KOZTER_JELLEG, FHAZSZAM = :HAZSZAM, FKERULET = :KERULET, "
        "FEPULET = :EPULET, FLEPCSOHAZ = :LEPCSOHAZ, FSZINT = :SZINT, FAJTO = :AJTO");
    const bool forPartner = owner == AddressOwner::Partner;
    const auto bindParts = [&parts](Statement& update) {
        update.bind(QStringLiteral(":KOZTER_NEV"), parts.publicPlaceName)
            .bind(QStringLiteral(":KOZTER_JELLEG"), parts.publicPlaceType)
            .bind(QStringLiteral(":HAZSZAM"), parts.houseNumber)
            .bind(QStringLiteral(":KERULET"), parts.district)
            .bind(QStringLiteral(":EPULET"), parts.building)
            .bind(QStringLiteral(":LEPCSOHAZ"), parts.staircase)
            .bind(QStringLiteral(":SZINT"), parts.floor)
            .bind(QStringLiteral(":AJTO"), parts.door);
    };
    // A partner's write moves the shared change counter, which another workstation may be
    // moving at the same moment.
    if (forPartner) {
        // The callback may run more than once, so it builds and binds a fresh Statement on each
        // run and hands the driver's error out through failure.
        return runRetriedWrite(
            db,
            [&](QString& error, QSqlError& failure) {
                // The partner's change number moves: an editor that read it before is refused.
                Statement update(db,
                                 QStringLiteral("UPDATE TPARTNEREK ") + assignments +
                                     QStringLiteral(", FVALTOZAT = COALESCE(FVALTOZAT, 0) + 1 WHERE FAZONOSITO = :AZONOSITO"));
                update.bind(QStringLiteral(":AZONOSITO"), partnerId);
                bindParts(update);
                if (update.exec(error))
                    return true;
                failure = update.sqlQuery().lastError();
                return false;
            },
            errorText);
    }
    // There is no WHERE clause and partnerId is not used for the company.
    Statement update(db, QStringLiteral("UPDATE TBEALLIT ") + assignments);
    bindParts(update);
    if (!update.execChanging(errorText)) {
        // A false result without a text means that no row was changed, so the message is supplied
        // here.
        if (errorText.isEmpty())
            errorText = QCoreApplication::translate("AddressFixDialog", "The company record is missing from the database.");
        return false;
    }
    // One lock spans all eight setters, so a thread that takes the same mutex cannot read a
    // half-replaced address.
    QMutexLocker lock(&settings.mutex());
    settings.setPublicPlaceName(parts.publicPlaceName);
    settings.setPublicPlaceType(parts.publicPlaceType);
    settings.setHouseNumber(parts.houseNumber);
    settings.setDistrict(parts.district);
    settings.setBuilding(parts.building);
    settings.setStaircase(parts.staircase);
    settings.setFloor(parts.floor);
    settings.setDoor(parts.door);
    return true;
}

} // namespace TB
