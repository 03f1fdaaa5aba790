# Hungarian texts of the audit XML export.
TEXTS = {
    ("TB::AuditExport2013", "Unable to write %1"): "Nem sikerült írni: %1",
    ("TB::TaxOfficeExportDialog", "Start date"): "Kezdő dátum",
    ("TB::TaxOfficeExportDialog", "End date"): "Záró dátum",
    ("TB::TaxOfficeExportDialog", "Please select the export file"): "Kérem, válassza ki az export fájlt",
    ("TB::TaxOfficeExportDialog", "XML file (*.xml)"): "XML fájl (*.xml)",
    ("TB::TaxOfficeExportDialog", "Please choose the file to export to."): "Kérem, adja meg az export fájlt.",
    ("TB::TaxOfficeExportDialog", "%1 invoices exported to %2 successfully!"):
        "%1 számla sikeresen exportálva ide: %2",
    ("TB::TaxOfficeExportDialog", "The invoice numbers must be whole numbers."):
        "A számlasorszámok csak egész számok lehetnek.",
    ("TB::TaxOfficeExportDialog", "The first invoice number is greater than the last one."):
        "A kezdő számlasorszám nagyobb a zárónál.",
    ("TB::TaxOfficeExportDialog", "Error during SQL query: %1"): "Hiba az SQL lekérdezés közben: %1",
    ("TB::TaxOfficeExportDialog", "No invoice was found in the chosen range, nothing was written."):
        "A választott tartományban nincs számla, a fájl nem készült el.",
    ("TB::TaxOfficeExportDialog", "Unable to load invoice %1: %2"): "A(z) %1 számla nem tölthető be: %2",
    ("TB::TaxOfficeExportDialog", "Invalid invoice format: %1"): "Érvénytelen számlaformátum: %1",
    ("TaxOfficeExportDialog", "Export range select"): "Exportálandó tartomány",
    ("TaxOfficeExportDialog", "Export start"): "Kezdete",
    ("TaxOfficeExportDialog", "Export end"): "Vége",
    ("TaxOfficeExportDialog", "Date"): "Dátum",
    ("TaxOfficeExportDialog", "Invoice ID"): "Számlasorszám",
    ("TaxOfficeExportDialog", "Export to file:"): "Export fájl:",
    ("TaxOfficeExportDialog", "Generate"): "Létrehozás",
}
