/*
 * The constructor starts a thread that initialises fontconfig before asking about hinting; join()
 * does nothing once that thread has been joined.
 */
#include "app/FontWarmUp.h"

#include "app/FontHinting.h"
#include "app/Fonts.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp()
    : m_thread([] {
          FcInit();
          vkfont::ReadSystemHinting(vkfont::chineseCandidates());
          vkfont::ReadSystemHinting(vkfont::germanCandidates());
      }) {}

void FontWarmUp::join() {
    if (m_thread.joinable())
        m_thread.join();
}
