-- The order tables of the partner system as the tests create them (the program never does).
CREATE TABLE tpreinvhead (
  fid INTEGER NOT NULL PRIMARY KEY,
  fcustomer_QTfaz INTEGER,
  fcustorgname VARCHAR(100),
  fsuppbankaccnum VARCHAR(100),
  fpaymentcond VARCHAR(100),
  fcurrency VARCHAR(100),
  frate DECIMAL(15,4),
  finvoicenum VARCHAR(100),
  fperformancedate DATE,
  finvoicedate DATE,
  fduedate DATE,
  fordernum VARCHAR(100),
  fiflowstate VARCHAR(100),
  fiflowstate_user VARCHAR(100),
  fiflowstate_time DATETIME,
  finvoicestate VARCHAR(100),
  finvoicestate_user VARCHAR(100),
  finvoicestate_time DATETIME
);
CREATE TABLE tpreinvitem (
  fid INTEGER NOT NULL PRIMARY KEY,
  fid_tpreinvhead INTEGER NOT NULL,
  fitem VARCHAR(100),
  fdescription VARCHAR(100),
  famountunit VARCHAR(100),
  fquantity DECIMAL(15,4),
  funitprice DECIMAL(15,4),
  fnetamount DECIMAL(15,4),
  fvatpercent DECIMAL(15,4),
  fvatamount DECIMAL(15,4),
  fgrossamount DECIMAL(15,4),
  fnotes VARCHAR(100),
  fspecialvalues INTEGER
)
