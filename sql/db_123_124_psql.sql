-- Schema 1.23 -> 1.24: the numbering reads its index whatever the statistics.

-- Until the table has statistics (a bulk import, autovacuum off) PostgreSQL takes it for empty,
-- costs every index of the type alike, and read the numbering's highest number of a type and
-- year through the index on type and issue date, every document of the type. That index now
-- holds the dated documents only, which every issue-date condition names. The numbering, which
-- names no date, is left the index on type, year and number.
CREATE INDEX IX_BIZFEJ_DATUM ON TBIZONYLATFEJ (FBIZTIP, FKIALLDATUM) WHERE FKIALLDATUM IS NOT NULL;
DROP INDEX IF EXISTS IX_BIZFEJ_KIALLDATUM;
