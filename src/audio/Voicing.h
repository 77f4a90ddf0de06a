#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "core/AppPaths.h"

class Settings;
class SoundPlay;

// The one way a stored recording is voiced, prompt sounds, and the settings
// dialog's try-outs. Completion is reported by the player's soundPlaybackDone.
class Voicing : public QObject {
    Q_OBJECT
public:
    static constexpr int VoiceSlot = 3;
    static constexpr int TryOutSlot = 0;

    Voicing(SoundPlay& player, const AppPaths& paths, QObject* parent = nullptr);

    // Plays `sound` (a whole MP3/WAV file image) on slot 3 through Temp/Sound.mp3,
    // from memory when the file cannot be written or read back. An empty or
    // undecodable sound plays nothing and still reports done.
    void SpeakRecord(const QByteArray& sound, bool silent, float tempo, bool hideSpectrum = true);
    // Plays a file from the app folder on `slot` when it exists; otherwise nothing.
    void PlayPrompt(const QString& fileName, int slot);
    // Settings dialog try-out: language 0 "data/VkGer.mp3", 1 "data/VkChi.mp3" on slot 0.
    // False (nothing played) when the file is missing.
    bool PlayTryOut(int language, float tempo);
    void StopTryOut();

    // Called by SpeakRecord before voicing (modules hide their live spectrum).
    void setHideSpectrum(std::function<void()> hook) { m_hideSpectrum = std::move(hook); }

    // The run-wide reading speed as a module opening sets it: SystemSet/Tempo, clamped to -50..50.
    static int ReadingSpeedFromSettings(const Settings& settings);

    QString scratchPath() const;                         // Temp/Sound.mp3
    bool lastFromMemory() const { return m_fromMemory; } // the last SpeakRecord fell back to memory

private:
    SoundPlay& m_player;
    AppPaths m_paths;
    std::function<void()> m_hideSpectrum;
    bool m_fromMemory = false;
};
