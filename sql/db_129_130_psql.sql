-- Schema 1.29 -> 1.30: the imports of the partner system's orders.

-- One row per order of the partner system (FRENDELES, its key there) that an import took. FJEGY is
-- the token of the import that holds it. FMUNKAMENET, FGEP and FFIOK tell whether that import still
-- runs: the database session it was taken in (a file's: the program's process), the workstation and
-- the database account. FBIZONYLAT names the invoice, written in the transaction that saves it, so
-- that an order never gets a second invoice and a claim whose import died is given back only when
-- it names none.
CREATE TABLE TVXIMPORT (
    FRENDELES INTEGER NOT NULL,
    FJEGY BIGINT NOT NULL,
    FMUNKAMENET BIGINT NOT NULL,
    FGEP VARCHAR(255),
    FFIOK VARCHAR(255),
    FBIZONYLAT INTEGER,
    FUSER VARCHAR(50),
    FIDO TIMESTAMP,
    PRIMARY KEY (FRENDELES)
);

-- Which order an invoice was made of (the invoices an earlier version saved are named by none).
CREATE INDEX IX_VXIMPORT_BIZONYLAT ON TVXIMPORT (FBIZONYLAT);
