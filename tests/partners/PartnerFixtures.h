#pragma once

#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/partners/Partner.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Helpers of the partner tests: stored currencies and partners, and a row read back column by
// column.
namespace PartnerFixtures {

inline QSqlDatabase& mainDb() { return *TB::mainDbConnection.database(); }

inline TB::Currency storeCurrency(const QString& symbol, const QString& code)
{
    TB::Currency currency(-1, symbol, code);
    QString error;
    if (!currency.saveToDB(mainDb(), QStringLiteral("test"), error))
        qWarning() << "currency not stored:" << error;
    return currency;
}

inline TB::Partner named(const QString& name, int type = TB::Partner::Buyer)
{
    TB::Partner p;
    p.setName(name);
    p.setType(type);
    return p;
}

inline QStringList names(const QList<TB::Partner>& partners)
{
    QStringList result;
    for (const TB::Partner& p : partners)
        result << p.getName();
    return result;
}

// A partner with every field set; the texts hold Hungarian letters.
inline TB::Partner fullPartner(const QString& name, const QString& city, const TB::Currency& currency)
{
    TB::Partner p;
    p.setName(name);
    p.setType(TB::Partner::Both);
    p.setCountry(QStringLiteral("Magyarország"));
    p.setCountryCode(QStringLiteral("HU"));
    p.setPostalCode(QStringLiteral("1051"));
    p.setCity(city);
    p.setDistrict(QStringLiteral("V."));
    p.setPublicPlaceName(QStringLiteral("Árpád fejedelem"));
    p.setPublicPlaceType(QStringLiteral("útja"));
    p.setHouseNumber(QStringLiteral("12/B"));
    p.setBuilding(QStringLiteral("C"));
    p.setStaircase(QStringLiteral("2"));
    p.setFloor(QStringLiteral("3"));
    p.setDoor(QStringLiteral("14"));
    p.setPhone(QStringLiteral("+36 1 234 5678"));
    p.setFax(QStringLiteral("+36 1 234 5679"));
    p.setEmail(QStringLiteral("kovacs@example.hu"));
    p.setBankAccount(QStringLiteral("11773016-11111018-00000000"));
    p.setTaxNumber(QStringLiteral("12345678-2-41"));
    p.setCardNumber(QStringLiteral("4000 0000 0000 0002"));
    p.setDiscount(12.5);
    p.setDefaultCurrency(currency);
    // Beyond 16 bits: the deadline must come back whole.
    p.setPaymentDeadline(65536);
    p.setCopies(3);
    p.setNotifications(3);
    p.setElectronicDataService(true);
    return p;
}

inline TB::Partner storedPartner(TB::Partner partner)
{
    QString error;
    if (!partner.saveToDB(&mainDb(), QStringLiteral("test"), error))
        qWarning() << "partner not stored:" << error;
    return partner;
}

// Every field of a partner as text, to compare two partners at once.
inline QStringList fields(const TB::Partner& p)
{
    return {QString::number(p.getId()),
            p.getName(),
            QString::number(p.getType()),
            p.getCountry(),
            p.getCountryCode(),
            p.getPostalCode(),
            p.getCity(),
            p.getDistrict(),
            p.getPublicPlaceName(),
            p.getPublicPlaceType(),
            p.getHouseNumber(),
            p.getBuilding(),
            p.getStaircase(),
            p.getFloor(),
            p.getDoor(),
            p.getPhone(),
            p.getFax(),
            p.getEmail(),
            p.getBankAccount(),
            p.getTaxNumber(),
            p.getCardNumber(),
            QString::number(p.getDiscount()),
            QString::number(p.getDefaultCurrencyId()),
            p.getDefaultCurrency().getName(),
            p.getDefaultCurrency().getCode(),
            QString::number(p.getPaymentDeadline()),
            QString::number(p.getCopies()),
            QString::number(p.getNotifications()),
            p.isElectronicDataService() ? QStringLiteral("yes") : QStringLiteral("no")};
}

// The stored row of a partner, column name to value (names in upper case), without the stamps
// and the change numbers that every save writes (the row's own, and the log's where a partner keeps it).
inline QMap<QString, QVariant> storedRow(int id)
{
    QMap<QString, QVariant> row;
    QSqlQuery query(mainDb());
    query.prepare(QStringLiteral("SELECT * FROM TPARTNEREK WHERE FAZONOSITO = :ID"));
    query.bindValue(QStringLiteral(":ID"), id);
    if (!query.exec() || !query.next())
        return row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        if (name != QLatin1String("FIDO") && name != QLatin1String("FUSER") && name != QLatin1String("FVALTOZAT") &&
            name != QLatin1String("FNAPLOSZAM"))
            row.insert(name, query.value(i));
    }
    return row;
}

inline int partnerRows()
{
    QSqlQuery query(mainDb());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM TPARTNEREK")) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace PartnerFixtures
