-- Schema 1.22 -> 1.23: whether the seller was a single entrepreneur, fixed at its numbering.

-- The company's single-entrepreneur flag when the document was numbered (0/1). The name and
-- the registration number that go with it are the seller's, stored with the document. The
-- existing documents get the flag set at the upgrade.
ALTER TABLE TBIZONYLATFEJ ADD COLUMN FEGYENIVALLALKOZO INTEGER;
