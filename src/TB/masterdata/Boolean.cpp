#include "TB/masterdata/Boolean.h"

#include <QCoreApplication>

namespace TB {

BooleanList yesNoList;
BooleanList trueFalseList;
NotificationList notificationList;
QMap<int, QString> vatExemptionNames;

void BooleanList::init()
{
    yesNoList.append(Boolean(true, QCoreApplication::translate("QApplication", "Yes", "Basic")));
    yesNoList.append(Boolean(false, QCoreApplication::translate("QApplication", "No", "Basic")));
    trueFalseList.append(Boolean(true, QCoreApplication::translate("QApplication", "True", "Basic")));
    trueFalseList.append(Boolean(false, QCoreApplication::translate("QApplication", "False", "Basic")));
}

void NotificationList::init()
{
    notificationList.append(Notification(1, QCoreApplication::translate("QApplication", "New invoice", "Basic")));
    notificationList.append(Notification(2, QCoreApplication::translate("QApplication", "Payment reminder", "Basic")));
}

void initVatExemptionNames()
{
    vatExemptionNames = {
        {0, QStringLiteral("Nem mentes, az Áfa tv. hatálya alá tartozik")},
        {1000, QStringLiteral("AAM - Alanyi adómentes")},
        {1001, QStringLiteral("TAM - „Tárgyi adómentes” ill. a tevékenység közérdekű vagy speciális jellegére tekintettel adómentes")},
        {1002, QStringLiteral("KBAET - Adómentes Közösségen belüli termékértékesítés, új közlekedési eszköz nélkül")},
        {1003, QStringLiteral("KBAUK - Adómentes Közösségen belüli új közlekedési eszköz értékesítés")},
        {1004, QStringLiteral("EAM - Adómentes termékértékesítés a Közösség területén kívülre (termékexport harmadik országba)")},
        {1005, QStringLiteral("NAM - Egyéb nemzetközi ügyletekhez kapcsolódó jogcímen megállapított adómentesség")},
        {2001, QStringLiteral("ATK - Áfa tárgyi hatályán kívül")},
        {2003, QStringLiteral("EUFAD37 - Áfa tv. 37. §-a alapján másik tagállamban teljesített, fordítottan adózó ügylet")},
        {2004, QStringLiteral("EUFADE - Másik tagállamban teljesített, nem az Áfa tv. 37. §-a alá tartozó, fordítottan adózó ügylet")},
        {2005, QStringLiteral("EUE - Másik tagállamban teljesített, nem fordítottan adózó ügylet")},
        {2006, QStringLiteral("HO - Harmadik országban teljesített ügylet")},
    };
}

} // namespace TB
