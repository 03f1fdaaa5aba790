#include "TB/app/FontWarmUp.h"

#include <QFontDatabase>
#include <dlfcn.h>

namespace TB {

namespace {

// The system's font configuration, read by fontconfig's own start, which needs no application
// object. Qt's font database reads the fonts through fontconfig where Qt brought it along (Linux);
// elsewhere there is nothing to call.
void readFontConfiguration()
{
    if (auto init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
}

} // namespace

FontWarmUp::FontWarmUp() : ready(listed.get_future())
{
    thread = std::thread([this, application = made.get_future()]() mutable {
        readFontConfiguration();
        if (application.get())
            QFontDatabase::families();
        listed.set_value();
    });
}

FontWarmUp::~FontWarmUp() { join(); }

void FontWarmUp::applicationMade()
{
    if (madeSet)
        return;
    made.set_value(true);
    madeSet = true;
}

void FontWarmUp::waitForFontList() { ready.wait(); }

void FontWarmUp::join()
{
    if (!madeSet) {
        made.set_value(false);
        madeSet = true;
    }
    if (thread.joinable())
        thread.join();
}

} // namespace TB
