/*
 * Builds the objects the run shares, in dependency order, and takes them down again. The
 * constructor starts with settings, skin and sound, goes on to the scratch folder and the keys,
 * and ends with the services built over the databases and ciphers. Missing content is recorded as
 * a problem text instead of stopping construction.
 */
#include "app/Services.h"

#include "app/Skin.h"
#include "app/Startup.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "audio/Voicing.h"
#include "core/HanziPinyin.h"
#include "core/Settings.h"
#include "core/TextRoutines.h"
#include "lesson/UserVoices.h"
#include "review/logic/ReviewRecorder.h"
#include "review/logic/TodayQueue.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"
#include "store/UserLibrary.h"

#include <QDir>
#include <QFileInfo>

Services::Services(const AppPaths& paths) : m_paths(paths) {
    m_settings = std::make_unique<Settings>(m_paths.configFile());
    m_skin = std::make_unique<SkinManager>();
    TraceStartup("settings and skin");
    m_player = std::make_unique<SoundPlay>();
    m_recorder = std::make_unique<SoundRecorder>();
    // When the flag is set, the caller has to open both devices later; RunVokabro does so after
    // the first paint.
    if (!SoundDevicesDeferred()) {
        m_player->PlayerInit(3);
        m_recorder->RecorderInit();
        TraceStartup("sound devices opened");
    }
    m_voicing = std::make_unique<Voicing>(*m_player, m_paths);

    // Scratch files of the last run go; the folder itself is made when missing.
    m_paths.ensureTemp();
    ClearFolder(m_paths.tempDir());
    TraceStartup("Temp emptied");

    // Keys and databases. Without them the app still runs and says what is missing.
    StoreKeys keys;
    QString keyError;
    const bool haveData = QFileInfo(m_paths.dataDir()).isDir();
    // LoadKeys is skipped without a data folder, so the two problem texts below never compete.
    m_contentAvailable = haveData && LoadKeys(m_paths.dataDir(), &keys, &keyError);
    if (!haveData)
        m_contentProblem =
            QStringLiteral("没有找到内容文件夹：%1").arg(QDir::toNativeSeparators(m_paths.dataDir()));
    else if (!m_contentAvailable)
        m_contentProblem = keyError;
    m_databases = std::make_unique<Databases>();
    // Built even when no keys were loaded, because the services below take a reference to it.
    m_ciphers = std::make_unique<CipherSet>(keys);
    if (m_contentAvailable)
        m_databases->bindAll(m_paths, keys);
    m_catalogue = std::make_unique<CatalogueService>(*m_databases, *m_ciphers);
    m_userLibrary = std::make_unique<UserLibrary>(m_databases->get(DbName::UserData), *m_ciphers);
    m_userVoices = std::make_unique<UserVoices>(*m_userLibrary, m_paths.dataFile(HanziPinyin::FileName()));
    m_reviewStore = std::make_unique<review::ReviewStore>(m_databases->get(DbName::Review));
    m_reviewRecorder = std::make_unique<review::ReviewRecorder>(
        *m_reviewStore, review::Scheduler(review::ParametersFrom(*m_settings)));
}

// Defined here because converting to the base class needs ReviewRecorder's full definition.
lesson::ReviewReporter& Services::reviewReporter() const {
    return *m_reviewRecorder;
}

// This repeats shutDown() after RunVokabro's own call, so its steps have to bear running twice.
Services::~Services() {
    shutDown();
}

// A saved 7 is refused by apply(), so scheme 0 is applied instead.
void Services::applySavedSkin() {
    const int scheme = m_settings->ReadInteger(QStringLiteral("SystemSet"), QStringLiteral("SkinColor"), 0);
    if (!m_skin->apply(scheme))
        m_skin->apply(0);
}

void Services::shutDown() {
    // Jobs finish first, so none is left using a database while it is disconnected.
    if (m_catalogue)
        m_catalogue->waitForJobs();
    if (m_databases)
        m_databases->disconnectAll();
}
