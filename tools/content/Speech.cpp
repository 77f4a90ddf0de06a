#include "content/Speech.h"

#include <QProcess>
#include <QStandardPaths>

// The espeak-ng program, once per recording: the library keeps state between
// utterances (pitch flutter, wave phase), so the same text would not give the same
// samples twice in one process; a fresh process always does.

namespace {

QString program() {
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    return path;
}

} // namespace

QByteArray VoiceSpec::signature() const {
    return QStringLiteral("%1|%2|%3").arg(name).arg(rate).arg(pitch).toUtf8();
}

namespace Voices {
VoiceSpec German() {
    return {QStringLiteral("de"), 140, 50};
}
VoiceSpec Chinese() {
    return {QStringLiteral("cmn-latn-pinyin+f2"), 150, 50};
}
VoiceSpec GermanModel() {
    return {QStringLiteral("de+f2"), 120, 50};
}
} // namespace Voices

bool Speech::init(QString* error) {
    if (!program().isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("the espeak-ng program is not installed (apt-get install espeak-ng)");
    return false;
}

bool Speech::synthesize(const VoiceSpec& voice, const QString& text, Pcm* out, QString* error) {
    if (!init(error))
        return false;
    QProcess p;
    p.setProgram(program());
    // Text on stdin: nothing in it can be taken for an option. [[...]] is phoneme input.
    p.setArguments({QStringLiteral("-v"), voice.name, QStringLiteral("-s"), QString::number(voice.rate),
                    QStringLiteral("-p"), QString::number(voice.pitch), QStringLiteral("-b"),
                    QStringLiteral("1"), QStringLiteral("--stdin"), QStringLiteral("--stdout")});
    p.start();
    if (!p.waitForStarted(30000)) {
        if (error)
            *error = QStringLiteral("espeak-ng could not be started: %1").arg(p.errorString());
        return false;
    }
    QString line = text;
    line.replace(u'\n', u' ');
    p.write(line.toUtf8() + '\n');
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("espeak-ng failed for \"%1\": %2")
                         .arg(text, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    if (!ParseWav(p.readAllStandardOutput(), out) || out->samples.isEmpty()) {
        if (error)
            *error = QStringLiteral("espeak-ng produced no sound for \"%1\"").arg(text);
        return false;
    }
    return true;
}

QString Speech::version() {
    static const QString v = [] {
        if (program().isEmpty())
            return QString();
        QProcess p;
        p.start(program(), {QStringLiteral("--version")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput())
            .section(QStringLiteral("Data at"), 0, 0)
            .trimmed();
    }();
    return v;
}
