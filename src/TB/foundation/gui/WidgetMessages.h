#pragma once

namespace TB {

// Routes the program's messages and questions to message boxes.
void installWidgetMessageHandler();

} // namespace TB
