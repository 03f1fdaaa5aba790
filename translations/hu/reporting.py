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
    ("TB::ReportingSender", "The invoice data cannot be built: the builder is missing from this program."):
        "A számlaadatok nem állíthatók elő: a programból hiányzik az összeállításuk.",
    ("TB::ReportingSender", "The database connection is missing."): "Az adatbázis-kapcsolat hiányzik.",
    ("TB::ReportingSender", "The database connection is not open."): "Az adatbázis-kapcsolat nincs megnyitva.",
    ("TB::ReportingSender", "The document is no longer an invoice, so it is not reported."):
        "A bizonylat már nem számla, ezért nem kerül beküldésre.",
    ("TB::ReportingSender",
     "Whether the tax authority received the invoice is not known (%1). It will be asked before the invoice is sent again."):
        "Nem tudható, megkapta-e a NAV a számlát (%1). A program megkérdezi, mielőtt újra elküldené.",
    ("TB::ReportingSender", "There is no transaction id to ask the tax authority about."):
        "Nincs tranzakcióazonosító, amelyről a NAV-ot meg lehetne kérdezni.",
    ("TB::ReportingSender", "The answer of the tax authority holds no processing result."):
        "A NAV válaszában nincs feldolgozási eredmény.",
    ("TB::ReportingSender", "The reporting state of the invoice changed meanwhile; the answer was not stored."):
        "A számla beküldési állapota közben megváltozott; a válasz nem került mentésre.",
    ("TB::ReportingSender", "The tax authority cannot be asked whether it received the invoice (%1)."):
        "A NAV nem kérdezhető meg, megkapta-e a számlát (%1).",
    ("TB::ReportingSender", "The tax authority has not received the invoice: it is sent again."):
        "A NAV nem kapta meg a számlát: a program újra elküldi.",
    ("TB::ReportingSender", "The tax authority cannot be asked whether the technical annulment took effect (%1)."):
        "A NAV nem kérdezhető meg, érvénybe lépett-e a technikai érvénytelenítés (%1).",
    ("TB::ReportingSender", "The tax authority no longer lists the invoice: its technical annulment took effect."):
        "A NAV már nem tartja nyilván a számlát: a technikai érvénytelenítése érvénybe lépett.",
    ("TB::ReportingSender", "The technical annulment did not reach the tax authority: the invoice stands."):
        "A technikai érvénytelenítés nem jutott el a NAV-hoz: a számla érvényes marad.",
    ("TB::ReportingSender", "The tax authority holds no processed invoice with the number %1."):
        "A NAV-nál nincs feldolgozott számla %1 számmal.",
    ("TB::ReportingSender",
     "The reporting state of the invoice changed meanwhile, so the transaction id %1 was not taken over. Load the invoice again."):
        "A számla beküldési állapota közben megváltozott, ezért a(z) %1 tranzakcióazonosító nem került átvételre. Töltse be újra a számlát.",
    ("TB::ReportingSender",
     "A technical annulment can be sent only for an invoice that the tax authority processed (DONE), and only once; its reporting state is %1."):
        "Technikai érvénytelenítés csak a NAV által feldolgozott (DONE) számlára küldhető, és csak egyszer; a számla beküldési állapota: %1.",
    ("TB::ReportingSender",
     "Whether the tax authority received the technical annulment is not known (%1). It will be asked later."):
        "Nem tudható, megkapta-e a NAV a technikai érvénytelenítést (%1). A program később megkérdezi.",
}
