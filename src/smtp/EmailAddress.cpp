/*
 * Stores address and name unchecked; isValid() tests the address alone, so it must be asked before
 * the address is written.
 */
#include "smtp/EmailAddress.h"

EmailAddress::EmailAddress(const QString& address, const QString& name) : address(address), name(name) {}

bool EmailAddress::isValid() const
{
    if (address.isEmpty())
        return false;
    for (QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}
