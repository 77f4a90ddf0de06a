// Voices of the learner's own entries: synthesised after the save, stored when they
// arrive, never onto an entry that changed or went meanwhile.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "audio/SoundPlay.h"
#include "audio/Voicing.h"
#include "common/Screens.h"
#include "lesson/UserVoices.h"
#include "store/UserLibrary.h"
#include "support/FrameRig.h"
#include "support/VoiceChecks.h"
#include "userlib/UserLibraryFrames.h"
#include "userlib/logic/UserEntryModel.h"

namespace {
const auto W = CatalogueKind::Word;
const auto S = CatalogueKind::Sentence;
} // namespace

class TestUserVoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetupUserLibEnvironment(); }

    // Through the frame: a new word gets its German and Chinese sounds and its IPA
    // after the save returned; the entry panel and the grid show the transcription.
    void newWordIsVoicedAndTranscribed() {
        FrameRig rig;
        QVERIFY(rig.build());
        QVERIFY(WriteReadings(rig.fx));
        auto frame = rig.open<TUserWordFrame>();
        QVERIFY(frame);
        UserVoices& voices = rig.services->userVoices();
        QSignalSpy voiced(&voices, &UserVoices::entryVoiced);
        frame->findChild<QPushButton*>("sBitBtn1")->click();
        frame->findChild<QLineEdit*>("sEdit1")->setText("das Haus");
        frame->findChild<QLineEdit*>("sEdit2")->setText("名");
        frame->findChild<QPlainTextEdit*>("sMemo1")->setPlainText("房子");
        frame->findChild<QPushButton*>("sBitBtn4")->click();
        const UserEntry added = frame->model().entryAt(frame->currentRow());
        QCOMPARE(added.text, QStringLiteral("das Haus"));
        // The save is back before anything was made.
        QVERIFY(!added.hasGermanSound && !added.hasChineseSound && added.transcription.isEmpty());
        QCOMPARE(voices.pending(), 3);

        QVERIFY(WaitForEntry(added.id, voiced));
        QCOMPARE(voices.pending(), 0);
        const UserEntry e = *rig.library().entry(W, added.id);
        QVERIFY(e.hasGermanSound && e.hasChineseSound);
        // In the books' notation: the noun without its article, stress before the syllable.
        QCOMPARE(e.transcription, QStringLiteral("[ˈhaʊ̯s]"));
        // The rows followed, the new word still selected.
        QCOMPARE(frame->model().entryAt(frame->currentRow()).id, added.id);
        QCOMPARE(frame->findChild<QLabel*>("YinBiaoLabel")->text(), e.transcription);
        const QModelIndex cell = frame->model().index(frame->currentRow(), 0);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("das Haus ") + e.transcription);
        // A real MP3 of speech, as the built content's voices.
        const Decoded german = DecodeMp3(rig.library().germanSound(W, e.id));
        QCOMPARE(german.rate, 44100);
        QVERIFY2(german.seconds() > 0.3 && german.seconds() < 3.0,
                 qPrintable(QString::number(german.seconds())));
        QCOMPARE(voices.chinesePinyin(QStringLiteral("房子")), QStringLiteral("fang2 zi5"));
        screentest::Shot(frame.get(), QStringLiteral("words-voiced"));

        // "试 听" plays the stored German sound on the shared player.
        QSignalSpy done(&rig.services->player(), &SoundPlay::soundPlaybackDone);
        frame->findChild<QPushButton*>("sBitBtn7")->click();
        QCOMPARE(UserLibFixture::readAll(rig.services->voicing().scratchPath()),
                 rig.library().germanSound(W, e.id));
        QVERIFY(done.wait(10000));
    }

    // A sentence: German and Chinese, no transcription; without the reading table
    // German still comes and Chinese is left out.
    void sentenceVoicesAndNoReadingTable_data() {
        QTest::addColumn<bool>("table");
        QTest::newRow("with the reading table") << true;
        QTest::newRow("without it") << false;
    }
    void sentenceVoicesAndNoReadingTable() {
        QFETCH(bool, table);
        FrameRig rig;
        QVERIFY(rig.build());
        if (table)
            QVERIFY(WriteReadings(rig.fx));
        UserLibrary& lib = rig.library();
        UserVoices& voices = rig.services->userVoices();
        QSignalSpy voiced(&voices, &UserVoices::entryVoiced);
        const LibraryResult r =
            lib.addEntry(S, "Alltag", "Alltag第1组", {"Hallo, wie geht's?", {}, "你好！"});
        QVERIFY(r);
        voices.entrySaved(S, r.id);
        QVERIFY(WaitForEntry(r.id, voiced));
        const UserEntry e = *lib.entry(S, r.id);
        QVERIFY(e.hasGermanSound);
        QCOMPARE(e.hasChineseSound, table);
        QVERIFY(e.transcription.isEmpty());
    }

    // A result made for an entry that was deleted, changed or recorded meanwhile is
    // dropped: it never resurrects a row nor overwrites newer data.
    void lateResultsAreDropped_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("entry deleted") << "delete";
        QTest::newRow("word changed") << "text";
        QTest::newRow("meaning changed") << "meaning";
        QTest::newRow("own recording came first") << "record";
    }
    void lateResultsAreDropped() {
        QFETCH(QString, change);
        FrameRig rig;
        QVERIFY(rig.build());
        QVERIFY(WriteReadings(rig.fx));
        UserLibrary& lib = rig.library();
        UserVoices& voices = rig.services->userVoices();
        QSignalSpy voiced(&voices, &UserVoices::entryVoiced);
        const QString group = QStringLiteral("Reise第1组");
        const int rowsBefore = int(lib.entries(W, group).size());
        const LibraryResult r = lib.addEntry(W, "Reise", group, {"das Haus", "名", "房子"});
        QVERIFY(r);
        voices.entrySaved(W, r.id);
        // No event is handled before the change: every result comes after it.
        if (change == "delete")
            QVERIFY(lib.deleteEntry(W, r.id));
        else if (change == "text")
            QVERIFY(lib.modifyEntry(W, r.id, "Reise", group, {"die Maus", "名", "房子"}));
        else if (change == "meaning")
            QVERIFY(lib.modifyEntry(W, r.id, "Reise", group, {"das Haus", "名", "老鼠"}));
        else
            QVERIFY(lib.storeSounds(W, r.id, "MINE", QByteArray()));
        QVERIFY(WaitForEntry(r.id, voiced));

        const std::optional<UserEntry> e = lib.entry(W, r.id);
        if (change == "delete") {
            QVERIFY(!e);
            QCOMPARE(int(lib.entries(W, group).size()), rowsBefore);
            return;
        }
        QVERIFY(e);
        if (change == "text") {
            QVERIFY(!e->hasGermanSound && e->transcription.isEmpty());
            QVERIFY(e->hasChineseSound); // the meaning is the one it was made for
        } else if (change == "meaning") {
            QVERIFY(e->hasGermanSound && !e->transcription.isEmpty());
            QVERIFY(!e->hasChineseSound);
        } else {
            QCOMPARE(lib.germanSound(W, r.id), QByteArray("MINE"));
            QVERIFY(e->hasChineseSound && !e->transcription.isEmpty());
            return;
        }
        // The save of the change asks again and gets what fits the entry now.
        voiced.clear();
        voices.entrySaved(W, r.id);
        QVERIFY(WaitForEntry(r.id, voiced));
        const UserEntry now = *lib.entry(W, r.id);
        QVERIFY(now.hasGermanSound && now.hasChineseSound);
        if (change == "text")
            QCOMPARE(now.transcription, QStringLiteral("[ˈmaʊ̯s]"));
    }
};

QTEST_MAIN(TestUserVoices)
#include "test_user_voices.moc"
