-- Schema 1.23 -> 1.24: the numbering reads its index whatever the statistics.

-- The numbering takes the first of the type and year's numbers from the top, which this kind
-- reads from the index on type, year and number with or without statistics: nothing is changed
-- here.
