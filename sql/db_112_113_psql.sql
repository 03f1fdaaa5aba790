-- Schema 1.12 -> 1.13: intermediated services and electronic invoices.

-- Intermediated service flag (0/1) of articles, copied into the lines.
ALTER TABLE TTORZS ADD COLUMN FKOZVSZOLGALTATAS INTEGER;

ALTER TABLE TBIZONYLATTETEL ADD COLUMN FKOZVSZOLGALTATAS INTEGER;

-- Electronic invoicing flag (0/1) of partners, frozen into their invoices.
ALTER TABLE TPARTNEREK ADD COLUMN FELEKTRONIKUSADATSZOLG INTEGER;

ALTER TABLE TBIZONYLATFEJ ADD COLUMN FELEKTRONIKUSADATSZOLG INTEGER;
