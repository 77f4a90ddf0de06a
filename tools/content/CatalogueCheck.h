#pragma once
#include <QVector>

#include "content/ContentModel.h"

// The rules the app relies on, checked before anything is written:
// book names unique per catalogue and not the user's books; database file names
// plain, unique and not one of the fixed files; unit names unique over all books of
// a catalogue (lessons are found by unit name alone); lesson names unique within a
// book (rows are found by lesson name alone); ids unique over all sources; German
// text fits Windows-1252 and Chinese text GBK; tree keys and captions unique, parents
// known; samples name a known symbol. Each clash names both places.
QVector<ContentIssue> CheckContent(const ContentSet& set);

// Warnings that do not stop the build (empty lessons, units without lessons).
QVector<ContentIssue> ContentWarnings(const ContentSet& set);

bool FitsWindows1252(const QString& s);
bool FitsGbk(const QString& s);
