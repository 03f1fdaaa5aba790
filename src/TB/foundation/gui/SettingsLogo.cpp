#include "TB/foundation/Settings.h"
#include "TB/foundation/gui/PictureView.h"

namespace TB {

// Kept with the windows so that the settings object stays free of widgets.
void Settings::showLogo(QGraphicsView* view) const { showPicture(logo, view); }

} // namespace TB
