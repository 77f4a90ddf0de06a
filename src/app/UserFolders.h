#pragma once
#include <QString>

class AppPaths;

// Installed layout, each start: the learner's folders (the XDG data folder with Temp
// and Backup, the XDG config folder) are made when missing, and on the first start
// the user library and the progress database are created empty with the keys of
// the shared data/Keys.ini. Nothing of the content is copied. Files that exist are
// never touched. With one app folder (build folder, --home, VOKABRO_HOME) nothing
// is done: it holds everything already. False, with the reason, when something could not be made.
bool PrepareUserFolders(const AppPaths& paths, QString* error);
