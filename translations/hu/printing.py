# Hungarian texts of printing: the preview window, printing and PDF output.
TEXTS = {
    ("frmPrintPreview", "Print Preview"): "Nyomtatási kép",
    ("frmPrintPreview", "Print"): "Nyomtatás",
    ("frmPrintPreview", "&Print"): "&Nyomtatás",
    ("frmPrintPreview", "Ctrl+P"): "Ctrl+P",
    ("frmPrintPreview", "&Save"): "&Mentés",
    ("frmPrintPreview", "Ctrl+S"): "Ctrl+S",
    ("frmPrintPreview", "&Settings"): "&Beállítások",
    ("frmPrintPreview", "Zoom In"): "Nagyítás",
    ("frmPrintPreview", "Zoom Out"): "Kicsinyítés",
    ("frmPrintPreview", "&Close"): "&Bezárás",
    "Save File": "Fájl mentése",
    "PDF Files (*.pdf *.PDF)": "PDF fájlok (*.pdf *.PDF)",
    "There is no page layout for this document.": "Ehhez a bizonylathoz nincs nyomtatási formátum.",
    "The printer is not available.": "A nyomtató nem érhető el.",
    "Printing could not be started.": "A nyomtatás nem indítható el.",
    "Printing could not be finished.": "A nyomtatás nem fejezhető be.",
    "No file name was given for the PDF file.": "Nincs megadva a PDF fájl neve.",
    "The document could not be loaded.": "A bizonylat nem tölthető be.",
    "A new page could not be started on the output device.": "A kimeneti eszközön nem kezdhető új oldal.",
    "The file %1 cannot be written: %2": "A(z) %1 fájl nem írható: %2",
    "The file %1 cannot be written: the PDF output could not be started.":
        "A(z) %1 fájl nem írható: a PDF kimenet nem indítható el.",
    "The file %1 cannot be written: the PDF output could not be finished.":
        "A(z) %1 fájl nem írható: a PDF kimenet nem fejezhető be.",
    # Output files of a document.
    ("QApplication", "Format of the document is invalid!"): "A bizonylat formátuma érvénytelen!",
    ("QApplication", "Inv"): "Szla",
    "No folder is set for the automatic output files.": "Nincs megadva mappa az automatikusan mentett fájlokhoz.",
    "The document has no number yet: its files are written once it is saved with a number.":
        "A bizonylatnak még nincs sorszáma: a fájljai akkor készülnek el, amikor sorszámmal mentik.",
    "The invoice data cannot be written: the invoice-data builder is not available in this program.":
        "A számlaadatok nem írhatók ki: a számlaadat-készítő ebben a programban nem érhető el.",
    "The invoice data of this document cannot be built.": "Ennek a bizonylatnak a számlaadatai nem készíthetők el.",
    "Only an electronic invoice has an electronic-invoice hash.": "Csak elektronikus számlának van elektronikus számla kivonata.",
    "The electronic-invoice hash is not known yet: the tax authority has not accepted the invoice.":
        "Az elektronikus számla kivonata még nem ismert: az adóhatóság még nem fogadta be a számlát.",
    "The printed count of the document could not be taken back: it was changed meanwhile.":
        "A bizonylat nyomtatási számlálója nem állítható vissza: közben megváltozott.",
}
