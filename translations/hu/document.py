# Hungarian texts of the document model.
TEXTS = {
    ("Basic", "Empty result!"): "Üres eredmény!",
    ("Document", "There are no document with the specified id"): "Nincs bizonylat a megadott azonosítóval",
    ("Document", "The invoice has been issued: it cannot be changed or deleted, only cancelled by a storno invoice."):
        "A számla már ki lett állítva: nem módosítható és nem törölhető, csak sztornó számlával érvényteleníthető.",
    ("Document", "The document is invoiced or deleted: it cannot be changed."):
        "A bizonylat már számlázva van vagy törölték: nem módosítható.",
    ("Document", "The document was changed on another workstation meanwhile. Load it again and repeat your change."):
        "A bizonylatot közben egy másik munkaállomáson módosították. Töltse be újra, és ismételje meg a módosítást.",
    ("Document", "Another workstation took the same document number at the same moment, so the document was not saved. Please save it again."):
        "Egy másik munkaállomás ugyanabban a pillanatban ugyanazt a bizonylatszámot foglalta le, ezért a bizonylat nem lett mentve. Kérjük, mentse újra.",
    ("Document", "vendor"): "eladó",
    ("Document", "customer"): "vevő",
    ("Document", "The connection to the tax authority is not set up."): "A NAV-kapcsolat nincs beállítva.",
    ("Document", "Verification of vendor's taxnumber failed."): "Az eladó adószámának ellenőrzése sikertelen.",
    ("Document", "Verification of customer's taxnumber failed."): "A vevő adószámának ellenőrzése sikertelen.",
    ("Document", "If the response is 'Bad request', the NAV Online registration is missing or wrong."):
        "Ha a válasz 'Bad request', akkor a NAV Online regisztráció hiányzik vagy hibás.",
    ("Document", "Do you really want to continue?"): "Biztosan folytatja?",
    ("Document", "The document does not contain items!"): "A bizonylat nem tartalmaz tételt!",
    ("Document", "Format of the bank account is invalid!"): "A bankszámlaszám formátuma érvénytelen!",
    ("Document", "Contry-code is not set or invalid!"): "Az országkód nincs megadva vagy érvénytelen!",
    ("Document", "The format of Hungarian tax-number is invalid or it is empty!"):
        "A magyar adószám formátuma érvénytelen, vagy az adószám üres!",
    ("Document", "Invalid hungarian area code!"): "Érvénytelen magyar irányítószám!",
    ("Document", "Area code can not be empty!"): "Az irányítószám nem lehet üres!",
    ("Document", "Invalid area code format!"): "Érvénytelen irányítószám-formátum!",
    ("Document", "The format of Hungarian tax-number is invalid!"): "A magyar adószám formátuma érvénytelen!",
    ("Document", "The currency of the document is not set!"): "A bizonylat pénzneme nincs megadva!",
    ("Document", "The exchange rate of the document is invalid!"): "A bizonylat árfolyama érvénytelen!",
    ("Document", "This document is not an invoice!"): "Ez a bizonylat nem számla!",
    ("Document", "The database did not store the document."): "Az adatbázis nem tárolta el a bizonylatot.",
    ("Document", "The database did not store a line of the document."): "Az adatbázis nem tárolta el a bizonylat egyik tételét.",
    ("Document", "The invoice is already queued for reporting or reported."):
        "A számla már vár a NAV-bejelentésre, vagy már be lett jelentve.",
    ("Document", "The invoice could not be queued for reporting."): "A számlát nem sikerült a NAV-bejelentés sorába tenni.",
    ("DocumentItemList", "There are no document item with for the specified header"):
        "Nincsenek tételek a megadott bizonylatfejhez",
    ("QApplication", "Cancellation is not allowed!"): "A sztornózás nem engedélyezett!",
    ("QApplication", "Creation date can not be less than %1!"): "A kiállítás dátuma nem lehet korábbi, mint %1!",
    ("QApplication", "The registration of NAV Online Invoice is missing!"): "Hiányzik a NAV Online Számla regisztráció!",
    ("QObject", " building"): " épület",
    ("QObject", " stair "): " lépcsőház ",
    ("QObject", " floor"): " emelet",
    ("QObject", " door"): " ajtó",
}
