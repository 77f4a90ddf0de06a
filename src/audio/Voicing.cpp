/*
 * Feeds the player's slots with stored recordings, prompt files and try-out samples, in the order
 * stop, load, play. A recording normally goes through a scratch file that is rewritten for each
 * call, with the bytes in memory as the second way. Prompts and try-outs are played straight from
 * their files and are skipped when the file is missing.
 */
#include "audio/Voicing.h"

#include "audio/SoundPlay.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

Voicing::Voicing(SoundPlay& player, const AppPaths& paths, QObject* parent)
    : QObject(parent), m_player(player), m_paths(paths) {}

QString Voicing::scratchPath() const {
    const QString dir = m_paths.tempDir();
    // Any existing case variant of the name is the same file.
    const QStringList hits = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString& h : hits)
        if (h.compare(QLatin1String("Sound.mp3"), Qt::CaseInsensitive) == 0)
            return dir + QLatin1Char('/') + h;
    return dir + QStringLiteral("/Sound.mp3");
}

void Voicing::SpeakRecord(const QByteArray& sound, bool silent, float tempo, bool hideSpectrum) {
    // The slot is stopped and closed first, since the scratch file it may have loaded is about to
    // be replaced.
    const int slot = VoiceSlot;
    if (m_player.PlayerState(slot) != 0) {
        m_player.PlayerStop(slot);
        m_player.PlayerClose(slot);
    }
    // Any case variant of the name is the same file: removed, then written under its own name.
    const QString old = scratchPath();
    // Without this, a file named "sound.mp3" would stay beside the new "Sound.mp3", and
    // scratchPath could return either.
    if (QFileInfo::exists(old))
        QFile::remove(old);
    const QString path = m_paths.tempDir() + QStringLiteral("/Sound.mp3");
    if (hideSpectrum && m_hideSpectrum)
        m_hideSpectrum();

    bool loaded = false;
    m_fromMemory = false;
    // Empty sound skips the file and is loaded from memory below, with m_fromMemory left false. A
    // short write also falls through to memory.
    if (!sound.isEmpty() && m_paths.ensureTemp()) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(sound) == sound.size()) {
            // Closed before loading, so that buffered bytes reach the file the player opens.
            f.close();
            loaded = m_player.PlayerLoadFile(slot, path);
        }
    }
    if (!loaded) {
        // The scratch file could not be written or read back: play from memory.
        m_fromMemory = !sound.isEmpty();
        m_player.PlayerLoadMemory(slot, sound);
    }
    // Silent playback still runs, at volume 0. Setting 100 otherwise undoes an earlier silent call
    // on this slot.
    m_player.PlayerSetVolume(slot, silent ? 0 : 100);
    m_player.PlayerSetTempo(slot, tempo);
    // An empty or undecodable sound plays nothing and still reports done.
    m_player.PlayerPlay(slot);
}

// A missing file returns before PlayerStop, so whatever the slot is playing goes on.
void Voicing::PlayPrompt(const QString& fileName, int slot) {
    const QString path = m_paths.file(fileName);
    if (!QFileInfo(path).isFile())
        return;
    m_player.PlayerStop(slot);
    m_player.PlayerLoadFile(slot, path);
    m_player.PlayerPlay(slot);
}

// The previous try-out ends even when the new file is missing. A language other than 0 selects the
// Chinese sample.
bool Voicing::PlayTryOut(int language, float tempo) {
    StopTryOut();
    m_player.PlayerSetTempo(TryOutSlot, tempo);
    const QString path =
        m_paths.dataFile(language == 0 ? QStringLiteral("VkGer.mp3") : QStringLiteral("VkChi.mp3"));
    if (!QFileInfo(path).isFile())
        return false;
    m_player.PlayerLoadFile(TryOutSlot, path);
    m_player.PlayerPlay(TryOutSlot);
    return true;
}

void Voicing::StopTryOut() {
    m_player.PlayerStop(TryOutSlot);
    m_player.PlayerClose(TryOutSlot);
}

// A missing entry gives 0; a stored 80 becomes 50.
int Voicing::ReadingSpeedFromSettings(const Settings& settings) {
    return std::clamp(settings.ReadInteger(QStringLiteral("SystemSet"), QStringLiteral("Tempo"), 0), -50, 50);
}
