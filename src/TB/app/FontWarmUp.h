#pragma once

#include <future>
#include <thread>

namespace TB {

// Reading the system's font configuration and filling Qt's font database cost more than opening
// the database and checking it: a thread of its own does both meanwhile, the configuration from
// the very start of main and Qt's part once the application object exists, so that drawing the
// first window finds them ready (the font database guards itself with a lock: the window waits
// only for what is not done yet). Made before the application object and joined before it ends,
// as the thread uses its fonts.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The application object exists: Qt's part may begin.
    void applicationMade();
    // Returns once Qt's font list is filled.
    void waitForFontList();
    // Ends the thread; a thread whose application object was never made stops without Qt's part.
    void join();

private:
    std::promise<bool> made;
    bool madeSet = false;
    std::promise<void> listed;
    std::future<void> ready;
    std::thread thread;
};

} // namespace TB
