# Hungarian texts of the tax authority client.
TEXTS = {
    ("QObject", "Invalid taxnumber"): "Érvénytelen adószám",
    ("QObject", "This Hungarian tax-number does not exist:\n\n "): "Ez a magyar adószám nem létezik:\n\n ",
    ("TB::NAVOnlineCommunicator",
     "The company's tax number \"%1\" does not begin with an eight-digit taxpayer id, so nothing can be sent to the tax authority. Correct the tax number in the settings."):
        "A cég „%1” adószáma nem nyolcjegyű adózói azonosítóval kezdődik, ezért semmi sem küldhető a NAV-nak. Javítsa az adószámot a beállításokban.",
}
