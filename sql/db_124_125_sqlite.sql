-- Schema 1.24 -> 1.25: an account's trouble is the account's, and each service keeps its own.

-- The message of a queue row is kept whole: SQLite keeps a text of any length in it already.

-- Which modification of a batch of modifications the invoice is (the result's batchIndex), with
-- the index in the transaction it tells the invoice's result apart. Empty: none.
ALTER TABLE TNAVONLINESZAMLA ADD COLUMN FKOTEGSORSZAM INTEGER;

-- A service of the tax authority that refused the company's access (the technical user, its
-- password or keys, the registration): its invoices wait, none counted against, until the access
-- is changed or the next try (FERVENYESSEG, a wait doubling with each try) finds it working.
-- FBEALLITAS is a digest of the access as stored when it was refused.
CREATE TABLE TNAVHOZZAFERES (
    FSZOLGALTATAS VARCHAR(10) NOT NULL,
    FTECHNIKAIFELHASZNALO VARCHAR(50),
    FHIBAKOD VARCHAR(50),
    FUZENET VARCHAR(1000),
    FBEALLITAS VARCHAR(64),
    FKEZDET TIMESTAMP,
    FERVENYESSEG TIMESTAMP,
    FPROBALKOZAS INTEGER,
    FUSER VARCHAR(50),
    FIDO TIMESTAMP,
    PRIMARY KEY (FSZOLGALTATAS)
);

-- Each service has a technical user of its own. The one set a database holds today belongs to the
-- service of its mode: a database in test mode that holds a technical user names the test service
-- for it (the program reads the other service's set from the keys ending in _2), once.
INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM)
SELECT 'NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE', 'Service of the first technical user', 1, 'TEST', 0
FROM TRENDSZERTULAJDONSAGOK
WHERE FKOD = 'NAV_ONLINE_INVOICE_TECHNICAL_USER' AND FSZOVEG IS NOT NULL AND FSZOVEG <> ''
AND NOT EXISTS (SELECT FKOD FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'NAV_ONLINE_INVOICE_TEST_MODE' AND FSZAM = 0)
AND NOT EXISTS (SELECT FKOD FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE');
