-- Schema 1.21 -> 1.22: every statement of a document's save reads through an index.

-- The numbering's highest number of a type and year and the issue-date check's documents dated
-- after the one saved are served by the indexes on (FBIZTIP, FSZEV, FSZSZAM) and
-- (FBIZTIP, FKIALLDATUM) this kind has: nothing is added here.
