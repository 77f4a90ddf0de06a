#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>

// Audio-file reader/writer: reads WAV (kind 1) or MP3 (kind 2) as interleaved
// 16-bit blocks; writes MP3 through LAME (with the LAME tag, so decoders know
// the exact length) or 16-bit WAV. Input blocks of any rate and channel count
// are converted to the output format set by WriterSetOutput.
class AudioFile {
public:
    enum Kind { Wav = 1, Mp3 = 2 };
    enum Error { NoError = 0, OpenFailed = 1, CreateFailed = 2, WriteFailed = 3, NotOpen = 4 };

    AudioFile();
    ~AudioFile();
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;

    // Reader. A file whose content is of the other kind is still read.
    bool ReaderOpen(const QString& path, int kind);
    int ReaderSampleRate() const;
    int ReaderChannels() const;
    qint64 ReaderDuration() const;           // ms
    qint64 ReaderFrames() const;             // sample frames (exact where the file tells)
    QVector<qint16> ReaderRead(int samples); // up to `samples` interleaved values; empty at the end
    void ReaderClose();

    // Writer.
    void WriterSetOutput(int sampleRate, int kbps, int channels);
    bool WriterCreate(const QString& path, int kind);
    void WriterSetInput(int channels, int sampleRate);
    bool WriterWrite(const QVector<qint16>& block);
    bool WriterClose(); // flushes, writes the LAME tag, closes

    int ConverterError() const { return m_error; }
    QString errorText() const { return m_errorText; }

    // Kind by file name: ".wav" 1, ".mp3" 2, otherwise 0.
    static int KindOfPath(const QString& path);

    // A whole MP3 file image of interleaved samples (channels at rate), written at
    // `kbps` with `outChannels` at 44.1 kHz; empty with *error on failure.
    static QByteArray EncodeMp3(const QVector<qint16>& samples, int channels, int rate, int outChannels,
                                int kbps, QString* error);

    // Opaque state of the open reader and writer.
    struct Reader;
    struct Writer;

private:
    std::unique_ptr<Reader> m_reader;
    std::unique_ptr<Writer> m_writer;
    int m_outRate = 44100, m_outKbps = 128, m_outChannels = 2;
    int m_inRate = 0, m_inChannels = 0; // input set before WriterCreate (0: as the output)
    int m_error = 0;
    QString m_errorText;
};
