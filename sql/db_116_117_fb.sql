-- Schema 1.16 -> 1.17: a change counter of the partners.

-- Every insert, update and delete of a partner moves the counter in the same
-- transaction, whatever program or workstation writes it: a window that shares
-- the partners it read reads them again only when the counter moved. A new
-- table takes rows only once its creation is committed: the first write or
-- read after the upgrade adds the counter's row.
CREATE TABLE TVALTOZASOK (
    FTABLA VARCHAR(31) CHARACTER SET UTF8 NOT NULL,
    FSORSZAM INTEGER NOT NULL,
    PRIMARY KEY (FTABLA)
);

SET TERM ^ ;

CREATE TRIGGER TR_PARTNEREK_VALTOZAS FOR TPARTNEREK ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS
BEGIN
    UPDATE TVALTOZASOK SET FSORSZAM = FSORSZAM + 1 WHERE FTABLA = 'TPARTNEREK';
    IF (ROW_COUNT = 0) THEN
        INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM) VALUES ('TPARTNEREK', 1);
END^

SET TERM ; ^
