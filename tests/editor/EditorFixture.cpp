#include "EditorFixture.h"

namespace EditorFixture {

bool useDatabase(const QString& driver)
{
    return Docs::useDatabase(driver) && Docs::exec(QStringLiteral("DELETE FROM TTULAJERTEK"))
        && Docs::exec(QStringLiteral("DELETE FROM TTORZS"));
}

bool article(const QString& code, const QString& name, double price, const QString& unit, const QString& customsCode,
             bool intermediated)
{
    return Docs::exec(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FAFATIPUS, FDEFELADAR, FEGYSEG, FITJ, "
                                     "FKOZVSZOLGALTATAS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {code, name, Docs::standardRateId(), price, unit, customsCode, intermediated ? 1 : 0});
}

} // namespace EditorFixture
