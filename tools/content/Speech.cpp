#include "content/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_lock;
bool g_ready = false;
int g_rate = 0;
QString g_voice;
QVector<qint16>* g_sink = nullptr;

int collect(short* wav, int count, espeak_EVENT*)
{
    if (wav && count > 0 && g_sink)
        g_sink->append(QVector<qint16>(wav, wav + count));
    return 0;
}

} // namespace

QByteArray VoiceSpec::signature() const
{
    return QStringLiteral("%1|%2|%3").arg(name).arg(rate).arg(pitch).toUtf8();
}

namespace Voices {
VoiceSpec German() { return {QStringLiteral("de"), 140, 50}; }
VoiceSpec Chinese() { return {QStringLiteral("cmn-latn-pinyin+f2"), 150, 50}; }
VoiceSpec GermanModel() { return {QStringLiteral("de+f2"), 120, 50}; }
} // namespace Voices

bool Speech::init(QString* error)
{
    QMutexLocker lock(&g_lock);
    if (g_ready)
        return true;
    g_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (g_rate <= 0) {
        if (error)
            *error = QStringLiteral("espeak-ng could not be initialised (is espeak-ng-data installed?)");
        return false;
    }
    espeak_SetSynthCallback(collect);
    g_ready = true;
    return true;
}

bool Speech::synthesize(const VoiceSpec& voice, const QString& text, Pcm* out, QString* error)
{
    if (!init(error))
        return false;
    QMutexLocker lock(&g_lock);
    if (g_voice != voice.name) {
        if (espeak_SetVoiceByName(voice.name.toUtf8().constData()) != EE_OK) {
            if (error)
                *error = QStringLiteral("espeak-ng has no voice \"%1\"").arg(voice.name);
            g_voice.clear();
            return false;
        }
        g_voice = voice.name;
    }
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    QVector<qint16> samples;
    g_sink = &samples;
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR rc = espeak_Synth(utf8.constData(), size_t(utf8.size() + 1), 0, POS_CHARACTER, 0,
        espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    g_sink = nullptr;
    if (rc != EE_OK || samples.isEmpty()) {
        if (error)
            *error = QStringLiteral("espeak-ng produced no sound for \"%1\"").arg(text);
        return false;
    }
    out->rate = g_rate;
    out->channels = 1;
    out->samples = std::move(samples);
    return true;
}

QString Speech::version()
{
    static const QString v = [] {
        const char* path = nullptr;
        return QString::fromLatin1(espeak_Info(&path));
    }();
    return v;
}
