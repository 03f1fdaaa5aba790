#pragma once

#include <QString>

namespace TB {

// Whether the logged-in user holds a right (a key of userRightNames). The layer that keeps the
// login hands the question down, so that a save below it checks the right where the work is
// done instead of trusting its caller. Until it is handed down nobody holds any right.
using RightQuestion = bool (*)(const QString& right);
void setLoggedInRights(RightQuestion question);
bool loggedInUserHolds(const QString& right);

} // namespace TB
