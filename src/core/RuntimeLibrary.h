#pragma once
#include <type_traits>

// A shared library opened by name when first needed and kept open for the run (its
// threads and devices may live until exit), with its functions looked up by name.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* soname);
    bool opened() const { return m_handle != nullptr; }
    // Sets `fn` to the library's function `name`; false when it is missing.
    template <class Fn> bool resolve(Fn& fn, const char* name) const {
        fn = reinterpret_cast<std::remove_reference_t<Fn>>(symbol(name));
        return fn != nullptr;
    }
    // The library's function `name` of type Fn, or null.
    template <class Fn> Fn function(const char* name) const {
        Fn fn = nullptr;
        resolve(fn, name);
        return fn;
    }

private:
    void* symbol(const char* name) const;
    void* m_handle = nullptr;
};

// `fn()`: the library `soname` of the run, opened at the first call, once and thread-safely.
#define VK_RUNTIME_LIBRARY(fn, soname)                                                                       \
    const RuntimeLibrary& fn() {                                                                             \
        static const RuntimeLibrary so(soname);                                                              \
        return so;                                                                                           \
    }
// Defines the C function `name` (declared by the library's header) as a call handed on
// to the same function of `lib`, a RuntimeLibrary, looked up at the first call; without
// the library (or the function) it answers `fallback`. A program that defines a
// library's functions this way is not linked with it, and the loader does not map it.
// `name` is expanded first, so a header that renames a function (mpg123's large-file
// names) gets the symbol it asked for.
#define VK_RUNTIME_SYMBOL_(name) #name
#define VK_RUNTIME_SYMBOL(name) VK_RUNTIME_SYMBOL_(name)
#define VK_RUNTIME_FORWARD(lib, ret, name, params, args, fallback)                                           \
    ret name params {                                                                                        \
        static const auto fn = (lib).function<decltype(&name)>(VK_RUNTIME_SYMBOL(name));                     \
        if (fn)                                                                                              \
            return fn args;                                                                                  \
        return fallback;                                                                                     \
    }
// The same for a function without a result: nothing happens without the library.
#define VK_RUNTIME_FORWARD_VOID(lib, name, params, args)                                                     \
    void name params {                                                                                       \
        static const auto fn = (lib).function<decltype(&name)>(VK_RUNTIME_SYMBOL(name));                     \
        if (fn)                                                                                              \
            fn args;                                                                                         \
    }
