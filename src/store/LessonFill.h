#pragma once
#include <QString>
#include <random>
#include <vector>

#include "store/WorkTable.h"

class Database;
class CipherSet;

// The visiting order of a lesson of n rows, as 1-based row numbers: 1..n in stored
// order, or a uniformly random permutation (draws r in 0..n-1 and moves the entry at r
// of the remaining list to the order; a draw past the remaining list is drawn again).
// rng null: a generator seeded from the clock.
std::vector<int> VisitingOrder(int n, bool random, std::mt19937* rng = nullptr);

// Copies the lesson's rows (stored order = ID order) from the book database into a new
// working table of the kind, deciphered, in stored or random order; GD_Flag = "0";
// a null enciphered value stays null; BianXing (forms) is copied as it is, and is empty
// when the book has no such column. Returns N; the table is positioned on row 1.
// On a failing book query the table is empty, 0 is returned and *error says why.
int FillLesson(Database& book, WorkTable& target, WorkTableKind kind, const QString& lesson, bool random,
               const CipherSet& ciphers, QString* error = nullptr, std::mt19937* rng = nullptr);
