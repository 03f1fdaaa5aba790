-- Schema 1.7 -> 1.8: frozen numbering settings in the document header.

-- Tax policy, number prefix and cash-accounting flag are frozen into each
-- document when it is numbered. The program fills the first two for the
-- existing headers right after this script.
ALTER TABLE TBIZONYLATFEJ ADD COLUMN FADOSZABALY VARCHAR(50);

ALTER TABLE TBIZONYLATFEJ ADD COLUMN FSZSZAMELOTAG VARCHAR(50);

ALTER TABLE TBIZONYLATFEJ ADD COLUMN FPENZFORGALMIELSZ INT;
