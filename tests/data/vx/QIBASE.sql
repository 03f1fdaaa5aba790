-- The order tables of the partner system as the tests create them (the program never does).
CREATE TABLE tpreinvhead (
  fid INTEGER NOT NULL PRIMARY KEY,
  fcustomer_QTfaz INTEGER,
  fcustorgname VARCHAR(100) CHARACTER SET UTF8,
  fsuppbankaccnum VARCHAR(100) CHARACTER SET UTF8,
  fpaymentcond VARCHAR(100) CHARACTER SET UTF8,
  fcurrency VARCHAR(100) CHARACTER SET UTF8,
  frate NUMERIC(15,4),
  finvoicenum VARCHAR(100) CHARACTER SET UTF8,
  fperformancedate DATE,
  finvoicedate TIMESTAMP,
  fduedate DATE,
  fordernum VARCHAR(100) CHARACTER SET UTF8,
  fiflowstate VARCHAR(100) CHARACTER SET UTF8,
  fiflowstate_user VARCHAR(100) CHARACTER SET UTF8,
  fiflowstate_time TIMESTAMP,
  finvoicestate VARCHAR(100) CHARACTER SET UTF8,
  finvoicestate_user VARCHAR(100) CHARACTER SET UTF8,
  finvoicestate_time TIMESTAMP
);
CREATE TABLE tpreinvitem (
  fid INTEGER NOT NULL PRIMARY KEY,
  fid_tpreinvhead INTEGER NOT NULL,
  fitem VARCHAR(100) CHARACTER SET UTF8,
  fdescription VARCHAR(100) CHARACTER SET UTF8,
  famountunit VARCHAR(100) CHARACTER SET UTF8,
  fquantity NUMERIC(15,4),
  funitprice NUMERIC(15,4),
  fnetamount NUMERIC(15,4),
  fvatpercent NUMERIC(15,4),
  fvatamount NUMERIC(15,4),
  fgrossamount NUMERIC(15,4),
  fnotes VARCHAR(100) CHARACTER SET UTF8,
  fspecialvalues INTEGER
)
