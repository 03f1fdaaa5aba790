-- Schema 1.14 -> 1.15: unique final document numbers, lookup indexes.

-- Two workstations must never issue the same final number of a type and
-- year. Zero and temporary negative numbers are left out.
-- The key is NULL for them, and NULLs never collide.
CREATE UNIQUE INDEX UX_BIZFEJ_SZAM ON TBIZONYLATFEJ COMPUTED BY (CASE WHEN FSZSZAM > 0 THEN CAST(FBIZTIP AS VARCHAR(11) CHARACTER SET ASCII) || _ASCII '/' || CAST(FSZEV AS VARCHAR(11) CHARACTER SET ASCII) || _ASCII '/' || CAST(FSZSZAM AS VARCHAR(11) CHARACTER SET ASCII) END);

-- Lookups of partners by tax number and of documents by customer.
CREATE INDEX IX_PARTNEREK_ADOSZAM ON TPARTNEREK (FADOSZAM);

CREATE INDEX IX_BIZFEJ_VEVOAZON ON TBIZONYLATFEJ (FVEVOAZONOSITO);

CREATE INDEX IX_BIZFEJ_VEVONEV ON TBIZONYLATFEJ (FVEVONEV);
