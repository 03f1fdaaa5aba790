#pragma once

#include <QString>
#include <functional>

namespace TB {

// Whose id the saves of the framework write into FUSER. The layer that knows the logged-in user
// hands in where it comes from at start-up; until then saves are stamped with an empty id.
void setStampingUser(std::function<QString()> source);
QString stampingUserId();

} // namespace TB
