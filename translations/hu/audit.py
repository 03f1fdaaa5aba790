# Hungarian texts of the audit XML export.
TEXTS = {
    ("TB::AuditExport2013", "Unable to write %1"): "Nem sikerült írni: %1",
}
