/*
 * Decides what is spoken in one record of an MP3 and reads the output format from its text.
 * RecordSteps clamps the options and then unrolls two countdowns into a flat list of steps.
 * ParseAudioParams starts from the defaults and overrides what it recognises.
 */
#include "sentences/logic/Mp3Steps.h"

#include <QHash>
#include <algorithm>

namespace sentences {

StepOptions Clamped(StepOptions o) {
    o.germanCount = std::clamp(o.germanCount, 1, 99);
    o.chineseCount = std::clamp(o.chineseCount, 1, 99);
    o.pauseSeconds = std::clamp(o.pauseSeconds, 1, 5);
    return o;
}

std::vector<Step> RecordSteps(const StepOptions& options) {
    // The clamp is needed for the loops to end properly: the first language stops on reaching
    // exactly 1, which a count starting at 0 would step past.
    const StepOptions o = Clamped(options);
    std::vector<Step> steps;
    // The two counters of the chain: the first language counts down to 1, the
    // second one was already decreased once when the chain turned to it.
    int german = o.germanCount;
    int chinese = o.chineseCount;
    if (!o.chineseFirst) {
        // With counts 2 and 2: German is pushed, its counter falls to 1, German is pushed again,
        // and the turn lowers the Chinese counter to 1. Chinese is pushed, the counter falls to 0,
        // Chinese is pushed once more and the loop ends, giving G G C C.
        Step next = Step::German;
        while (true) {
            steps.push_back(next);
            if (next == Step::German) {
                if (german != 1) {
                    --german;
                    continue;
                }
                if (!o.speakChinese || chinese == 0)
                    break;
                --chinese;
                next = Step::Chinese;
            } else {
                if (chinese == 0)
                    break;
                --chinese;
            }
        }
    } else {
        // The same walk with the languages swapped, without consulting speakChinese. Chinese 1 and
        // German 3 give C G G G.
        Step next = Step::Chinese;
        while (true) {
            steps.push_back(next);
            if (next == Step::Chinese) {
                if (chinese != 1) {
                    --chinese;
                    continue;
                }
                if (german == 0)
                    break;
                --german;
                next = Step::German;
            } else {
                if (german == 0)
                    break;
                --german;
            }
        }
    }
    return steps;
}

int PauseFileNumber(int pauseSeconds) {
    return std::clamp(pauseSeconds, 1, 5);
}

AudioParams ParseAudioParams(const QString& text) {
    // A lookup rather than a multiplication, because some labels are shortened: 44kHz stands for
    // 44100 and 11kHz for 11025.
    static const QHash<QString, int> rates = {
        {QStringLiteral("96kHz"), 96000}, {QStringLiteral("88kHz"), 88200}, {QStringLiteral("48kHz"), 48000},
        {QStringLiteral("44kHz"), 44100}, {QStringLiteral("32kHz"), 32000}, {QStringLiteral("24kHz"), 24000},
        {QStringLiteral("22kHz"), 22050}, {QStringLiteral("16kHz"), 16000}, {QStringLiteral("12kHz"), 12000},
        {QStringLiteral("11kHz"), 11025}, {QStringLiteral("8kHz"), 8000},   {QStringLiteral("6kHz"), 6000},
    };
    static const QList<int> bitRates = {320, 256, 224, 192, 160, 128, 112, 96,
                                        80,  64,  56,  48,  40,  32,  24,  16};
    AudioParams p;
    QString t = text;
    t.remove(QLatin1Char(','));
    // Matching is case-sensitive, and a later word of the same kind replaces an earlier one.
    // "128kBPS, 44kHz, Stereo" splits into three words once the commas are gone.
    for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("Stereo")) {
            p.channels = 2;
        } else if (word == QLatin1String("Mono")) {
            p.channels = 1;
        } else if (rates.contains(word)) {
            p.sampleRate = rates.value(word);
        } else if (word.endsWith(QLatin1String("kBPS"))) {
            bool ok = false;
            // Cuts off the four characters of "kBPS". A number outside the list, such as 100,
            // leaves the default of 128.
            const int k = word.chopped(4).toInt(&ok);
            if (ok && bitRates.contains(k))
                p.kbps = k;
        }
    }
    return p;
}

QString DefaultAudioParamsText() {
    return QStringLiteral("128kBPS, 44kHz, Stereo");
}

} // namespace sentences
