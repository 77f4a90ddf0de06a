/*
 * Turns generic table rows, maps from column name to value, into typed structs. An empty map
 * stands for "no row" and gives a struct with valid still false.
 */
#include "lesson/LessonRows.h"

#include "core/TextRoutines.h"

WordRow WordRow::from(const QVariantMap& r) {
    WordRow w;
    if (r.isEmpty())
        return w;
    // One filled column is enough for a valid row; columns absent from the map come out as empty
    // strings or arrays.
    w.valid = true;
    w.danCi = r.value(column::DanCi).toString();
    w.yinBiao = r.value(column::YinBiao).toString();
    w.ciXing = r.value(column::CiXing).toString();
    w.ciYi = r.value(column::CiYi).toString();
    w.soundVk = r.value(column::SoundVk).toByteArray();
    w.soundChi = r.value(column::SoundChi).toByteArray();
    w.lesson = r.value(column::Lesson).toString();
    w.unit = r.value(column::Unit).toString();
    w.book = r.value(column::Book).toString();
    // Compared as text, so a stored number 1 counts like the string "1"; NULL and 0 give false.
    w.readAlong = r.value(column::GDFlag).toString() == QLatin1String("1");
    return w;
}

QString WordRow::meaningText(bool emptyWhenNoMeaning) const {
    // The part of speech does not matter here: "n." without a meaning still gives "".
    if (emptyWhenNoMeaning && ciYi.isEmpty())
        return {};
    return MeaningText(ciXing, ciYi);
}

SentenceRow SentenceRow::from(const QVariantMap& r) {
    SentenceRow s;
    if (r.isEmpty())
        return s;
    s.valid = true;
    s.juZi = r.value(column::JuZi).toString();
    s.juYi = r.value(column::JuYi).toString();
    s.soundVk = r.value(column::SoundVk).toByteArray();
    s.soundChi = r.value(column::SoundChi).toByteArray();
    s.lesson = r.value(column::Lesson).toString();
    s.soundCode = r.value(column::SoundCode).toString();
    return s;
}
