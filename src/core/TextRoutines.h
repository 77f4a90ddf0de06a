#pragma once
#include <QString>

// Text helpers shared by the shell and the modules.

// Same length; every character becomes "*" except blank . , ’ ? ! - and the digits.
QString MaskSentenceLetters(const QString& text);

// Drops every part enclosed in round brackets (half- or full-width), brackets
// included. An opening bracket starts skipping, the first closing bracket of
// either width ends it; there is no nesting.
QString StripBracketedText(const QString& text);

// One blank after every character, the final one removed: "ab" -> "a b".
QString SpaceOutText(const QString& text);

// Empties a folder: files (read-only ones too) are deleted, sub-folders are
// emptied but kept, sub-folders whose name starts with "." are left alone.
// Symbolic links are removed, never followed. Stops at the first entry that
// cannot be deleted and returns false; a missing folder is left as it is (true).
bool ClearFolder(const QString& dir);

// "[" + part of speech + "] " + meaning; the meaning alone without a part of
// speech; "无" without a meaning.
QString MeaningText(const QString& ciXing, const QString& ciYi);
