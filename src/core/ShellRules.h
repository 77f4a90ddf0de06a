#pragma once
#include <QDate>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class Settings;

// Rules of the application shell that need no window: start-up countdowns,
// the elapsed-time text, module placement, feedback mail.
namespace shell {

inline constexpr const char* kSystemSet = "SystemSet";

// Hint_TS: returns the value read (the run's hint countdown) and writes it back
// decreased by one when it is above 0.
int TakeHintCountdown(Settings& settings);

// FirstPageTS: true when the F12 balloon is to be shown this run; the key is
// then written back decreased by one.
bool TakeFirstPageHint(Settings& settings);

// The store of unfinished runs was made afresh: every section that says a run is
// stored (FinishProgress not 0) is set to none (FinishProgress 0, ResidualRecordCount 0),
// so no module offers a run the new file does not hold. Returns the sections changed.
QStringList ClearStoredRuns(Settings& settings);

// "时间［hh:mm:ss］", each number with at least two digits.
QString ElapsedTimeText(qint64 seconds);

// Where a module goes in a work area of the given size: a fixed size centred when
// the area is large enough (at least fixed+11 wide, more than fixed+10 high),
// otherwise the area with a 5-pixel margin.
QRect ModuleGeometry(const QSize& workArea, const QSize& fixedSize);

// Left/top that centre a box of size inner in outer: round((outer - inner) / 2).
QRect CentredIn(const QRect& outer, const QSize& inner);

// The feedback mail: subject and body with its URL-encoded line breaks.
QString FeedbackMailUrl(const QString& mailbox, const QDate& today);

inline constexpr const char* kProductName = "Vokabro";
inline constexpr const char* kVersionText = "3.0 Build 2017.12.18";
inline constexpr const char* kHomePageUrl = "https://vokabro.example.org/";
inline constexpr const char* kFeedbackMailbox = "feedback@vokabro.example.org";

} // namespace shell
