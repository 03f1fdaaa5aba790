-- Schema 1.15 -> 1.16: the transaction id of an invoice's technical annulment.

-- Kept beside the invoice's own transaction id, which an annulment must not
-- overwrite: the invoice stays valid when the annulment is rejected.
ALTER TABLE TNAVONLINESZAMLA ADD FNAVANNULMENTID VARCHAR(50);
