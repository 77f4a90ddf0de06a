#pragma once
#include <QString>
#include <memory>

#include "core/AppPaths.h"

class CatalogueService;
class CipherSet;
class Databases;
class Settings;
class SkinManager;
class SoundPlay;
class SoundRecorder;
class UserLibrary;
class UserVoices;
class Voicing;
namespace lesson {
class ReviewReporter;
}
namespace review {
class ReviewRecorder;
class ReviewStore;
} // namespace review

// What the whole run shares, created once by the entry (before the splash) and
// handed to the shell and to every module as references that are never null:
// the settings file, the databases and their ciphers, the one player, the one
// recorder, the voicing, the catalogue service, the user library with its voices
// and the skin.
//
// Without content (no data folder or no key file) every object still exists:
// the databases stay unbound and contentAvailable() says why modules are off.
class Services {
public:
    // Opens Config.ini, initialises the player and the recorder, empties Temp
    // (made when missing), reads data/Keys.ini and binds the databases.
    explicit Services(const AppPaths& paths);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const AppPaths& paths() const { return m_paths; }
    Settings& settings() const { return *m_settings; }
    Databases& databases() const { return *m_databases; }
    const CipherSet& ciphers() const { return *m_ciphers; }
    SoundPlay& player() const { return *m_player; }
    SoundRecorder& recorder() const { return *m_recorder; }
    Voicing& voicing() const { return *m_voicing; }
    CatalogueService& catalogue() const { return *m_catalogue; }
    // The learner's own words and sentences in User_Data; its change signals rebuild the lesson menus.
    UserLibrary& userLibrary() const { return *m_userLibrary; }
    // Voices and transcriptions made for the learner's own entries (off the UI thread).
    UserVoices& userVoices() const { return *m_userVoices; }
    SkinManager& skin() const { return *m_skin; }
    // Where the learning modules report finished words (the daily review's cards).
    lesson::ReviewReporter& reviewReporter() const;
    // The daily review's own access to its cards.
    review::ReviewRecorder& reviewRecorder() const { return *m_reviewRecorder; }

    bool contentAvailable() const { return m_contentAvailable; }
    // Why the content is not available (for the learner), empty when it is.
    QString contentProblem() const { return m_contentProblem; }

    // The colour scheme saved in SystemSet/SkinColor (out of range: the look as it is).
    void applySavedSkin();

    // At the end of the run: waits for the catalogue jobs, disconnects every database.
    void shutDown();

private:
    AppPaths m_paths;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<SkinManager> m_skin;
    std::unique_ptr<SoundPlay> m_player;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<Voicing> m_voicing;
    std::unique_ptr<Databases> m_databases;
    std::unique_ptr<CipherSet> m_ciphers;
    std::unique_ptr<CatalogueService> m_catalogue;
    std::unique_ptr<UserLibrary> m_userLibrary;
    std::unique_ptr<UserVoices> m_userVoices; // after the library: it goes first
    std::unique_ptr<review::ReviewStore> m_reviewStore;
    std::unique_ptr<review::ReviewRecorder> m_reviewRecorder;
    bool m_contentAvailable = false;
    QString m_contentProblem;
};
