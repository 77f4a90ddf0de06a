#pragma once
#include <QString>

namespace words {

// Which word module a progress decision is for.
enum class WordModule { FirstMemory, Review };

// Settings sections and on-disk progress tables of the two modules.
QString ProgressSection(WordModule m); // "WordSteno" / "WordReview"
QString ProgressTable(WordModule m);   // "UnFinishedWord1" / "UnFinishedWord2"

// What closing a module writes, by the mode shown (first memorisation 1..4,
// word review 1..3) and whether the working table is empty.
struct StoreDecision {
    bool writeKeys = false;
    int unfinishedWZ = 1;
    int finishProgress = 0;
    bool writeResidual = false;
    int residual = 0;
    bool writeRecordWZ = false;
    int recordWZ = 0;
    bool copyTable = false;
    bool writeChoiceList = false; // data/WZStrList.dat (listen-and-choose)
};
// rowsLeft: rows of the working table; recNo: its current row;
// remainingEntries: listen-and-choose's remaining list.
StoreDecision DecideStore(WordModule m, int mode, bool tableEmpty, int rowsLeft, int recNo,
                          int remainingEntries);

// Whether opening a stored run asks the learner, and what.
struct OfferDecision {
    bool applies = false; // a stored run is considered at all (FinishProgress 1, not browse)
    bool ask = false;
    QString question;
};
OfferDecision DecideOffer(WordModule m, int mode, int finishProgress, int residual);

} // namespace words
