-- Schema 1.25 -> 1.26: which partners changed, in the order of their changes.

-- Each change of a partner takes the next number of the partners' change counter and writes it here
-- with the partner's id, in the writer's transaction. The counter's row stays locked from the
-- change to the commit (a writer waiting for it is refused and tries again), so the numbers are
-- committed in their order and without gaps: a workstation that holds the partners as of number N
-- reads again only the partners of the numbers after N, and reads them all when a number after N is
-- missing. The last 1000 changes are kept. A counter's row made anew counts on from the last number
-- logged: no number is taken twice.
CREATE TABLE TPARTNERVALTOZASOK (
    FSORSZAM INTEGER NOT NULL,
    FAZONOSITO INTEGER NOT NULL,
    PRIMARY KEY (FSORSZAM, FAZONOSITO)
);

-- The last number logged, read by every change: a descending index gives it at once.
CREATE DESCENDING INDEX IX_PARTNERVALTOZASOK_UTOLSO ON TPARTNERVALTOZASOK (FSORSZAM);

SET TERM ^ ;

CREATE TRIGGER TR_PARTNEREK_NAPLO FOR TPARTNEREK ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS
DECLARE VARIABLE LOGGED INTEGER;
DECLARE VARIABLE N INTEGER;
BEGIN
    SELECT COALESCE(MAX(FSORSZAM), 0) FROM TPARTNERVALTOZASOK INTO :LOGGED;
    N = NULL;
    UPDATE TVALTOZASOK SET FSORSZAM = MAXVALUE(FSORSZAM, :LOGGED) + 1 WHERE FTABLA = 'TPARTNEREK'
        RETURNING FSORSZAM INTO :N;
    IF (N IS NULL) THEN
    BEGIN
        N = LOGGED + 1;
        INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM) VALUES ('TPARTNEREK', :N);
    END
    DELETE FROM TPARTNERVALTOZASOK WHERE FSORSZAM <= :N - 1000;
    IF (DELETING) THEN
        INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO) VALUES (:N, OLD.FAZONOSITO);
    ELSE
    BEGIN
        INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO) VALUES (:N, NEW.FAZONOSITO);
        IF (UPDATING) THEN
            IF (OLD.FAZONOSITO <> NEW.FAZONOSITO) THEN
                INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO) VALUES (:N, OLD.FAZONOSITO);
    END
END^

SET TERM ; ^

DROP TRIGGER TR_PARTNEREK_VALTOZAS;
