-- Schema 1.21 -> 1.22: every statement of a document's save reads through an index.

-- The numbering takes the highest number of a type and year. Firebird serves MAX only from a
-- descending index: without one it reads every document of the type and year.
CREATE DESCENDING INDEX IX_BIZFEJ_SZAM_DESC ON TBIZONYLATFEJ (FBIZTIP, FSZEV, FSZSZAM);
