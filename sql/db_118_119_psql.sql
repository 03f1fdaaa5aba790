-- Schema 1.18 -> 1.19: wrong passwords of a login name, and remembered logins.

-- The wrong passwords typed for a name since its last login, whether the name exists or not,
-- and until when further attempts for it wait. Shared by every workstation of the database.
CREATE TABLE TLOGINFAILURES (
    FUSERID VARCHAR(50) NOT NULL,
    FFAILURES INTEGER NOT NULL,
    FWAITUNTIL TIMESTAMP,
    PRIMARY KEY (FUSERID)
);

-- The remembered login of a workstation: FTOKEN is the SHA-256 (hexadecimal) of the random token
-- that the workstation keeps. The token itself and the password are never stored here.
CREATE TABLE TLOGINTOKENS (
    FTOKEN VARCHAR(64) NOT NULL,
    FUSERID VARCHAR(50) NOT NULL,
    FIDO TIMESTAMP,
    PRIMARY KEY (FTOKEN)
);

CREATE INDEX IX_LOGINTOKENS_USER ON TLOGINTOKENS (FUSERID);
