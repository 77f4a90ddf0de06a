#pragma once
// The descriptor of a module's frame class, for tests that make a frame themselves
// and hand it its descriptor as the shell's factory does. Each suite's support
// defines the ones of the modules it links.
#include "app/ModuleDescriptor.h"

#include <memory>

template <class Frame> ModuleDescriptor ModuleOf();

class TWordFrame01;
class TWordFrame02;
class TMiniForm;
class TTextFrame01;
class TVoiceRepeatFrame;
class TVoiceOutFrame;
class TGameFrame1;
class TGameFrame2;
class TUserWordFrame;
class TUserSentenceFrame;
namespace pronunciation {
class TVoiceFrame1;
class TVoiceFrame2;
class TVoiceFrame3;
class TGrammarFrame;
} // namespace pronunciation
class TReadTranFrame;
class TReviewFrame;

template <> ModuleDescriptor ModuleOf<TWordFrame01>();
template <> ModuleDescriptor ModuleOf<TWordFrame02>();
template <> ModuleDescriptor ModuleOf<TMiniForm>();
template <> ModuleDescriptor ModuleOf<TTextFrame01>();
template <> ModuleDescriptor ModuleOf<TVoiceRepeatFrame>();
template <> ModuleDescriptor ModuleOf<TVoiceOutFrame>();
template <> ModuleDescriptor ModuleOf<TGameFrame1>();
template <> ModuleDescriptor ModuleOf<TGameFrame2>();
template <> ModuleDescriptor ModuleOf<TUserWordFrame>();
template <> ModuleDescriptor ModuleOf<TUserSentenceFrame>();
template <> ModuleDescriptor ModuleOf<pronunciation::TVoiceFrame1>();
template <> ModuleDescriptor ModuleOf<pronunciation::TVoiceFrame2>();
template <> ModuleDescriptor ModuleOf<pronunciation::TVoiceFrame3>();
template <> ModuleDescriptor ModuleOf<pronunciation::TGrammarFrame>();
template <> ModuleDescriptor ModuleOf<TReadTranFrame>();
template <> ModuleDescriptor ModuleOf<TReviewFrame>();

// The frame as its factory makes it; the run's module code names it (the shell does
// that before a module starts).
template <class Frame, class Context, class Host> std::unique_ptr<Frame> MakeFrame(Context& ctx, Host& host) {
    const ModuleDescriptor d = ModuleOf<Frame>();
    ctx.moduleCode = d.code;
    return std::make_unique<Frame>(d, ctx, host);
}
