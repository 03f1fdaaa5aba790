# Hungarian texts of the partners: the partner list and editor, the address separation dialog,
# the public place type box and the tabbed partner form.
_BOLD = '<html><head/><body><p><span style=" font-weight:600;">%s</span></p></body></html>'

TEXTS = {
    # Captions of the partner list and editor rows.
    ("Basic", "Partner Type"): "Partner típusa",
    ("Basic", "Country"): "Ország",
    ("Basic", "Area code"): "Irányítószám",
    ("Basic", "Town"): "Település",
    ("Basic", "Address"): "Cím",
    ("Basic", "District"): "Kerület",
    ("Basic", "Public place name"): "Közterület neve",
    ("Basic", "Public place type"): "Közterület jellege",
    ("Basic", "Street number"): "Házszám",
    ("Basic", "Building"): "Épület",
    ("Basic", "Stairway"): "Lépcsőház",
    ("Basic", "Floor"): "Emelet",
    ("Basic", "Door"): "Ajtó",
    ("Basic", "Telephon"): "Telefon",
    ("Basic", "Fax"): "Fax",
    ("Basic", "E-mail"): "E-mail",
    ("Basic", "Bank account"): "Bankszámlaszám",
    ("Basic", "Tax invoice"): "Adószám",
    ("Basic", "Card number"): "Kártyaszám",
    ("Basic", "Preference"): "Kedvezmény",
    ("Basic", "Def. valuta"): "Alap. pénznem",
    ("Basic", "Def. prompt"): "Alap. fizetési határidő",
    ("Basic", "Def. copy"): "Alap. példányszám",
    ("Basic", "Notifications"): "Értesítések",
    ("Basic", "Electronic data transmission"): "Elektronikus adatszolgáltatás",

    # The record, the list window and the online check.
    ("Partner", "Partner list"): "Partnerek",
    ("Partner", "Partner editor"): "Partner szerkesztése",
    ("Partner", "Critical error"): "Kritikus hiba",
    ("Partner", "There is no database connection."): "Nincs adatbázis-kapcsolat.",
    ("Partner", "The online check of tax numbers is not available."):
        "Az adószámok online ellenőrzése nem érhető el.",
    ("QObject", "partner with id #%1 not found"): "A(z) %1 azonosítójú partner nem található",
    ("QObject", " building"): " épület",
    ("QObject", " stair "): " lépcsőház ",
    ("QObject", " floor"): " emelet",
    ("QObject", " door"): " ajtó",
    ("TB::PartnerItemListDlg", "By new taxnumber"): "Új adószám alapján",

    # The partner editor's checks.
    ("TB::PartnerItemEditorDlg", "Name of the partner can not be empty!"): "A partner neve nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Country can not be empty!"): "Az ország nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Country ISO code can not be empty!"): "Az ország ISO kódja nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Area code can not be empty!"): "Az irányítószám nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Invalid area code format!"): "Az irányítószám formátuma hibás!",
    ("TB::PartnerItemEditorDlg", "Name of the town can not be empty!"): "A település neve nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Name of the public place can not be empty!"): "A közterület neve nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Type of the public place can not be empty!"): "A közterület jellege nem lehet üres!",
    ("TB::PartnerItemEditorDlg", "Format of the bank account is invalid (you can leave it empty)!"):
        "A bankszámlaszám formátuma hibás (üresen is hagyhatja)!",
    ("TB::PartnerItemEditorDlg", "The format of Hungarian tax-number is invalid (you can leave it empty)!"):
        "A magyar adószám formátuma hibás (üresen is hagyhatja)!",
    ("TB::PartnerItemEditorDlg", "The default currency of partner is not set!"):
        "A partner alapértelmezett pénzneme nincs beállítva!",
    ("TB::PartnerItemEditorDlg", "The tax authority does not know this tax number."):
        "Az adóhatóság nem ismeri ezt az adószámot.",
    ("TB::PartnerItemEditorDlg", "The online check of the tax number was stopped; the partner has not been saved."):
        "Az adószám online ellenőrzése megszakadt; a partner nem lett elmentve.",
    ("TB::PartnerItemEditorDlg", "Question"): "Kérdés",
    ("TB::PartnerItemEditorDlg", "The tax number could not be checked online:\n%1\n\nDo you want to save the partner anyway?"):
        "Az adószámot nem sikerült online ellenőrizni:\n%1\n\nEnnek ellenére menti a partnert?",
    ("TB::PartnerItemEditorDlg", "The partner has not been saved: its tax number has not been checked."):
        "A partner nem lett elmentve: az adószáma nincs ellenőrizve.",

    # The framework's refusal of a text longer than its column, which the partner editor shows.
    ("TB::AbstractItemEditorDlg", "%1 can be at most %2 characters long!"): "%1 legfeljebb %2 karakter hosszú lehet!",

    # The public place type box.
    ("KM::PublicPlaceTypeComboBox", "Válasszon!"): "Válasszon!",

    # The address separation dialog.
    ("AddressFixDialog", "Address separation"): "Címszétválasztás",
    ("AddressFixDialog", '<html><head/><body><p align="justify">According to the 23/2014. (VI.30.) NGM order\'s '
                         '11/A. § the %1 addresses have to be stored by the invoicing software in separated format. '
                         'Please perform the address separation!</p></body></html>'):
        '<html><head/><body><p align="justify">A 23/2014. (VI.30.) NGM rendelet 11/A. §-a szerint a számlázó '
        'programnak a %1 címét elkülönített formában kell tárolnia. Kérjük, végezze el a cím '
        'szétválasztását!</p></body></html>',
    ("AddressFixDialog", "buyers"): "vevők",
    ("AddressFixDialog", "suppliers"): "szállítók",
    ("AddressFixDialog", "Current address:"): "Jelenlegi cím:",
    ("AddressFixDialog", "Separated address:"): "Szétválasztott cím:",
    ("AddressFixDialog", _BOLD % "Street name*"): _BOLD % "Közterület neve*",
    ("AddressFixDialog", _BOLD % "Category*"): _BOLD % "Jellege*",
    ("AddressFixDialog", _BOLD % "Number*"): _BOLD % "Házszám*",
    ("AddressFixDialog", "District"): "Kerület",
    ("AddressFixDialog", "Building"): "Épület",
    ("AddressFixDialog", "Stair"): "Lépcsőház",
    ("AddressFixDialog", "Floor"): "Emelet",
    ("AddressFixDialog", "Door"): "Ajtó",
    ("AddressFixDialog", "Separate address"): "Cím szétválasztása",
    ("AddressFixDialog", "Validation error"): "Ellenőrzési hiba",
    ("AddressFixDialog", "The public place name have to be filled!"): "A közterület nevét ki kell tölteni!",
    ("AddressFixDialog", "The street number field have to be filled!"): "A házszámot ki kell tölteni!",
    ("AddressFixDialog", "Please select the public place type!"): "Kérjük, válassza ki a közterület jellegét!",
    ("AddressFixDialog", "Error during query execution"): "Hiba a lekérdezés végrehajtása közben",
    ("AddressFixDialog", "Unable to update the address.\nPlease notify the developers!"):
        "A cím nem módosítható.\nKérjük, értesítse a fejlesztőket!",
    ("AddressFixDialog", "The company record is missing from the database."):
        "A cég adatai hiányoznak az adatbázisból.",

    # The tabbed partner form.
    ("PartnerItemEditorNGDlg", "Partner editor"): "Partner szerkesztése",
    ("PartnerItemEditorNGDlg", "General"): "Általános",
    ("PartnerItemEditorNGDlg", "Address"): "Cím",
    ("PartnerItemEditorNGDlg", _BOLD % "Type:"): _BOLD % "Típus:",
    ("PartnerItemEditorNGDlg", _BOLD % "Name:"): _BOLD % "Név:",
    ("PartnerItemEditorNGDlg", _BOLD % "Tax number:"): _BOLD % "Adószám:",
    ("PartnerItemEditorNGDlg", _BOLD % "Bank account number:"): _BOLD % "Bankszámlaszám:",
    ("PartnerItemEditorNGDlg", "Phone number:"): "Telefonszám:",
    ("PartnerItemEditorNGDlg", "Fax number:"): "Faxszám:",
    ("PartnerItemEditorNGDlg", "E-mail:"): "E-mail:",
    ("PartnerItemEditorNGDlg", _BOLD % "Default currency:"): _BOLD % "Alapértelmezett pénznem:",
    ("PartnerItemEditorNGDlg", "Default payment due date:"): "Alapértelmezett fizetési határidő:",
    ("PartnerItemEditorNGDlg", " day"): " nap",
    ("PartnerItemEditorNGDlg", "Default discount rate:"): "Alapértelmezett kedvezmény:",
    ("PartnerItemEditorNGDlg", " %"): " %",
    ("PartnerItemEditorNGDlg", "Default document copy count:"): "Alapértelmezett példányszám:",
    ("PartnerItemEditorNGDlg", " pcs"): " db",
    ("PartnerItemEditorNGDlg", _BOLD % "Country"): _BOLD % "Ország",
    ("PartnerItemEditorNGDlg", _BOLD % "Postalcode"): _BOLD % "Irányítószám",
    ("PartnerItemEditorNGDlg", "City"): "Település",
    ("PartnerItemEditorNGDlg", _BOLD % "Street name*"): _BOLD % "Közterület neve*",
    ("PartnerItemEditorNGDlg", _BOLD % "Category"): _BOLD % "Jellege",
    ("PartnerItemEditorNGDlg", _BOLD % "Number*"): _BOLD % "Házszám*",
    ("PartnerItemEditorNGDlg", "District"): "Kerület",
    ("PartnerItemEditorNGDlg", "Building"): "Épület",
    ("PartnerItemEditorNGDlg", "Stair"): "Lépcsőház",
    ("PartnerItemEditorNGDlg", "Floor"): "Emelet",
    ("PartnerItemEditorNGDlg", "Door"): "Ajtó",
}
