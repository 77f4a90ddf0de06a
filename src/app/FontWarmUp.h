#pragma once
#include <thread>

// Reads fontconfig's configuration and caches (a few milliseconds), and what it says
// of our families' hinting, on a thread of its own while the application connects to
// the display, so that the home page's first fonts do not wait for it. Made just before the QApplication,
// joined once it exists (the thread is done by then); fontconfig's set-up is safe to race with.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp() { join(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    void join();

private:
    std::thread m_thread;
};
