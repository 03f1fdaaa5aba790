# Hungarian texts of the tax authority client.
TEXTS = {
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
