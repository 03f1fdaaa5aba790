/*
 * Hands each check to one replaceable function shared by the whole program, and answers
 * Unavailable while none is set.
 */
#include "TB/partners/TaxNumberCheck.h"

#include <QCoreApplication>

namespace TB {

namespace {
TaxNumberChecker& installedChecker()
{
    // Created empty on first use, which the check reads as not installed.
    static TaxNumberChecker checker;
    return checker;
}
}

void setTaxNumberChecker(TaxNumberChecker checker) { installedChecker() = std::move(checker); }

TaxNumberCheck checkTaxNumberOnline(const QString& taxNumber)
{
    if (installedChecker())
        return installedChecker()(taxNumber);
    return {TaxNumberCheck::Outcome::Unavailable,
            QCoreApplication::translate("Partner", "The online check of tax numbers is not available.")};
}

} // namespace TB
