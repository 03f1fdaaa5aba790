# Hungarian texts of the tax authority client.
TEXTS = {
    # The invoice-data builder: refusals name the document and the field to correct.
    ("TB::NAVOnlineInvoiceXML", "This is not an invoice!"): "Ez nem számla!",
    ("TB::NAVOnlineInvoiceXML", "Invoice %1"): "A(z) %1 számla",
    ("TB::NAVOnlineInvoiceXML", "The unnumbered invoice #%1"): "A sorszám nélküli #%1 számla",
    ("TB::NAVOnlineInvoiceXML", "%1 cannot be reported to the tax authority: %2."):
        "%1 nem küldhető be a NAV-nak: %2.",
    ("TB::NAVOnlineInvoiceXML", "The invoice data file %1 cannot be written: %2"):
        "A(z) %1 számlaadat-fájl nem írható: %2",
    ("TB::NAVOnlineInvoiceXML", "the invoice has no final number"): "a számlának nincs végleges sorszáma",
    ("TB::NAVOnlineInvoiceXML", "the invoice number \"%1\" is longer than 50 characters"):
        "a(z) „%1” számlaszám 50 karakternél hosszabb",
    ("TB::NAVOnlineInvoiceXML", "the issue date is missing or invalid"): "a kiállítás dátuma hiányzik vagy érvénytelen",
    ("TB::NAVOnlineInvoiceXML", "the invoice has no lines"): "a számlának nincs tétele",
    ("TB::NAVOnlineInvoiceXML", "the storno invoice does not name the invoice it cancels"):
        "a sztornószámla nem nevezi meg az általa érvénytelenített számlát",
    ("TB::NAVOnlineInvoiceXML", "the number of the cancelled invoice \"%1\" is longer than 50 characters"):
        "az érvénytelenített számla „%1” sorszáma 50 karakternél hosszabb",
    ("TB::NAVOnlineInvoiceXML", "Seller tax number is invalid: \"%1\""): "Az eladó adószáma érvénytelen: „%1”",
    ("TB::NAVOnlineInvoiceXML", "Seller name is empty"): "Az eladó neve üres",
    ("TB::NAVOnlineInvoiceXML", "Seller country code is invalid: \"%1\""): "Az eladó országkódja érvénytelen: „%1”",
    ("TB::NAVOnlineInvoiceXML", "Seller postal code is invalid: \"%1\""): "Az eladó irányítószáma érvénytelen: „%1”",
    ("TB::NAVOnlineInvoiceXML", "Seller town is empty"): "Az eladó települése üres",
    ("TB::NAVOnlineInvoiceXML", "Seller street address is empty"): "Az eladó utcacíme üres",
    ("TB::NAVOnlineInvoiceXML", "Customer tax number is invalid: \"%1\""): "A vevő adószáma érvénytelen: „%1”",
    ("TB::NAVOnlineInvoiceXML", "the delivery date is missing or invalid"): "a teljesítés dátuma hiányzik vagy érvénytelen",
    ("TB::NAVOnlineInvoiceXML", "the currency code \"%1\" is not three letters"):
        "a(z) „%1” pénznemkód nem három betű",
    ("TB::NAVOnlineInvoiceXML", "the exchange rate of %1 must be above 0"): "a(z) %1 árfolyamának 0-nál nagyobbnak kell lennie",
    ("TB::NAVOnlineInvoiceXML", "in line %1"): "a(z) %1. tételben",
    ("TB::NAVOnlineInvoiceXML", "more than %1 remark lines"): "több mint %1 megjegyzéssor",
    ("TB::NAVOnlineInvoiceXML", "the value %1 of %2 is outside what the tax authority accepts"):
        "a(z) %2 %1 értéke kívül esik a NAV által elfogadott tartományon",
    ("TB::NAVOnlineInvoiceXML", "the VAT rate \"%1\" has the percentage %2, outside 0 to 100"):
        "a(z) „%1” áfakulcs %2 százaléka kívül esik a 0–100 tartományon",
    ("TB::NAVOnlineInvoiceXML",
     "the 0 % VAT rate \"%1\" has the exemption code %2, which names no exemption case of the tax authority; choose a rate with its case in the VAT rates"):
        "a(z) „%1” 0%-os áfakulcs %2 mentességi kódja nem jelöl NAV mentességi esetet; válasszon esettel ellátott kulcsot az áfakulcsok közül",
    ("QObject", "Invalid taxnumber"): "Érvénytelen adószám",
    ("QObject", "This Hungarian tax-number does not exist:\n\n "): "Ez a magyar adószám nem létezik:\n\n ",
    ("TB::NAVOnlineCommunicator",
     "The company's tax number \"%1\" does not begin with an eight-digit taxpayer id, so nothing can be sent to the tax authority. Correct the tax number in the settings."):
        "A cég „%1” adószáma nem nyolcjegyű adózói azonosítóval kezdődik, ezért semmi sem küldhető a NAV-nak. Javítsa az adószámot a beállításokban.",
    ("TB::NAVOnlineCommunicator", "No complete answer within %1 seconds (%2)"):
        "Nem érkezett teljes válasz %1 másodpercen belül (%2)",
    ("TB::NAVOnlineCommunicator",
     "The exchange token cannot be deciphered with the exchange key. Check the exchange key of the technical user in the settings."):
        "A tranzakciós kulcs nem fejthető vissza a cserekulccsal. Ellenőrizze a technikai felhasználó cserekulcsát a beállításokban.",
    ("TB::NAVOnlineCommunicator", "The service accepted the request, but its answer has no transaction id."):
        "A NAV befogadta a kérést, de a válaszában nincs tranzakcióazonosító.",
}
