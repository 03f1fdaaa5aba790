-- Schema 1.14 -> 1.15: unique final document numbers, lookup indexes.

-- Two workstations must never issue the same final number of a type and
-- year. Zero and temporary negative numbers are left out.
-- FSZSZAMVEGLEGES is NULL for them, and NULLs never collide.
ALTER TABLE TBIZONYLATFEJ ADD COLUMN FSZSZAMVEGLEGES INT GENERATED ALWAYS AS (CASE WHEN FSZSZAM > 0 THEN FSZSZAM END) VIRTUAL;

CREATE UNIQUE INDEX UX_BIZFEJ_SZAM ON TBIZONYLATFEJ (FBIZTIP, FSZEV, FSZSZAMVEGLEGES);

-- Lookups of partners by tax number and of documents by customer.
CREATE INDEX IX_PARTNEREK_ADOSZAM ON TPARTNEREK (FADOSZAM);

CREATE INDEX IX_BIZFEJ_VEVOAZON ON TBIZONYLATFEJ (FVEVOAZONOSITO);

CREATE INDEX IX_BIZFEJ_VEVONEV ON TBIZONYLATFEJ (FVEVONEV);
