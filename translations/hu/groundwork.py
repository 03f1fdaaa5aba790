# Hungarian texts of the database layer, the upgrade, the connection checker and start-up checks.
TEXTS = {
    "The database driver %1 is not installed.": "A(z) %1 adatbázis-meghajtó nincs telepítve.",
    "The database connection could not be opened.": "Az adatbázis-kapcsolat nem nyitható meg.",
    "The database reported error %1 without a message.": "Az adatbázis a(z) %1 hibát jelezte, üzenet nélkül.",
    "The database reported an error without a message.": "Az adatbázis hibát jelzett, üzenet nélkül.",
    "The upgrade to %1.%2 needs a data migration that this program does not have.":
        "A(z) %1.%2 verzióra frissítéshez adatátalakítás kell, amely ebből a programból hiányzik.",
    "The settings folder %1 cannot be made or written. The program keeps its settings, keys and SQLite database there: make it a folder that you can write, then start the program again.":
        "A(z) %1 beállításmappa nem hozható létre vagy nem írható. A program itt tartja a beállításait, a kulcsait és az SQLite adatbázist: tegye írható mappává, majd indítsa újra a programot.",
    "The key file %1 cannot be read. Make it a file that you can read, or restore it from a backup, then start the program again.":
        "A(z) %1 kulcsfájl nem olvasható. Tegye olvasható fájllá, vagy állítsa vissza mentésből, majd indítsa újra a programot.",
    "The key file %1 is missing, but stored passwords or keys were enciphered with its keys. Restore the file from a backup or from another workstation, then start the program again.\n\nDo you want to go on with new keys? The stored passwords and keys will then have to be entered again.":
        "A(z) %1 kulcsfájl hiányzik, pedig tárolt jelszavak vagy kulcsok az ő kulcsaival vannak titkosítva. Állítsa vissza a fájlt mentésből vagy egy másik munkaállomásról, majd indítsa újra a programot.\n\nÚj kulcsokkal folytatja? A tárolt jelszavakat és kulcsokat akkor újra meg kell adni.",
    "The operation failed, and the program was given no reason for it.":
        "A művelet nem sikerült, és a program nem kapott rá magyarázatot.",
    "The connection to the database is lost; the program reconnects by itself. Try again in a few seconds.":
        "Megszakadt a kapcsolat az adatbázissal; a program magától újrakapcsolódik. Néhány másodperc múlva próbálja újra.",
    "The record was not saved: the database changed no row.":
        "A rekord nem lett mentve: az adatbázis egyetlen sort sem módosított.",
    "The record was not deleted: it is no longer in the database; another workstation may have deleted it.":
        "A rekord nem lett törölve: már nincs az adatbázisban; lehet, hogy egy másik munkaállomás törölte.",
    "The users are being changed on another workstation; please try again.":
        "A felhasználókat éppen egy másik munkaállomáson módosítják; próbálja újra.",
    "type %1, year %2, number %3: documents %4": "%1. típus, %2. év, %3. szám: %4. azonosítójú bizonylatok",
    "From version 1.15 on, the documents of one type and year have different final numbers, but these documents share theirs:":
        "Az 1.15-ös verziótól egy típus és év bizonylatainak végleges sorszáma különböző, de ezeknek a bizonylatoknak közös a sorszáma:",
    "Nothing was changed. Give them different numbers, then start the program again.":
        "Semmi sem változott. Adjon nekik különböző sorszámot, majd indítsa újra a programot.",
    "The table %1 is in the database already, but without the columns %2. Rename or remove that table, then start the program again.":
        "A(z) %1 tábla már megvan az adatbázisban, de a(z) %2 oszlopok nélkül. Nevezze át vagy távolítsa el a táblát, majd indítsa újra a programot.",
}
