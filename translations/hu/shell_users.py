# Hungarian texts of start-up, the main window, the users and the stored-text checks.
TEXTS = {
    ("Main", "No database was chosen, so the program stops. Start it again to choose a database."):
        "Nem választott adatbázist, ezért a program leáll. Indítsa újra, és válasszon adatbázist.",
    ("TB::PasswordEncoder", "Invalid 'raw' password."): "Érvénytelen jelszó.",
    ("TB::PasswordEncoder", "Cannot use { or } in salt."): "A jelszó sója nem tartalmazhat { vagy } karaktert.",
    ("TB::PasswordEncoder", "Invalid password algorithm."): "Érvénytelen jelszókódoló algoritmus.",
    ("TB::SqlTable", "The text \"%1\" is too long: at most %2 characters can be stored."):
        "A(z) „%1” szöveg túl hosszú: legfeljebb %2 karakter tárolható.",
}
