#pragma once

// Whether a top-level window with a transparent background is drawn transparent.
// Under X11 that needs a compositing manager; without one the transparent parts
// show black, so shaped windows then cut themselves out with a mask instead.
bool WindowTranslucencyAvailable();
