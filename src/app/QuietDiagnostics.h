#pragma once

// Keeps libraries' diagnostics that mean nothing to a learner off the terminal: ALSA's
// lines while the sound cards are probed ("cannot find card '0'"), and Qt's notice that
// XDG_RUNTIME_DIR is not set. A real failure to open the sound device is still told, in
// Chinese, by the main window's notice. Called by the entry before the QApplication.
void QuietLibraryDiagnostics();
