#pragma once
#include "lesson/ReviewReporter.h"

// A drill's report on a word of the fixture book (lesson "L30"), as first memorisation
// sends it.
lesson::ReviewAnswer FixtureAnswer(int word, lesson::ReviewDirection d, lesson::ReviewOutcome o);
