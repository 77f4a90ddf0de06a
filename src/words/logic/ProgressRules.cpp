/*
 * Pure decisions about an unfinished run: DecideStore() turns the state at closing into a set of
 * writes, and DecideOffer() turns the stored values back into a question. Neither touches
 * settings, tables or files; that is left to the caller.
 */
#include "words/logic/ProgressRules.h"

namespace words {

QString ProgressSection(WordModule m) {
    return m == WordModule::FirstMemory ? QStringLiteral("WordSteno") : QStringLiteral("WordReview");
}

QString ProgressTable(WordModule m) {
    return m == WordModule::FirstMemory ? QStringLiteral("UnFinishedWord1")
                                        : QStringLiteral("UnFinishedWord2");
}

StoreDecision DecideStore(WordModule m, int mode, bool tableEmpty, int rowsLeft, int recNo,
                          int remainingEntries) {
    StoreDecision d;
    const int modes = m == WordModule::FirstMemory ? 4 : 3;
    if (mode < 1 || mode > modes)
        return d;
    if (m == WordModule::FirstMemory && mode == 1)
        return d; // browsing never stores anything
    d.writeKeys = true;
    if (tableEmpty) {
        // A finished run points at the next mode and the last wraps round: in Review, mode 2 gives
        // 3 and mode 3 gives 1.
        d.unfinishedWZ = mode == modes ? 1 : mode + 1;
        d.finishProgress = 0;
        d.writeResidual = true;
        d.residual = 0;
        return d;
    }
    d.unfinishedWZ = mode;
    d.finishProgress = 1;
    d.copyTable = true;
    // This mode resumes at a row, so it stores recNo and leaves the residual unwritten.
    if (m == WordModule::FirstMemory && mode == 2) {
        d.writeRecordWZ = true;
        d.recordWZ = recNo;
        return d;
    }
    d.writeResidual = true;
    // Right answers shorten the list, not the table, so the list's size is what remains.
    if (m == WordModule::Review && mode == 2) {
        d.residual = remainingEntries;
        d.writeChoiceList = true;
    } else {
        d.residual = rowsLeft;
    }
    return d;
}

OfferDecision DecideOffer(WordModule m, int mode, int finishProgress, int residual) {
    OfferDecision o;
    if (finishProgress != 1)
        return o;
    if (m == WordModule::FirstMemory && (mode < 2 || mode > 4))
        return o;
    if (m == WordModule::Review && (mode < 1 || mode > 3))
        return o;
    o.applies = true;
    const bool threshold =
        (m == WordModule::FirstMemory && mode == 3) || (m == WordModule::Review && mode == 2);
    // In the threshold modes a residual of 4 applies but is not asked about; 5 is.
    o.ask = !threshold || residual >= 5;
    if (m == WordModule::FirstMemory && mode == 2)
        o.question = QStringLiteral("上次未学完，是否要接着继续学完吗？");
    else
        o.question = QStringLiteral("上次有 ") + QString::number(residual) +
                     QStringLiteral(" 个单词未学完，是否要继续学完吗？");
    return o;
}

} // namespace words
