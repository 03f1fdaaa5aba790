-- Schema 1.13 -> 1.14: delivery periods and partner notifications.

-- Period of a continuous delivery and its accounting fulfilment date.
ALTER TABLE TBIZONYLATFEJ ADD COLUMN FIDOSZAKKEZDETE DATE;

ALTER TABLE TBIZONYLATFEJ ADD COLUMN FIDOSZAKVEGE DATE;

ALTER TABLE TBIZONYLATFEJ ADD COLUMN FSZAMVITELITELJESITES DATE;

-- Bit mask of the notification mails a partner receives.
ALTER TABLE TPARTNEREK ADD COLUMN FERTESITESEK INTEGER;
