-- Schema 1.26 -> 1.27: a database restored from a backup is told apart, and the partners' log costs
-- the same per row however many rows a statement or transaction writes.

-- Each move of a counter draws a token (FJEGY, a random number) that the counter's row keeps, and
-- each partner logged keeps the token of its number. A workstation keeps the token with the number
-- it read: a database restored from a backup may reach that number again, but with other tokens,
-- and is read afresh. A database upgraded gets tokens of its own.
ALTER TABLE TVALTOZASOK ADD FJEGY BIGINT;

ALTER TABLE TPARTNERVALTOZASOK ADD FJEGY BIGINT;

UPDATE TVALTOZASOK SET FJEGY = FLOOR(RANDOM() * 9007199254740992);

SET TERM ^ ;

CREATE OR REPLACE FUNCTION FN_TABLA_VALTOZAS() RETURNS TRIGGER AS $$
BEGIN
    INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM, FJEGY) VALUES (UPPER(TG_TABLE_NAME), 1, FLOOR(RANDOM() * 9007199254740992))
        ON CONFLICT (FTABLA) DO UPDATE SET FSORSZAM = TVALTOZASOK.FSORSZAM + 1, FJEGY = EXCLUDED.FJEGY;
    RETURN NULL;
END
$$ LANGUAGE plpgsql^

-- Each partner written takes the next number with a token of its own, all of a statement at once,
-- and the numbers the log no longer keeps go. The first change of a transaction takes the counter's
-- row (it stays locked until the commit, so the numbers are committed in their order and without
-- gaps) and marks it with an empty token. The row is moved to the last number once, at the commit
-- (FN_PARTNERNAPLO_ZARAS): moving one row again and again in a transaction grows slower with each
-- move here. Within the transaction the counter stays where it was, and its empty token tells that
-- it is being moved.
CREATE OR REPLACE FUNCTION FN_PARTNEREK_NAPLO_SOROK() RETURNS TRIGGER AS $$
DECLARE
    IDS INTEGER[];
    N INTEGER;
BEGIN
    IF TG_OP = 'INSERT' THEN
        IDS := ARRAY(SELECT FAZONOSITO FROM UJ);
    ELSIF TG_OP = 'DELETE' THEN
        IDS := ARRAY(SELECT FAZONOSITO FROM REGI);
    ELSE
        IDS := ARRAY(SELECT FAZONOSITO FROM UJ UNION SELECT FAZONOSITO FROM REGI);
    END IF;
    IF CARDINALITY(IDS) = 0 THEN
        RETURN NULL;
    END IF;
    IF current_setting('tallowbridge.partnernaplo', true) IS DISTINCT FROM 'nyitott' THEN
        INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM, FJEGY) VALUES ('TPARTNEREK', 0, NULL)
            ON CONFLICT (FTABLA) DO UPDATE SET FJEGY = NULL;
        PERFORM set_config('tallowbridge.partnernaplo', 'nyitott', true);
    END IF;
    -- A counter's row made anew counts on from the last number logged: no number is taken twice.
    SELECT GREATEST(FSORSZAM, COALESCE((SELECT MAX(FSORSZAM) FROM TPARTNERVALTOZASOK), 0)) INTO N
        FROM TVALTOZASOK WHERE FTABLA = 'TPARTNEREK';
    INSERT INTO TPARTNERVALTOZASOK (FSORSZAM, FAZONOSITO, FJEGY)
        SELECT N + SOR, ID, FLOOR(RANDOM() * 9007199254740992) FROM UNNEST(IDS) WITH ORDINALITY AS U (ID, SOR);
    DELETE FROM TPARTNERVALTOZASOK WHERE FSORSZAM > N - 1000 AND FSORSZAM <= N + CARDINALITY(IDS) - 1000;
    RETURN NULL;
END
$$ LANGUAGE plpgsql^

-- At the commit: the counter moves to the last number logged and takes its token.
CREATE OR REPLACE FUNCTION FN_PARTNERNAPLO_ZARAS() RETURNS TRIGGER AS $$
DECLARE
    N INTEGER;
    T BIGINT;
BEGIN
    SELECT FSORSZAM, FJEGY INTO N, T FROM TPARTNERVALTOZASOK ORDER BY FSORSZAM DESC LIMIT 1;
    UPDATE TVALTOZASOK SET FSORSZAM = GREATEST(FSORSZAM, COALESCE(N, 0)),
        FJEGY = CASE WHEN N >= FSORSZAM AND T IS NOT NULL THEN T ELSE FLOOR(RANDOM() * 9007199254740992) END
        WHERE FTABLA = 'TPARTNEREK';
    PERFORM set_config('tallowbridge.partnernaplo', '', true);
    RETURN NULL;
END
$$ LANGUAGE plpgsql^

SET TERM ; ^

CREATE CONSTRAINT TRIGGER TR_VALTOZASOK_PARTNERNAPLO AFTER INSERT OR UPDATE ON TVALTOZASOK
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.FTABLA = 'TPARTNEREK' AND NEW.FJEGY IS NULL)
    EXECUTE PROCEDURE FN_PARTNERNAPLO_ZARAS();

CREATE TRIGGER TR_PARTNEREK_NAPLO_UJ AFTER INSERT ON TPARTNEREK REFERENCING NEW TABLE AS UJ
    FOR EACH STATEMENT EXECUTE PROCEDURE FN_PARTNEREK_NAPLO_SOROK();

CREATE TRIGGER TR_PARTNEREK_NAPLO_MODOSIT AFTER UPDATE ON TPARTNEREK REFERENCING OLD TABLE AS REGI NEW TABLE AS UJ
    FOR EACH STATEMENT EXECUTE PROCEDURE FN_PARTNEREK_NAPLO_SOROK();

CREATE TRIGGER TR_PARTNEREK_NAPLO_TOROL AFTER DELETE ON TPARTNEREK REFERENCING OLD TABLE AS REGI
    FOR EACH STATEMENT EXECUTE PROCEDURE FN_PARTNEREK_NAPLO_SOROK();

DROP TRIGGER IF EXISTS TR_PARTNEREK_NAPLO ON TPARTNEREK;

DROP FUNCTION IF EXISTS FN_PARTNEREK_NAPLO();
