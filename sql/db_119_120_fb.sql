-- Schema 1.19 -> 1.20: which service of the tax authority took a reported invoice, and how.

-- The service ("TEST" or "PRODUCTION") and the technical user that took the invoice: its status
-- is asked there, and as that user, until it ends. Empty for a row not sent yet.
ALTER TABLE TNAVONLINESZAMLA ADD FSZOLGALTATAS VARCHAR(10) CHARACTER SET UTF8;
ALTER TABLE TNAVONLINESZAMLA ADD FTECHNIKAIFELHASZNALO VARCHAR(50) CHARACTER SET UTF8;
-- The invoice's index in its transaction: a transaction taken over from an earlier report may
-- hold several invoices. Empty means 1.
ALTER TABLE TNAVONLINESZAMLA ADD FKOTEGINDEX INTEGER;
-- Questions about the invoice in a row that brought no answer for it: the asking stops at a limit.
ALTER TABLE TNAVONLINESZAMLA ADD FPROBALKOZAS INTEGER;
