/*
 * Answers questions about rights through one process-wide atomic pointer, copied once so the null
 * test and the call agree.
 */
#include "TB/foundation/LoggedInRights.h"

#include <atomic>

namespace TB {

namespace {
std::atomic<RightQuestion> handedDown{nullptr};
}

void setLoggedInRights(RightQuestion question) { handedDown = question; }

bool loggedInUserHolds(const QString& right)
{
    const RightQuestion question = handedDown;
    return question && question(right);
}

} // namespace TB
