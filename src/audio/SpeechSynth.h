#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Voices for the learner's own words and sentences: espeak-ng in this process,
// with the voices of the built content (German "de" at 140 words a minute,
// Chinese from numbered pinyin with "cmn-latn-pinyin+f2" at 150), and the
// German IPA espeak-ng gives for a text. Everything runs on one thread of its
// own, one request after the other (the library keeps global state); results
// arrive queued on the owner's thread with the token of their request. The
// same text need not give the same samples twice (the library's state carries
// over between utterances); that is fine for a voice heard at run time.
class AudioFile;
class PcmFeed;

class SpeechSynth : public QObject {
    Q_OBJECT
public:
    enum Language { German = 0, Chinese = 1 }; // as Voicing's languages

    explicit SpeechSynth(QObject* parent = nullptr);
    // Drops what is still queued (closing the feeds of queued readings), gives
    // up a reading in progress and waits for the request in progress.
    ~SpeechSynth() override;

    // Queues the recording of `text` (German, or numbered pinyin such as
    // "ni3 hao3" for Chinese); answered by `synthesized` with the returned token.
    quint64 synthesize(Language language, const QString& text);
    // Queues the German IPA of `text` (without brackets); answered by `transcribed`.
    quint64 transcribe(const QString& germanText);
    // Queues a reading that is heard while it is made: the pieces (German, or
    // numbered pinyin) are spoken one after the other into `feed` (its rate set
    // here), each with the silence at its ends cut as for `synthesized`, at a
    // level fixed in advance. With a `writer` (created, output set) the same
    // samples are encoded into it on the synthesiser's thread and it is closed
    // at the end. The reading gives up soon after feed->cancel(). Answered by
    // `streamStarted` once the first sound is in the feed and by
    // `streamFinished` after the feed (and the writer) are closed.
    quint64 stream(Language language, const QStringList& pieces, std::shared_ptr<PcmFeed> feed,
                   std::shared_ptr<AudioFile> writer = {});

signals:
    // An MP3 file image, 44.1 kHz mono at 64 kbit/s; empty with `error` on failure.
    void synthesized(quint64 token, const QByteArray& mp3, const QString& error);
    // Empty with `error` on failure.
    void transcribed(quint64 token, const QString& ipa, const QString& error);
    void streamStarted(quint64 token);
    // completed: every piece was spoken (not cancelled). writerError: the writer failed.
    void streamFinished(quint64 token, bool completed, bool writerError, const QString& error);

private:
    enum Kind { Record, Ipa, Stream };
    struct Request {
        quint64 token = 0;
        Kind kind = Record;
        Language language = German;
        QString text;
        QStringList pieces;
        std::shared_ptr<PcmFeed> feed;
        std::shared_ptr<AudioFile> writer;
    };
    quint64 queue(Request r);
    void run();
    void serve(const Request& r);
    void serveStream(const Request& r);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_queue;
    std::shared_ptr<PcmFeed> m_streaming; // the feed being filled, if any
    bool m_stop = false;
    quint64 m_nextToken = 0;
    std::thread m_thread;
};
