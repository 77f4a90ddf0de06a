#pragma once
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>

#include "app/AppContext.h"
#include "app/Services.h"
#include "common/TestHost.h"
#include "common/WordFixture.h"
#include "core/AppPaths.h"
#include "store/KeyFile.h"

class Settings;
class SoundPlay;

namespace sentencetest {

using wordtest::Answers;
using wordtest::SetupEnvironment;
using wordtest::TestHost;

struct FixtureSentence {
    QString juZi, juYi;
};
// Twenty-four real German sentences with their Chinese (punctuation, digits, ’,
// umlauts and ß among them), and one long sentence.
const QVector<FixtureSentence>& Sentences();
const FixtureSentence& LongSentence();

// A fresh app folder with data/Keys.ini, a menu with the sentence book "测试句库"
// (Sent01.dat) and the run's services, context and a test host. Lessons of unit
// "测试句元": "S24" sentences 1..24, "S3" 1..3, "S2" 1..2, "S1" sentence 1,
// "S0" none, "SNoSound" 1..2 where sentence 2 has no recordings, "SLong" the long
// sentence. German recordings are tones of their own pitch, Chinese ones higher.
struct SentenceFixture : wordtest::AppFolderFixture {
    Settings* settings = nullptr;
    SoundPlay* player = nullptr;

    SentenceFixture();
    ~SentenceFixture();
    bool build(QString* error = nullptr);
    // The program's own built content instead (a copy of a data folder made by
    // vokabro-content), the module on its default lesson; false when there is none.
    bool buildFromContent(const QString& dataDir);
    void setLesson(const QString& lesson);

    static double germanHz(int sentenceIndex); // 1-based sentence
    static double chineseHz() { return 1760.0; }
};

} // namespace sentencetest
