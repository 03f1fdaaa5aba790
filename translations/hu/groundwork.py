# Hungarian texts of the database layer, the upgrade, the connection checker and start-up checks.
TEXTS = {
    "The database driver %1 is not installed.": "A(z) %1 adatbázis-meghajtó nincs telepítve.",
    "The database connection could not be opened.": "Az adatbázis-kapcsolat nem nyitható meg.",
    "The database reported error %1 without a message.": "Az adatbázis a(z) %1 hibát jelezte, üzenet nélkül.",
    "The database reported an error without a message.": "Az adatbázis hibát jelzett, üzenet nélkül.",
    "The upgrade to %1.%2 needs a data migration that this program does not have.":
        "A(z) %1.%2 verzióra frissítéshez adatátalakítás kell, amely ebből a programból hiányzik.",
}
