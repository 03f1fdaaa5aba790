-- Schema 1.28 -> 1.29: a document line keeps the VAT treatment it was saved with.

-- The exemption or out-of-scope case of the line's VAT rate (0 within the scope of the act), as
-- the line was saved: with the rate's id, name and percentage it is all that the totals, the
-- print, the lists, the audit file and the invoice data read of the rate, so that a later change
-- of the rate reaches only the documents saved after it. The program fills it for the existing
-- lines right after this script from the rates as they stand at the upgrade.
ALTER TABLE TBIZONYLATTETEL ADD COLUMN FAFAMENTESSEG INTEGER;
