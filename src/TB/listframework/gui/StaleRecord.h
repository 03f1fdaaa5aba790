#pragma once

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>

namespace TB {

// How a stored record stands when its save was refused: the save failed for another reason,
// another workstation changed the record since it was read (stored then holds it as it is now),
// or deleted it.
enum class StaleRecord { No, Changed, Deleted };

// Reads the stored record of current's key into stored through read (false with an empty
// error text when there is none) and tells how it stands; a read that fails counts as No and
// leaves its text in error.
template <typename Record, typename Read>
StaleRecord staleRecord(const Record& current, Record& stored, const Read& read, QString& error)
{
    error.clear();
    if (!current.rowStamp().isRead())
        return StaleRecord::No;
    stored = current;
    if (!read(stored, error))
        return error.isEmpty() ? StaleRecord::Deleted : StaleRecord::No;
    return stored.rowStamp().revision != current.rowStamp().revision ? StaleRecord::Changed : StaleRecord::No;
}

// The title of the box that tells of a record changed or deleted on another workstation: a
// refusal of the save, not a failure of the program.
inline QString staleTitle(StaleRecord stale)
{
    return stale == StaleRecord::Deleted
               ? QCoreApplication::translate("TB::AbstractItemListDlg", "Deleted on another workstation")
               : QCoreApplication::translate("TB::AbstractItemListDlg", "Changed on another workstation");
}

// What the list windows add to the sentence of a refused save.
inline QString editorReopensText()
{
    return QCoreApplication::translate("TB::AbstractItemListDlg",
                                       "The editor opens again with the record as it is stored now and with your changes "
                                       "to the fields you edited: check them and save again.");
}
inline QString listShowsStoredText()
{
    return QCoreApplication::translate("TB::AbstractItemListDlg",
                                       "The list shows the record as it is stored now: edit it again.");
}
inline QString goneFromListText()
{
    return QCoreApplication::translate("TB::AbstractItemListDlg", "The record was deleted on another workstation; it is taken "
                                                                  "off the list.");
}

// What a list window does with its records when a save was refused.
template <typename Record>
struct StoredRecordView
{
    // The stored record of the key the record holds; false with an empty error text when none.
    std::function<bool(Record&, QString&)> read;
    // Puts a record as stored into its row.
    std::function<void(const Record&)> show;
    // Takes a record another workstation deleted off the list.
    std::function<void(const Record&)> drop;
    // Completes a record put together from the stored one and the user's edits (may be empty).
    std::function<void(Record&)> complete;
    // Runs the editor on the current record; true when accepted.
    std::function<bool()> edit;
};

// After a refused save of current (error says why; title is that of a failure for another reason): a record another workstation
// changed is put into the list as stored, and current becomes the stored record with the fields the user edited (those in which
// current differs from asRead); the editor opens on it again, and true tells that the user accepted it, to be saved again.
// Without editAgain the list only shows the stored record, for the user to edit anew. A record deleted meanwhile leaves the list.
template <typename Record>
bool takeStoredOver(std::unique_ptr<Record>& current, std::unique_ptr<Record>& asRead, const StoredRecordView<Record>& view,
                    const QString& title, const QString& error, bool editAgain = true)
{
    Record stored;
    QString readError;
    const StaleRecord stale = staleRecord(*current, stored, view.read, readError);
    if (stale == StaleRecord::No) {
        critical(title, error);
        return false;
    }
    // A change elsewhere refuses the save: a warning, not the box of a failure.
    if (stale == StaleRecord::Deleted) {
        warning(staleTitle(stale), error);
        view.drop(*current);
        return false;
    }
    warning(staleTitle(stale), error + QStringLiteral("\n\n") + (editAgain ? editorReopensText() : listShowsStoredText()));
    view.show(stored);
    if (!editAgain)
        return false;
    Record merged = stored;
    if (asRead)
        Record::table().takeEdits(*asRead, *current, merged);
    if (view.complete)
        view.complete(merged);
    asRead = std::make_unique<Record>(stored);
    current = std::make_unique<Record>(merged);
    return view.edit();
}

} // namespace TB
