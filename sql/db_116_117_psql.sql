-- Schema 1.16 -> 1.17: a change counter of the partners.

-- Every insert, update and delete of a partner moves the counter in the same
-- transaction, whatever program or workstation writes it: a window that shares
-- the partners it read reads them again only when the counter moved.
CREATE TABLE TVALTOZASOK (
    FTABLA VARCHAR(31) NOT NULL,
    FSORSZAM INTEGER NOT NULL,
    PRIMARY KEY (FTABLA)
);

INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM)
    SELECT 'TPARTNEREK', 0 WHERE NOT EXISTS (SELECT 1 FROM TVALTOZASOK WHERE FTABLA = 'TPARTNEREK');

SET TERM ^ ;

CREATE OR REPLACE FUNCTION FN_PARTNEREK_VALTOZAS() RETURNS TRIGGER AS $$
BEGIN
    INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM) VALUES ('TPARTNEREK', 1)
        ON CONFLICT (FTABLA) DO UPDATE SET FSORSZAM = TVALTOZASOK.FSORSZAM + 1;
    RETURN NULL;
END
$$ LANGUAGE plpgsql^

SET TERM ; ^

-- Once per statement: a statement that writes many partners moves the counter once.
CREATE TRIGGER TR_PARTNEREK_VALTOZAS AFTER INSERT OR UPDATE OR DELETE ON TPARTNEREK
    FOR EACH STATEMENT EXECUTE PROCEDURE FN_PARTNEREK_VALTOZAS();
