-- Schema 1.27 -> 1.28: the partners' log costs one row per partner written.

-- This kind keeps the log as it is: each partner written moves the counter and is logged under
-- its number, at a cost per row within that of the write itself. Nothing is changed here.
