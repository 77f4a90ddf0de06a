/*
 * Builds the app's data files from the content folder and redoes only what has changed. A run
 * first compares one hash over all inputs with the saved state, then reads and checks the sources,
 * and stops there if there are issues. Next it gathers the recordings and has the missing ones
 * made, since the outputs refer to them by handle. It then lists the outputs, each with a hash of
 * its own inputs and a function that writes it, runs the outdated ones on a thread pool and saves
 * the new state for the next run.
 */
#include "content/ContentBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <vector>

#include "content/BuildState.h"
#include "content/CatalogueCheck.h"
#include "content/ContentKeys.h"
#include "content/ContentRules.h"
#include "content/NotationCheck.h"
#include "content/OutputFiles.h"
#include "content/Pictures.h"
#include "content/PinyinTable.h"
#include "content/Recordings.h"
#include "content/SourceReader.h"
#include "content/Speech.h"
#include "content/Tones.h"
#include "core/HanziPinyin.h"
#include "core/Pinyin.h"

namespace {

// A file that cannot be opened gives the hash of no data instead of an error. An optional input
// may thus be absent, and the hash changes once it appears with content.
QByteArray fileSha1(const QString& path) {
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly))
        h.addData(&f);
    return h.result().toHex();
}

// One output file: where it goes, the hash of what it is made of, and how to make it.
struct Output {
    // Path below the output folder, with forward slashes; it is also the key under which
    // BuildState remembers the file.
    QString rel;
    QByteArray hash;
    // Runs on a pool thread and returns false with the reason in the string on failure. The
    // functions refer to local variables of run(), so they must not outlive it.
    std::function<bool(QString*)> write;
    bool userOwned = false; // u_Data.dat, TempDB.dat: made once, never overwritten
    int weight = 0;         // rough cost of writing it: the heavy files are started first
};

// Human recordings must be MP3 files; one whose name matches no entry is most likely a typo.
QVector<ContentIssue> CheckRecordingFiles(const QString& contentDir, const ContentSet& set,
                                          QVector<ContentIssue>* warnings) {
    QVector<ContentIssue> issues;
    // The folder is optional: without it there are no issues and every recording is synthetic.
    const QDir dir(QDir(contentDir).filePath(QStringLiteral("recordings")));
    if (!dir.exists())
        return issues;
    QSet<QString> ids;
    for (const QVector<BookSrc>* books : {&set.wordBooks, &set.sentenceBooks})
        for (const BookSrc& b : *books)
            for (const UnitSrc& u : b.units)
                for (const LessonSrc& l : u.lessons) {
                    for (const WordItem& w : l.words)
                        ids.insert(w.id);
                    for (const SentenceItem& x : l.sentences)
                        ids.insert(x.id);
                }
    for (const SampleSrc& s : set.samples)
        ids.insert(s.id);
    for (const QString& name : dir.entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name)) {
        const SourcePos pos{QStringLiteral("recordings/") + name, 0};
        // Takes off ".mp3". The name filter ignores case by default, so "X.MP3" is found as well
        // and loses the same four characters.
        QString id = name.chopped(4);
        // The ending marks the Chinese recording of an entry: "w12-zh" stands for "w12". It is
        // kept if the whole name is itself an id.
        if (id.endsWith(QLatin1String("-zh")) && !ids.contains(id))
            id.chop(3);
        if (!ids.contains(id))
            warnings->append(
                {pos, QStringLiteral("no entry has the id \"%1\"; the file is not used").arg(id)});
        QFile f(dir.filePath(name));
        const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(3) : QByteArray();
        // An MP3 starts with an ID3 tag or with a frame header, whose first eleven bits are set.
        // FF FB passes, because FB & E0 is E0; "RIF" fails. A file that cannot be read has an
        // empty head and is reported too.
        const bool mp3 = head.startsWith("ID3") ||
                         (head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0);
        if (!mp3)
            issues.append({pos, QStringLiteral("is not an MP3 file")});
    }
    return issues;
}

// The suffix is empty for German and "-zh" for Chinese. An empty result tells the caller to
// synthesise. Both parts are filled in by one arg call, so a percent sign in the id is not taken
// for a placeholder.
QString humanRecording(const QString& contentDir, const QString& id, const QString& suffix) {
    const QString path = QDir(contentDir).filePath(QStringLiteral("recordings/%1%2.mp3").arg(id, suffix));
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace

ContentBuilder::ContentBuilder(BuildOptions options) : m_opt(std::move(options)) {}

QString ContentBuilder::cacheDir() const {
    if (!m_opt.cacheDir.isEmpty())
        return m_opt.cacheDir;
    // Without a setting the cache lies beside the output folder, not in it: for "/b/app" it is
    // "/b/content-cache".
    return QDir::cleanPath(QDir(m_opt.outDir).absoluteFilePath(QStringLiteral("../content-cache")));
}

// Problems in the sources come back in issues, failures of the run itself in error. Nothing is
// written to the output folder before step 5, so a return from an earlier step leaves the last
// build as it was.
BuildResult ContentBuilder::run() {
    BuildResult r;
    // Lets the steps report without asking whether a callback is set. In step 5 it is called from
    // several pool threads at once, so the callback must cope with that.
    auto progress = [&](const QString& stage, int done, int total) {
        if (m_progress)
            m_progress(stage, done, total);
    };
    const QString contentDir = QDir(m_opt.contentDir).absolutePath();
    const QString outDir = QDir(m_opt.outDir).absolutePath();
    const QString cache = cacheDir();
    const QString unihan = m_opt.unihanPath.isEmpty() ? DefaultUnihanReadings() : m_opt.unihanPath;
    if (!QFileInfo(contentDir).isDir()) {
        r.error = QStringLiteral("content folder %1 does not exist").arg(contentDir);
        return r;
    }
    // The name holds 12 hex digits of the hash of the absolute output path, so builds into
    // different folders can share one cache without mixing up their states.
    const QString statePath = QDir(cache).filePath(
        QStringLiteral("state-%1.json")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(outDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(12))));

    // 1. Nothing changed: the sources, the builder and the outputs are as last time.
    progress(QStringLiteral("检查源文件"), 0, 0);
    BuildState old;
    old.load(statePath);
    QCryptographicHash g(QCryptographicHash::Sha1);
    g.addData(QStringLiteral("builder %1 pipeline %2 espeak %3\n")
                  .arg(kContentBuilderVersion)
                  .arg(kRecordingPipelineVersion)
                  .arg(Speech::version())
                  .toUtf8());
    g.addData(m_opt.toolIdentity);
    g.addData(QStringLiteral("readings %1 ").arg(unihan).toUtf8() + fileSha1(unihan));
    for (const QString& rel : ContentFiles(contentDir)) {
        // The name is hashed along with the content, so renaming a source counts as a change even
        // if its bytes stay the same.
        g.addData(rel.toUtf8() + '\n');
        g.addData(fileSha1(QDir(contentDir).filePath(rel)));
    }
    QVector<ArtSource> pictures, icons;
    QVector<ContentIssue> artIssues;
    ReadArtLists(contentDir, &pictures, &icons, &artIssues);
    const QByteArray artId = ArtIdentity(pictures, icons);
    g.addData(artId);
    const QByteArray global = g.result().toHex();
    // A check must go on to deliver its issues and counts, so it never takes this way out. If just
    // one output has vanished, the run goes on too, and step 5 writes that file again.
    if (!m_opt.checkOnly && !m_opt.force && old.global == global && old.allPresent(outDir)) {
        r.ok = true;
        r.upToDate = true;
        return r;
    }

    // 2. Read and check everything before writing anything.
    progress(QStringLiteral("读取源文件"), 0, 0);
    ContentKeys keys;
    ContentIssue keyProblem;
    if (!ReadContentKeys(QDir(contentDir).filePath(QStringLiteral("keys.ini")), QStringLiteral("keys.ini"),
                         &keys, &keyProblem)) {
        // Bad keys end the run with this one problem, whereas the checks below gather all their
        // issues before the run stops.
        r.issues.append(keyProblem);
        return r;
    }
    ContentSet set;
    ReadContent(contentDir, &set, &r.issues);
    r.issues += artIssues;
    r.issues += CheckContent(set);
    r.issues += CheckLines(set);
    r.issues += CheckNotation(set);
    r.issues += CheckRecordingFiles(contentDir, set, &r.warnings);
    // Filled in before the test for issues, so the caller gets both even when the build is
    // refused.
    r.untaught = SentenceWordsNotTaught(set);
    r.wordCount = CountWords(set);
    if (!r.issues.isEmpty())
        return r;
    r.warnings += ContentWarnings(set);
    // The loops that count entries in step 3 are not reached in this case, so the totals come from
    // entryCount().
    if (m_opt.checkOnly) {
        for (const BookSrc& b : set.wordBooks)
            r.words += b.entryCount();
        for (const BookSrc& b : set.sentenceBooks)
            r.sentences += b.entryCount();
        r.ok = true;
        return r;
    }

    // 3. Recordings: human ones where present, otherwise synthetic (cached).
    Recordings rec(QDir(cache).filePath(QStringLiteral("recordings")));
    QHash<QString, QPair<int, int>> entrySounds; // id -> German, Chinese
    // The Chinese voice reads the pinyin with the tone changes of 一 and 不 (VoicePinyin).
    auto speechFor = [&](const QString& id, const QString& german, const QString& pinyin, bool withChinese) {
        const QString de = humanRecording(contentDir, id, QString());
        const QString zh = humanRecording(contentDir, id, QStringLiteral("-zh"));
        const int a =
            de.isEmpty() ? rec.add(Voices::German(), german, RecordingKind::SpeechMp3) : rec.addFile(de);
        const int b = !withChinese   ? -1
                      : zh.isEmpty() ? rec.add(Voices::Chinese(), pinyin, RecordingKind::SpeechMp3)
                                     : rec.addFile(zh);
        entrySounds.insert(id, {a, b});
    };
    for (const BookSrc& b : set.wordBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const WordItem& w : l.words) {
                    // The spoken form, where given, replaces the written German for the voice
                    // only.
                    speechFor(w.id, w.spoken.isEmpty() ? w.german : w.spoken,
                              VoicePinyin(w.meaning, w.pinyin), true);
                    ++r.words;
                }
    for (const BookSrc& b : set.sentenceBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const SentenceItem& s : l.sentences) {
                    speechFor(s.id, s.spoken.isEmpty() ? s.german : s.spoken,
                              VoicePinyin(s.chinese, s.pinyin), true);
                    ++r.sentences;
                }
    // The samples share the map with words and sentences. That works because CheckContent demands
    // ids unique over all sources; a second insert under the same id would replace the first pair.
    for (const SampleSrc& s : set.samples)
        speechFor(s.id, s.spoken.isEmpty() ? s.word : s.spoken, QString(), false);
    QHash<QString, int> modelSounds; // letter or symbol -> WAV
    // The prefixes keep a letter and a symbol with the same text apart, as in "L:a" and "S:a".
    for (const LetterSrc& l : set.letters)
        modelSounds.insert(QStringLiteral("L:") + l.letter,
                           rec.add(Voices::GermanModel(), l.spoken, RecordingKind::ModelWav));
    for (const SymbolSrc& s : set.symbols)
        modelSounds.insert(QStringLiteral("S:") + s.symbol,
                           rec.add(Voices::GermanModel(), s.spoken, RecordingKind::ModelWav));
    // Runs parallel to set.voiceSamples: step 4 finds the handle by the sample's index, so each
    // sample must append exactly one.
    QVector<int> voiceSampleSounds;
    for (const VoiceSampleSrc& v : set.voiceSamples)
        voiceSampleSounds.append(v.language == QLatin1String("de")
                                     ? rec.add(Voices::German(), v.text, RecordingKind::SpeechMp3)
                                     : rec.add(Voices::Chinese(), v.text, RecordingKind::SpeechMp3));
    r.recordings = rec.count();
    const int missing = rec.missingCount();
    QString err;
    if (missing > 0) {
        progress(QStringLiteral("合成录音"), 0, missing);
        if (!rec.makeMissing(
                m_opt.jobs, [&](int done, int total) { progress(QStringLiteral("合成录音"), done, total); },
                &err)) {
            r.error = err;
            return r;
        }
    }
    r.synthesised = rec.madeCount();

    // 4. The outputs, each with the hash of its inputs.
    OutputContext ctx{outDir, keys, rec, entrySounds, modelSounds};
    QVector<Output> outputs;
    // A rebuilt builder (a changed store writer, say) rewrites every file; recordings stay cached.
    const QByteArray base = QByteArray::number(kContentBuilderVersion) + '|' + m_opt.toolIdentity + '|';
    auto dataRel = [](const QString& name) { return QStringLiteral("data/") + name; };

    outputs.append({dataRel(KeyFileName()), base + KeysIdentity(keys),
                    [&](QString* e) { return WriteKeyFile(ctx, e); }});
    outputs.append({dataRel(QStringLiteral("m_Data.dat")), base + CatalogueIdentity(ctx, set),
                    [&](QString* e) { return WriteCatalogue(ctx, set, e); }});
    // The functions may hold b by reference because it is an element of set, which outlives the
    // writing. Sentences weigh three times as much as words: 100 sentences count 300 and start
    // before Resource.dat with its 200, 100 words start after it.
    for (const QVector<BookSrc>* books : {&set.wordBooks, &set.sentenceBooks})
        for (const BookSrc& b : *books)
            outputs.append({dataRel(b.fileName), base + BookIdentity(ctx, b),
                            [&ctx, &b](QString* e) { return WriteBook(ctx, b, e); }, false,
                            b.entryCount() * (b.kind == BookKind::Sentences ? 3 : 1)});
    // The Hanzi readings the app voices the learner's own Chinese with.
    QHash<char32_t, QString> characters;
    // Missing readings do not stop the build: the table is then made with an empty character map
    // and the result carries a note.
    QString readingsError;
    if (!ReadMandarinReadings(unihan, &characters, &readingsError))
        r.notes.append(QStringLiteral("%1 holds only the content's readings: %2 (install unicode-data)")
                           .arg(dataRel(HanziPinyin::FileName()), readingsError));
    // Made here and not in the write function, because its hash serves as the file's identity. New
    // readings that leave the table the same therefore cause no rewrite.
    const QByteArray pinyinTable = HanziPinyin::Serialise(PinyinTableReadings(characters, set));
    outputs.append({dataRel(HanziPinyin::FileName()),
                    base + QCryptographicHash::hash(pinyinTable, QCryptographicHash::Sha1).toHex(),
                    [&ctx, &pinyinTable](QString* e) {
                        return WriteBytes(ctx, QStringLiteral("data/") + HanziPinyin::FileName(), pinyinTable,
                                          e);
                    }});
    outputs.append(
        {dataRel(QStringLiteral("u_Data.dat")), base, [&](QString* e) { return WriteUserDb(ctx, e); }, true});
    outputs.append(
        {dataRel(QStringLiteral("TempDB.dat")), base, [&](QString* e) { return WriteTempDb(ctx, e); }, true});
    outputs.append({dataRel(QStringLiteral("VoiceDB.dat")), base + VoiceIdentity(ctx, set),
                    [&](QString* e) { return WriteVoiceDb(ctx, set, e); }, false, int(set.samples.size())});
    outputs.append({dataRel(QStringLiteral("GData.dat")), base + GrammarIdentity(ctx, set),
                    [&](QString* e) { return WriteGrammarDb(ctx, set, e); }});
    // Filled by the Resource.dat writer on its pool thread and read only after all writers have
    // finished, so it needs no lock.
    QStringList artNotes;
    outputs.append({dataRel(QStringLiteral("Resource.dat")), base + KeysIdentity(keys) + artId,
                    [&](QString* e) { return WriteResourceDb(ctx, pictures, icons, &artNotes, e); }, false,
                    200});
    outputs.append({dataRel(QStringLiteral("VkCuVar.Dat")), base + CuIdentity(keys),
                    [&](QString* e) { return WriteCuDb(ctx, e); }});
    // n is captured by value, since the loop variable is gone when the function runs. The hash
    // text is fixed, so a change to the silence itself must alter this text or the base, or old
    // files stay.
    for (int n = 1; n <= 5; ++n)
        outputs.append({QStringLiteral("MuteData/%1.MP3").arg(n), base + "silence-v1",
                        [&ctx, n](QString* e) { return WriteSilence(ctx, n, e); }});
    // Has to stay alive until step 5 is done, as each write function refers to its element of this
    // list.
    const QVector<PromptSound> prompts = MakePromptSounds();
    for (const PromptSound& p : prompts)
        outputs.append({p.fileName, base + "tones-v1",
                        [&ctx, &p](QString* e) { return WriteBytes(ctx, p.fileName, WavBytes(p.pcm), e); }});
    for (int i = 0; i < set.voiceSamples.size(); ++i) {
        const int h = voiceSampleSounds[i];
        const QString rel = dataRel(set.voiceSamples[i].fileName);
        outputs.append({rel, base + rec.identity(h),
                        [&ctx, &rec, rel, h](QString* e) { return WriteBytes(ctx, rel, rec.bytes(h), e); }});
    }
    for (const QString& f : set.helpFiles) {
        const QString src = QDir(contentDir).filePath(QStringLiteral("help/") + f);
        const QString rel = QStringLiteral("Help/") + f;
        outputs.append({rel, base + fileSha1(src), [&ctx, src, rel](QString* e) {
                            QFile in(src);
                            if (!in.open(QIODevice::ReadOnly)) {
                                *e = QStringLiteral("cannot read %1").arg(src);
                                return false;
                            }
                            return WriteBytes(ctx, rel, in.readAll(), e);
                        }});
    }

    // 5. Write what changed, several files at a time. Each file is written whole by one
    // thread and the bookkeeping follows the list's order, so the outcome does not depend
    // on which thread finishes first.
    QDir().mkpath(QDir(outDir).filePath(QStringLiteral("data")));
    QDir().mkpath(QDir(outDir).filePath(QStringLiteral("MuteData")));
    QDir().mkpath(QDir(outDir).filePath(QStringLiteral("Temp")));
    QDir().mkpath(QDir(outDir).filePath(QStringLiteral("Backup")));
    // Collects the state of this run while the loop below sorts the outputs into kept ones and
    // those to write.
    BuildState now;
    std::vector<int> toWrite;
    for (int i = 0; i < outputs.size(); ++i) {
        const Output& o = outputs[i];
        const QString path = QDir(outDir).filePath(o.rel);
        // This comes before the test of force, so even a forced build leaves an existing user file
        // alone. The size -1 says that its size is not tracked, and it also exempts the file from
        // the removal of old outputs further down.
        if (o.userOwned && QFileInfo::exists(path)) {
            r.kept.append(o.rel);
            now.outputs.insert(o.rel, {o.hash, -1});
            QString why;
            if (!UserFileOpens(ctx, o.rel, &why))
                r.notes.append(
                    QStringLiteral("%1 kept as it is, but it does not open with the keys of keys.ini: %2")
                        .arg(o.rel, why));
            continue;
        }
        if (!m_opt.force && !o.userOwned && old.isCurrent(outDir, o.rel, o.hash)) {
            r.kept.append(o.rel);
            now.outputs.insert(o.rel, old.outputs.value(o.rel));
            continue;
        }
        toWrite.push_back(i);
    }
    // Heavy files go first so that a long one does not start last and run on alone. The sort is
    // stable: equal weights keep the order of the list.
    std::stable_sort(toWrite.begin(), toWrite.end(),
                     [&](int a, int b) { return outputs[a].weight > outputs[b].weight; });
    // char and not bool, because vector<bool> packs its elements into shared words and threads
    // writing neighbouring ones would collide. Each task touches only its own slot here and in
    // errors.
    std::vector<char> wrote(size_t(outputs.size()), 0);
    std::vector<QString> errors(size_t(outputs.size()));
    QAtomicInt writing = 0;
    const int writeCount = int(toWrite.size());
    QThreadPool writers;
    writers.setMaxThreadCount(std::max(1, m_opt.jobs));
    // Returns when every task is done, so the code below reads the results without locking. A
    // failed file does not stop the others.
    QtConcurrent::blockingMap(&writers, toWrite, [&](int i) {
        progress(QStringLiteral("写入 ") + outputs[i].rel, writing.fetchAndAddRelaxed(1) + 1, writeCount);
        wrote[size_t(i)] = outputs[i].write(&errors[size_t(i)]) ? 1 : 0;
    });
    // toWrite is now in order of weight; these marks let the next loop go through the results in
    // list order again.
    std::vector<char> planned(size_t(outputs.size()), 0);
    for (int i : toWrite)
        planned[size_t(i)] = 1;
    bool failed = false;
    for (int i = 0; i < outputs.size(); ++i) {
        if (!planned[size_t(i)])
            continue;
        const Output& o = outputs[i];
        if (!wrote[size_t(i)]) {
            if (!failed) // the first failure in list order is the one reported
                r.error = QStringLiteral("%1: %2").arg(o.rel, errors[size_t(i)]);
            failed = true;
            continue;
        }
        r.written.append(o.rel);
        if (o.userOwned)
            now.outputs.insert(o.rel, {o.hash, -1});
        else
            now.record(outDir, o.rel, o.hash);
    }
    r.notes += artNotes;

    // Outputs of the last build that are no longer made (a removed book, a help page).
    if (!failed)
        for (auto it = old.outputs.begin(); it != old.outputs.end(); ++it)
            if (!now.outputs.contains(it.key()) && it->size >= 0)
                QFile::remove(QDir(outDir).filePath(it.key()));

    // An empty value cannot equal the 40 digits of a real hash, so after a failure the next run
    // skips the shortcut and compares file by file. Old entries taken over below keep their old
    // hashes, so an output whose inputs changed is still seen as outdated.
    now.global = failed ? QByteArray() : global;
    if (failed) // keep what is known to be current so the next run redoes only the rest
        for (auto it = old.outputs.begin(); it != old.outputs.end(); ++it)
            if (!now.outputs.contains(it.key()))
                now.outputs.insert(it.key(), it.value());
    // The outputs are already in place here, so a state that cannot be saved costs time on the
    // next run but does not make this one fail.
    if (!now.save(statePath) && !failed)
        r.notes.append(
            QStringLiteral("the build state %1 could not be saved; the next run rebuilds").arg(statePath));
    r.ok = !failed;
    return r;
}
