-- Schema 1.20 -> 1.21: what a document was issued with, fixed at its numbering.

-- The number as it was issued (prefix included, its digits filled as the settings said at that
-- moment), and the issued number of the partner document of a storno. Prints, lists, files and
-- reports take these, so that a later change of the settings alters no issued number. The
-- program fills them for the existing documents right after this script, with the digits set at
-- the upgrade.
ALTER TABLE TBIZONYLATFEJ ADD FSZSZAMSZOVEG VARCHAR(100) CHARACTER SET UTF8;

ALTER TABLE TBIZONYLATFEJ ADD FSTORNOSZLASZOVEG VARCHAR(100) CHARACTER SET UTF8;

-- The company's individual VAT exemption when the document was numbered, as its invoice data
-- state it (0/1). The existing documents get the setting of the upgrade.
ALTER TABLE TBIZONYLATFEJ ADD FALANYIADOMENTES INTEGER;
