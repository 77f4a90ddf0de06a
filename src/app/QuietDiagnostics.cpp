#include "app/QuietDiagnostics.h"

#include "audio/SdlOpening.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <dlfcn.h>

namespace {

// snd_lib_error_handler_t of <alsa/error.h>.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

// The same libasound the sound library loads: its error handler is process-wide.
// The handle stays open for the run so the handler stays in place.
void quietAlsa() {
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE)) {
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&silentAlsa);
    }
}

QtMessageHandler g_previous = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_previous) {
        g_previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

} // namespace

void QuietLibraryDiagnostics() {
    // ALSA speaks only once SDL probes the cards, after the first paint: libasound is
    // not loaded before that.
    sdl::SetBeforeOpen(&quietAlsa);
    g_previous = qInstallMessageHandler(&filterMessages);
}
