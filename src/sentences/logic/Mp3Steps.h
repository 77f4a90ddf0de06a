#pragma once
#include <QString>
#include <vector>

namespace sentences {

// What one record of a made MP3 holds: a sequence of German and Chinese sounds,
// each followed by the pause.
enum class Step { German, Chinese };

struct StepOptions {
    int germanCount = 1;      // 1..99
    int chineseCount = 1;     // 1..99
    int pauseSeconds = 2;     // 1..5
    bool speakChinese = true; // consulted only with German first
    bool chineseFirst = false;
};

// Counts and pause brought into their ranges (a hand-edited Config.ini may hold anything).
StepOptions Clamped(StepOptions options);

// The steps of one record, walked exactly as the making chain counts down: German
// first gives the German sound germanCount times, then (with speakChinese) the Chinese
// sound chineseCount times; Chinese first always gives the Chinese sound chineseCount
// times, then the German sound germanCount times.
std::vector<Step> RecordSteps(const StepOptions& options);

// Number n of the pause file "MuteData/n.MP3" for a pause of the given seconds.
int PauseFileNumber(int pauseSeconds);

// Output format of the audio-parameter list entry ("128kBPS, 44kHz, Stereo").
struct AudioParams {
    int kbps = 128;
    int sampleRate = 44100;
    int channels = 2;
};
// Words not in the table keep the default of their kind.
AudioParams ParseAudioParams(const QString& text);
// The list's only entry.
QString DefaultAudioParamsText();

} // namespace sentences
