#pragma once

#include "TB/issuing/DocumentState.h"

#include <QString>

namespace TB {

// The changes the document lists make (DocumentState's paid mark and deletion of an unfinished
// document), each re-checked against the database by one guarded statement: the row the user
// clicked may have changed on another workstation since the list was read.
namespace DocumentListActions {

using Outcome = DocumentState::Outcome;

// "The document was changed on another workstation. The list is refreshed."
QString conflictText();

} // namespace DocumentListActions
} // namespace TB
