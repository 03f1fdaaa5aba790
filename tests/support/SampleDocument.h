#pragma once

#include "TB/document/Document.h"

#include <QDate>
#include <QString>

// A valid document of 2024 without lines, as the tests and the other workstations of the tests
// issue it: Hungarian seller and customer, forint, cash. The customer is no stored partner (id
// 0): the fixtures that store one name it.
inline TB::Document sampleDocument(int type, int subtype)
{
    TB::Document document;
    document.setType(type);
    document.setSubtype(subtype);
    document.setYear(2024);
    document.setIssueDate(QDate(2024, 3, 5));
    document.setFulfilmentDate(QDate(2024, 3, 5));
    document.setPaymentDueDate(QDate(2024, 3, 13));
    document.setFormatId(1005);
    document.setCurrency(QStringLiteral("Ft"));
    document.setCurrencyCode(QStringLiteral("HUF"));
    document.setPaymentMethod(QStringLiteral("Készpénz"));
    TB::DocumentParty& seller = document.seller();
    seller.name = QStringLiteral("Faggyú Kft.");
    seller.countryCode = QStringLiteral("HU");
    seller.postalCode = QStringLiteral("1111");
    seller.town = QStringLiteral("Budapest");
    seller.publicPlaceName = QString::fromUtf8("Fő");
    seller.publicPlaceType = QStringLiteral("utca");
    seller.houseNumber = QStringLiteral("1");
    seller.taxNumber = QStringLiteral("12345678-2-41");
    seller.bankAccount = QStringLiteral("11111111-22222222-33333333");
    TB::DocumentParty& customer = document.customer();
    customer.id = 0;
    customer.name = QStringLiteral("Alfa Kft.");
    customer.countryCode = QStringLiteral("HU");
    customer.postalCode = QStringLiteral("4025");
    customer.town = QStringLiteral("Debrecen");
    customer.taxNumber = QStringLiteral("87654321-1-09");
    return document;
}
