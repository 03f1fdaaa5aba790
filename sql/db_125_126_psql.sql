-- Schema 1.25 -> 1.26: which partners changed, in the order of their changes.

-- Each change of a partner takes the next number of the partners' change counter and writes it here
-- with the partner's id, in the writer's transaction. The counter's row stays locked from the
-- change to the commit (a writer waiting for it counts on from the number committed), so the
-- numbers are committed in their order and without gaps: a workstation that holds the partners as
-- of number N reads again only the partners of the numbers after N, and reads them all when a
-- number after N is missing. The last 1000 changes are kept. A counter's row made anew counts on
-- from the last number logged: no number is taken twice.
CREATE TABLE TPARTNERVALTOZASOK (
    FSORSZAM INTEGER NOT NULL,
    FAZONOSITO INTEGER NOT NULL,
    PRIMARY KEY (FSORSZAM, FAZONOSITO)
);

SET TERM ^ ;

CREATE OR REPLACE FUNCTION FN_PARTNEREK_NAPLO() RETURNS TRIGGER AS $$
DECLARE
    LOGGED INTEGER;
    N INTEGER;
BEGIN
    SELECT COALESCE(MAX(FSORSZAM), 0) INTO LOGGED FROM TPARTNERVALTOZASOK;
    INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM) VALUES ('TPARTNEREK', LOGGED + 1)
        ON CONFLICT (FTABLA) DO UPDATE SET FSORSZAM = GREATEST(TVALTOZASOK.FSORSZAM, LOGGED) + 1
        RETURNING FSORSZAM INTO N;
    DELETE FROM TPARTNERVALTOZASOK WHERE FSORSZAM <= N - 1000;
    IF TG_OP = 'DELETE' THEN
        INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO) VALUES (N, OLD.FAZONOSITO);
    ELSE
        INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO) VALUES (N, NEW.FAZONOSITO);
        IF TG_OP = 'UPDATE' THEN
            IF OLD.FAZONOSITO <> NEW.FAZONOSITO THEN
                INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO) VALUES (N, OLD.FAZONOSITO);
            END IF;
        END IF;
    END IF;
    RETURN NULL;
END
$$ LANGUAGE plpgsql^

SET TERM ; ^

-- Once per partner written (a statement that writes many moves the counter for each), in place of
-- the counter's trigger once per statement.
CREATE TRIGGER TR_PARTNEREK_NAPLO AFTER INSERT OR UPDATE OR DELETE ON TPARTNEREK
    FOR EACH ROW EXECUTE PROCEDURE FN_PARTNEREK_NAPLO();

DROP TRIGGER IF EXISTS TR_PARTNEREK_VALTOZAS ON TPARTNEREK;

DROP FUNCTION IF EXISTS FN_PARTNEREK_VALTOZAS();
