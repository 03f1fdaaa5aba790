#include "TB/app/FontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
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
        if (!application.get()) {
            listed.set_value();
            return;
        }
        QFontDatabase::families();
        listed.set_value();
        // The window's first text in the application's font asks for the fallbacks of its family,
        // a sort of every font that the font database then keeps for all threads: sorted here
        // while the window is being built.
        QFontMetrics(QFont()).height();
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
