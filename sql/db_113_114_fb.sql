-- Schema 1.13 -> 1.14: delivery periods and partner notifications.

-- Period of a continuous delivery and its accounting fulfilment date.
ALTER TABLE TBIZONYLATFEJ ADD FIDOSZAKKEZDETE DATE;

ALTER TABLE TBIZONYLATFEJ ADD FIDOSZAKVEGE DATE;

ALTER TABLE TBIZONYLATFEJ ADD FSZAMVITELITELJESITES DATE;

-- Bit mask of the notification mails a partner receives.
ALTER TABLE TPARTNEREK ADD FERTESITESEK INTEGER;
